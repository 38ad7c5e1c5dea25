// What the engine and bulk benchmarks share: the generated registers (ordinary, and mixed:
// fixtures, buildings and vehicles with currency amounts), the runs timed, and the floors
// that make the same reads and writes of the same record images with plain SQLite.
#pragma once

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "engine/DovizKvlHesabi.h"
#include "engine/KvlHesabi.h"
#include "platform/calendar/Calendar.h"
#include "platform/ini/Settings.h"
#include "platform/store/KeyEncoding.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace korvelan::benchsupport {

using dictionary::FileId;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Groups = 9;

// The assets a register holds.
enum class Register {
    Ordinary, // fixtures only, no currency amounts
    Mixed,    // fixtures, buildings and vehicles in turn; three in ten with a currency amount
};

// Of the mixed register: the asset type of asset n, and whether it has a currency amount.
const char* mixedType(int n) {
    static constexpr const char* Types[] = {"D", "B", "T"};
    return Types[n % 3];
}
bool hasCurrency(int n) {
    return n % 10 < 3;
}
constexpr int WritesPerTransaction = 500; // as the driver groups a quick scan

std::string assetCode(int n) {
    char code[16];
    std::snprintf(code, sizeof code, "B%08d", n);
    return code;
}

// Starts a timing once the disk has taken what was written before (the generated files and
// their copy), so that neither run pays for the write-back of data it did not write.
Clock::time_point settledStart() {
    ::sync();
    return Clock::now();
}

// The peak resident memory since the last reset, in MiB (VmHWM of /proc/self/status).
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
double peakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return 0;
}

struct Timed {
    double seconds = 0;
    double peak = 0; // MiB
};

template <class Work> Timed timed(Work work) {
    resetPeak();
    const auto start = settledStart();
    work();
    Timed t;
    t.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    t.peak = peakMiB();
    return t;
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "korvelan-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Rewrites every file of a data folder as a fresh copy of itself. The floors run on copies
// of the register, and a file the program grew by its own small writes reads measurably
// slower from the page cache than a fresh copy of it: the kernel's page-cache lookups
// (filemap_get_read_batch) took a tenth of the copy to the previous period on the grown
// files and next to nothing on a copy. So ours starts each timed step from files in the
// state the floor's are in.
void copyAfresh(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path fresh = entry.path().string() + ".fresh";
        fs::copy_file(entry.path(), fresh);
        fs::rename(fresh, entry.path());
    }
}

