// Times the standard ledger ("Korvelan Defteri") over a generated register of 100,000
// assets (one in ten with an exit) for a later year: once to a page printer, its lines then
// written to a text file, and once to a workbook. Each run is made in a child process, so
// that its peak memory is its own. Beside each stands its floor, the least a correct program
// must do: the same record images read with plain SQLite statements and nothing of ours in
// between (per asset: the asset in code order, its accrual and previous-period records by
// key, its exits twice, the purchase year's coefficients), and the same output written as
// the walk goes: the text file's bytes, or the workbook's cells through libxlsxwriter in its
// constant-memory mode. The output the floor writes is taken, before it is timed, from what
// our run wrote, and checked equal to it afterwards. Times, ratios and peak memory are printed.
//
//   bench_ReportBench [assets]      (100000 by default)
#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/calendar/Calendar.h"
#include "platform/ini/Settings.h"
#include "platform/store/KeyEncoding.h"
#include "reports/AssetReport.h"
#include "reports/StandardReports.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <sqlite3.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace korvelan;
using dictionary::FileId;
namespace fs = std::filesystem;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace sde = dictionary::sde;
namespace deg = dictionary::deg;
using Clock = std::chrono::steady_clock;

// This is the last year seed writes accruals for and the year runReport asks for, so an asset
// first entered in 2003 has four yearly slots filled and one of 2006 has one.
constexpr int ReportYear = 2006;

