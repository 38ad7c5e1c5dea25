// Times the year-end bulk work over the mixed register of the engine benchmark (fixtures,
// buildings and vehicles, three in ten with a currency amount, one in ten with an exit):
// "Toplu Hesapla" as the user starts it, from the bulk window's button, on the window's
// worker behind the progress window (the accrual run, then the currency run, then the year
// and month written), beside the engine benchmark's two runs over an identical register and
// beside the floors (the lean one in two walks, as the two runs are); then the copy to the previous
// period from its window's "Aktar" over the same register, first into an empty previous-period file
// and then over it, beside a floor that reads the accrual file with one cursor in its key's order
// (by the key's index) and writes each copy once. Each figure comes with the peak memory the step
// took, so that memory flat in the number of assets shows. The windows are offscreen unless
// QT_QPA_PLATFORM names a platform; the runs' questions take their default answer, "&Evet".
// Each step of ours starts from files in the state the floors' copies are in (copyAfresh).
#include "EngineBenchSupport.h"
#include "WindowBenchSupport.h"

#include "engine/TahakkukOTahakkukAktar.h"
#include "engine/TopluKorvelanFiltreEkrani.h"
#include "engine/windows/TahakkukOTahakkukAktarWindow.h"
#include "engine/windows/TopluKorvelanFiltreEkraniWindow.h"
#include "ui/QtUi.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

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

// The program's progress window and worker, with every question answered by its default
// button as a user who clicks it would.
class WindowUi : public runtime::Ui {
public:
    int message(const std::string&, const std::string&, runtime::Icon, const std::string&,
                int defaultButton = 1) override {
        return defaultButton;
    }
    void progressOpen(const std::string& caption) override { qt_.progressOpen(caption); }
    void progressText(const std::string& text) override { qt_.progressText(text); }
    void progressPercent(int percent) override { qt_.progressPercent(percent); }
    bool cancelRequested() override { return qt_.cancelRequested(); }
    void progressClose() override { qt_.progressClose(); }

private:
    ui::QtUi qt_;
};

// The records a file of the data folder holds.
std::int64_t recordsOf(runtime::Thread& thread, FileId id) {
    thread.relation(id).open();
    const std::int64_t n = thread.file(id).records();
    thread.relation(id).close();
    return n;
}

// A floor whose walk sorted the records in a temporary B-tree would be padded: its plan
// must follow the key's index.
void refuseSortedCopy(sqlite3* db, const char* sql) {
    sqlite3_stmt* plan = prepare(db, (std::string("EXPLAIN QUERY PLAN ") + sql).c_str());
    while (sqlite3_step(plan) == SQLITE_ROW) {
        const auto* detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
        if (detail != nullptr && std::string(detail).find("TEMP B-TREE") != std::string::npos) {
            sqlite3_finalize(plan);
            throw std::runtime_error(std::string("the copy floor sorts: ") + detail);
        }
    }
    sqlite3_finalize(plan);
}

// The copy's floor: one cursor over the accrual file in key order, through the key's
// partial index (a record with a blank code is in no key, and the copy walks the key),
// each image turned into its previous-period form and added (or rewritten) in the grouped
// transactions.
double copyFloor(const fs::path& folder, bool rewrite) {
    using namespace dictionary;
    FloorFile previous{openDatabase(folder / std::string(layout(FileId::OTahakkuk).diskName))};
    sqlite3* accruals = openDatabase(folder / "Tahakkuk.Db");
    const char* walkSql = "SELECT image FROM records WHERE key1 IS NOT NULL ORDER BY key1";
    refuseSortedCopy(accruals, walkSql);
    sqlite3_stmt* walk = prepare(accruals, walkSql);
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
    runtime::SilentUi silent;
    WindowUi ui; // answers both questions with their default, "&Evet"
    runtime::Process process(ui, std::make_unique<ini::Settings>(folder.path / "korvelan.INI"));
    process.setDataFolder(data.string());
    {
        runtime::Thread thread(process);
        generate(thread, count, Register::Mixed);
    }
    fs::copy(data, engineData, fs::copy_options::recursive);
    fs::copy(data, floorData, fs::copy_options::recursive);
    copyAfresh(data);

    // The engine benchmark's two runs over the identical register.
    double engineSeconds = 0;
    {
        runtime::Process engineProcess(silent,
                                       std::make_unique<ini::Settings>(folder.path / "engine.INI"));
        engineProcess.setDataFolder(engineData.string());
        runtime::Thread thread(engineProcess);
        engineSeconds = runEngine(thread);
        fs::copy(engineData, afterAccruals, fs::copy_options::recursive);
        engineSeconds += runCurrencyEngine(thread);
    }

    QMdiArea area;
    area.resize(900, 700);
    area.show();
    Timed bulk;
    {
        runtime::Thread thread(process);
        auto* window = new engine::TopluKorvelanFiltreEkraniWindow(thread);
        if (!window->open(&area)) {
            throw std::runtime_error("the bulk window did not open");
        }
        QApplication::processEvents();
        window->yearEntry()->setText(QStringLiteral("2007"));
        window->monthList()->setCurrentIndex(11);
        bulk = timed([&] {
            window->calculateButton()->click();
            QApplication::processEvents();
        });
        window->closeButton()->click();
        QApplication::processEvents();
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
    // Two walks, as Toplu Hesapla runs the accrual run and then the currency run.
    const double floorSeconds =
        runLeanFloor(leanData, count, afterAccruals) + runLeanFloor(leanData, count, data);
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
        copyAfresh(data);
        Timed copy;
        {
            runtime::Thread thread(process);
            auto* window = new engine::TahakkukOTahakkukAktarWindow(thread);
            if (!window->open(&area)) {
                throw std::runtime_error("the copy window did not open");
            }
            QApplication::processEvents();
            copy = timed([&] {
                window->copyButton()->click();
                QApplication::processEvents();
            });
            if (recordsOf(thread, FileId::OTahakkuk) != count) {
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
    korvelan::benchsupport::offscreenByDefault();
    QApplication app(argc, argv);
    return korvelan::benchsupport::runForCounts(argc, argv, [](int count) { benchBulk(count); });
}
