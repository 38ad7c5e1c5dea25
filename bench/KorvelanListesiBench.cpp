// The asset list over a large register: generates assets (a few of them no longer held),
// opens KorvelanListesi offscreen, types a code into the code locator, pages to the end,
// jumps to the middle and opens the asset form on a row and closes it. Each step is timed
// until the list has painted it, as the user sees it. Beside each stands its data floor: raw
// SQLite reading the same rows through the same index of the same file, with the same filter
// on the remaining quantity; it paints nothing, so it is printed without a ratio. The peak
// memory of the process closes the figures.
#include "AssetRegister.h"
#include "WindowBenchSupport.h"
#include "dictionary/Field.h"
#include "platform/ini/Settings.h"
#include "register/windows/FKorvelan.h"
#include "register/windows/KorvelanListesi.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/Browse.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>

#include <QTableView>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// --- the floor: the same file read with raw SQLite ---

class Raw {
public:
    explicit Raw(const std::string& name) {
        if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "cannot open %s\n", name.c_str());
            std::exit(1);
        }
    }
    ~Raw() { sqlite3_close(db_); }

    // The key column of the record at a position (not timed: it stands for the key the
    // typed code or the scroll position comes to).
    std::vector<unsigned char> keyAt(std::int64_t position) {
        sqlite3_stmt* s = prepare("SELECT key1 FROM records WHERE position = ?1");
        sqlite3_bind_int64(s, 1, position);
        std::vector<unsigned char> key;
        if (sqlite3_step(s) == SQLITE_ROW) {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(s, 0));
            key.assign(bytes, bytes + sqlite3_column_bytes(s, 0));
        }
        sqlite3_finalize(s);
        return key;
    }

    // A page of held assets in code order: from the first, from a key, or the last page.
    int page(const char* sql, const std::vector<unsigned char>* from, int rows) {
        sqlite3_stmt* s = prepare(sql);
        if (from) {
            sqlite3_bind_blob(s, 1, from->data(), static_cast<int>(from->size()), SQLITE_STATIC);
        }
        int got = 0;
        while (got < rows && sqlite3_step(s) == SQLITE_ROW) {
            const auto* image = static_cast<const char*>(sqlite3_column_blob(s, 0));
            double held = 0;
            std::memcpy(&held, image + kvl::KALANMIKTAR.offset, sizeof held);
            got += held > 0 ? 1 : 0;
        }
        sqlite3_finalize(s);
        return got;
    }

private:
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db_));
            std::exit(1);
        }
        return s;
    }
    sqlite3* db_ = nullptr;
};

constexpr const char* FirstPage = "SELECT image FROM records WHERE key1 IS NOT NULL ORDER BY key1";
constexpr const char* PageFrom = "SELECT image FROM records WHERE key1 >= ?1 ORDER BY key1";
constexpr const char* LastPage =
    "SELECT image FROM records WHERE key1 IS NOT NULL ORDER BY key1 DESC";

void line(const char* what, double ours, double floor) {
    std::printf("  %-30s %8.2f ms   data floor %7.3f ms\n", what, ours, floor);
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void typeInto(QLineEdit* entry, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(entry, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(entry, &release);
    }
}

} // namespace

