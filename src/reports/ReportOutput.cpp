// The report output: printer kinds, the page set-up table, line counting with page breaks
// and headings, and the three targets (pages, raw ESC/P text, the workbook).
#include "reports/ReportOutput.h"

#include "platform/calendar/Calendar.h"
#include "platform/evaluator/Picture.h"
#include "platform/text/Text.h"
#include "reports/ReportRun.h"
#include "runtime/EXCLASSA.h"
#include "runtime/Process.h"
#include "runtime/RawPrinter.h"
#include "runtime/Thread.h"

#include <algorithm>
#include <cstdio>

namespace korvelan::reports {

namespace {

using runtime::EXCLASSA;

// ESC/P: initialise, 12 characters per inch, then two blanks before the title; condensed
// print after it.
constexpr std::string_view NpqTitleStart = "\x1B\x40\x1B\x4D  ";
constexpr std::string_view NpqTitleEnd = "\x0F";
// The wide-paper printers' title bytes.
constexpr std::string_view LpqTitleStart = "\x82\x84  ";
constexpr std::string_view LpqTitleEnd = "\x85";
constexpr std::string_view FormFeed = "\x0C";
// A line to a raw printer keeps room for its CR LF within the 254 bytes of a write.
constexpr std::size_t RawLineLimit = 252;
// These widths count CP1254 bytes, one per character, so Turkish letters do not shift the columns.
constexpr std::size_t TitleWidth = 40;
constexpr std::size_t YearLineWidth = 80;
constexpr std::size_t ExcelTitleWidth = 100;
// Spreadsheet colours (0xBBGGRR) of the row colour indexes.
constexpr long Red = 0x0000FF;
constexpr long Blue = 0xFF0000;
// The backslashes make the dots literal characters in the spreadsheet's number format.
constexpr std::string_view DateFormat = "dd\\.mm\\.yyyy";
constexpr std::string_view WarningCaption = "Uyarı Ekranı";

// Uppercases while the name is still UTF-8, then converts to the single-byte code page, so that a
// cut by bytes cannot split a letter.
std::string upperCp1254(std::string_view name) {
    return text::fromUtf8(text::upper(std::string(text::trimRight(name))));
}

std::string firstThree(std::string_view name) {
    return text::toUtf8(upperCp1254(name).substr(0, 3));
}

std::string padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.resize(width, ' ');
    return s;
}

std::string trimmed(std::string_view s) {
    return std::string(text::trimRight(s));
}

} // namespace

// Starts from the first three characters, but a known kind found anywhere in the name replaces
// them. The second test runs last, so LpqKind wins when a name holds both.
std::string setUpKind(std::string_view printerName) {
    const std::string d = upperCp1254(printerName);
    std::string kind = text::toUtf8(d.substr(0, 3));
    if (d.find(NpqKind) != std::string::npos)
        kind = NpqKind;
    if (d.find(LpqKind) != std::string::npos)
        kind = LpqKind;
    return kind;
}

bool previewFor(std::string_view printerName) {
    return setUpKind(printerName) != NpqKind;
}

// Looks at the start of the name only, unlike setUpKind, which searches all of it. Output control
// and the page set-up go by this kind, the preview by the other.
std::string printerKind(std::string_view printerName) {
    return firstThree(printerName);
}

// The line width chooses between the layouts: on the default kind 116 characters still print
// upright with 75 lines, and 117 turn the page to landscape with 55. The bold flag is used for
// LpqKind alone, and that kind ignores the font size passed in.
PageSetup pageSetup(std::string_view kind, int lineWidth, double fontSize, bool bold) {
    PageSetup s;
    if (kind == NpqKind) {
        s.linesPerPage = 60;
        return s;
    }
    if (kind == LpqKind) {
        const bool wide = lineWidth > 135;
        s.paper = 256;
        s.paperWidth = wide ? 28.74 : 17;
        s.paperLength = 10.25;
        s.width = wide ? 28740 : 17000;
        s.height = 10250 - 135;
        s.linesPerPage = 60;
        s.fontSize = 7;
        s.bold = bold;
        return s;
    }
    s.paper = 9;
    s.fontSize = fontSize;
    if (lineWidth > 116) {
        s.landscape = true;
        s.width = 11650;
        s.height = 8220 - 135;
        s.linesPerPage = 55;
    } else {
        s.paperWidth = 8.22;
        s.paperLength = 11.65;
        s.width = 8220;
        s.height = 11450 - 135;
        s.linesPerPage = 75;
    }
    return s;
}