// The steady clock cannot be set back, so a change of the system time during a run does not
// distort the result.
double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The register: assets of the first years 2003 to 2006, their accruals up to 2006 (old lira
// before 2005), one in ten with an exit in 2005; the coefficient records of those years.
void seed(runtime::Process& process, int count) {
    runtime::Thread t(process);
    // All six files are opened before the first add and closed together at the end; OTahakkuk is
    // among them although no record is added to it here.
    for (FileId id : {FileId::Korvelan, FileId::Tahakkuk, FileId::OTahakkuk, FileId::SatKvl,
                      FileId::Degerleme, FileId::Yasal}) {
        if (!t.relation(id).open())
            throw std::runtime_error("cannot open a file to seed");
        t.file(id).send("QUICKSCAN=on");
    }
    store::RecordFile& company = t.file(FileId::Yasal);
    // The buffer is reused from record to record, so it is cleared before each fill; otherwise a
    // field not set again would carry the previous record's value.
    company.clear();
    dictionary::setText(company.buffer(), dictionary::yas::SIRKETUNVANI, "ÖRNEK SANAYİ A.Ş.");
    dictionary::setText(company.buffer(), dictionary::yas::CALISILANYIL, "2006");
    company.add();
    for (int year = 2003; year <= 2006; ++year) {
        // One record per purchase year, so the floor's lookup by year finds a row for every asset.
        // Its twelve coefficients rise from 1.01 in slot 1 to 1.12 in slot 12.
        store::RecordFile& c = t.file(FileId::Degerleme);
        c.clear();
        dictionary::setText(c.buffer(), deg::DEGERLEMEYILI, std::to_string(year));
        dictionary::setText(c.buffer(), deg::HESAPLANANYIL, "2006");
        dictionary::setShort(c.buffer(), deg::HESAPLANANAY, 12);
        for (int m = 1; m <= 12; ++m)
            dictionary::setReal(c.buffer(), deg::KATSAYIORANI, 1 + m / 100.0, m);
        c.add();
    }
    for (int n = 0; n < count; ++n) {
        char code[16];
        // Zero padding makes the text order of the codes equal to the order of n: D0000009 comes
        // before D0000010. Up to seven digits the code takes 8 characters and fits the buffer.
        std::snprintf(code, sizeof code, "D%07d", n);
        const int first = 2003 + n % 4;
        // Assets of 2003 and 2004 cost 100 to 999 million in old lira, later ones 100 to 999 in
        // the new unit. So n = 0 gives 100,000,000 and n = 2, first entered in 2005, gives 102.
        const double amount = first < 2005 ? 1000000.0 * (100 + n % 900) : 100.0 + n % 900;
        store::RecordFile& a = t.file(FileId::Korvelan);
        a.clear();
        char* r = a.buffer();
        dictionary::setText(r, kvl::KORVELANKODU, code);
        dictionary::setText(r, kvl::KORVELANADI, std::string("Demirbaş ") + code);
        dictionary::setText(r, kvl::KORVELANGRUBU, "G" + std::to_string(n % 9));
        // The day stays within 1 to 28, so it exists in every month; n = 5 gives 6 June 2004.
        dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(first, 1 + n % 12, 1 + n % 28));
        dictionary::setText(r, kvl::DONEMYILI, std::to_string(first));
        dictionary::setReal(r, kvl::MIKTAR, 10);
        // Every tenth asset keeps 8 of its 10 units because the exit record added further down
        // takes 2; the two numbers have to change together.
        dictionary::setReal(r, kvl::KALANMIKTAR, n % 10 == 0 ? 8 : 10);
        dictionary::setReal(r, kvl::TUTAR, amount);
        dictionary::setText(r, kvl::HESAPSEKLI, "N");
        dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "D");
        dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 20, 1);
        dictionary::setReal(r, kvl::AMORTISMANERITMEYILI, 5);
        a.add();
        store::RecordFile& ac = t.file(FileId::Tahakkuk);
        ac.clear();
        char* x = ac.buffer();
        dictionary::setText(x, tah::KORVELANKODU, code);
        double accumulated = 0;
        // The record holds its years side by side, slot 1 being the asset's first year. For n = 0
        // the value is 100,000,000 in 2003 and 2004 and 100 from 2005 on, with yearly charges of
        // 20,000,000 and then 20.
        for (int year = first; year <= ReportYear; ++year) {
            const int i = year - first + 1;
            const double unit = year < 2005 ? 1.0 : 0.000001;
            // Only an amount given in old lira is scaled. An asset of 2005 or later already has
            // its amount in the new unit, and applying the factor to it would divide it by a
            // million a second time.
            const double value = amount * (first < 2005 ? unit : 1.0);
            const double charge = value * 0.2;
            // The sum carried over from 2004 is converted once, in 2005, before that year's charge
            // is added. For n = 0 it runs 20,000,000, 40,000,000, then 40 + 20 = 60, and 80 in
            // 2006.
            accumulated = accumulated * (year == 2005 && first < 2005 ? 0.000001 : 1) + charge;
            dictionary::setReal(x, tah::MIKTAR, 10, i);
            dictionary::setReal(x, tah::YDOSABITKIYMETDEGERI, value, i);
            dictionary::setReal(x, tah::YDSSABITKIYMETDEGERI, value, i);
            // Taking the charge off again gives the opening sum in the current year's currency, 40
            // in 2005 for n = 0; the previous slot still holds it in old lira.
            dictionary::setReal(x, tah::YDOAMORTISMANDEGERI, accumulated - charge, i);
            dictionary::setReal(x, tah::YDSAMORTISMANDEGERI, accumulated - charge, i);
            dictionary::setReal(x, tah::BUYILAYRILANAMORTISMAN, charge, i);
            dictionary::setReal(x, tah::BUYILBIRIKMISAMORTISMAN, accumulated, i);
            dictionary::setReal(x, tah::KALANNETDEGER, value - accumulated, i);
        }
        ac.add();
        if (n % 10 == 0) {
            store::RecordFile& e = t.file(FileId::SatKvl);
            e.clear();
            dictionary::setText(e.buffer(), sde::KORVELANKODU, code);
            dictionary::setText(e.buffer(), sde::SATISYIL, "2005");
            dictionary::setDate(e.buffer(), sde::SATISTARIH, calendar::dayNumber(2005, 6, 1));
            dictionary::setReal(e.buffer(), sde::SATISMIKTAR, 2);
            e.add();
        }
    }
    for (FileId id : {FileId::Korvelan, FileId::Tahakkuk, FileId::OTahakkuk, FileId::SatKvl,
                      FileId::Degerleme, FileId::Yasal}) {
        t.file(id).send("QUICKSCAN=off");
        t.relation(id).close();
    }
    // The definition has to be in place before the first timed run, since runReport asks for
    // report number 1. Any outcome but Written ends the seeding.
    if (reports::writeStandardReport(t, "1", 1, reports::StandardReport::KorvelanDefteri) !=
        reports::WriteOutcome::Written)
        throw std::runtime_error("the ledger's definition was not written");
}

// --- The floor ---------------------------------------------------------------------------

sqlite3* openDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    // Opened read-only, a missing file is an error here instead of being created empty, and the
    // floor cannot change the register that later runs read.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.string());
    // A negative cache size is counted in KiB, so each connection may cache 8 MiB. The result is
    // ignored because the setting affects speed and memory, not what is read.
    sqlite3_exec(db, "PRAGMA cache_size=-8192", nullptr, nullptr, nullptr);
    return db;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("cannot prepare: ") + sqlite3_errmsg(db));
    return stmt;
}

