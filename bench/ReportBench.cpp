// Times the standard ledger ("Korvelan Defteri") over a generated register of 100,000
// assets (one in ten with an exit) for a later year: once to a page printer, its lines then
// written to a text file, and once to a workbook. Each run is made in a child process, so
// that its peak memory is its own. Beside them stands a floor that reads the same record
// images with plain SQLite statements and nothing of ours in between (per asset: the asset
// in code order, its accrual and previous-period records by key, its exits twice, the
// purchase year's coefficients); times, ratios and peak memory are printed.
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

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

constexpr int ReportYear = 2006;

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The register: assets of the first years 2003 to 2006, their accruals up to 2006 (old lira
// before 2005), one in ten with an exit in 2005; the coefficient records of those years.
void seed(runtime::Process& process, int count) {
    runtime::Thread t(process);
    for (FileId id : {FileId::Korvelan, FileId::Tahakkuk, FileId::OTahakkuk, FileId::SatKvl,
                      FileId::Degerleme, FileId::Yasal}) {
        if (!t.relation(id).open())
            throw std::runtime_error("cannot open a file to seed");
        t.file(id).send("QUICKSCAN=on");
    }
    store::RecordFile& company = t.file(FileId::Yasal);
    company.clear();
    dictionary::setText(company.buffer(), dictionary::yas::SIRKETUNVANI, "ÖRNEK SANAYİ A.Ş.");
    dictionary::setText(company.buffer(), dictionary::yas::CALISILANYIL, "2006");
    company.add();
    for (int year = 2003; year <= 2006; ++year) {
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
        std::snprintf(code, sizeof code, "D%07d", n);
        const int first = 2003 + n % 4;
        const double amount = first < 2005 ? 1000000.0 * (100 + n % 900) : 100.0 + n % 900;
        store::RecordFile& a = t.file(FileId::Korvelan);
        a.clear();
        char* r = a.buffer();
        dictionary::setText(r, kvl::KORVELANKODU, code);
        dictionary::setText(r, kvl::KORVELANADI, std::string("Demirbaş ") + code);
        dictionary::setText(r, kvl::KORVELANGRUBU, "G" + std::to_string(n % 9));
        dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(first, 1 + n % 12, 1 + n % 28));
        dictionary::setText(r, kvl::DONEMYILI, std::to_string(first));
        dictionary::setReal(r, kvl::MIKTAR, 10);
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
        for (int year = first; year <= ReportYear; ++year) {
            const int i = year - first + 1;
            const double unit = year < 2005 ? 1.0 : 0.000001;
            const double value = amount * (first < 2005 ? unit : 1.0);
            const double charge = value * 0.2;
            accumulated = accumulated * (year == 2005 && first < 2005 ? 0.000001 : 1) + charge;
            dictionary::setReal(x, tah::MIKTAR, 10, i);
            dictionary::setReal(x, tah::YDOSABITKIYMETDEGERI, value, i);
            dictionary::setReal(x, tah::YDSSABITKIYMETDEGERI, value, i);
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
    if (reports::writeStandardReport(t, "1", 1, reports::StandardReport::KorvelanDefteri) !=
        reports::WriteOutcome::Written)
        throw std::runtime_error("the ledger's definition was not written");
}

// --- The floor ---------------------------------------------------------------------------

sqlite3* openDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.string());
    sqlite3_exec(db, "PRAGMA cache_size=-8192", nullptr, nullptr, nullptr);
    return db;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("cannot prepare: ") + sqlite3_errmsg(db));
    return stmt;
}

std::string keyOf(FileId file, int key, const std::vector<char>& image) {
    store::EncodedKey out;
    store::encodeKey(dictionary::layout(file).keys[static_cast<std::size_t>(key)], image.data(),
                     out, true);
    return out.bytes;
}