int main(int argc, char** argv) {
    korvelan::benchsupport::offscreenByDefault();
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const auto folder = korvelan::benchsupport::freshBenchFolder("korvelan-asset-list-bench");

    korvelan::runtime::SilentUi ui;
    korvelan::runtime::Process process(
        ui, std::make_unique<korvelan::ini::Settings>(folder / "korvelan.INI"));
    process.setDataFolder((folder / "Dat").string());
    // Every right, as a master user has them.
    process.GloMasterUser = true;
    korvelan::runtime::Thread thread(process);

    auto start = Clock::now();
    fill(thread, count);
    std::printf("generated %d assets in %.0f ms\n", count, msSince(start));
    // The files the list and the form open exist already, as in a register in use.
    for (const FileId id :
         {FileId::Tahakkuk, FileId::OTahakkuk, FileId::Grub, FileId::Yasal, FileId::OzelSaha1,
          FileId::OzelSaha2, FileId::OzelSaha3, FileId::KulDUsers}) {
        thread.relation(id).open();
        thread.relation(id).close();
    }

    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    // The first window of a process pays for Qt's fonts and styles, which the frame has paid
    // for before any list opens: one list is opened and closed before the one timed.
    {
        start = Clock::now();
        auto* first = new korvelan::registry::KorvelanListesi(thread);
        first->open(&area);
        QApplication::processEvents();
        std::printf("  (first window of the process: %.1f ms)\n", msSince(start));
        first->close();
        QApplication::processEvents();
    }
    start = Clock::now();
    auto* list = new korvelan::registry::KorvelanListesi(thread);
    const double built = msSince(start);
    list->open(&area);
    const double setUp = msSince(start);
    korvelan::ui::Browse* browse = list->browse();
    korvelan::benchsupport::PaintWatch painted(browse->table()->viewport());
    int unpainted = 0;
    list->parentWidget()->resize(1100, 700);
    unpainted += painted.waitForPaint() ? 0 : 1;
    const double opened = msSince(start);
    std::printf("  (window built %.1f ms, set up %.1f ms, shown %.1f ms)\n", built, setUp - built,
                opened - setUp);
    const int rows = browse->pageSize();

    const int target = count / 3;
    // Runs one step and waits until the list has painted it; its milliseconds.
    const auto timed = [&](const auto& step) {
        painted.begin();
        const auto from = Clock::now();
        step();
        unpainted += painted.waitForPaint() ? 0 : 1;
        return msSince(from);
    };
    // Each key press finds as it is typed: the slowest press is what the user waits for.
    double typed = 0;
    double slowestKey = 0;
    for (const QChar c : QString::fromStdString(codeOf(target))) {
        const double key = timed([&] { typeInto(list->codeEntry(), QString(c)); });
        typed += key;
        slowestKey = std::max(slowestKey, key);
    }
    const std::string found = browse->cellText(browse->highlightedRow(), 0).trimmed().toStdString();

    const double toEnd = timed([&] { browse->end(); });
    const double pageUp = timed([&] { browse->pageUp(); });
    const double middle = timed([&] { browse->jumpTo(0.5); });
    const std::string atMiddle = browse->cellText(0, 0).trimmed().toStdString();

    // The form is opened three times: the first writes its window position into the
    // settings file, the later ones find it there, as every day's use does.
    double formed = 0;
    for (int round = 0; round < 3; ++round) {
        start = Clock::now();
        browse->loadHighlighted();
        thread.request = korvelan::runtime::request::Change;
        auto* form = new korvelan::registry::FKorvelan(thread);
        const double formBuilt = msSince(start);
        form->open(&area);
        const double formSetUp = msSince(start);
        QApplication::processEvents();
        const double formShown = msSince(start);
        form->close();
        QApplication::processEvents();
        formed = msSince(start);
        std::printf("  (form built %.1f ms, set up %.1f ms, shown %.1f ms, closed %.1f ms)\n",
                    formBuilt, formSetUp - formBuilt, formShown - formSetUp, formed - formShown);
    }

    Raw raw((folder / "Dat" / "Korvelan.Db").string());
    const auto targetKey = raw.keyAt(target);
    const auto middleKey = raw.keyAt(count / 2);
    start = Clock::now();
    raw.page(FirstPage, nullptr, rows);
    const double rawFirst = msSince(start);
    start = Clock::now();
    // The list locates once per character typed.
    for (std::size_t i = 0; i < codeOf(target).size(); ++i) {
        raw.page(PageFrom, &targetKey, rows);
    }
    const double rawTyped = msSince(start);
    start = Clock::now();
    raw.page(LastPage, nullptr, rows);
    const double rawLast = msSince(start);
    start = Clock::now();
    raw.page(PageFrom, &middleKey, rows);
    const double rawMiddle = msSince(start);
    start = Clock::now();
    raw.page(PageFrom, &targetKey, 1);
    const double rawOne = msSince(start);

    std::printf("asset list of %d rows a page over %d assets\n", rows, count);
    line("open the window", opened, rawFirst);
    std::printf("  (found \"%s\" for \"%s\"; middle row \"%s\")\n", found.c_str(),
                codeOf(target).c_str(), atMiddle.c_str());
    line("type a code (7 characters)", typed, rawTyped);
    line("  its slowest key press", slowestKey, rawTyped / double(codeOf(target).size()));
    line("page to the end", toEnd, rawLast);
    line("page up", pageUp, rawLast);
    line("jump to the middle", middle, rawMiddle);
    line("open the form and close it", formed, rawOne);
    std::printf("  records read by the list in all: %lld\n",
                static_cast<long long>(browse->view().rowsRead()));
    if (unpainted > 0) {
        std::printf("  (%d steps never painted the list: their times are not what a user sees)\n",
                    unpainted);
    }
    std::printf("  peak memory of the process: %.1f MB\n", peakKilobytes() / 1024.0);

    list->close();
    QApplication::processEvents();
    std::filesystem::remove_all(folder);
    return 0;
}
