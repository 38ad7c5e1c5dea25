// Where the lines of a report run go: the printer kind from the printer's name, the page
// set-up by kind and line width, the counting of lines with page breaks and the page
// heading in front of each page, and the three targets: pages for the page printer (shown
// in the print preview by the windows), raw ESC/P text for the "NPQ" printers through the
// process's raw print job, and a new workbook through the Excel class.
//
//   ReportOutput out(thread, run, options);
//   if (!out.open(heading)) return;              // nothing to print to: the run ends
//   ... run.RaporSatirHazirla("D", LineSize, out.line(), 1); out.RaporSatiriGonder();
//       if (!out.progress(done, total)) break;   // the user pressed Cancel
//   out.close(anyAssetTaken);                    // also done by the destructor
//   show out.pages() (page printers)
//
// Runs on the report's worker thread: opening the raw job never waits for another
// caller's job (it refuses with a message instead), and the folder question of the
// workbook is asked on the GUI thread through the Ui.
#pragma once

#include "reports/PageList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime
namespace korvelan::runtime {
class EXCLASSA;
}

namespace korvelan::reports {

class ReportOutput;
class ReportRun;

// The printer kind: the first three letters of the printer's name, upper-cased.
inline constexpr std::string_view NpqKind = "NPQ"; // raw text printer
inline constexpr std::string_view LpqKind = "LPQ"; // wide custom paper

// The kind that decides the preview at set-up: "NPQ" when the name contains it anywhere,
// then "LPQ" when it contains that, else the first three letters. Case does not matter.
std::string setUpKind(std::string_view printerName);
// Whether a printer run shows the print preview: every kind but a name containing "NPQ".
bool previewFor(std::string_view printerName);
// The kind that chooses the page set-up and the way lines are printed: the first three
// letters alone.
std::string printerKind(std::string_view printerName);

// The page set-up of a run. Inches and thousandths of an inch, as the paper is given.
struct PageSetup {
    int paper = 0;          // 9 A4, 256 custom, 0 not set
    double paperWidth = 0;  // inches; 0 not set
    double paperLength = 0; // inches; 0 not set
    bool landscape = false;
    int width = 0;  // report and band width, thousandths of an inch; 0 not set
    int height = 0; // report height, thousandths of an inch; 0 not set
    int linesPerPage = 0;
    double fontSize = 7; // points
    bool bold = false;
};
// By kind and the definition's line width (RAP:UZUNLUK); fontSize is the one typed in the
// filter window (page printers), bold the layout's (wide paper).
PageSetup pageSetup(std::string_view kind, int lineWidth, double fontSize, bool bold);

// The pages printed for a page or "LPQ" printer: the lines of each page (UTF-8, trailing
// blanks removed), a page ending after the empty line that closes it.
struct PageDocument {
    PageSetup setup;
    std::string printerName;
    bool preview = true;
    PageList pages;
};

// The heading material a runner prepares when the report opens. Texts are UTF-8.
struct ReportHeading {
    std::string companyTitle;            // YAS:SIRKETUNVANI (40 characters)
    int year = 0;                        // the report year
    std::int32_t today = 0;              // day number of the report date
    std::vector<std::string> rangeLines; // built with RangeLine
    bool emptyLineAfterRanges = false;   // the group and purpose layouts
};

// A range line: the label without its trailing blank, then " " and the lower bound in its
// full field width and " ->" (or " Baştan ->"), then " " and the upper bound (or " Sona").
std::string RangeLine(std::string_view label, std::string_view lower, bool lowerGiven,
                      std::size_t fieldWidth, std::string_view upper, bool upperGiven);

// The colour indexes of row styles.
inline constexpr int RedRow = 3;
inline constexpr int BlueRow = 5;

struct OutputOptions {
    std::string printerName; // GloYaziciAdi
    bool excel = false;      // the filter window's Excel switch
    double fontSize = 7;     // the filter window's font size
    bool boldLayout = false; // the group and purpose layouts print bold
    // The grouped variants send their numbers to the workbook as formatted texts.
    bool numbersAsText = false;
};

// A fixed layout of its own, which prints no definition. Each part left empty keeps what a
// definition's run gets.
struct FixedLayout {
    // Its page set-up instead of the one chosen by kind and line width.
    std::optional<PageSetup> setup;
    // Its page heading on a printer (printed line by line with RaporSatiriYaz), and in an
    // Excel run its heading rows and column formats, written once when the workbook opens.
    std::function<void(ReportOutput&)> heading;
    // A layout that prints a definition's columns under its own heading: the workbook's
    // columns still take the number formats of the definition's printed columns.
    bool definitionFormats = false;
    // The texts of its progress window.
    std::string progressCaption;
    std::string progressCancel;
};

class ReportOutput {
public:
    ReportOutput(runtime::Thread& thread, ReportRun& run, OutputOptions options,
                 FixedLayout layout = {});
    // Closes what is still open (the raw job ends, the workbook is written and shown).
    ~ReportOutput();
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;