// Reads one row of a prepared statement bound to a key; the image's bytes are touched.
long readOne(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_reset(stmt);
    sqlite3_bind_blob(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    long bytes = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        bytes = sqlite3_column_bytes(stmt, 0);
    return bytes;
}

double runFloor(const fs::path& folder) {
    sqlite3* assets = openDatabase(folder / "Korvelan.Db");
    sqlite3* accruals = openDatabase(folder / "Tahakkuk.Db");
    sqlite3* previous = openDatabase(folder / "ONTahak.Db");
    sqlite3* exits = openDatabase(folder / "SatKvl.Db");
    sqlite3* coefficients = openDatabase(folder / "DegOran.Db");
    sqlite3_stmt* walk =
        prepare(assets, "SELECT image FROM records WHERE key1 IS NOT NULL ORDER BY key1");
    sqlite3_stmt* accrual = prepare(accruals, "SELECT image FROM records WHERE key1 = ?1");
    sqlite3_stmt* copy = prepare(previous, "SELECT image FROM records WHERE key1 = ?1");
    sqlite3_stmt* exit =
        prepare(exits, "SELECT image FROM records WHERE key1 >= ?1 ORDER BY key1 LIMIT 1");
    sqlite3_stmt* year = prepare(coefficients, "SELECT image FROM records WHERE key1 = ?1");
    std::vector<char> tahImage(dictionary::layout(FileId::Tahakkuk).length, ' ');
    std::vector<char> sdeImage(dictionary::layout(FileId::SatKvl).length, ' ');
    std::vector<char> degImage(dictionary::layout(FileId::Degerleme).length, ' ');
    const auto started = Clock::now();
    long bytes = 0;
    while (sqlite3_step(walk) == SQLITE_ROW) {
        const char* image = static_cast<const char*>(sqlite3_column_blob(walk, 0));
        bytes += sqlite3_column_bytes(walk, 0);
        std::copy(image, image + 15, tahImage.begin());
        std::copy(image, image + 15, sdeImage.begin());
        const std::string code = keyOf(FileId::Tahakkuk, tah::keykod, tahImage);
        bytes += readOne(accrual, code);
        bytes += readOne(copy, code);
        bytes += readOne(exit, keyOf(FileId::SatKvl, sde::keykod, sdeImage));
        bytes += readOne(exit, keyOf(FileId::SatKvl, sde::keykod, sdeImage));
        std::copy(image + kvl::DONEMYILI.offset, image + kvl::DONEMYILI.offset + 4,
                  degImage.begin());
        bytes += readOne(year, keyOf(FileId::Degerleme, deg::KeyYil, degImage));
    }
    const double elapsed = seconds(started);
    for (sqlite3_stmt* s : {walk, accrual, copy, exit, year})
        sqlite3_finalize(s);
    for (sqlite3* db : {assets, accruals, previous, exits, coefficients})
        sqlite3_close(db);
    if (bytes == 0)
        throw std::runtime_error("the floor read nothing");
    return elapsed;
}

// --- The runs ----------------------------------------------------------------------------

struct Measured {
    double seconds = 0;
    long peakKb = 0;
    bool ok = false;
};

// One run in a child process: its time through the pipe, its peak memory from wait4.
template <class Run> Measured inChild(Run run) {
    std::fflush(stdout);
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        throw std::runtime_error("no pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFd[0]);
        double elapsed = -1;
        try {
            elapsed = run();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        (void)!write(pipeFd[1], &elapsed, sizeof elapsed);
        _exit(elapsed < 0 ? 1 : 0);
    }
    close(pipeFd[1]);
    Measured m;
    double elapsed = -1;
    (void)!read(pipeFd[0], &elapsed, sizeof elapsed);
    close(pipeFd[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    m.seconds = elapsed;
    m.peakKb = usage.ru_maxrss;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && elapsed >= 0;
    return m;
}

double runReport(const fs::path& dir, bool excel, const fs::path& textFile) {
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
        std::ofstream out(textFile, std::ios::binary);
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
        std::printf("  workbook: %s (%.1f MB)\n", r.workbookFile.c_str(),
                    static_cast<double>(fs::file_size(r.workbookFile)) / 1e6);
        std::error_code ec;
        fs::remove_all(fs::path(r.workbookFile).parent_path(), ec);
    } else {
        std::printf("  text file: %.1f MB\n", static_cast<double>(fs::file_size(textFile)) / 1e6);
    }
    std::fflush(stdout);
    return elapsed;
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    char pattern[] = "/tmp/korvelan-reportbench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    const fs::path dir(pattern);
    fs::create_directories(dir / "Dat");
    int rc = 0;
    try {
        {
            runtime::SilentUi ui;
            runtime::Process process(ui, std::make_unique<ini::Settings>(dir / "korvelan.INI"));
            process.setDataFolder((dir / "Dat").string());
            const auto started = Clock::now();
            seed(process, count);
            std::printf("register of %d assets made in %.1f s\n", count, seconds(started));
        }
        const Measured floor = inChild([&] { return runFloor(dir / "Dat"); });
        const Measured text =
            inChild([&] { return runReport(dir, false, dir / "Korvelan Defteri.txt"); });
        const Measured book = inChild([&] { return runReport(dir, true, {}); });
        std::printf("standard ledger, year %d, %d assets\n", ReportYear, count);
        std::printf("  floor (plain SQLite reads): %8.2f s  peak %6.1f MB\n", floor.seconds,
                    floor.peakKb / 1024.0);
        std::printf("  to a text file:             %8.2f s  peak %6.1f MB  ratio %.1f\n",
                    text.seconds, text.peakKb / 1024.0, text.seconds / floor.seconds);
        std::printf("  to a workbook:              %8.2f s  peak %6.1f MB  ratio %.1f\n",
                    book.seconds, book.peakKb / 1024.0, book.seconds / floor.seconds);
        rc = floor.ok && text.ok && book.ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}
