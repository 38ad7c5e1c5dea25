// The asset control list: its line layout, its page heading, its workbook rows and the walk
// over the code range.
#include "reports/KorvelanRaporu.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/evaluator/Picture.h"
#include "platform/text/Text.h"
#include "reports/AssetReportFrame.h"
#include "reports/ReportRun.h"
#include "runtime/EXCLASSA.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"

namespace korvelan::reports {

using dictionary::FileId;
namespace kvl = dictionary::kvl;

namespace {

// The upper code of an open range.
constexpr std::string_view OpenUpperCode = "zzzzzzzzzzzzz";
constexpr std::string_view NpqStart = "\x1B\x40\x1B\x4D\x0F"; // reset, 12 cpi, condensed
constexpr std::string_view LpqStart = "\x82\x84\x85";
constexpr std::string_view Title = "KORVELAN LİSTESİ";
constexpr std::string_view ExcelTitle = "KORVELAN LİSTESİ                  Rapor Tarihi ";
// The backslash makes the dot after it a literal character in the number format.
constexpr std::string_view DateFormat = "dd\\.mm\\.yyyy";
// Day numbers count from 28 December 1800, the workbook's serials from 30 December 1899.
constexpr double ExcelDayOffset = 36161;

// Writes a Windows-1254 text into the line from a position (counted from 1), at most
// width bytes of it.
void put(std::string& line, std::size_t position, std::string_view cp1254,
         std::size_t width = std::string::npos) {
    // Windows-1254 has one byte per character, so the width counts characters here; npos takes the
    // whole text.
    const std::string_view s = cp1254.substr(0, width);
    // The line grows only when the text would pass its end: 11 bytes at position 118 need 117 + 11
    // = 128 bytes. Positions start at 1, because position - 1 is unsigned and would wrap at 0.
    if (line.size() < position - 1 + s.size())
        line.resize(position - 1 + s.size(), ' ');
    line.replace(position - 1, s.size(), s);
}

void putUtf8(std::string& line, std::size_t position, std::string_view utf8,
             std::size_t width = std::string::npos) {
    // Conversion comes before the cut. "Adı" is four bytes in UTF-8 but three in Windows-1254, so
    // cutting first would lose characters or split one.
    put(line, position, text::fromUtf8(utf8), width);
}

std::string blankLine() {
    return std::string(LineSize, ' ');
}

std::string columnHeadings() {
    std::string line = blankLine();
    // These start positions must agree with those in underline() and controlListLine(), or
    // headings and values drift apart.
    const std::pair<std::size_t, std::string_view> items[] = {
        {1, "Kvl.Kodu"},     {12, "Adı"},          {48, "Grb"}, {53, "Alım Trh"},
        {64, "Alım Miktar"}, {76, "Birim Tutar"},  {92, "Tutar"}, {111, "H"},
        {113, "A"},          {115, "%"},           {118, "Kalan Miktar"}};
    for (const auto& [position, textUtf8] : items)
        putUtf8(line, position, textUtf8);
    return line;
}

std::string underline() {
    std::string line = blankLine();
    // Each pair is a column's start and its number of signs. The name's run covers 12 to 46, which
    // leaves 47 blank before the group at 48.
    const std::pair<std::size_t, std::size_t> runs[] = {{1, 10},  {12, 35}, {48, 3},  {53, 10},
                                                        {64, 11}, {76, 15}, {92, 18}, {111, 1},
                                                        {113, 1}, {115, 2}, {118, 11}};
    for (const auto& [position, count] : runs)
        put(line, position, std::string(count, '='));
    return line;
}

const std::string_view ExcelHeadings[] = {
    "Kvl.Kodu", "Adı",    "Grup",      "Alım Trh", "Alım Miktarı",     "Birim Fiyat",
    "Tutarı",   "Hesap Şekli", "Amor.Ayırma Şekli", "Oran", "Kalan Miktar"};

// The page heading on a printer: the start line of the kind, the title, the company with
// the date, an empty line, the column headings and their underline.
void printedHeading(ReportOutput& out, const std::string& companyTitle) {
    auto print = [&](std::string cp1254) {
        out.line() = std::move(cp1254);
        out.RaporSatiriYaz();
    };
    if (out.kind() == NpqKind) {
        print(std::string(NpqStart));
    } else if (out.kind() == LpqKind) {
        print(std::string(LpqStart));
    } else {
        // Three blank lines replace the start line, so the heading takes 3 + 5 = 8 lines here and
        // 1 + 5 = 6 on the other two kinds.
        for (int i = 0; i < 3; ++i)
            print(blankLine());
    }
    std::string title = blankLine();
    putUtf8(title, 40, Title);
    print(title);
    std::string company = blankLine();
    put(company, 1, text::trimRight(text::fromUtf8(companyTitle)));
    // The date is written after the company and overwrites whatever part of a long title reaches
    // position 75.
    put(company, 75, "Tarih :" + out.dateText());
    print(company);
    print(blankLine());
    print(columnHeadings());
    print(underline());
}

// The heading rows of the workbook and its column formats; data rows start at row 5.
void workbookHeading(ReportOutput& out, const std::string& companyTitle) {
    runtime::EXCLASSA& x = *out.workbook();
    out.excelRowStyle(RedRow);
    x.AddArg(std::string(text::trimRight(companyTitle)), true);
    x.PutSAVector(out.excelRow(), 2);
    out.excelNextRow();
    out.excelRowStyle(RedRow);
    x.AddArg(std::string(ExcelTitle) + out.dateText(), true);
    x.PutSAVector(out.excelRow(), 2);
    out.excelNextRow();
    // The second step leaves row 3 empty, which puts the column headings on row 4 and the first
    // asset on row 5.
    out.excelNextRow();
    out.excelRowStyle(BlueRow);
    for (std::string_view h : ExcelHeadings)
        x.AddArg(std::string(h), true);
    x.PutSAVector(out.excelRow(), 1);
    out.excelNextRow();
    // The column numbers follow the order of ExcelHeadings and of the AddArg calls in
    // workbookRow(). A column moved there must be moved here too.
    const std::pair<int, std::string_view> formats[] = {
        {4, DateFormat}, {5, "#,##0"}, {6, "#,##0.00"}, {7, "#,##0.00"}, {10, "#,##0"},
        {11, "#,##0"}};
    for (const auto& [column, format] : formats) {
        x.GoToSelection(0, column, 0, false, 0);
        x.SetNumFormat(std::string(format));
    }
}

// Adds the eleven cells in the order of ExcelHeadings, then writes them as one row and steps to
// the next. Text cells pass true, numbers and the date do not.
void workbookRow(ReportOutput& out, const char* a) {
    runtime::EXCLASSA& x = *out.workbook();
    x.AddArg(dictionary::getText(a, kvl::KORVELANKODU), true);
    x.AddArg(dictionary::getText(a, kvl::KORVELANADI), true);
    x.AddArg(dictionary::getText(a, kvl::KORVELANGRUBU), true);
    // 1 January 2005 is day 74514, and 74514 - 36161 = 38353 is its serial in the workbook.
    x.AddArg(dictionary::getDate(a, kvl::ALIMTARIH) - ExcelDayOffset);
    x.AddArg(dictionary::getReal(a, kvl::MIKTAR));
    x.AddArg(dictionary::getReal(a, kvl::BIRIMTUTAR));
    x.AddArg(dictionary::getReal(a, kvl::TUTAR));
    x.AddArg(dictionary::getText(a, kvl::HESAPSEKLI), true);
    x.AddArg(dictionary::getText(a, kvl::AMORTISMANAYIRMASEKLI), true);
    x.AddArg(dictionary::getReal(a, kvl::AMORTISMANAYIRMAORANI, 1));
    x.AddArg(dictionary::getReal(a, kvl::KALANMIKTAR));
    x.PutSAVector(out.excelRow(), 1);
    out.excelNextRow();
}

} // namespace

PageSetup controlListSetup(std::string_view kind) {
    PageSetup s;
    s.linesPerPage = 60;
    // This kind keeps the default paper and sizes of PageSetup; only the 60 lines are set.
    if (kind == NpqKind)
        return s;
    if (kind == LpqKind) {
        s.paper = 256;
        s.paperWidth = 17;
        s.paperLength = 11;
        // The width is the paper width times 1000, 17 giving 17000; the height comes to 11000 -
        // 135 = 10865.
        s.width = 17000;
        s.height = 11000 - 135;
        return s;
    }
    // Any kind other than the two above gets this page, with 80 lines instead of 60.
    s.paper = 9;
    s.paperWidth = 8.22;
    s.paperLength = 11.65;
    s.width = 8220;
    s.height = 11450 - 135;
    s.linesPerPage = 80;
    return s;
}

std::string controlListLine(const char* a) {
    using evaluator::formatPicture;
    std::string line = blankLine();
    putUtf8(line, 1, dictionary::getText(a, kvl::KORVELANKODU), 11);
    putUtf8(line, 12, dictionary::getText(a, kvl::KORVELANADI), 35);
    putUtf8(line, 48, dictionary::getText(a, kvl::KORVELANGRUBU), 3);
    putUtf8(line, 53, formatPicture(dictionary::getDate(a, kvl::ALIMTARIH), "@d6b"));
    // The pictures fix the width of the numbers, so no width is passed: "@n11" fills 64 to 74 and
    // leaves 75 blank before the unit price at 76.
    putUtf8(line, 64, formatPicture(dictionary::getReal(a, kvl::MIKTAR), "@n11"));
    putUtf8(line, 76, formatPicture(dictionary::getReal(a, kvl::BIRIMTUTAR), "@n15.2"));
    putUtf8(line, 92, formatPicture(dictionary::getReal(a, kvl::TUTAR), "@n18.2"));
    putUtf8(line, 111, dictionary::getText(a, kvl::HESAPSEKLI), 1);
    putUtf8(line, 113, dictionary::getText(a, kvl::AMORTISMANAYIRMASEKLI), 1);
    // The rate has no picture and so no fixed length; the limit of 3 keeps it within 115 to 117,
    // clear of the remaining quantity at 118.
    putUtf8(line, 115,
            dictionary::formatReal(dictionary::getReal(a, kvl::AMORTISMANAYIRMAORANI, 1)), 3);
    putUtf8(line, 118, formatPicture(dictionary::getReal(a, kvl::KALANMIKTAR), "@n11"));
    // put() may have lengthened the line, so it is brought back to exactly LineSize.
    line.resize(LineSize, ' ');
    return line;
}

// Finds the first asset of the range before opening any output, so an empty range ends with a
// message and no empty page or workbook. After that the assets are sent one by one until the range
// ends or the user cancels.
ControlListResult KorvelanRaporu(runtime::Thread& thread, const ControlListOptions& o) {
    runtime::ProcedureScope scope(thread, std::string(KorvelanRaporuName));
    ControlListResult r;
    runtime::OpenedFiles files(thread);
    if (!files.open(FileId::Korvelan) || !files.open(FileId::Yasal)) {
        r.outcome = ReportOutcome::NotOpened;
        return r;
    }
    store::RecordFile& company = thread.file(FileId::Yasal);
    // Without a company record the buffer is cleared and the list still runs, only without a
    // company name.
    if (company.set() != 0 || company.next() != 0)
        company.clear();
    const std::string companyTitle =
        dictionary::getText(company.buffer(), dictionary::yas::SIRKETUNVANI);

    store::RecordFile& assets = thread.file(FileId::Korvelan);
    // Returns false both at the end of the file and at the first code outside the range. Codes
    // come in key order, so nothing after that one can belong to the list. On true the asset is in
    // the buffer.
    const auto nextInRange = [&] {
        if (assets.next() != 0)
            return false;
        return inCodeRange(dictionary::getText(assets.buffer(), kvl::KORVELANKODU), o.codeFrom,
                           o.codeTo, OpenUpperCode);
    };
    assets.clear();
    dictionary::setText(assets.buffer(), kvl::KORVELANKODU, o.codeFrom);
    // The test already reads the first asset into the buffer, which is why the loop below handles
    // an asset before it reads the next.
    if (assets.setKeyFrom(kvl::keykod) != 0 || !nextInRange()) {
        thread.ui().message(std::string(NoRecordsCaption), std::string(NoRecordsText),
                            runtime::Icon::Information, "&OK");
        r.outcome = ReportOutcome::NoRecords;
        return r;
    }
    // The walk only reads: in batches, one snapshot per group of records.
    assets.send("QUICKSCAN=on");
    // The destructor turns the mode off on every way out, including the return when the output
    // does not open. It is declared before the batches, so it runs after they have ended.
    struct QuickScanOff {
        store::RecordFile& f;
        ~QuickScanOff() { f.send("QUICKSCAN=off"); }
    } quickScanOff{assets};
    const store::ReadBatches batches(assets);

    ReportRun run(thread); // no definition: the output's line buffer and nothing else
    OutputOptions options;
    options.printerName = thread.process().printerName();
    options.excel = o.excel;
    FixedLayout layout;
    layout.setup = controlListSetup(printerKind(options.printerName));
    // The title is captured by reference and must outlive the output that calls this; it does,
    // being declared earlier in the same function.
    layout.heading = [&companyTitle, excel = o.excel](ReportOutput& out) {
        if (excel)
            workbookHeading(out, companyTitle);
        else
            printedHeading(out, companyTitle);
    };
    layout.progressCaption = ControlListProgressCaption;
    layout.progressCancel = ControlListProgressCancel;
    ReportOutput out(thread, run, options, layout);
    ReportHeading heading;
    heading.companyTitle = companyTitle;
    heading.today = o.today != 0 ? o.today : systemToday();
    if (!out.open(heading)) {
        r.outcome = ReportOutcome::NotOpened;
        return r;
    }

    // The total is not limited to the code range, so a narrow range ends with the progress well
    // short of it: 50 assets listed out of 1000 records stop at 50.
    const std::int64_t total = assets.records();
    std::int64_t done = 0;
    do {
        if (o.excel) {
            workbookRow(out, assets.buffer());
        } else {
            out.line() = controlListLine(assets.buffer());
            out.RaporSatiriGonder();
        }
        // The asset is counted before the cancel test, because its line has already been sent.
        ++r.listed;
        if (!out.progress(++done, total)) {
            r.outcome = ReportOutcome::Cancelled;
            // Leaving the loop still passes through close() below, so a cancelled run hands back
            // what was listed so far.
            break;
        }
    } while (nextInRange());

    // The last page ends where the list ends: no closing page end.
    out.close(false);
    // The pages and the workbook's name are taken only after close() has finished the output.
    r.pages = out.takePages();
    r.workbookFile = out.workbookFile();
    return r;
}

} // namespace korvelan::reports