    // The open step: the page set-up, the raw job of an "NPQ" printer run, or the
    // workbook with its heading rows and column formats. False when there is nothing to
    // print to: a raw printer that cannot be opened or is held by another report (said
    // in a message), or a workbook folder the user declined (silently). Once open, the
    // progress window "Çalışıyor..." with its "İptal" button shows the run.
    bool open(const ReportHeading& heading);

    // The line buffer: LineSize bytes of Windows-1254 text.
    std::string& line() { return line_; }

    // Prints the line buffer on a printer target, counts it, breaks the page when it is
    // full and blanks the buffer.
    bool RaporSatiriYaz();
    // Sends the line buffer to the target: the page heading first when it opens a page,
    // then the line; for the workbook the cells of the line just built (or an empty row).
    bool RaporSatiriGonder();
    // The page heading (printer targets) or the heading rows of the workbook.
    void RaporBasligiYaz();
    // The line buffer as a text into column 1 of the current row; next row.
    void ExcelMetinSatiri();
    // The run's cells into the current row, cell i into column i; next row.
    void ExcelHucreSatiri();
    // Makes the current workbook row bold in the colour of an index (RedRow, BlueRow).
    void excelRowStyle(int colourIndex);
    // A row written by a fixed layout through workbook() is done: the next row.
    void excelNextRow();
    // The report date of the heading as day/month/four-digit year.
    std::string dateText() const;

    // Shows how far the run has come (done of total); false once the user asked to stop.
    bool progress(std::int64_t done, std::int64_t total);

    // The end step: the last page end when an asset was taken, the raw job closed, the
    // workbook fitted, written and shown, the progress window closed. False when the workbook could
    // not be written (reported). Once only; later calls do nothing.
    bool close(bool anyTaken);

    const PageSetup& setup() const { return setup_; }
    const std::string& kind() const { return kind_; }
    bool excel() const { return options_.excel; }
    // The pages of a page or "LPQ" printer run.
    const PageDocument& pages() const { return document_; }
    // The same, handed over once the run is closed: the output keeps none, so the pages are
    // held once while the preview shows them.
    PageDocument takePages() { return std::move(document_); }
    int lineCounter() const { return counter_; }
    int excelRow() const { return row_; }
    // The workbook session (null unless an Excel run is open).
    runtime::EXCLASSA* workbook() { return excel_.get(); }
    // The workbook file written at close; empty when none.
    const std::string& workbookFile() const { return workbookFile_; }

    // The caption of the progress window, and the texts of the messages this step shows.
    static constexpr std::string_view ProgressCaption = "Çalışıyor...";
    static constexpr std::string_view ProgressCancel = "İptal";
    static constexpr std::string_view RawOpenFailed = "Yazıcı açılamadı: ";
    static constexpr std::string_view RawBusy =
        "Yazıcı şu anda başka bir çıktı tarafından kullanılıyor: ";

private:
    bool npq() const { return kind_ == NpqKind; }
    void printPageLine(std::string_view cp1254);
    void endPage();
    void showProgress();
    bool writeRaw(std::string_view bytes);
    // The column number formats of the definition's printed columns.
    void columnFormats();

    runtime::Thread& thread_;
    ReportRun& run_;
    OutputOptions options_;
    FixedLayout layout_;
    ReportHeading heading_;
    std::string kind_;
    PageSetup setup_;
    PageDocument document_;
    bool pageOpen_ = false; // the last page takes more lines
    std::string line_;      // the line buffer
    std::string saved_;     // the line kept while the page heading prints
    int counter_ = 1;       // 1: the next line opens a page
    int row_ = 1;           // the workbook's current row
    bool rawOpen_ = false;
    bool opened_ = false;
    bool closed_ = false;
    bool progressShown_ = false;
    int percent_ = -1; // shown last
    std::unique_ptr<runtime::EXCLASSA> excel_;
    std::string workbookFile_;
};

} // namespace korvelan::reports
