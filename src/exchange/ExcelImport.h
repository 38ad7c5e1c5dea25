// What the two take-over imports from workbooks share: where their workbook is proposed, the
// opening of it with a message naming the file and why it cannot be read, the rows they
// take and skip, and the closing count. No widget here: the import window runs an import on
// a worker thread and shows what it reports through the thread's Ui.
#pragma once

#include "dictionary/Layouts.h"
#include "platform/workbook/XlsReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::runtime {
class Process;
class Ui;
} // namespace korvelan::runtime

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::exchange {

// The caption of both import windows.
inline constexpr std::string_view ImportCaption = "Exel Sicil Bilgisi Transfer Ekranı";
// After the workbook's path and a line feed, when there is no such file.
inline constexpr std::string_view WorkbookNotFound = "Dosyası Bulunamıyor.!";

// A row of the sheet that was read and not written, and why.
struct SkippedRow {
    std::uint32_t row = 0; // counted from 1, as in Excel
    std::string code;      // the asset code of the row, as read
    std::string reason;    // in the program's words, ending with a full stop
};

struct ImportResult {
    bool opened = false;    // the workbook could be read (false: a message said why)
    bool cancelled = false; // the progress window's Cancel stopped the walk
    std::int64_t taken = 0; // rows written into the record files
    std::vector<SkippedRow> skipped;
    // Why the walk ended before the sheet's last row, in the program's words (empty when it
    // ran to an empty row or the end of the sheet).
    std::string ended;
    // The asset code, "/" and the asset name of the last row walked.
    std::string shown;

    // Every row read was written, and nothing stopped the walk early.
    bool complete() const { return opened && !cancelled && skipped.empty() && ended.empty(); }
};

// The workbook a take-over reads, as proposed to the user: the data folder and the file's
// name when the data folder is not blank, otherwise "Dat" under the working folder.
std::string workbookPath(const runtime::Process& process, std::string_view fileName);

// Opens a workbook's first sheet. When it cannot be read, says so with the path, a line feed
// and the reason ("Dosyası Bulunamıyor.!" for a file that is not there) and returns false.
bool openWorkbook(workbook::XlsReader& reader, const std::string& path, runtime::Ui& ui);

// The reason, in the program's words, why a workbook cannot be read.
std::string workbookErrorText(workbook::XlsError error);

// The closing count: rows taken, rows skipped with their row numbers, codes and reasons (the
// first MaxListedRows of them), and why the walk ended early, if it did.
std::string importSummary(const ImportResult& result);
inline constexpr std::size_t MaxListedRows = 20;

// Shows the closing count in the program's warning box.
void showSummary(const ImportResult& result, runtime::Ui& ui);

// The asset code in column 1 of a row: its first 15 characters, without trailing blanks.
std::string codeCell(const workbook::XlsReader& sheet, std::uint32_t row);

// A - b as the decimals the two cells show: the binary difference carried to the nearest
// millionth, so that 4.35 - 1.85 is 2.5 (and rounds up to 3), not 2.4999999999999996.
double decimalDifference(double a, double b);

// The rows of the walk: from firstRow down to the sheet's last row, for the percent done.
int percentDone(std::uint32_t row, std::uint32_t firstRow, std::uint32_t lastRow);

} // namespace korvelan::exchange
