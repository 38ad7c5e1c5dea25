// Times the year-end bulk work over the mixed register of the engine benchmark (fixtures,
// buildings and vehicles, three in ten with a currency amount, one in ten with an exit):
// "Toplu Hesapla" through the bulk window's own work (the accrual run, then the currency
// run, then the year and month written) beside the engine benchmark's two runs over an
// identical register and beside the floors; then the copy to the previous period over the
// same register, first into an empty previous-period file and then over it, beside a floor
// that reads the accrual file with one cursor and writes each copy once. Each figure comes
// with the peak memory the step took, so that memory flat in the number of assets shows.
#include "EngineBenchSupport.h"

#include "engine/TahakkukOTahakkukAktar.h"
#include "engine/TopluKorvelanFiltreEkrani.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace korvelan;
using namespace korvelan::benchsupport;
namespace fs = std::filesystem;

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

// The copy's floor: one cursor over the accrual file in key order, each image turned into
// its previous-period form and added (or rewritten) in the grouped transactions.
double copyFloor(const fs::path& folder, bool rewrite) {
    using namespace dictionary;
    FloorFile previous{openDatabase(folder / std::string(layout(FileId::OTahakkuk).diskName))};
    sqlite3* accruals = openDatabase(folder / "Tahakkuk.Db");
    sqlite3_stmt* walk = prepare(accruals, "SELECT image FROM records ORDER BY key1");
    sqlite3_stmt* find = prepare(previous.db, "SELECT position FROM records WHERE key1 = ?1");
    sqlite3_stmt* put = prepare(previous.db, "UPDATE records SET image = ?1 WHERE position = ?2");
    sqlite3_stmt* add = prepare(previous.db, "INSERT INTO records (image, key1) VALUES (?1, ?2)");
    const auto& key = layout(FileId::OTahakkuk).keys[0];
    std::vector<char> copy(layout(FileId::OTahakkuk).length);
    const auto start = settledStart();
    sqlite3_exec(previous.db, "BEGIN", nullptr, nullptr, nullptr);
    while (sqlite3_step(walk) == SQLITE_ROW) {
        engine::copyToPreviousPeriod(static_cast<const char*>(sqlite3_column_blob(walk, 0)),
                                     copy.data());
        const std::string k = encoded(key, copy.data());
        sqlite3_stmt* write = add;
        if (rewrite) {
            sqlite3_bind_blob(find, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
            if (sqlite3_step(find) == SQLITE_ROW) {
                write = put;
                sqlite3_bind_int64(put, 2, sqlite3_column_int64(find, 0));
            }
            sqlite3_reset(find);
        }
        sqlite3_bind_blob(write, 1, copy.data(), static_cast<int>(copy.size()), SQLITE_STATIC);
        if (write == add) {
            sqlite3_bind_blob(add, 2, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
        }
        sqlite3_step(write);
        sqlite3_reset(write);
        previous.wrote();
    }
    sqlite3_exec(previous.db, "COMMIT", nullptr, nullptr, nullptr);
    for (sqlite3_stmt* s : {walk, find, put, add}) {
        sqlite3_finalize(s);
    }
    sqlite3_close(previous.db);
    sqlite3_close(accruals);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void benchBulk(int count) {
    TempFolder folder;
    const fs::path data = folder.path / "Dat";
    const fs::path engineData = folder.path / "Engine";
    const fs::path floorData = folder.path / "Floor";
    const fs::path afterAccruals = folder.path / "AfterAccruals";
    fs::create_directories(data);
    runtime::SilentUi ui; // answers both questions with their default, "&Evet"
    runtime::Process process(ui, std::make_unique<ini::Settings>(folder.path / "korvelan.INI"));
    process.setDataFolder(data.string());
    {
        runtime::Thread thread(process);
        generate(thread, count, Register::Mixed);
    }
    fs::copy(data, engineData, fs::copy_options::recursive);
    fs::copy(data, floorData, fs::copy_options::recursive);

    // The engine benchmark's two runs over the identical register.
    double engineSeconds = 0;
    {
        runtime::Process engineProcess(ui,
                                       std::make_unique<ini::Settings>(folder.path / "engine.INI"));
        engineProcess.setDataFolder(engineData.string());
        runtime::Thread thread(engineProcess);
        engineSeconds = runEngine(thread);
        fs::copy(engineData, afterAccruals, fs::copy_options::recursive);
        engineSeconds += runCurrencyEngine(thread);
    }

    engine::TopluKorvelan w;
    w.YIL = "2007";
    w.AY = 12;
    Timed bulk;
    {
        runtime::Thread thread(process);
        engine::BulkOutcome outcome = engine::BulkOutcome::Declined;
        bulk = timed([&] { outcome = engine::topluHesapla(thread, w); });
        if (outcome != engine::BulkOutcome::Calculated) {
            throw std::runtime_error("the bulk calculation did not go through");
        }
    }
    int withCurrency = 0;
    for (int n = 1; n <= count; ++n) {
        withCurrency += hasCurrency(n) ? 1 : 0;
    }
    checkCalculated(floorData, afterAccruals, count, "KvlHesabi");
    checkCalculated(afterAccruals, engineData, withCurrency, "DovizKvlHesabi");
    checkCalculated(afterAccruals, data, withCurrency, "Toplu Hesapla");
    const fs::path leanData = folder.path / "Lean";
    fs::copy(floorData, leanData, fs::copy_options::recursive);
    const double floorSeconds = runLeanFloor(leanData, count, data);
    const double patternSeconds = runFloor(floorData, count, afterAccruals) +
                                  runCurrencyFloor(floorData, count, afterAccruals, data);
    std::printf("%7d mixed:  Toplu Hesapla %8.3f s, peak %6.1f MiB; the engine's runs %8.3f s "
                "(ratio %5.2f); floor %8.3f s (ratio %5.2f); the runs' own pattern %8.3f s "
                "(ratio %5.2f)\n",
                count, bulk.seconds, bulk.peak, engineSeconds, bulk.seconds / engineSeconds,
                floorSeconds, bulk.seconds / floorSeconds, patternSeconds,
                bulk.seconds / patternSeconds);
    std::fflush(stdout);

    // The copy to the previous period over the same register, into an empty file and over
    // the copies of the first time.
    fs::remove_all(leanData);
    for (int pass = 0; pass < 2; ++pass) {
        fs::remove_all(floorData);
        fs::copy(data, floorData, fs::copy_options::recursive);
        Timed copy;
        {
            runtime::Thread thread(process);
            const std::string year = engine::setUpTahakkukOTahakkukAktar(thread);
            engine::CopyResult r;
            copy = timed([&] { r = engine::tahakkukOTahakkukAktar(thread, "", "", year); });
            if (r.outcome != engine::CopyOutcome::Copied || r.copied != count) {
                throw std::runtime_error("the copy did not copy every accrual record");
            }
        }
        const double floor = copyFloor(floorData, pass == 1);
        std::printf("%7d mixed:  copy to the previous period (%s) %8.3f s, peak %6.1f MiB; "
                    "floor %8.3f s (ratio %5.2f)\n",
                    count, pass == 0 ? "added" : "rewritten", copy.seconds, copy.peak, floor,
                    copy.seconds / floor);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    return korvelan::benchsupport::runForCounts(argc, argv, [](int count) { benchBulk(count); });
}