// Fills the data folder: company, groups, the coefficients of 2006 and 2007, the assets
// with their 2006 accruals, and an exit for every tenth asset. A mixed register's buildings
// alternate between the old and the new method, its vehicles between four part-year modes.
void generate(runtime::Thread& thread, int count, Register kind) {
    const auto add = [&](FileId id, auto fill) {
        store::RecordFile& f = thread.file(id);
        f.clear();
        fill(f.buffer());
        if (f.add() != 0) {
            throw std::runtime_error("generating failed: " + f.errorText());
        }
    };
    for (FileId id :
         {FileId::Yasal, FileId::Grub, FileId::Degerleme, FileId::Korvelan, FileId::SatKvl}) {
        if (!thread.relation(id).open()) {
            throw std::runtime_error("cannot open a file");
        }
        thread.file(id).send("QUICKSCAN=on");
    }
    thread.access(FileId::Tahakkuk).useFile();
    thread.file(FileId::Tahakkuk).send("QUICKSCAN=on");

    add(FileId::Yasal, [](char* r) {
        dictionary::setText(r, dictionary::yas::DONEMBASIAY, "1");
        dictionary::setText(r, dictionary::yas::DONEMSONUAY, "12");
        dictionary::setText(r, dictionary::yas::CALISILANYIL, "2007");
    });
    for (int g = 1; g <= Groups; ++g) {
        add(FileId::Grub, [&](char* r) {
            dictionary::setText(r, dictionary::grb::GRUBKODU, "G" + std::to_string(g));
            dictionary::setText(r, dictionary::grb::AMACKODU, "0" + std::to_string(g % 3 + 1));
        });
    }
    for (const char* year : {"2006", "2007"}) {
        add(FileId::Degerleme, [&](char* r) {
            dictionary::setText(r, dictionary::deg::DEGERLEMEYILI, year);
            dictionary::setText(r, dictionary::deg::HESAPSEKLI, "E");
            for (int m = 1; m <= 12; ++m) {
                dictionary::setReal(r, dictionary::deg::TEFEORANI, 0.004 * m, m);
            }
        });
    }
    for (int n = 1; n <= count; ++n) {
        const std::string code = assetCode(n);
        const double amount = 1000.0 + 37.0 * (n % 1000);
        const bool mixed = kind == Register::Mixed;
        const std::string type = mixed ? mixedType(n) : "D";
        const double currency = mixed && hasCurrency(n) ? amount / 1.75 : 0;
        const double life = type == "B" ? 25 : 5;
        add(FileId::Korvelan, [&](char* r) {
            namespace kvl = dictionary::kvl;
            dictionary::setText(r, kvl::KORVELANKODU, code);
            dictionary::setText(r, kvl::KORVELANGRUBU, "G" + std::to_string(n % Groups + 1));
            dictionary::setText(r, kvl::KORVELANADI, "Demirbaş " + std::to_string(n));
            dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(2006, n % 12 + 1, 1));
            dictionary::setText(r, kvl::DONEMYILI, "2006");
            dictionary::setShort(r, kvl::DONEMAY, static_cast<std::int16_t>(n % 12 + 1));
            dictionary::setReal(r, kvl::MIKTAR, 2);
            dictionary::setReal(r, kvl::KALANMIKTAR, 2);
            dictionary::setReal(r, kvl::TUTAR, amount);
            dictionary::setText(r, kvl::HESAPSEKLI, n % 4 == 0 ? "H" : "N");
            dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, type);
            for (int i = 1; i <= static_cast<int>(life); ++i) {
                dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 100 / life, i);
            }
            dictionary::setReal(r, kvl::AMORTISMANERITMEYILI, life);
            dictionary::setReal(r, kvl::DOVIZTUTAR, currency);
            if (type == "B") {
                dictionary::setByte(r, kvl::BINAYENIHESAP, n / 3 % 2);
            } else if (type == "T") {
                static constexpr const char* Modes[] = {"Y", "A", "O", "P"};
                dictionary::setText(r, kvl::KISTHESAPSEKLI, Modes[n / 3 % 4]);
            }
        });
        add(FileId::Tahakkuk, [&](char* r) {
            namespace tah = dictionary::tah;
            dictionary::setText(r, tah::KORVELANKODU, code);
            dictionary::setReal(r, tah::MIKTAR, 2, 1);
            dictionary::setReal(r, tah::YDSSABITKIYMETDEGERI, amount, 1);
            dictionary::setReal(r, tah::BUYILAYRILANAMORTISMAN, amount / life, 1);
            dictionary::setReal(r, tah::BUYILBIRIKMISAMORTISMAN, amount / life, 1);
            dictionary::setReal(r, tah::KALANNETDEGER, amount - amount / life, 1);
            dictionary::setShort(r, tah::HESAPLANANAY, 12, 1);
            if (type == "T") {
                dictionary::setReal(r, tah::KISTSONYILGIDEREATILAN, amount / life / 4, 1);
            }
            if (currency > 0) {
                dictionary::setReal(r, tah::DOVIZBUYILAYRILANAMORTISMAN, currency / life, 1);
                dictionary::setReal(r, tah::DOVIZBUYILBIRIKMISAMORTISMAN, currency / life, 1);
                dictionary::setReal(r, tah::KALANDOVIZDEGER, currency - currency / life, 1);
            }
        });
        if (n % 10 == 0) {
            add(FileId::SatKvl, [&](char* r) {
                namespace sde = dictionary::sde;
                dictionary::setText(r, sde::KORVELANKODU, code);
                dictionary::setDate(r, sde::SATISTARIH, calendar::dayNumber(2007, 3, 1));
                dictionary::setText(r, sde::SATISYIL, "2007");
                dictionary::setReal(r, sde::SATISMIKTAR, 1);
                dictionary::setText(r, sde::CIKISSEBEBI, "S");
            });
        }
    }
    for (FileId id :
         {FileId::Yasal, FileId::Grub, FileId::Degerleme, FileId::Korvelan, FileId::SatKvl}) {
        thread.file(id).send("QUICKSCAN=off");
        thread.relation(id).close();
    }
}

// --- The floor: plain SQLite on the same files -------------------------------------------