// The lower bound is padded so that the arrows of several range lines can align; the upper one is
// not. Label "No", bound "5", width 4 and upper "9" give "No 5    -> 9"; with neither bound given
// the line reads "No Baştan -> Sona".
std::string RangeLine(std::string_view label, std::string_view lower, bool lowerGiven,
                      std::size_t fieldWidth, std::string_view upper, bool upperGiven) {
    std::string out(text::trimRight(label));
    if (lowerGiven) {
        // Padded in the single-byte code page so that the width counts characters, then turned
        // back to UTF-8.
        std::string bound = text::fromUtf8(std::string(lower));
        bound = padded(bound, fieldWidth);
        out += " " + text::toUtf8(bound) + " ->";
    } else {
        out += " Baştan ->";
    }
    out += upperGiven ? " " + std::string(upper) : std::string(" Sona");
    return out;
}

ReportOutput::ReportOutput(runtime::Thread& thread, ReportRun& run, OutputOptions options,
                           FixedLayout layout)
    : thread_(thread), run_(run), options_(std::move(options)), layout_(std::move(layout)),
      line_(LineSize, ' ') {}

// An output that was never closed is closed here without a last page; after an earlier close this
// does nothing.
ReportOutput::~ReportOutput() {
    close(false);
}

std::string ReportOutput::dateText() const {
    const calendar::Ymd d = calendar::fromDayNumber(heading_.today);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day, d.month, d.year);
    return text;
}

// A second call after success changes nothing. On paper no heading is written here, since the
// first data line brings it; the workbook gets its only heading now. On failure opened_ stays
// false, so close has nothing to do.
bool ReportOutput::open(const ReportHeading& heading) {
    if (opened_)
        return true;
    heading_ = heading;
    kind_ = printerKind(options_.printerName);
    // A set-up given with the layout wins over the table; otherwise the run's line width decides
    // the format.
    setup_ = layout_.setup ? *layout_.setup
                            : pageSetup(kind_, run_.lineWidth(), options_.fontSize,
                                        options_.boldLayout);
    document_ = {setup_, options_.printerName, previewFor(options_.printerName), {}};
    // The counter is the number of the line to be written next, so 1 means the top of a page.
    counter_ = 1;
    runtime::Ui& ui = thread_.ui();

    if (!options_.excel) {
        if (npq()) {
            bool busy = false;
            const std::string name = trimmed(options_.printerName);
            if (!thread_.process().rawPrinter().YaziciAc(thread_, name, false, &busy)) {
                ui.message(std::string(WarningCaption),
                           std::string(busy ? RawBusy : RawOpenFailed) + name,
                           runtime::Icon::Warning, "&Tamam");
                return false;
            }
            rawOpen_ = true;
        }
        opened_ = true;
        showProgress();
        return true;
    }

    excel_ = std::make_unique<EXCLASSA>(ui);
    // The workbook object is dropped when it cannot be opened, since the other methods take a
    // non-null excel_ as a usable workbook.
    if (excel_->OpenExcel(true, false, false, true) != runtime::ExcelOk) {
        excel_.reset();
        return false;
    }
    excel_->AddWBooks(true);
    row_ = 1;
    excel_->SetZoom(75);
    excel_->GoToSelection(0, 0, 0, false, 0);
    excel_->SetCellFormat(4);
    opened_ = true;
    RaporBasligiYaz();
    if (!layout_.heading || layout_.definitionFormats)
        columnFormats();
    showProgress();
    return true;
}

void ReportOutput::columnFormats() {
    // Number formats of the printed columns, counted among the printed ones only.
    int k = 0;
    for (const ReportColumn& c : run_.columns()) {
        if (!c.printed())
            continue;
        // Counted before text columns are skipped, so they keep their place: with printed columns
        // of text, number and date, the number is formatted in column 2 and the date in 3. A dot
        // in the picture selects two decimals, so "@n15.2" gives "#,##0.00".
        ++k;
        if (c.ntlk == 'S')
            continue;
        excel_->GoToSelection(0, k, 0, false, 0);
        if (c.ntlk == 'T')
            excel_->SetNumFormat(std::string(DateFormat));
        else
            excel_->SetNumFormat(c.frml.find('.') != std::string::npos ? "#,##0.00" : "#,##0");
    }
}

// Opened once the target is there: the workbook's folder question comes before it.
void ReportOutput::showProgress() {
    thread_.ui().progressOpen(layout_.progressCaption.empty() ? std::string(ProgressCaption)
                                                               : layout_.progressCaption);
    thread_.ui().progressCancelLabel(layout_.progressCancel.empty()
                                         ? std::string(ProgressCancel)
                                         : layout_.progressCancel);
    progressShown_ = true;
}