// Builds the key with the store's own encoder, so that the bytes bound to a statement compare with
// the key1 column. The image must already hold the key's fields at their places in that file's
// layout.
std::string keyOf(FileId file, int key, const std::vector<char>& image) {
    store::EncodedKey out;
    store::encodeKey(dictionary::layout(file).keys[static_cast<std::size_t>(key)], image.data(),
                     out, true);
    return out.bytes;
}

// Reads one row of a prepared statement bound to a key; the image's bytes are touched.
long readOne(sqlite3_stmt* stmt, const std::string& key) {
    // The statement still stands on the row of the previous call, and SQLite refuses to bind to it
    // until it is reset.
    sqlite3_reset(stmt);
    // SQLITE_STATIC means SQLite keeps no copy of the key, so the string has to live until the
    // step is done. A temporary passed by the caller does, as it lasts for the whole call.
    sqlite3_bind_blob(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    long bytes = 0;
    // No matching row is a normal result and counts as 0 bytes.
    if (sqlite3_step(stmt) == SQLITE_ROW)
        bytes = sqlite3_column_bytes(stmt, 0);
    return bytes;
}

// The floor's walk; afterAsset is called once an asset's records are read.
double walkFloor(const fs::path& folder, const std::function<void()>& afterAsset,
                 const std::function<void()>& atEnd) {
    sqlite3* assets = openDatabase(folder / "Korvelan.Db");
    sqlite3* accruals = openDatabase(folder / "Tahakkuk.Db");
    sqlite3* previous = openDatabase(folder / "ONTahak.Db");
    sqlite3* exits = openDatabase(folder / "SatKvl.Db");
    sqlite3* coefficients = openDatabase(folder / "DegOran.Db");
    // This statement drives the walk: it gives the assets in key order, one per step, without
    // loading the whole result first.
    sqlite3_stmt* walk =
        prepare(assets, "SELECT image FROM records WHERE key1 IS NOT NULL ORDER BY key1");
    sqlite3_stmt* accrual = prepare(accruals, "SELECT image FROM records WHERE key1 = ?1");
    sqlite3_stmt* copy = prepare(previous, "SELECT image FROM records WHERE key1 = ?1");
    // An exit is sought by range, as only the code part of its key is filled in. The row found may
    // belong to a later asset, and past the last key there is none; only its size is used.
    sqlite3_stmt* exit =
        prepare(exits, "SELECT image FROM records WHERE key1 >= ?1 ORDER BY key1 LIMIT 1");
    sqlite3_stmt* year = prepare(coefficients, "SELECT image FROM records WHERE key1 = ?1");
    // The three images serve only to build keys. They start as spaces, and for each asset just the
    // leading key bytes are overwritten, so the rest of an image stays the same throughout the
    // walk.
    std::vector<char> tahImage(dictionary::layout(FileId::Tahakkuk).length, ' ');
    std::vector<char> sdeImage(dictionary::layout(FileId::SatKvl).length, ' ');
    std::vector<char> degImage(dictionary::layout(FileId::Degerleme).length, ' ');
    // Opening the databases and preparing the statements stay outside the measured time; the first
    // step of the walk is inside it.
    const auto started = Clock::now();
    long bytes = 0;
    while (sqlite3_step(walk) == SQLITE_ROW) {
        // This pointer is valid until the walk is stepped again. The lookups below use other
        // statements, so it can still be read for the purchase year.
        const char* image = static_cast<const char*>(sqlite3_column_blob(walk, 0));
        bytes += sqlite3_column_bytes(walk, 0);
        // The copies rely on the code being the first 15 bytes of the asset, accrual and exit
        // images alike.
        std::copy(image, image + 15, tahImage.begin());
        std::copy(image, image + 15, sdeImage.begin());
        // One key serves both the accrual and the previous-period lookup, so both databases must
        // encode key1 in the same way.
        const std::string code = keyOf(FileId::Tahakkuk, tah::keykod, tahImage);
        bytes += readOne(accrual, code);
        bytes += readOne(copy, code);
        // The key is encoded anew for each of the two exit lookups, so the floor pays for the
        // encoding twice as well.
        bytes += readOne(exit, keyOf(FileId::SatKvl, sde::keykod, sdeImage));
        bytes += readOne(exit, keyOf(FileId::SatKvl, sde::keykod, sdeImage));
        // The four characters of the purchase year, such as 2003, become the start of the
        // coefficient image and with it the lookup key.
        std::copy(image + kvl::DONEMYILI.offset, image + kvl::DONEMYILI.offset + 4,
                  degImage.begin());
        bytes += readOne(year, keyOf(FileId::Degerleme, deg::KeyYil, degImage));
        // Both callbacks run inside the measured time, so the floor's output is counted together
        // with its reading.
        afterAsset();
    }
    atEnd();
    const double elapsed = seconds(started);
    // Statements are finalized first because sqlite3_close refuses to close a connection that
    // still has some. The time has already been taken.
    for (sqlite3_stmt* s : {walk, accrual, copy, exit, year})
        sqlite3_finalize(s);
    for (sqlite3* db : {assets, accruals, previous, exits, coefficients})
        sqlite3_close(db);
    // An empty register or a wrong folder would otherwise pass for a very fast floor.
    if (bytes == 0)
        throw std::runtime_error("the floor read nothing");
    return elapsed;
}

// The text floor: the walk, writing the bytes of our text file (read as it goes) to its own,
// a share of them after each asset.
double runTextFloor(const fs::path& folder, const fs::path& ours, const fs::path& written,
                    int count) {
    std::FILE* in = std::fopen(ours.c_str(), "rb");
    std::FILE* out = std::fopen(written.c_str(), "wb");
    if (in == nullptr || out == nullptr)
        throw std::runtime_error("cannot open the floor's text files");
    const auto total = static_cast<long>(fs::file_size(ours));
    // The division rounds down and the remainder is left for the end: 1,000,050 bytes over 100,000
    // assets gives 10 bytes each and 50 at the end. A count of 0 is taken as 1 to avoid dividing
    // by zero.
    const long share = total / std::max(count, 1);
    // The buffer must hold a whole share. If the file has fewer bytes than there are assets, the
    // share is 0, each pass copies nothing and the whole file is copied at the end.
    std::vector<char> buffer(static_cast<std::size_t>(std::max(share, 1L) + 1));
    bool ok = true;
    const auto pass = [&](long n) {
        const std::size_t got = std::fread(buffer.data(), 1, static_cast<std::size_t>(n), in);
        // Once false, ok stays false, so a failed write is still known after the walk. At the end
        // of the input got is smaller than asked for, and just that much is written.
        ok = ok && std::fwrite(buffer.data(), 1, got, out) == got;
    };
    const double elapsed = walkFloor(
        folder, [&] { pass(share); },
        [&] {
            std::vector<char> rest(1 << 16);
            while (std::size_t got = std::fread(rest.data(), 1, rest.size(), in))
                ok = ok && std::fwrite(rest.data(), 1, got, out) == got;
            // Closing flushes the last buffered bytes, so it belongs to the measured time and can
            // itself fail. The call stands before ok in the condition so that the file is closed
            // even after an earlier failure.
            ok = std::fclose(out) == 0 && ok;
        });
    std::fclose(in);
    if (!ok)
        throw std::runtime_error("the floor's text file was not written");
    return elapsed;
}

// --- The cells of a workbook -------------------------------------------------------------
//
// A workbook's cells as a stream of rows, so that the floor writes the same cells without
// holding them: per row its number, its cell count, then per cell its column, its kind ('n'
// a number, 's' a text, 'b' a blank with a format) and the value.

std::string entryOf(zip_t* archive, const char* name) {
    zip_stat_t stat;
    // An absent entry gives an empty text. This is normal for the shared strings: libxlsxwriter in
    // constant-memory mode writes its texts inside the sheet.
    if (zip_stat(archive, name, 0, &stat) != 0)
        return {};
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (file == nullptr)
        throw std::runtime_error(std::string("cannot read ") + name);
    std::string text(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t got = zip_fread(file, text.data(), stat.size);
    zip_fclose(file);
    // The size is that of the unpacked entry, so a shorter read means the archive could not be
    // read completely.
    if (got != static_cast<zip_int64_t>(stat.size))
        throw std::runtime_error(std::string("cannot read ") + name);
    return text;
}

std::string unescaped(std::string_view xml) {
    std::string out;
    // A single pass that never rescans its output. In a&amp;b the ampersand is at 1 and the
    // semicolon at 5, so the three characters between them are the entity, and reading goes on at
    // 6 with b.
    for (std::size_t i = 0; i < xml.size(); ++i) {
        if (xml[i] != '&') {
            out += xml[i];
            continue;
        }
        const std::size_t end = xml.find(';', i);
        const std::string_view entity = xml.substr(i + 1, end - i - 1);
        out += entity == "amp"    ? '&'
               : entity == "lt"   ? '<'
               : entity == "gt"   ? '>'
               : entity == "quot" ? '"'
                                  : '\'';
        i = end;
    }
    return out;
}

// The texts inside the <t> elements between from and to, joined.
std::string textsIn(std::string_view xml) {
    std::string text;
    // A text with several formats is split over several t elements, so their contents are joined
    // in order.
    for (std::size_t at = xml.find("<t"); at != std::string_view::npos;
         at = xml.find("<t", at + 1)) {
        // The search also hits longer element names that begin with t. Only a closing bracket or a
        // space, which precedes an attribute, after the t marks the element wanted.
        if (xml[at + 2] != '>' && xml[at + 2] != ' ')
            continue;
        const std::size_t open = xml.find('>', at) + 1;
        const std::size_t close = xml.find("</t>", open);
        text += unescaped(xml.substr(open, close - open));
        at = close;
    }
    return text;
}

std::string attribute(std::string_view tag, std::string_view name) {
    // The leading space and the equals sign make the whole name match, so a search for r does not
    // stop at a longer name ending in r. An absent attribute gives an empty text.
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos)
        return {};
    const std::size_t from = at + key.size();
    return std::string(tag.substr(from, tag.find('"', from) - from));
}

// Writes the value's raw bytes in the machine's own order, for RowStream::read to take back with
// the same type. Writing member by member keeps a struct's padding out of the stream, which is
// later compared byte for byte.
template <class T> void put(std::FILE* out, T value) {
    std::fwrite(&value, sizeof value, 1, out);
}

// Writes the cells of the first sheet of a workbook as a row stream; the number of cells.
long extractCells(const fs::path& workbook, const fs::path& stream) {
    int error = 0;
    zip_t* archive = zip_open(workbook.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        throw std::runtime_error("cannot open " + workbook.string());
    std::vector<std::string> shared;
    const std::string strings = entryOf(archive, "xl/sharedStrings.xml");
    // Cells refer to shared strings by position, so each si element must add exactly one entry,
    // even an empty one; skipping one would shift all later texts.
    for (std::size_t at = strings.find("<si>"); at != std::string::npos;
         at = strings.find("<si>", at + 1)) {
        const std::size_t end = strings.find("</si>", at);
        shared.push_back(textsIn(std::string_view(strings).substr(at, end - at)));
    }
    const std::string sheet = entryOf(archive, "xl/worksheets/sheet1.xml");
    zip_close(archive);
    std::FILE* out = std::fopen(stream.c_str(), "wb");
    if (out == nullptr)
        throw std::runtime_error("cannot write " + stream.string());
    long cells = 0;
    struct Cell {
        std::uint16_t column;
        char kind;
        double number;
        std::string text;
    };
    std::vector<Cell> row;
    std::uint32_t rowNumber = 0;
    // A row's cell count stands before its cells, so the cells are gathered until the row is
    // complete. A row without cells leaves nothing in the stream.
    const auto flush = [&] {
        if (row.empty())
            return;
        put(out, rowNumber);
        put(out, static_cast<std::uint16_t>(row.size()));
        for (const Cell& c : row) {
            put(out, c.column);
            put(out, c.kind);
            if (c.kind == 'n') {
                put(out, c.number);
            } else if (c.kind == 's') {
                put(out, static_cast<std::uint32_t>(c.text.size()));
                std::fwrite(c.text.data(), 1, c.text.size(), out);
            }
        }
        cells += static_cast<long>(row.size());
        row.clear();
    };
    const std::string_view xml(sheet);
    // The space after the c keeps the search from stopping at col and cols elements.
    for (std::size_t at = xml.find("<c "); at != std::string_view::npos;
         at = xml.find("<c ", at + 1)) {
        const std::size_t tagEnd = xml.find('>', at);
        const std::string_view tag = xml.substr(at, tagEnd - at + 1);
        const std::string ref = attribute(tag, "r");
        std::uint16_t column = 0;
        std::size_t i = 0;
        // The column letters are read as a number in base 26 with A as 1. For AB12 that is 1, then
        // 1 * 26 + 2 = 28; the stream holds the zero-based column 27 and row 11.
        for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i)
            column = static_cast<std::uint16_t>(column * 26 + (ref[i] - 'A' + 1));
        const auto number = static_cast<std::uint32_t>(std::stoul(ref.substr(i)) - 1);
        if (number != rowNumber) {
            // The gathered cells belong to the old row, so they are written before rowNumber
            // changes.
            flush();
            rowNumber = number;
        }
        // A cell counts as blank until a value is found; a self-closing tag carries only a format
        // and stays that way.
        Cell cell{static_cast<std::uint16_t>(column - 1), 'b', 0, {}};
        if (tag.substr(tag.size() - 2) != "/>") {
            const std::size_t end = xml.find("</c>", tagEnd);
            const std::string_view body = xml.substr(tagEnd + 1, end - tagEnd - 1);
            const std::string type = attribute(tag, "t");
            const std::size_t v = body.find("<v>");
            const std::string value =
                v == std::string_view::npos
                    ? std::string()
                    : std::string(body.substr(v + 3, body.find("</v>", v) - v - 3));
            // Shared and inline texts both become kind s with the text itself, so two workbooks
            // that store the same texts differently give the same stream. An index beyond the
            // shared strings throws.
            if (type == "s") {
                cell.kind = 's';
                cell.text = shared.at(std::stoul(value));
            } else if (type == "inlineStr" || type == "str") {
                cell.kind = 's';
                cell.text = type == "str" ? unescaped(value) : textsIn(body);
            } else {
                cell.kind = 'n';
                cell.number = std::strtod(value.c_str(), nullptr);
            }
            at = end;
        }
        row.push_back(std::move(cell));
    }
    // The last row has no following row to trigger its writing.
    flush();
    if (std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + stream.string());
    return cells;
}

// Reads the row stream back one row at a time.
class RowStream {
public:
    // If the open fails the constructor throws and the destructor does not run, so fclose is never
    // given a null pointer. The object owns the file, which is why it cannot be copied.
    explicit RowStream(const fs::path& file) : in_(std::fopen(file.c_str(), "rb")) {
        if (in_ == nullptr)
            throw std::runtime_error("cannot read " + file.string());
        // The buffer has to be set before the first read from the stream.
        std::setvbuf(in_, nullptr, _IOFBF, 1 << 16);
    }
    ~RowStream() { std::fclose(in_); }
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    // Writes the next row's cells; false at the end.
    bool writeRow(lxw_worksheet* sheet, lxw_format* text, lxw_format* number) {
        std::uint32_t row = 0;
        std::uint16_t count = 0;
        // The stream has no row count, so running out of data at the start of a row is its normal
        // end. Inside a row, read throws instead.
        if (std::fread(&row, sizeof row, 1, in_) != 1 ||
            std::fread(&count, sizeof count, 1, in_) != 1)
            return false;
        for (std::uint16_t k = 0; k < count; ++k) {
            std::uint16_t column = 0;
            char kind = 0;
            read(column);
            read(kind);
            if (kind == 'n') {
                double value = 0;
                read(value);
                // Constant-memory mode keeps only the current row, so rows must come in ascending
                // order; the stream holds them in the order of the sheet.
                check(worksheet_write_number(sheet, row, column, value, number));
            } else if (kind == 's') {
                std::uint32_t size = 0;
                read(size);
                // The member string keeps its capacity from cell to cell, so most texts need no
                // new allocation.
                text_.resize(size);
                if (size > 0 && std::fread(text_.data(), 1, size, in_) != size)
                    throw std::runtime_error("the cell stream ends midway");
                check(worksheet_write_string(sheet, row, column, text_.c_str(), text));
            } else {
                // libxlsxwriter ignores a blank cell that has no format, so one is passed here to
                // make the cell appear in the file.
                check(worksheet_write_blank(sheet, row, column, text));
            }
        }
        return true;
    }

private:
    template <class T> void read(T& value) {
        if (std::fread(&value, sizeof value, 1, in_) != 1)
            throw std::runtime_error("the cell stream ends midway");
    }
    static void check(lxw_error error) {
        if (error != LXW_NO_ERROR)
            throw std::runtime_error(std::string("libxlsxwriter: ") + lxw_strerror(error));
    }
    std::FILE* in_;
    std::string text_;
};

// The workbook floor: the walk, writing our workbook's cells (read as it goes) through
// libxlsxwriter in constant-memory mode, a row after each asset.
double runWorkbookFloor(const fs::path& folder, const fs::path& cells, const fs::path& written) {
    RowStream rows(cells);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* text = nullptr;
    lxw_format* number = nullptr;
    // The cell stream is already open by now; only the making of the workbook and its formats is
    // timed here and added to the walk.
    const auto made = Clock::now();
    book = workbook_new_opt(written.c_str(), &options);
    if (book == nullptr)
        throw std::runtime_error("cannot make the floor's workbook");
    sheet = workbook_add_worksheet(book, "Sayfa1");
    text = workbook_add_format(book);
    format_set_border(text, LXW_BORDER_THIN);
    number = workbook_add_format(book);
    format_set_border(number, LXW_BORDER_THIN);
    format_set_num_format(number, "#,##0.00");
    const double making = seconds(made);
    bool more = true;
    lxw_error closed = LXW_NO_ERROR;
    // After the stream's end more stays false and the stream is not read again. Rows beyond one
    // per asset are written at the end.
    const double walked = walkFloor(
        folder, [&] { more = more && rows.writeRow(sheet, text, number); },
        [&] {
            while (more)
                more = rows.writeRow(sheet, text, number);
            // Closing assembles the xlsx file and frees the workbook with its sheet and formats,
            // so it is timed. Its result is checked only after the walk has closed its databases.
            closed = workbook_close(book);
        });
    if (closed != LXW_NO_ERROR)
        throw std::runtime_error(std::string("the floor's workbook: ") + lxw_strerror(closed));
    // The walk's clock starts after the workbook is made: that belongs to the floor too.
    return making + walked;
}

// --- The runs ----------------------------------------------------------------------------

struct Measured {
    double seconds = 0;
    // Taken from ru_maxrss, which Linux gives in KiB.
    long peakKb = 0;
    bool ok = false;
};

// One run in a child process: its time through the pipe, its peak memory from wait4.
template <class Run> Measured inChild(Run run) {
    // Text still buffered would be copied into the child and printed a second time if the child
    // flushes its own output, as the extraction run does.
    std::fflush(stdout);
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        throw std::runtime_error("no pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFd[0]);
        double elapsed = -1;
        // An exception must not leave the child's branch: it would unwind into main's handler, and
        // the child would delete the folder the parent is still using. The time then stays -1,
        // which marks the failure.
        try {
            elapsed = run();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        (void)!write(pipeFd[1], &elapsed, sizeof elapsed);
        // Leaves without running the parent's copied destructors and exit handlers, and without
        // flushing stdout, so a run that prints must flush by itself.
        _exit(elapsed < 0 ? 1 : 0);
    }
    // With the parent's write end closed, the read below returns at once if the child dies before
    // writing, and elapsed keeps its -1.
    close(pipeFd[1]);
    Measured m;
    double elapsed = -1;
    (void)!read(pipeFd[0], &elapsed, sizeof elapsed);
    close(pipeFd[0]);
    int status = 0;
    rusage usage{};
    // Waiting for this one pid gives the resource usage of this run alone and leaves no zombie
    // process.
    wait4(pid, &status, 0, &usage);
    m.seconds = elapsed;
    m.peakKb = usage.ru_maxrss;
    // A child killed by a signal, one that exits with an error and one that sent no time all count
    // as failed.
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && elapsed >= 0;
    return m;
}

// Our run; the text file, or the workbook moved to output.
double runReport(const fs::path& dir, bool excel, const fs::path& output) {
    // Each run builds its own process and thread objects before the clock starts, so it begins
    // without data cached by an earlier run.
    runtime::SilentUi ui;
    runtime::Process process(ui, std::make_unique<ini::Settings>(dir / "korvelan.INI"));
    process.setDataFolder((dir / "Dat").string());
    process.setPrinterName("PDF");
    runtime::Thread thread(process);
    reports::AssetReportOptions o;
    o.number = 1;
    o.year = ReportYear;
    o.excel = excel;
    const auto started = Clock::now();
    const reports::AssetReportResult r = reports::runAssetReport(thread, o);
    if (r.outcome != reports::ReportOutcome::Completed)
        throw std::runtime_error("the report did not complete");
    if (!excel) {
        // The stream is closed at the end of this branch, before the clock is read, so its last
        // flush is part of the measured time. Each page ends with a form feed.
        std::ofstream out(output, std::ios::binary);
        for (const auto& page : r.pages.pages) {
            for (const std::string& line : page)
                out << line << '\n';
            out << '\f';
        }
        if (!out)
            throw std::runtime_error("the text file was not written");
    } else if (r.workbookFile.empty()) {
        throw std::runtime_error("no workbook");
    }
    const double elapsed = seconds(started);
    if (excel) {
        // Moving the workbook is outside the measured time and must come first, because the whole
        // folder the report wrote it in is then removed.
        fs::rename(r.workbookFile, output);
        std::error_code ec;
        fs::remove_all(fs::path(r.workbookFile).parent_path(), ec);
    }
    return elapsed;
}

bool sameBytes(const fs::path& a, const fs::path& b) {
    std::ifstream x(a, std::ios::binary);
    std::ifstream y(b, std::ios::binary);
    // With both ends given, files of different length compare as unequal. Two files that cannot be
    // opened would compare as equal, so the callers first check that the runs succeeded.
    return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

double megabytes(const fs::path& file) {
    return static_cast<double>(fs::file_size(file)) / 1e6;
}

// The peaks are divided by 1024 from KiB, whereas megabytes counts file sizes in millions of
// bytes. A floor time that is not above 0 prints a ratio of 0.
void printRow(const char* what, const Measured& ours, const Measured& floor) {
    std::printf("  %-13s ours %6.2f s  peak %6.1f MB | floor %6.2f s  peak %6.1f MB | "
                "ratio %.2f\n",
                what, ours.seconds, ours.peakKb / 1024.0, floor.seconds, floor.peakKb / 1024.0,
                floor.seconds > 0 ? ours.seconds / floor.seconds : 0.0);
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    // mkdtemp writes the folder's final name into this array, so it cannot be a pointer to a
    // literal.
    char pattern[] = "/tmp/korvelan-reportbench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    const fs::path dir(pattern);
    fs::create_directories(dir / "Dat");
    int rc = 0;
    try {
        {
            // These objects live in a scope of their own, so the seeding process is gone before
            // the first child is forked.
            runtime::SilentUi ui;
            runtime::Process process(ui, std::make_unique<ini::Settings>(dir / "korvelan.INI"));
            process.setDataFolder((dir / "Dat").string());
            const auto started = Clock::now();
            seed(process, count);
            std::printf("register of %d assets made in %.1f s\n", count, seconds(started));
        }
        const fs::path oursText = dir / "Korvelan Defteri.txt";
        const fs::path floorText = dir / "floor.txt";
        const fs::path oursBook = dir / "ours.xlsx";
        const fs::path floorBook = dir / "floor.xlsx";
        const fs::path oursCells = dir / "ours.cells";
        const fs::path floorCells = dir / "floor.cells";

        // The order of the runs matters: the text floor copies the file this run writes, and the
        // workbook floor needs the cells extracted from our workbook.
        const Measured text = inChild([&] { return runReport(dir, false, oursText); });
        const Measured textFloor =
            inChild([&] { return runTextFloor(dir / "Dat", oursText, floorText, count); });
        const bool textSame = text.ok && textFloor.ok && sameBytes(oursText, floorText);
        std::printf("  text file %.1f MB; the floor's %s\n", megabytes(oursText),
                    textSame ? "is byte for byte the same" : "DIFFERS");

        const Measured book = inChild([&] { return runReport(dir, true, oursBook); });
        // The extraction holds the whole sheet in memory. In a child that memory is gone before
        // the floor is forked; returning 0 reports success.
        const Measured extracted = inChild([&] {
            std::printf("  our workbook holds %ld cells\n", extractCells(oursBook, oursCells));
            std::fflush(stdout);
            return 0.0;
        });
        const Measured bookFloor =
            inChild([&] { return runWorkbookFloor(dir / "Dat", oursCells, floorBook); });
        // The floor's workbook is read back and compared cell by cell, since two xlsx files with
        // the same cells can still differ in their packing and in how they store texts.
        const Measured checked = inChild([&] {
            extractCells(floorBook, floorCells);
            return 0.0;
        });
        const bool cellsSame =
            extracted.ok && bookFloor.ok && checked.ok && sameBytes(oursCells, floorCells);
        std::printf("  workbook %.1f MB (%.1f MB of cells); the floor's %.1f MB, its cells %s\n",
                    megabytes(oursBook), megabytes(oursCells), megabytes(floorBook),
                    cellsSame ? "the same" : "DIFFER");

        std::printf("standard ledger, year %d, %d assets\n", ReportYear, count);
        printRow("to text:", text, textFloor);
        printRow("to workbook:", book, bookFloor);
        // The exit code depends on the runs succeeding and the outputs agreeing, not on the
        // ratios.
        rc = text.ok && textFloor.ok && textSame && book.ok && bookFloor.ok && cellsSame ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    std::error_code ec;
    // Reached after a failure too; the error code keeps a failed removal from throwing.
    fs::remove_all(dir, ec);
    return rc;
}
