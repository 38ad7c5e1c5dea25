// The asset list's "Excel" button over a large register: every held asset of the list's view
// read and written as a workbook under the list's headings, timed beside its floor (raw
// SQLite reading the same rows through the same index, and libxlsxwriter in its
// constant-memory mode writing the same cells with one ready-made format per column), with
// the peak memory each adds above the program's own before it; three runs of each in turn,
// min and median.
// Usage: bench_ListExportBench [assets]. Without a count it runs itself for 100,000 and
// for 300,000 assets, each in a process of its own so that each peak is its own.
#include "AssetRegister.h"
#include "ListFloorFormats.h"
#include "WindowBenchSupport.h"
#include "platform/ini/Settings.h"
#include "register/windows/KorvelanListesi.h"
#include "runtime/Process.h"
#include "runtime/Ui.h"

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A field of /proc/self/status in kilobytes ("VmRSS:", "VmHWM:").
long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// The memory now, with the peak brought down to it, so that the next peak is the run's own.
long startPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusKilobytes("VmRSS:");
}

long peakSince() {
    return statusKilobytes("VmHWM:");
}

// Answers the export's question with "&Evet" and picks the bench's folder.
class BenchUi : public korvelan::runtime::SilentUi {
public:
    explicit BenchUi(std::string folder) : folder_(std::move(folder)) {}
    int message(const std::string& caption, const std::string&, korvelan::runtime::Icon,
                const std::string&, int defaultButton) override {
        return caption == "ExcelQ Aktarımı" ? 1 : defaultButton;
    }
    std::string chooseFolder(const std::string&, const std::string&) override { return folder_; }

private:
    std::string folder_;
};

// The floor: the held assets read in code order straight from the file, their thirteen
// columns written with libxlsxwriter in its constant-memory mode.
double floorSeconds(const std::string& database, const std::string& path) {
    const auto start = Clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT image FROM records WHERE key1 IS NOT NULL ORDER BY key1", -1, &s,
                       nullptr);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(book, "Sayfa1");
    const auto [text, date, number] = korvelan::benchsupport::listFloorFormats(book);
    lxw_row_t row = 2;
    std::string field;
    const auto put = [&](lxw_col_t column, const korvelan::store::FieldDef& f, const char* image) {
        field.assign(image + f.offset, f.size);
        while (!field.empty() && field.back() == ' ')
            field.pop_back();
        worksheet_write_string(ws, row, column, field.c_str(), text);
    };
    const auto real = [](const char* image, const korvelan::store::FieldDef& f) {
        double v = 0;
        std::memcpy(&v, image + f.offset, sizeof v);
        return v;
    };
    while (sqlite3_step(s) == SQLITE_ROW) {
        const auto* image = static_cast<const char*>(sqlite3_column_blob(s, 0));
        if (!(real(image, kvl::KALANMIKTAR) > 0))
            continue;
        put(0, kvl::KORVELANKODU, image);
        put(1, kvl::KORVELANGRUBU, image);
        put(2, kvl::DONEMYILI, image);
        put(3, kvl::KORVELANADI, image);
        std::int32_t day = 0;
        std::memcpy(&day, image + kvl::ALIMTARIH.offset, sizeof day);
        worksheet_write_number(ws, row, 4, day - 36161, date);
        worksheet_write_number(ws, row, 5, real(image, kvl::MIKTAR), number);
        worksheet_write_number(ws, row, 6, real(image, kvl::KALANMIKTAR), number);
        worksheet_write_number(ws, row, 7, real(image, kvl::BIRIMTUTAR), number);
        worksheet_write_number(ws, row, 8, real(image, kvl::TUTAR), number);
        put(9, kvl::HESAPSEKLI, image);
        put(10, kvl::AMORTISMANAYIRMASEKLI, image);
        worksheet_write_number(ws, row, 11, real(image, kvl::AMORTISMANERITMEYILI), number);
        worksheet_write_number(ws, row, 12, real(image, kvl::AMORTISMANAYIRMAORANI), text);
        ++row;
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    workbook_close(book);
    return secondsSince(start);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        // One process per size: a peak of the first would hide the second's.
        int failed = 0;
        for (const char* n : {"100000", "300000"}) {
            const std::string command = std::string("'") + argv[0] + "' " + n;
            failed += std::system(command.c_str()) != 0;
        }
        return failed;
    }
    korvelan::benchsupport::offscreenByDefault();
    QApplication app(argc, argv);
    const int count = std::atoi(argv[1]);
    const auto folder = korvelan::benchsupport::freshBenchFolder("korvelan-list-export-bench");
    std::filesystem::create_directories(folder / "out");

    BenchUi ui((folder / "out").string());
    korvelan::runtime::Process process(
        ui, std::make_unique<korvelan::ini::Settings>(folder / "korvelan.INI"));
    process.setDataFolder((folder / "Dat").string());
    process.GloMasterUser = true;
    korvelan::runtime::Thread thread(process);
    fill(thread, count);
    for (const FileId id : {FileId::Tahakkuk, FileId::Grub, FileId::KulDUsers}) {
        thread.relation(id).open();
        thread.relation(id).close();
    }

    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    auto* list = new korvelan::registry::KorvelanListesi(thread);
    list->open(&area);
    QApplication::processEvents();

    // Three runs of each, ours and the floor in turn, so that both meet the same load.
    constexpr int Runs = 3;
    std::vector<double> ours, floors;
    long before = 0, peak = 0, floorPeak = 0;
    std::uintmax_t size = 0;
    const auto written = folder / "out" / "Kitap1.xlsx";
    for (int run = 0; run < Runs; ++run) {
        std::filesystem::remove(written);
        const long rss = startPeak();
        const auto start = Clock::now();
        list->excelButton()->click();
        ours.push_back(secondsSince(start));
        before = std::max(before, rss);
        peak = std::max(peak, peakSince() - rss);
        size = std::filesystem::exists(written) ? std::filesystem::file_size(written) : 0;

        const long floorRss = startPeak();
        floors.push_back(floorSeconds((folder / "Dat" / "Korvelan.Db").string(),
                                      (folder / "floor.xlsx").string()));
        floorPeak = std::max(floorPeak, peakSince() - floorRss);
        std::printf("  run %d: ours %.2f s, floor %.2f s\n", run + 1, ours.back(), floors.back());
    }
    std::sort(ours.begin(), ours.end());
    std::sort(floors.begin(), floors.end());
    std::printf("asset list export over %d assets (%d held): ours %.2f/%.2f s, floor %.2f/%.2f "
                "s (min/median), ratio %.2f/%.2f\n",
                count, count - count / 20, ours[0], ours[Runs / 2], floors[0], floors[Runs / 2],
                ours[0] / floors[0], ours[Runs / 2] / floors[Runs / 2]);
    std::printf("  workbook %.1f MB; memory %.0f MB before the export, its peak +%.0f MB above "
                "it; the floor's peak +%.0f MB\n",
                static_cast<double>(size) / 1e6, before / 1024.0, peak / 1024.0,
                floorPeak / 1024.0);
    list->close();
    QApplication::processEvents();
    std::filesystem::remove_all(folder);
    return 0;
}
