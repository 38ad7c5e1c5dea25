// Times a range run of the accrual calculation over 10,000 and 100,000 generated ordinary
// assets (one in ten with an exit) for one later year, beside a floor that makes the same
// reads and writes of the same record images with plain SQLite statements and nothing of
// ours in between, and prints both times and their ratio.
#include "app/Process.h"
#include "app/Ui.h"
#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "dictionary/Thread.h"
#include "engine/KvlHesabi.h"
#include "platform/calendar/Calendar.h"
#include "platform/ini/Settings.h"
#include "platform/store/KeyEncoding.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace korvelan;
using dictionary::FileId;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Groups = 9;
constexpr int WritesPerTransaction = 500; // as the driver groups a quick scan

std::string assetCode(int n) {
    char code[16];
    std::snprintf(code, sizeof code, "B%08d", n);
    return code;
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

// Fills the data folder: company, groups, the coefficients of 2006 and 2007, the assets
// with their 2006 accruals, and an exit for every tenth asset.
void generate(dictionary::Thread& thread, int count) {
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
            dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "D");
            for (int i = 1; i <= 5; ++i) {
                dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 20, i);
            }
            dictionary::setReal(r, kvl::AMORTISMANERITMEYILI, 5);
        });
        add(FileId::Tahakkuk, [&](char* r) {
            namespace tah = dictionary::tah;
            dictionary::setText(r, tah::KORVELANKODU, code);
            dictionary::setReal(r, tah::MIKTAR, 2, 1);
            dictionary::setReal(r, tah::YDSSABITKIYMETDEGERI, amount, 1);
            dictionary::setReal(r, tah::BUYILAYRILANAMORTISMAN, amount / 5, 1);
            dictionary::setReal(r, tah::BUYILBIRIKMISAMORTISMAN, amount / 5, 1);
            dictionary::setReal(r, tah::KALANNETDEGER, amount - amount / 5, 1);
            dictionary::setShort(r, tah::HESAPLANANAY, 12, 1);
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
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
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

double runFloor(const fs::path& folder, int count) {
    using namespace dictionary;
    FloorKeys keys;
    std::vector<char> rec(layout(FileId::Grub).length, ' ');
    for (int g = 1; g <= Groups; ++g) {
        const std::string code = "G" + std::to_string(g);
        setText(rec.data(), grb::GRUBKODU, code);
        keys.groups[code] = encoded(layout(FileId::Grub).keys[0], rec.data());
    }
    std::vector<char> degRec(layout(FileId::Degerleme).length, ' ');
    setText(degRec.data(), deg::DEGERLEMEYILI, "2007");
    keys.year = encoded(layout(FileId::Degerleme).keys[0], degRec.data());
    const std::string exitYearFrom = "0000";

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
    const auto& sdeKey = layout(FileId::SatKvl).keys[0];
    std::vector<char> asset(kvlLayout.length);
    std::vector<char> accrual(layout(FileId::Tahakkuk).length);
    std::vector<char> exitRec(layout(FileId::SatKvl).length, ' ');
    std::string lastKey;

    const auto start = Clock::now();
    sqlite3_exec(assets.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(accruals.db, "BEGIN", nullptr, nullptr, nullptr);
    int done = 0;
    for (;;) {
        sqlite3_bind_blob(nextAsset, 1, lastKey.data(), static_cast<int>(lastKey.size()),
                          SQLITE_TRANSIENT);
        if (sqlite3_step(nextAsset) != SQLITE_ROW) {
            sqlite3_reset(nextAsset);
            break;
        }
        const sqlite3_int64 position = sqlite3_column_int64(nextAsset, 0);
        std::memcpy(asset.data(), sqlite3_column_blob(nextAsset, 1), asset.size());
        lastKey.assign(static_cast<const char*>(sqlite3_column_blob(nextAsset, 2)),
                       static_cast<std::size_t>(sqlite3_column_bytes(nextAsset, 2)));
        sqlite3_reset(nextAsset);

        const std::string group = getText(asset.data(), kvl::KORVELANGRUBU);
        const std::string& groupKey = keys.groups[group];
        sqlite3_bind_blob(getGroup, 1, groupKey.data(), static_cast<int>(groupKey.size()),
                          SQLITE_STATIC);
        sqlite3_step(getGroup);
        sqlite3_reset(getGroup);

        // The asset's exits, read once from (code, "0000"), then the remaining quantity as
        // of the period and over all exits rewritten.
        std::memcpy(exitRec.data(), asset.data(), kvl::KORVELANKODU.size);
        setText(exitRec.data(), sde::SATISYIL, exitYearFrom);
        const std::string from = encoded(sdeKey, exitRec.data());
        sqlite3_bind_blob(walkExits, 1, from.data(), static_cast<int>(from.size()), SQLITE_STATIC);
        while (sqlite3_step(walkExits) == SQLITE_ROW) {
            const auto* found = static_cast<const char*>(sqlite3_column_blob(walkExits, 0));
            if (std::memcmp(found, asset.data(), kvl::KORVELANKODU.size) != 0) {
                break;
            }
        }
        sqlite3_reset(walkExits);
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
        sqlite3_bind_blob(getAccrual, 1, lastKey.data(), static_cast<int>(lastKey.size()),
                          SQLITE_STATIC);
        sqlite3_int64 accrualPosition = 0;
        if (sqlite3_step(getAccrual) == SQLITE_ROW) {
            accrualPosition = sqlite3_column_int64(getAccrual, 0);
            std::memcpy(accrual.data(), sqlite3_column_blob(getAccrual, 1), accrual.size());
        }
        sqlite3_reset(getAccrual);
        sqlite3_bind_blob(putAccrual, 1, accrual.data(), static_cast<int>(accrual.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(putAccrual, 2, accrualPosition);
        sqlite3_step(putAccrual);
        sqlite3_reset(putAccrual);
        accruals.wrote();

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

double runEngine(dictionary::Thread& thread) {
    engine::KvlHesabiParams p;
    p.mode = "E";
    p.revaluation = "E";
    p.currencyYear = "2005";
    p.year = 2007;
    p.month = 12;
    const auto start = Clock::now();
    engine::KvlHesabi(thread, p);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void bench(int count) {
    TempFolder folder;
    const fs::path data = folder.path / "Dat";
    const fs::path floorData = folder.path / "Floor";
    fs::create_directories(data);
    app::SilentUi ui;
    app::Process process(ui, std::make_unique<ini::Settings>(folder.path / "korvelan.INI"));
    process.setDataFolder(data.string());
    {
        dictionary::Thread thread(process);
        generate(thread, count);
    }
    fs::copy(data, floorData, fs::copy_options::recursive);

    double engineSeconds = 0;
    {
        dictionary::Thread thread(process);
        engineSeconds = runEngine(thread);
    }
    const double floorSeconds = runFloor(floorData, count);
    std::printf("%7d assets: KvlHesabi %8.3f s, floor %8.3f s, ratio %5.2f\n", count, engineSeconds,
                floorSeconds, engineSeconds / floorSeconds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> counts{10'000, 100'000};
    if (argc > 1) {
        counts.assign({std::atoi(argv[1])});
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
