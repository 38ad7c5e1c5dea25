// The asset list's "Excel" button over a large register: every held asset of the list's view
// read and written as a workbook under the list's headings, timed beside its floor (raw
// SQLite reading the same rows through the same index, and libxlsxwriter writing the same
// cells with one ready-made format per column), with the peak memory the export adds.
// Usage: bench_ListExportBench [assets] (default 100000).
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
#include <sys/resource.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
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
    korvelan::benchsupport::offscreenByDefault();
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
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

    const long before = peakKilobytes();
    auto start = Clock::now();
    list->excelButton()->click();
    const double ours = secondsSince(start);
    const long after = peakKilobytes();
    const auto written = folder / "out" / "Kitap1.xlsx";
    const auto size = std::filesystem::exists(written) ? std::filesystem::file_size(written) : 0;

    const double floor =
        floorSeconds((folder / "Dat" / "Korvelan.Db").string(), (folder / "floor.xlsx").string());
    std::printf("asset list export over %d assets (%d held): %.2f s, floor %.2f s, ratio %.2f\n",
                count, count - count / 20, ours, floor, floor > 0 ? ours / floor : 0.0);
    std::printf("  workbook %.1f MB; peak memory %.0f MB before the export, %.0f MB after "
                "(+%.0f MB)\n",
                static_cast<double>(size) / 1e6, before / 1024.0, after / 1024.0,
                (after - before) / 1024.0);
    list->close();
    QApplication::processEvents();
    std::filesystem::remove_all(folder);
    return 0;
}