sqlite3* openDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot open " + file.string());
    }
    // The record store's journal, sync, cache and checkpoint settings.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-8192; "
                 "PRAGMA wal_autocheckpoint=10000",
                 nullptr, nullptr, nullptr);
    return db;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("cannot prepare: ") + sqlite3_errmsg(db));
    }
    return stmt;
}

// One database with its writes grouped in transactions, as the engine's are.
struct FloorFile {
    sqlite3* db = nullptr;
    int writes = 0;
    void wrote() {
        if (++writes % WritesPerTransaction == 0) {
            sqlite3_exec(db, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
        }
    }
};

std::string encoded(const store::KeyDef& key, const char* record) {
    store::EncodedKey out;
    store::encodeKey(key, record, out, true);
    return out.bytes;
}

// The key values the floor seeks by, worked out before the clock starts.
struct FloorKeys {
    std::map<std::string, std::string> groups; // group code -> its Grub key
    std::string year;                          // the year's Degerleme key
};

// What the run made of the records of one file: the byte offsets it changed in any record,
// and for each record it changed (by position) its bytes at those offsets afterwards.
struct RunResult {
    std::vector<std::uint32_t> offsets;
    std::vector<std::string> bytes; // by position; empty: the record is as it was

    // The image at a position as the run left it.
    void apply(sqlite3_int64 position, std::vector<char>& image) const {
        const auto at = static_cast<std::size_t>(position);
        if (at < bytes.size() && !bytes[at].empty()) {
            for (std::size_t i = 0; i < offsets.size(); ++i) {
                image[offsets[i]] = bytes[at][i];
            }
        }
    }
};

// Reads an asset's accrual record by its code's key value and writes it back as the run
// left it: the accrual work of both floors.
void rewriteAccrual(sqlite3_stmt* getAccrual, sqlite3_stmt* putAccrual, const std::string& key,
                    std::vector<char>& accrual, const RunResult& result, FloorFile& accruals) {
    sqlite3_bind_blob(getAccrual, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_int64 position = 0;
    if (sqlite3_step(getAccrual) == SQLITE_ROW) {
        position = sqlite3_column_int64(getAccrual, 0);
        std::memcpy(accrual.data(), sqlite3_column_blob(getAccrual, 1), accrual.size());
        result.apply(position, accrual);
    }
    sqlite3_reset(getAccrual);
    sqlite3_bind_blob(putAccrual, 1, accrual.data(), static_cast<int>(accrual.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int64(putAccrual, 2, position);
    sqlite3_step(putAccrual);
    sqlite3_reset(putAccrual);
    accruals.wrote();
}

// The Grub key of every group code, worked out before the clock starts.
std::map<std::string, std::string> groupKeys() {
    using namespace dictionary;
    std::map<std::string, std::string> keys;
    std::vector<char> rec(layout(FileId::Grub).length, ' ');
    for (int g = 1; g <= Groups; ++g) {
        const std::string code = "G" + std::to_string(g);
        setText(rec.data(), grb::GRUBKODU, code);
        keys[code] = encoded(layout(FileId::Grub).keys[0], rec.data());
    }
    return keys;
}

// The asset after lastKey in key order, as the run left it: its image into asset, its key
// into lastKey; false after the last one.
bool nextAssetRecord(sqlite3_stmt* nextAsset, const RunResult& result, std::string& lastKey,
                     std::vector<char>& asset, sqlite3_int64& position) {
    sqlite3_bind_blob(nextAsset, 1, lastKey.data(), static_cast<int>(lastKey.size()),
                      SQLITE_TRANSIENT);
    if (sqlite3_step(nextAsset) != SQLITE_ROW) {
        sqlite3_reset(nextAsset);
        return false;
    }
    position = sqlite3_column_int64(nextAsset, 0);
    std::memcpy(asset.data(), sqlite3_column_blob(nextAsset, 1), asset.size());
    lastKey.assign(static_cast<const char*>(sqlite3_column_blob(nextAsset, 2)),
                   static_cast<std::size_t>(sqlite3_column_bytes(nextAsset, 2)));
    sqlite3_reset(nextAsset);
    result.apply(position, asset);
    return true;
}

// Reads an asset's exits once, from (code, "0000") to the first exit of another asset.
void walkAssetExits(sqlite3_stmt* walkExits, const std::vector<char>& asset,
                    std::vector<char>& exitRec) {
    using namespace dictionary;
    std::memcpy(exitRec.data(), asset.data(), kvl::KORVELANKODU.size);
    setText(exitRec.data(), sde::SATISYIL, "0000");
    const std::string from = encoded(layout(FileId::SatKvl).keys[0], exitRec.data());
    sqlite3_bind_blob(walkExits, 1, from.data(), static_cast<int>(from.size()), SQLITE_STATIC);
    while (sqlite3_step(walkExits) == SQLITE_ROW) {
        const auto* found = static_cast<const char*>(sqlite3_column_blob(walkExits, 0));
        if (std::memcmp(found, asset.data(), kvl::KORVELANKODU.size) != 0) {
            break;
        }
    }
    sqlite3_reset(walkExits);
}

// Compares a file as the floor finds it with the same file after the run: twice, the first
// time for the offsets changed anywhere, so that no image needs keeping.
RunResult runResult(const fs::path& before, const fs::path& after) {
    sqlite3* a = openDatabase(before);
    sqlite3* b = openDatabase(after);
    sqlite3_stmt* all = prepare(a, "SELECT position, image FROM records ORDER BY position");
    sqlite3_stmt* one = prepare(b, "SELECT image FROM records WHERE position = ?1");
    // Calls visit(position, old, now) for every record in both.
    const auto compare = [&](auto visit) {
        while (sqlite3_step(all) == SQLITE_ROW) {
            const sqlite3_int64 position = sqlite3_column_int64(all, 0);
            sqlite3_bind_int64(one, 1, position);
            if (sqlite3_step(one) == SQLITE_ROW) {
                const int size = sqlite3_column_bytes(all, 1);
                if (sqlite3_column_bytes(one, 0) != size) {
                    throw std::runtime_error("the run changed the length of a record");
                }
                visit(position, static_cast<const char*>(sqlite3_column_blob(all, 1)),
                      static_cast<const char*>(sqlite3_column_blob(one, 0)),
                      static_cast<std::size_t>(size));
            }
            sqlite3_reset(one);
        }
        sqlite3_reset(all);
    };
    std::vector<bool> differs;
    compare([&](sqlite3_int64, const char* old, const char* now, std::size_t size) {
        differs.resize(std::max(differs.size(), size));
        for (std::size_t i = 0; i < size; ++i) {
            if (old[i] != now[i]) {
                differs[i] = true;
            }
        }
    });
    RunResult result;
    for (std::size_t i = 0; i < differs.size(); ++i) {
        if (differs[i]) {
            result.offsets.push_back(static_cast<std::uint32_t>(i));
        }
    }
    compare([&](sqlite3_int64 position, const char* old, const char* now, std::size_t) {
        const bool changed = std::any_of(result.offsets.begin(), result.offsets.end(),
                                         [&](std::uint32_t at) { return old[at] != now[at]; });
        if (changed) {
            const auto at = static_cast<std::size_t>(position);
            result.bytes.resize(std::max(result.bytes.size(), at + 1));
            for (const std::uint32_t offset : result.offsets) {
                result.bytes[at].push_back(now[offset]);
            }
        }
    });
    sqlite3_finalize(all);
    sqlite3_finalize(one);
    sqlite3_close(a);
    sqlite3_close(b);
    return result;
}

// folder: the files as the run found them; result: the same files after the run.
double runFloor(const fs::path& folder, int count, const fs::path& result) {
    using namespace dictionary;
    const RunResult assetResult = runResult(folder / "Korvelan.Db", result / "Korvelan.Db");
    const RunResult accrualResult = runResult(folder / "Tahakkuk.Db", result / "Tahakkuk.Db");
    FloorKeys keys;
    keys.groups = groupKeys();
    std::vector<char> degRec(layout(FileId::Degerleme).length, ' ');
    setText(degRec.data(), deg::DEGERLEMEYILI, "2007");
    keys.year = encoded(layout(FileId::Degerleme).keys[0], degRec.data());

    FloorFile assets{openDatabase(folder / "Korvelan.Db")};
    FloorFile accruals{openDatabase(folder / "Tahakkuk.Db")};
    sqlite3* exits = openDatabase(folder / "SatKvl.Db");
    sqlite3* groups = openDatabase(folder / "Grub.Db");
    sqlite3* coefficients = openDatabase(folder / "DegOran.Db");

    sqlite3_stmt* nextAsset =
        prepare(assets.db,
                "SELECT position, image, key1 FROM records WHERE key1 > ?1 ORDER BY key1 LIMIT 1");
    sqlite3_stmt* putAsset =
        prepare(assets.db, "UPDATE records SET image = ?1 WHERE position = ?2");
    sqlite3_stmt* getGroup = prepare(groups, "SELECT image FROM records WHERE key1 = ?1");
    sqlite3_stmt* getYear = prepare(coefficients, "SELECT image FROM records WHERE key1 = ?1");
    sqlite3_stmt* walkExits =
        prepare(exits, "SELECT image, key1 FROM records WHERE key1 >= ?1 ORDER BY key1, position");
    sqlite3_stmt* getAccrual =
        prepare(accruals.db, "SELECT position, image FROM records WHERE key1 = ?1");
    sqlite3_stmt* putAccrual =
        prepare(accruals.db, "UPDATE records SET image = ?1 WHERE position = ?2");

    const auto& kvlLayout = layout(FileId::Korvelan);
    std::vector<char> asset(kvlLayout.length);
    std::vector<char> accrual(layout(FileId::Tahakkuk).length);
    std::vector<char> exitRec(layout(FileId::SatKvl).length, ' ');
    std::string lastKey;

    const auto start = settledStart();
    sqlite3_exec(assets.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(accruals.db, "BEGIN", nullptr, nullptr, nullptr);
    int done = 0;
    for (;;) {
        sqlite3_int64 position = 0;
        if (!nextAssetRecord(nextAsset, assetResult, lastKey, asset, position)) {
            break;
        }

        const std::string group = getText(asset.data(), kvl::KORVELANGRUBU);
        const std::string& groupKey = keys.groups[group];
        sqlite3_bind_blob(getGroup, 1, groupKey.data(), static_cast<int>(groupKey.size()),
                          SQLITE_STATIC);
        sqlite3_step(getGroup);
        sqlite3_reset(getGroup);

        // The asset's exits, read once from (code, "0000"), then the remaining quantity as
        // of the period and over all exits rewritten.
        walkAssetExits(walkExits, asset, exitRec);
        for (int rewrite = 0; rewrite < 2; ++rewrite) {
            sqlite3_bind_blob(putAsset, 1, asset.data(), static_cast<int>(asset.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int64(putAsset, 2, position);
            sqlite3_step(putAsset);
            sqlite3_reset(putAsset);
            assets.wrote();
        }

        sqlite3_bind_blob(getYear, 1, keys.year.data(), static_cast<int>(keys.year.size()),
                          SQLITE_STATIC);
        sqlite3_step(getYear);
        sqlite3_reset(getYear);

        // The accrual record has the asset's code as its only key component, so its key
        // value is the asset's.
        rewriteAccrual(getAccrual, putAccrual, lastKey, accrual, accrualResult, accruals);

        // The asset's fund is rewritten by the calculation.
        sqlite3_bind_blob(putAsset, 1, asset.data(), static_cast<int>(asset.size()), SQLITE_STATIC);
        sqlite3_bind_int64(putAsset, 2, position);
        sqlite3_step(putAsset);
        sqlite3_reset(putAsset);
        assets.wrote();
        ++done;
    }
    sqlite3_exec(assets.db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(accruals.db, "COMMIT", nullptr, nullptr, nullptr);
    // Closing is part of the work, as the run closes its files at its end.
    for (sqlite3_stmt* s :
         {nextAsset, putAsset, getGroup, getYear, walkExits, getAccrual, putAccrual}) {
        sqlite3_finalize(s);
    }
    for (sqlite3* db : {assets.db, accruals.db, exits, groups, coefficients}) {
        sqlite3_close(db);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (done != count) {
        throw std::runtime_error("the floor walked " + std::to_string(done) + " assets");
    }
    return seconds;
}

// The reads and writes of the currency run over the same files, after the accrual run's
// floor: every asset and its group; for an asset with a currency amount its exits, the
// remaining quantity as of the year, its accrual record read and rewritten, the remaining
// quantity over all exits. before and result: the files before and after the currency run.
double runCurrencyFloor(const fs::path& folder, int count, const fs::path& before,
                        const fs::path& result) {
    using namespace dictionary;
    const RunResult assetResult = runResult(before / "Korvelan.Db", result / "Korvelan.Db");
    const RunResult accrualResult = runResult(before / "Tahakkuk.Db", result / "Tahakkuk.Db");
    std::map<std::string, std::string> keysByGroup = groupKeys();

    FloorFile assets{openDatabase(folder / "Korvelan.Db")};
    FloorFile accruals{openDatabase(folder / "Tahakkuk.Db")};
    sqlite3* exits = openDatabase(folder / "SatKvl.Db");
    sqlite3* groups = openDatabase(folder / "Grub.Db");

    sqlite3_stmt* nextAsset =
        prepare(assets.db,
                "SELECT position, image, key1 FROM records WHERE key1 > ?1 ORDER BY key1 LIMIT 1");
    sqlite3_stmt* putAsset =
        prepare(assets.db, "UPDATE records SET image = ?1 WHERE position = ?2");
    sqlite3_stmt* getGroup = prepare(groups, "SELECT image FROM records WHERE key1 = ?1");
    sqlite3_stmt* walkExits =
        prepare(exits, "SELECT image, key1 FROM records WHERE key1 >= ?1 ORDER BY key1, position");
    sqlite3_stmt* getAccrual =
        prepare(accruals.db, "SELECT position, image FROM records WHERE key1 = ?1");
    sqlite3_stmt* putAccrual =
        prepare(accruals.db, "UPDATE records SET image = ?1 WHERE position = ?2");

    std::vector<char> asset(layout(FileId::Korvelan).length);
    std::vector<char> accrual(layout(FileId::Tahakkuk).length);
    std::vector<char> exitRec(layout(FileId::SatKvl).length, ' ');
    std::string lastKey;
    const auto rewriteAsset = [&](sqlite3_int64 position) {
        sqlite3_bind_blob(putAsset, 1, asset.data(), static_cast<int>(asset.size()), SQLITE_STATIC);
        sqlite3_bind_int64(putAsset, 2, position);
        sqlite3_step(putAsset);
        sqlite3_reset(putAsset);
        assets.wrote();
    };

    const auto start = settledStart();
    sqlite3_exec(assets.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(accruals.db, "BEGIN", nullptr, nullptr, nullptr);
    int done = 0;
    for (;;) {
        sqlite3_int64 position = 0;
        if (!nextAssetRecord(nextAsset, assetResult, lastKey, asset, position)) {
            break;
        }
        ++done;

        const std::string& groupKey = keysByGroup[getText(asset.data(), kvl::KORVELANGRUBU)];
        sqlite3_bind_blob(getGroup, 1, groupKey.data(), static_cast<int>(groupKey.size()),
                          SQLITE_STATIC);
        sqlite3_step(getGroup);
        sqlite3_reset(getGroup);
        if (!(getReal(asset.data(), kvl::DOVIZTUTAR) > 0)) {
            continue;
        }

        walkAssetExits(walkExits, asset, exitRec);
        rewriteAsset(position);

        rewriteAccrual(getAccrual, putAccrual, lastKey, accrual, accrualResult, accruals);

        rewriteAsset(position);
    }
    sqlite3_exec(assets.db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(accruals.db, "COMMIT", nullptr, nullptr, nullptr);
    for (sqlite3_stmt* s : {nextAsset, putAsset, getGroup, walkExits, getAccrual, putAccrual}) {
        sqlite3_finalize(s);
    }
    for (sqlite3* db : {assets.db, accruals.db, exits, groups}) {
        sqlite3_close(db);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (done != count) {
        throw std::runtime_error("the currency floor walked " + std::to_string(done) + " assets");
    }
    return seconds;
}

// The fastest honest floor of a walk over the register: the assets read in key order by a
// cursor, the exits and the accrual records by cursors in the same key order beside it, the
// groups and the year's coefficient record read once, and each record the runs changed
// written once, as they left it. The cursors take a group of assets at a time and the
// group's writes follow it: SQLite makes every cursor open on a file seek again after each
// write to it, so writing under open cursors would cost a seek per write. folder: the files
// as the runs found them; result: the same files after the last run.
double runLeanFloor(const fs::path& folder, int count, const fs::path& result) {
    using namespace dictionary;
    const RunResult assetResult = runResult(folder / "Korvelan.Db", result / "Korvelan.Db");
    const RunResult accrualResult = runResult(folder / "Tahakkuk.Db", result / "Tahakkuk.Db");
    const auto changed = [](const RunResult& r, sqlite3_int64 position) {
        const auto at = static_cast<std::size_t>(position);
        return at < r.bytes.size() && !r.bytes[at].empty();
    };

    FloorFile assets{openDatabase(folder / "Korvelan.Db")};
    FloorFile accruals{openDatabase(folder / "Tahakkuk.Db")};
    sqlite3* exits = openDatabase(folder / "SatKvl.Db");
    sqlite3* groups = openDatabase(folder / "Grub.Db");
    sqlite3* coefficients = openDatabase(folder / "DegOran.Db");
    const std::string limit = std::to_string(WritesPerTransaction);
    sqlite3_stmt* walkAssets = prepare(
        assets.db,
        ("SELECT position, image, key1 FROM records WHERE key1 > ?1 ORDER BY key1 LIMIT " + limit)
            .c_str());
    sqlite3_stmt* putAsset =
        prepare(assets.db, "UPDATE records SET image = ?1 WHERE position = ?2");
    sqlite3_stmt* walkAccruals =
        prepare(accruals.db,
                "SELECT position, image FROM records WHERE key1 > ?1 AND key1 <= ?2 ORDER BY key1");
    sqlite3_stmt* putAccrual =
        prepare(accruals.db, "UPDATE records SET image = ?1 WHERE position = ?2");
    // The exit key leads with the code's component: the exits of the group's assets lie
    // past every exit of the last asset before the group and before any of the next code's.
    sqlite3_stmt* walkExits = prepare(
        exits, "SELECT image FROM records WHERE key1 >= ?1 AND key1 < ?2 ORDER BY key1, position");
    sqlite3_stmt* allGroups = prepare(groups, "SELECT image FROM records");
    sqlite3_stmt* getYear = prepare(coefficients, "SELECT image FROM records WHERE key1 = ?1");

    std::vector<char> degRec(layout(FileId::Degerleme).length, ' ');
    setText(degRec.data(), deg::DEGERLEMEYILI, "2007");
    const std::string yearKey = encoded(layout(FileId::Degerleme).keys[0], degRec.data());
    const std::size_t assetLength = layout(FileId::Korvelan).length;
    const std::size_t accrualLength = layout(FileId::Tahakkuk).length;
    const std::size_t exitLength = layout(FileId::SatKvl).length;
    struct Write {
        sqlite3_int64 position;
        std::string image;
    };
    std::vector<Write> assetWrites;
    std::vector<Write> accrualWrites;
    std::string exitImage(exitLength, ' ');
    const auto write = [](sqlite3_stmt* put, std::vector<Write>& writes, FloorFile& file) {
        for (const Write& w : writes) {
            sqlite3_bind_blob(put, 1, w.image.data(), static_cast<int>(w.image.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int64(put, 2, w.position);
            sqlite3_step(put);
            sqlite3_reset(put);
            file.wrote();
        }
        writes.clear();
    };

    const auto start = settledStart();
    std::map<std::string, std::string> groupImages; // by group code
    while (sqlite3_step(allGroups) == SQLITE_ROW) {
        const auto* image = static_cast<const char*>(sqlite3_column_blob(allGroups, 0));
        groupImages[getText(image, grb::GRUBKODU)].assign(
            image, static_cast<std::size_t>(sqlite3_column_bytes(allGroups, 0)));
    }
    sqlite3_bind_blob(getYear, 1, yearKey.data(), static_cast<int>(yearKey.size()), SQLITE_STATIC);
    sqlite3_step(getYear);
    sqlite3_exec(assets.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(accruals.db, "BEGIN", nullptr, nullptr, nullptr);
    std::string before; // the last asset key of the group before
    int done = 0;
    int exitsRead = 0;
    for (;;) {
        sqlite3_bind_blob(walkAssets, 1, before.data(), static_cast<int>(before.size()),
                          SQLITE_TRANSIENT);
        std::string last = before;
        int inGroup = 0;
        while (sqlite3_step(walkAssets) == SQLITE_ROW) {
            ++inGroup;
            const sqlite3_int64 position = sqlite3_column_int64(walkAssets, 0);
            const auto* image = static_cast<const char*>(sqlite3_column_blob(walkAssets, 1));
            last.assign(static_cast<const char*>(sqlite3_column_blob(walkAssets, 2)),
                        static_cast<std::size_t>(sqlite3_column_bytes(walkAssets, 2)));
            if (groupImages.count(getText(image, kvl::KORVELANGRUBU)) == 0) {
                throw std::runtime_error("the lean floor found an asset without its group");
            }
            if (changed(assetResult, position)) {
                std::vector<char> asset(image, image + assetLength);
                assetResult.apply(position, asset);
                assetWrites.push_back({position, std::string(asset.begin(), asset.end())});
            }
        }
        sqlite3_reset(walkAssets);
        if (inGroup == 0) {
            break;
        }
        done += inGroup;
        sqlite3_bind_blob(walkAccruals, 1, before.data(), static_cast<int>(before.size()),
                          SQLITE_STATIC);
        sqlite3_bind_blob(walkAccruals, 2, last.data(), static_cast<int>(last.size()),
                          SQLITE_STATIC);
        while (sqlite3_step(walkAccruals) == SQLITE_ROW) {
            const sqlite3_int64 at = sqlite3_column_int64(walkAccruals, 0);
            if (changed(accrualResult, at)) {
                const auto* image = static_cast<const char*>(sqlite3_column_blob(walkAccruals, 1));
                std::vector<char> accrual(image, image + accrualLength);
                accrualResult.apply(at, accrual);
                accrualWrites.push_back({at, std::string(accrual.begin(), accrual.end())});
            }
        }
        sqlite3_reset(walkAccruals);
        const std::string pastBefore = before.empty() ? before : before + '\xff';
        const std::string pastLast = last + '\xff';
        sqlite3_bind_blob(walkExits, 1, pastBefore.data(), static_cast<int>(pastBefore.size()),
                          SQLITE_STATIC);
        sqlite3_bind_blob(walkExits, 2, pastLast.data(), static_cast<int>(pastLast.size()),
                          SQLITE_STATIC);
        while (sqlite3_step(walkExits) == SQLITE_ROW) {
            std::memcpy(exitImage.data(), sqlite3_column_blob(walkExits, 0), exitLength);
            ++exitsRead;
        }
        sqlite3_reset(walkExits);
        write(putAsset, assetWrites, assets);
        write(putAccrual, accrualWrites, accruals);
        before = last;
    }
    for (sqlite3_stmt* s :
         {walkAssets, putAsset, walkAccruals, putAccrual, walkExits, allGroups, getYear}) {
        sqlite3_finalize(s);
    }
    sqlite3_exec(assets.db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(accruals.db, "COMMIT", nullptr, nullptr, nullptr);
    for (sqlite3* db : {assets.db, accruals.db, exits, groups, coefficients}) {
        sqlite3_close(db);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (done != count) {
        throw std::runtime_error("the lean floor walked " + std::to_string(done) + " assets");
    }
    if (exitsRead != count / 10) { // every tenth asset has one exit
        throw std::runtime_error("the lean floor read " + std::to_string(exitsRead) + " exits");
    }
    return seconds;
}

// The number of records of a file that a run changed.
int changedRecords(const fs::path& before, const fs::path& after) {
    const RunResult result = runResult(before, after);
    return static_cast<int>(std::count_if(result.bytes.begin(), result.bytes.end(),
                                          [](const std::string& b) { return !b.empty(); }));
}

// A floor only stands beside a run that did all it should: every asset's year in the
// accrual file, and the currency years of the assets with a currency amount.
void checkCalculated(const fs::path& before, const fs::path& after, int expected, const char* run) {
    const int changed = changedRecords(before / "Tahakkuk.Db", after / "Tahakkuk.Db");
    if (changed != expected) {
        throw std::runtime_error(std::string(run) + " calculated " + std::to_string(changed) +
                                 " of " + std::to_string(expected) + " accrual records");
    }
}

double runEngine(runtime::Thread& thread) {
    engine::KvlHesabiParams p;
    p.mode = "E";
    p.revaluation = "E";
    p.currencyYear = "2005";
    p.year = 2007;
    p.month = 12;
    const auto start = settledStart();
    engine::KvlHesabi(thread, p);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double runCurrencyEngine(runtime::Thread& thread) {
    engine::DovizKvlHesabiParams p;
    p.mode = "E";
    p.year = 2007;
    p.month = 12;
    const auto start = settledStart();
    engine::DovizKvlHesabi(thread, p);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The body of a benchmark's main: the benchmark run for each number of assets given, else
// for 10,000 and 100,000; a failure is printed and ends the program with 1.
int runForCounts(int argc, char** argv, const std::function<void(int)>& bench) {
    std::vector<int> counts{10'000, 100'000};
    if (argc > 1) {
        counts.clear();
        for (int a = 1; a < argc; ++a) {
            counts.push_back(std::atoi(argv[a]));
        }
    }
    try {
        for (int count : counts) {
            bench(count);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace korvelan::benchsupport
