// The list over a large file: fills the "Departman" value list with generated records,
// opens its window offscreen and moves to the end, a page up, the middle and back to the
// start, printing the time of each and the records read, against the floor of walking the
// whole file in key order as a list that read every row would have to.
#include "WindowBenchSupport.h"
#include "dictionary/Field.h"
#include "platform/ini/Settings.h"
#include "register/windows/OzelSahaListesi.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/Browse.h"

#include <QApplication>
#include <QMdiArea>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using korvelan::dictionary::FileId;

// Taken on the steady clock, so a change of the system time during a run cannot distort a result;
// the double keeps fractions of a millisecond.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Adds count records "Değer 000001" ... in a shuffled order, so positions are not key order.
void fill(korvelan::runtime::Thread& thread, int count) {
    namespace dict = korvelan::dictionary;
    thread.relation(FileId::OzelSaha1).open();
    auto& file = thread.file(FileId::OzelSaha1);
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        order[static_cast<std::size_t>(i)] = i + 1;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(2024));
    file.send("QUICKSCAN=on");
    char text[32];
    for (int n : order) {
        std::snprintf(text, sizeof text, "Değer %06d", n);
        file.clear();
        dict::setText(file.buffer(), dict::oz1::SAHA, text);
        file.add();
    }
    file.send("QUICKSCAN=off");
    thread.relation(FileId::OzelSaha1).close();
}

} // namespace

int main(int argc, char** argv) {
    namespace dict = korvelan::dictionary;
    korvelan::benchsupport::offscreenByDefault();
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const auto folder = korvelan::benchsupport::freshBenchFolder("korvelan-browse-bench");

    korvelan::runtime::SilentUi ui;
    korvelan::runtime::Process process(
        ui, std::make_unique<korvelan::ini::Settings>(folder / "korvelan.INI"));
    process.setDataFolder((folder / "Dat").string());
    korvelan::runtime::Thread thread(process);

    auto start = Clock::now();
    fill(thread, count);
    std::printf("generated %d records in %.0f ms\n", count, msSince(start));

    // The floor: every record of the file read in key order.
    start = Clock::now();
    thread.relation(FileId::OzelSaha1).open();
    auto& file = thread.file(FileId::OzelSaha1);
    file.setKey(dict::oz1::KySaha);
    long walked = 0;
    while (file.next() == 0) {
        ++walked;
    }
    thread.relation(FileId::OzelSaha1).close();
    const double walk = msSince(start);
    std::printf("walking the whole file in key order (%ld records): %.1f ms\n", walked, walk);

    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    start = Clock::now();
    auto* list = new korvelan::registry::OzelSaha1Listesi(thread);
    list->open(&area);
    list->parentWidget()->resize(700, 700);
    QApplication::processEvents();
    const double opened = msSince(start);
    korvelan::ui::Browse* browse = list->browse();
    const auto readAtOpen = browse->view().rowsRead();

    start = Clock::now();
    browse->end();
    const double toEnd = msSince(start);
    const std::string last = browse->cellText(browse->highlightedRow(), 0).trimmed().toStdString();
    const auto readAtEnd = browse->view().rowsRead();

    start = Clock::now();
    browse->pageUp();
    const double pageUp = msSince(start);
    start = Clock::now();
    browse->jumpTo(0.5);
    const double middle = msSince(start);
    const std::string atMiddle = browse->cellText(0, 0).trimmed().toStdString();
    start = Clock::now();
    browse->home();
    const double home = msSince(start);

    std::printf("list of %d rows a page (%lld records read to open)\n", browse->pageSize(),
                static_cast<long long>(readAtOpen));
    std::printf("  open the window:      %7.1f ms\n", opened);
    std::printf("  scroll to the end:    %7.1f ms (last row \"%s\", %lld records read)\n", toEnd,
                last.c_str(), static_cast<long long>(readAtEnd - readAtOpen));
    std::printf("  open + end:           %7.1f ms = %.3f of the walk\n", opened + toEnd,
                (opened + toEnd) / walk);
    std::printf("  page up:              %7.1f ms\n", pageUp);
    std::printf("  jump to the middle:   %7.1f ms (first row \"%s\")\n", middle, atMiddle.c_str());
    std::printf("  back to the start:    %7.1f ms\n", home);
    std::printf("  records read in all:  %lld of %d\n",
                static_cast<long long>(browse->view().rowsRead()), count);

    list->close();
    QApplication::processEvents();
    std::filesystem::remove_all(folder);
    return 0;
}