// Returns false once the user has asked to cancel. With an unknown total of 0 the bar stands
// still, which also avoids a division by zero, but the cancel request is still checked. 1 of 3
// shows 33.
bool ReportOutput::progress(std::int64_t done, std::int64_t total) {
    runtime::Ui& ui = thread_.ui();
    if (total > 0) {
        // A long walk moves the bar a hundred times, not once a record.
        const int percent = static_cast<int>(std::clamp<std::int64_t>(done * 100 / total, 0, 100));
        if (percent != percent_)
            ui.progressPercent(percent);
        percent_ = percent;
    }
    return !ui.cancelRequested();
}

// A page is started by its first line, not by the end of the page before, so a page break alone
// leaves no empty page behind.
void ReportOutput::printPageLine(std::string_view cp1254) {
    if (!pageOpen_) {
        document_.pages.newPage();
        pageOpen_ = true;
    }
    document_.pages.addLine(text::toUtf8(text::trimRight(cp1254)));
}

void ReportOutput::endPage() {
    printPageLine("");
    pageOpen_ = false;
}

bool ReportOutput::writeRaw(std::string_view bytes) {
    if (!rawOpen_)
        return false;
    return thread_.process().rawPrinter().YaziciYaz(thread_, bytes, false,
                                                    static_cast<std::int32_t>(bytes.size()));
}

// Writes the line buffer to paper, counts it and breaks the page when it is full. Heading lines
// come through here too and so use up part of the page.
bool ReportOutput::RaporSatiriYaz() {
    if (npq()) {
        // A raw line always ends in CR LF: a full line keeps room for both.
        std::string bytes = runtime::textModeBytes(text::cp1254ToCp857(line_), false);
        // Blanks are dropped before the limit is applied, so a line that is long only by its
        // padding is not cut.
        bytes.resize(text::trimRight(bytes).size());
        if (bytes.size() > RawLineLimit)
            bytes.resize(RawLineLimit);
        bytes += "\r\n";
        writeRaw(bytes);
    } else {
        printPageLine(line_);
    }
    // With 60 lines to a page the counter reaches 61 after the sixtieth, which ends the page and
    // sets it back to 1; the next data line then brings a new heading.
    if (++counter_ > setup_.linesPerPage) {
        if (npq())
            writeRaw(FormFeed);
        else
            endPage();
        counter_ = 1;
    }
    // The buffer goes back to full width, so the next line can be filled in by position.
    line_.assign(LineSize, ' ');
    return false;
}

// The entry for data lines. On paper it puts the heading before the first line of each page, while
// the workbook gets one row per call and no repeated heading.
bool ReportOutput::RaporSatiriGonder() {
    if (!options_.excel) {
        if (counter_ == 1) {
            // The heading is built in the same buffer, so the waiting data line is set aside and
            // put back afterwards.
            saved_ = line_;
            RaporBasligiYaz();
            line_ = saved_;
        }
        return RaporSatiriYaz();
    }
    if (!run_.cells().empty()) {
        ExcelHucreSatiri();
    } else {
        // Without cells the row is left empty, but the row number still moves on.
        ++row_;
        ++counter_;
        run_.clearCells();
    }
    if (counter_ > setup_.linesPerPage)
        counter_ = 1;
    line_.assign(LineSize, ' ');
    return false;
}

// Heading lines go through RaporSatiriYaz, not RaporSatiriGonder, which would see the counter at 1
// and call the heading again. A heading supplied by the layout replaces everything below.
void ReportOutput::RaporBasligiYaz() {
    if (layout_.heading) {
        if (!options_.excel || excel_)
            layout_.heading(*this);
        return;
    }
    const std::string title = padded(text::fromUtf8(heading_.companyTitle), TitleWidth);
    const std::string yearLine = "KORVELAN HESAPLAMA YILI (" + std::to_string(heading_.year) + ")";
    auto put = [&](std::string cp1254) {
        line_ = std::move(cp1254);
        if (options_.excel) {
            // Styled before the text is written, because the writer moves on to the next row.
            excelRowStyle(RedRow);
            ExcelMetinSatiri();
        } else {
            RaporSatiriYaz();
        }
    };
    if (options_.excel) {
        if (!excel_)
            return;
        put(padded(trimmed(title), ExcelTitleWidth) + "Rapor Tarihi " + dateText());
        put(yearLine);
    } else if (npq()) {
        put(std::string(NpqTitleStart) + title + std::string(NpqTitleEnd));
    } else if (kind_ == LpqKind) {
        put(std::string(LpqTitleStart) + title + std::string(LpqTitleEnd));
    } else {
        put("");
        put(title);
    }
    // The year line is 30 characters for a four-digit year, so padding to 80 puts the report date
    // at character 81.
    if (!options_.excel)
        put(padded(yearLine, YearLineWidth) + "Rapor Tarihi " + dateText());
    put(trimmed(text::fromUtf8(run_.heading())));
    for (const std::string& range : heading_.rangeLines)
        put(text::fromUtf8(range));
    if (options_.excel) {
        put("");
        for (int level = 1; level <= 2; ++level) {
            std::string h;
            // For the workbook the headings are taken from the run's cells, so the text built in h
            // is not used; on paper it is the text that is printed.
            run_.RaporSatirHazirla("B", LineSize, h, level);
            excelRowStyle(BlueRow);
            ExcelHucreSatiri();
        }
        line_.assign(LineSize, ' ');
        return;
    }
    if (heading_.emptyLineAfterRanges)
        put("");
    for (int level = 1; level <= 3; ++level) {
        std::string h;
        run_.RaporSatirHazirla("B", LineSize, h, level);
        put(trimmed(h));
    }
}

