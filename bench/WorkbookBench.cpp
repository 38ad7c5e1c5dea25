// Timing of a list export through the Excel class (borders and fonts given over the rows to
// come, the headings, the block of rows, fitted columns, the file read back) against its
// floor: libxlsxwriter in its constant-memory mode writing the same cells with one
// ready-made format per column and nothing of ours in between. Prints seconds and the ratio
// ours / floor. Usage: bench_WorkbookBench [N...] (default 10000).
#include "ListFloorFormats.h"
#include "runtime/EXCLASSA.h"
#include "runtime/Ui.h"

#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace korvelan;
using Clock = std::chrono::steady_clock;

// Two texts, a date and nine amounts; the loops over amounts start at index 3 in a record and at 4
// where columns count from 1.
constexpr int Columns = 12;

// A folder the bench writes in, and a Ui that picks it.
class BenchUi : public runtime::SilentUi {
public:
    explicit BenchUi(std::string folder) : folder_(std::move(folder)) {}
    // Answers with the given folder and shows nothing, so an export can run unattended.
    std::string chooseFolder(const std::string&, const std::string&) override { return folder_; }

private:
    std::string folder_;
};

// The order and types of the fields are fixed: floor reads fields 0 and 1 as strings and the rest
// as doubles, and std::get throws on any other type.
std::vector<runtime::ListRecord> records(int n) {
    std::vector<runtime::ListRecord> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        runtime::ListRecord r;
        r.emplace_back("K" + std::to_string(100000 + i));
        r.emplace_back("Demirbaş varlık adı " + std::to_string(i));
        r.emplace_back(74514.0 + i % 3000);
        // The amounts repeat every 97 rows and differ by column: row 98 gives 1000.25 + 3 =
        // 1003.25 in the first amount column.
        for (int c = 3; c < Columns; ++c)
            r.emplace_back(1000.25 * (i % 97) + c);
        out.push_back(std::move(r));
    }
    return out;
}

double ours(const std::vector<runtime::ListRecord>& rows, const std::string& folder) {
    runtime::ListFormat list;
    list.groups = {"Başl.", "Tutarlar"};
    list.columns = {{"Kod", "@s15", 1, 1}, {"Ad", "@s35", 2, 1}, {"Alım Tarihi", "@d6", 3, 0}};
    for (int c = 3; c < Columns; ++c)
        list.columns.push_back({"Tutar " + std::to_string(c), "@n15.2", c + 1, 2});
    BenchUi ui(folder);
    // The list's description is built before the clock starts; everything from making the Excel
    // object to closing it is timed.
    const auto start = Clock::now();
    runtime::EXCLASSA excel(ui);
    excel.OpenExcel(false, false, false, true);
    excel.AddWBooks(true);
    excel.GoToSelection(0, 3, 0, false, 0);
    excel.SetCellFormat(5, "dd", "mm", false, ".", "yyyy");
    for (int c = 4; c <= Columns; ++c) {
        excel.GoToSelection(0, c, 0, false, 0);
        excel.SetCellFormat(2, "2", "1");
    }
    // The two heading rows and the rows from 3 on get their borders and fonts before PutSArray
    // delivers any data.
    excel.GoToSelection(1, 1, 2, false, Columns);
    excel.SetBorders(2, runtime::xl::Continuous, runtime::xl::Thin, -1);
    excel.SetFont("", 0, true, false, true, false, 700, 255);
    excel.GoToSelection(3, 1, workbook::MaxRow, false, Columns);
    excel.SetBorders(2, runtime::xl::Continuous, runtime::xl::Thin, -1);
    excel.SetFont("", 0, true, false, true, false, 400, -1);
    excel.PutSArray(1, 1, list, true, false, 2, true, rows, "-1");
    excel.GoToSelection(0, 0, 0, false, 0);
    excel.AutoFit(0);
    excel.GoToSelection(1, 1, 0, false, 0);
    // A failed close is only reported on stderr; the time is returned all the same.
    if (excel.CloseExcel() != runtime::ExcelOk)
        std::fprintf(stderr, "the workbook was not written\n");
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double floor(const std::vector<runtime::ListRecord>& rows, const std::string& path) {
    // Making the workbook and its formats is timed here too, as it is in ours.
    const auto start = Clock::now();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(book, "Sayfa1");
    // The three names are bound by position, so their order must follow that of listFloorFormats.
    const auto [text, date, number] = korvelan::benchsupport::listFloorFormats(book);
    // Rows count from 0 here, so this is the third row, where the data of ours begins below its
    // two heading rows.
    lxw_row_t row = 2;
    for (const runtime::ListRecord& r : rows) {
        worksheet_write_string(ws, row, 0, std::get<std::string>(r[0]).c_str(), text);
        worksheet_write_string(ws, row, 1, std::get<std::string>(r[1]).c_str(), text);
        // Shifts the record's day number to the one written to the sheet: 74514 in the first row
        // becomes 38353.
        worksheet_write_number(ws, row, 2, std::get<double>(r[2]) - 36161, date);
        for (lxw_col_t c = 3; c < Columns; ++c)
            worksheet_write_number(ws, row, c, std::get<double>(r[c]), number);
        ++row;
    }
    // The file is completed only on closing, so this comes before the clock is read.
    workbook_close(book);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10000};
    // The process id in the name keeps two benchmarks running at once out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("korvelan-workbook-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (int n : sizes) {
        // The records are made once per size, outside both clocks, and both sides get the same
        // ones.
        const auto rows = records(n);
        const double a = ours(rows, dir.string());
        const double b = floor(rows, (dir / "floor.xlsx").string());
        std::printf("%d rows x %d columns: ours %.3f s, floor %.3f s, ratio %.2f\n", n, Columns, a,
                    b, b > 0 ? a / b : 0.0);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