// Puts the whole line as one text into the first column. The row number advances even without a
// workbook, so the numbering does not depend on it.
void ReportOutput::ExcelMetinSatiri() {
    if (excel_) {
        excel_->AddArg(text::toUtf8(text::trimRight(line_)), true);
        excel_->PutSAVector(row_, 1);
    }
    ++row_;
    ++counter_;
}

// Collects the run's cells in order as arguments and writes them as one row from column 1. The
// cells are cleared at the end, or the next row would repeat them.
void ReportOutput::ExcelHucreSatiri() {
    if (excel_) {
        for (const ExcelCell& c : run_.cells()) {
            if (c.ntlk == 'S') {
                excel_->AddArg(evaluator::formatPicture(c.sDeger, c.frml), true);
            } else if (c.ntlk == 'T') {
                // A date of 0 or less is an empty cell. It must still be passed as a missing
                // argument, or the cells after it would slide one column to the left.
                if (c.deger > 0)
                    excel_->AddArg(runtime::DateToExcel(static_cast<std::int32_t>(c.deger)));
                else
                    excel_->AddMissing();
            } else if (options_.numbersAsText) {
                excel_->AddArg(evaluator::formatPicture(c.deger, c.frml), true);
            } else {
                excel_->AddArg(c.deger);
            }
        }
        excel_->PutSAVector(row_, 1);
    }
    ++row_;
    ++counter_;
    run_.clearCells();
}

void ReportOutput::excelNextRow() {
    ++row_;
    ++counter_;
}

// Works on the current row, so it has to be called before the row is written and the number
// advances. Any index other than RedRow gives blue.
void ReportOutput::excelRowStyle(int colourIndex) {
    if (!excel_)
        return;
    excel_->GoToSelection(row_, 0, 0, false, 0);
    excel_->SetFont("", 0, true, false, true, false, 700, colourIndex == RedRow ? Red : Blue);
}

// Ends the output once; later calls, and calls on an output that never opened, return true and do
// nothing. Only a workbook that fails to close gives false.
bool ReportOutput::close(bool anyTaken) {
    if (closed_ || !opened_)
        return true;
    // Set before the work starts, so the destructor does not repeat a close that was left halfway.
    closed_ = true;
    // Closes the progress window on every way out from here, and only after the printer or
    // workbook has been finished.
    struct CloseProgress {
        ReportOutput& out;
        ~CloseProgress() {
            if (out.progressShown_)
                out.thread_.ui().progressClose();
            out.progressShown_ = false;
        }
    } closeProgress{*this};
    bool ok = true;
    if (!options_.excel) {
        // When no record was taken no last page is sent, but a raw printer that was opened is
        // still closed below.
        if (anyTaken) {
            if (npq())
                writeRaw(FormFeed);
            else {
                line_.assign(LineSize, ' ');
                endPage();
            }
        }
        if (rawOpen_) {
            thread_.process().rawPrinter().YaziciKapat(thread_);
            rawOpen_ = false;
        }
        return true;
    }
    if (excel_) {
        excel_->GoToSelection(0, 0, 0, false, 0);
        excel_->AutoFit(0);
        excel_->GoToSelection(1, 1, 0, false, 0);
        excel_->SetWindowState(runtime::xl::Maximized);
        ok = excel_->CloseExcel() == runtime::ExcelOk;
        // The file name is read after the workbook has closed and before the object that knows it
        // is released.
        workbookFile_ = excel_->writtenFile();
        excel_.reset();
    }
    return ok;
}

} // namespace korvelan::reports
