// The Excel class over the worksheet model: selections, number formats in the file's own
// notation, the list block under its headings, borders, fonts, fitting, the rows written to
// the workbook file as they pass, and the finishing and opening of the file at the end.
#include "runtime/EXCLASSA.h"

#include "platform/evaluator/Picture.h"
#include "platform/text/Text.h"
#include "platform/workbook/Xlsx.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

namespace korvelan::runtime {

namespace {

using workbook::Border;
using workbook::BorderStyle;
using workbook::Edge;
using workbook::Range;
using workbook::Style;

// The caption of the boxes that report the workbook file.
constexpr std::string_view FileCaption = "Excel Aktarımı";
// Caption of the folder chooser in OpenExcel; the boxes about the file itself carry the caption
// above.
constexpr std::string_view FolderCaption = "Excel Dosyasının Yazılacağı Klasör";
// The error an automation server gives for a call it refuses.
constexpr std::uint32_t RefusedCall = 0x800A03EC;
// The symbol of the user's currency, shown after the number as in Turkish.
constexpr std::string_view LocalCurrency = "\"TL\"";

// "Unknown Error! ErrorCode=" and the code in 8 hexadecimal digits and "H".
std::string errorText(std::uint32_t code) {
    // Eight digits and the terminating zero fit with room to spare. The code 0x800A03EC comes out
    // as "Unknown Error! ErrorCode=800A03ECH".
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", code);
    return std::string("Unknown Error! ErrorCode=") + hex + "H";
}

// Reads a leading whole number and ignores what follows it, so " 12abc" gives 12. Blank text, text
// that does not start with a number and a value too large for an int all give 0, because
// from_chars then leaves v untouched.
int toInt(const std::string& s) {
    int v = 0;
    const std::string_view t = text::trimRight(s);
    std::size_t from = t.find_first_not_of(' ');
    if (from == std::string_view::npos)
        return 0;
    std::from_chars(t.data() + from, t.data() + t.size(), v);
    return v;
}

// Two decimals with grouping give "#,##0.00"; no decimals without grouping give "0". A negative
// count of decimals is treated as none.
std::string numberFormat(int decimals, bool grouping) {
    std::string f = grouping ? "#,##0" : "0";
    if (decimals > 0)
        f += "." + std::string(static_cast<std::size_t>(decimals), '0');
    return f;
}

// Parts joined by a separator whose characters stand for themselves.
std::string joinParts(std::initializer_list<const std::string*> parts, std::string_view sep) {
    // In a number format a backslash makes the next character literal, so each separator character
    // gets its own. "dd", "mm", "yyyy" joined by "." become dd\.mm\.yyyy.
    std::string escaped;
    for (char c : sep) {
        escaped += '\\';
        escaped += c;
    }
    std::string out;
    for (const std::string* p : parts) {
        // Parts are trimmed and lowered, and an empty one is left out together with its separator:
        // "h", "mm" and "" joined by ":" give h\:mm, with nothing trailing.
        const std::string part = text::lower(std::string(text::trimRight(*p)));
        if (part.empty())
            continue;
        if (!out.empty())
            out += escaped;
        out += part;
    }
    return out;
}

// A spreadsheet colour (0xBBGGRR) as 0xRRGGBB.
std::uint32_t rgb(long bgr) {
    // The mask drops everything above the 24 colour bits before the outer bytes change places. For
    // example 0x123456 becomes 0x563412.
    const auto c = static_cast<std::uint32_t>(bgr) & 0xFFFFFF;
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Turns a line style and weight of the automation interface into the one style the workbook knows.
// The weight decides the style of a continuous line and picks the medium form of the dashed kinds;
// dotted, double and slanted lines ignore it. No value means the pair is unknown, which SetBorders
// reports as a refused call.
std::optional<BorderStyle> borderStyle(int lineStyle, int weight) {
    const bool medium = weight == xl::Medium || weight == xl::Thick;
    switch (lineStyle) {
    case xl::LineStyleNone:
        return BorderStyle::None;
    case xl::Continuous:
        switch (weight) {
        case xl::Hairline:
            return BorderStyle::Hair;
        case xl::Thin:
            return BorderStyle::Thin;
        case xl::Medium:
            return BorderStyle::Medium;
        case xl::Thick:
            return BorderStyle::Thick;
        default:
            return std::nullopt;
        }
    case xl::Dash:
        return medium ? BorderStyle::MediumDashed : BorderStyle::Dashed;
    case xl::Dot:
        return BorderStyle::Dotted;
    case xl::Double:
        return BorderStyle::Double;
    case xl::DashDot:
        return medium ? BorderStyle::MediumDashDot : BorderStyle::DashDot;
    case xl::DashDotDot:
        return medium ? BorderStyle::MediumDashDotDot : BorderStyle::DashDotDot;
    case xl::SlantDashDot:
        return BorderStyle::SlantDashDot;
    default:
        return std::nullopt;
    }
}

// An alignment outside the four listed gives no value, so that SetHAlign refuses the call instead
// of quietly choosing a default.
std::optional<workbook::HAlign> hAlign(int a) {
    switch (a) {
    case xl::Left:
        return workbook::HAlign::Left;
    case xl::Center:
        return workbook::HAlign::Center;
    case xl::Right:
        return workbook::HAlign::Right;
    case xl::General:
        return workbook::HAlign::General;
    default:
        return std::nullopt;
    }
}

std::optional<workbook::VAlign> vAlign(int a) {
    switch (a) {
    case xl::Top:
        return workbook::VAlign::Top;
    case xl::Center:
        return workbook::VAlign::Center;
    case xl::Bottom:
        return workbook::VAlign::Bottom;
    default:
        return std::nullopt;
    }
}

// A text that reads as a number: blanks, a sign, digits with at most one decimal point.
std::optional<double> numericText(std::string_view t) {
    // Blanks are dropped at both ends only. " -3 " reads as -3, while "1 2", "1,5" and "1e5" are
    // not numbers here because each holds a character the loop does not accept.
    t = text::trimRight(t);
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    bool digits = false, point = false;
    for (std::size_t j = i; j < t.size(); ++j) {
        if (std::isdigit(static_cast<unsigned char>(t[j])))
            digits = true;
        else if (t[j] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    // A sign or a point alone is not a number, and neither is an empty text; at least one digit
    // has to be there.
    if (!digits)
        return std::nullopt;
    // strtod needs a terminated string, which a view does not promise, hence the copy.
    return std::strtod(std::string(t).c_str(), nullptr);
}

// A value as the automation layer hands it over: numbers as numbers; in automatic mode a
// numeric text as its number and another text without trailing blanks; a text given as a
// text arrives as it is, its padding included.
workbook::Value classify(ListValue v, bool asText) {
    // The value is taken by copy or by move at the caller's choice, so a string handed over with
    // std::move travels through to the result without being duplicated.
    if (const auto* n = std::get_if<double>(&v))
        return *n;
    std::string& s = std::get<std::string>(v);
    if (!asText) {
        // A code such as "0012" turns into the number 12 here and loses its zeros; a caller that
        // has to keep them passes asText.
        if (const auto n = numericText(s))
            return *n;
        s.resize(text::trimRight(s).size());
    }
    return std::move(s);
}

// The file in folder that does not exist yet: Kitap1.xlsx, Kitap2.xlsx, ...
std::string freeName(const std::string& folder) {
    // Counts up from 1 and returns the first name not found. A failing existence test also counts
    // as not found, which keeps the search from running on in a folder that cannot be read. The
    // name is only free at this moment, so CloseExcel asks again before each attempt to place the
    // file.
    for (int n = 1;; ++n) {
        const std::filesystem::path p =
            std::filesystem::path(folder) / ("Kitap" + std::to_string(n) + ".xlsx");
        std::error_code ec;
        if (!std::filesystem::exists(p, ec))
            return p.string();
    }
}

} // namespace

// A plain shift between two day counts with no special case for 0; PutSArray turns day 0 into an
// empty cell before it gets here.
double DateToExcel(std::int32_t day) {
    return static_cast<double>(day) - ExcelDateBase;
}

// The time is counted in hundredths of a second and a day is 1, so 4,320,000 gives 0.5, which is
// noon.
double TimeToExcel(std::int32_t time) {
    return static_cast<double>(time) / 86400.0 / 100.0;
}

// Translates a display picture into the arguments SetCellFormat takes, plus the kind of value the
// column holds. The parts and the separator change their meaning with formatKind, so the two
// methods must be changed together. A picture that cannot be parsed, or one that is not a date,
// time or number, returns with the structure's defaults and the picture text filled in.
ColumnFormat PicToNumFormat(std::string_view picture) {
    ColumnFormat f;
    std::string p = text::upper(std::string(text::trimRight(picture)));
    if (p.empty())
        p = "@S20";
    // The leading "@" may be missing from the caller's picture: "n10.2" is parsed as "@N10.2".
    if (p.front() != '@')
        p.insert(p.begin(), '@');
    f.picture = p;
    const auto parsed = evaluator::parsePicture(p);
    if (!parsed)
        return f;
    using P = std::array<std::string, 3>;
    switch (parsed->kind) {
    case evaluator::Picture::Kind::Date: {
        // Indexed directly by the form number, so the first entry is only a filler for 0. An empty
        // third part is skipped when SetCellFormat joins the parts.
        static const std::array<P, 19> parts{{
            {},
            {"mm", "dd", "yy"},
            {"mm", "dd", "yyyy"},
            {"mmm", "dd", "yyyy"},
            {"mmmm", "dd", "yyyy"},
            {"dd", "mm", "yy"},
            {"dd", "mm", "yyyy"},
            {"dd", "mmm", "yy"},
            {"dd", "mmm", "yyyy"},
            {"yy", "mm", "dd"},
            {"yyyy", "mm", "dd"},
            {"yy", "mm", "dd"},
            {"yyyy", "mm", "dd"},
            {"mm", "yy", ""},
            {"mm", "yyyy", ""},
            {"yy", "mm", ""},
            {"yyyy", "mm", ""},
            // The user's order is day, month, year.
            {"dd", "mm", "yy"},
            {"dd", "mmmm", "yyyy"},
        }};
        // A form outside the table is brought to its nearest end, which keeps the lookup in
        // bounds: 0 is read as 1 and 25 as 18.
        const int form = std::clamp(parsed->form, 1, 18);
        const P& q = parts[static_cast<std::size_t>(form)];
        f.formatKind = 5;
        f.valueKind = ValueDate;
        f.part1 = q[0];
        f.part2 = q[1];
        f.part3 = q[2];
        // These are the forms whose month is written as a name; their parts are parted by a blank
        // whatever separator the picture has. Form 8 thus reads dd mmm yyyy, while form 6 without
        // a separator of its own reads dd.mm.yyyy.
        const bool names = form == 3 || form == 4 || form == 7 || form == 8 || form == 18;
        f.separator = names ? " " : std::string(1, parsed->separator ? parsed->separator : '.');
        if (form == 11 || form == 12)
            f.separator = "";
        break;
    }
    case evaluator::Picture::Kind::Time: {
        const int form = parsed->form;
        // The forms without seconds. Their third part stays empty and so drops out of the joined
        // format.
        const bool minutes = form == 1 || form == 2 || form == 3 || form == 7;
        f.formatKind = 6;
        f.valueKind = ValueTime;
        f.part1 = "h";
        f.part2 = "mm";
        f.part3 = minutes ? "" : "ss";
        f.ampm = form == 3 || form == 6;
        f.separator = (form == 2 || form == 5)
                          ? ""
                          : std::string(1, parsed->separator ? parsed->separator : ':');
        break;
    }
    case evaluator::Picture::Kind::Number:
        // A currency in the picture selects kind 3, a plain number kind 2.
        f.formatKind = parsed->currency.empty() ? 2 : 3;
        f.valueKind = parsed->decimals > 0 ? ValueDecimal : ValueWhole;
        f.alignment = xl::Right;
        // For numbers the fields carry other things than date parts: the decimals, the grouping
        // flag, the currency symbol and, in the separator, the blank-when-zero flag. With two
        // decimals, grouping and blank when zero they are "2", "1", "" and "1".
        f.part1 = std::to_string(parsed->decimals);
        f.part2 = parsed->groupMark ? "1" : "0";
        f.part3 = parsed->currency;
        f.separator = parsed->blankWhenZero ? "1" : "0";
        break;
    default:
        break;
    }
    return f;
}

EXCLASSA::EXCLASSA(runtime::Ui& ui) : ui_(ui) {}

// A session never closed is dropped: nothing is written and the progress window goes.
EXCLASSA::~EXCLASSA() {
    // Does nothing when no progress window is up, so it can be called on each way out.
    HideProgress();
    file_.reset(); // its private folder goes with it
    if (temporaryFolder_) {
        std::error_code ec;
        std::filesystem::remove(folder_, ec); // only when still empty
    }
}

// Only a session opened with debug shows these boxes; otherwise the caller learns of the failure
// from the return code alone. Messages about the workbook file go straight to the user interface
// and do not depend on this flag.
void EXCLASSA::ErrorBox(std::string_view caption, std::string_view text) {
    if (debug_)
        ui_.message(std::string(caption), std::string(text::trimRight(text)),
                    runtime::Icon::Information, "&OK");
}

// The labels are those of the automation calls that would have failed: "GoTo" for a
// selection, "Range" for a call on the current range, "PutSAVector" for a row.
short EXCLASSA::refused(std::string_view label) {
    ErrorBox(label, errorText(RefusedCall));
    return ExcelFailed;
}

// Starts a session by settling the folder the workbook goes to. A fresh temporary folder is
// offered, and the session is open only once the user has accepted it or named another. A call on
// an open session succeeds and changes nothing, the flags included.
short EXCLASSA::OpenExcel(bool visible, bool keepVisibility, bool debug, bool newInstance) {
    (void)keepVisibility;
    (void)newInstance;
    if (open_)
        return ExcelOk;
    debug_ = debug;
    std::error_code ec;
    std::string suggested =
        (std::filesystem::temp_directory_path(ec) / "korvelan-excel-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so after this call suggested holds the real
    // folder name. If it fails, the chooser starts with an empty suggestion.
    const bool made = mkdtemp(suggested.data()) != nullptr;
    const std::string folder =
        ui_.chooseFolder(std::string(FolderCaption), made ? suggested : std::string());
    // Covers a different choice and a cancelled dialog alike, since an empty answer also differs
    // from the suggestion; the unused folder is not left behind.
    if (made && folder != suggested)
        std::filesystem::remove(suggested, ec);
    if (folder.empty())
        return ExcelMissing;
    folder_ = folder;
    // Remembered so that the folder can be removed again if no workbook ends up in it.
    temporaryFolder_ = made && folder == suggested;
    visible_ = visible;
    open_ = true;
    return ExcelOk;
}

void EXCLASSA::ShowProgress(const std::string& message, const std::string& caption) {
    // A second call while the window is up is ignored, so the first message and caption stay.
    if (progress_)
        return;
    progress_ = true;
    ui_.progressOpen(caption);
    ui_.progressText(message);
}

void EXCLASSA::HideProgress() {
    if (!progress_)
        return;
    progress_ = false;
    ui_.progressClose();
}

// Creates the one sheet and the file behind it, with A1 as the current range. A session holds a
// single workbook: a second call is refused until CloseExcel has dropped the first, and so is a
// call that names a template.
short EXCLASSA::AddWBooks(bool omitTemplate, std::string_view templateName) {
    if (!open_)
        return ExcelNoWorkbooks;
    if ((!omitTemplate && !text::trimRight(templateName).empty()) || sheet_)
        return ExcelRefused;
    sheet_ = std::make_unique<workbook::Sheet>("Sayfa1");
    // A file that cannot be started says why when it is closed.
    file_ = std::make_unique<workbook::WorkbookFile>(folder_);
    file_->add(*sheet_);
    range_ = Range::cell(1, 1);
    return ExcelOk;
}

// Hands rows to the file once they lie more than HeldRows above the highest one. The rows still
// held can be merged and bordered, which the heading block of PutSArray relies on; for written
// rows the sheet refuses borders. The comparison with releasedThrough skips the call when there is
// nothing new to pass.
void EXCLASSA::passRows() {
    if (sheet_ && file_ && sheet_->highestRow() - HeldRows > sheet_->releasedThrough())
        file_->pass(*sheet_, sheet_->highestRow() - HeldRows);
}

void EXCLASSA::select(const Range& range) {
    // range_ keeps the full range for the calls that follow, while the sheet's own selection is
    // reduced to one cell for whole rows or columns: columns 3 to 5 are shown as the cell in row
    // 1, column 3.
    range_ = range;
    sheet_->setSelection(range.wholeColumns() || range.wholeRows()
                             ? Range::cell(range.wholeColumns() ? 1 : range.firstRow,
                                           range.wholeRows() ? 1 : range.firstColumn)
                             : range);
}

// Sets the current range that the format, border, font and merge methods work on. A 0 means "not
// given": all four 0 select the whole sheet, row 7 with column 0 and last row 9 gives rows 7 to 9,
// and row 5 with column 2 alone gives that single cell.
short EXCLASSA::GoToSelection(int firstRow, int firstColumn, int lastRow, bool scroll,
                              int lastColumn) {
    (void)scroll;
    if (!sheet_)
        return ExcelMissing;
    Range r;
    if (firstRow == 0 && firstColumn == 0 && lastRow == 0 && lastColumn == 0)
        r = Range::sheet();
    else if (firstRow != 0 && firstColumn == 0)
        r = Range::rows(firstRow, lastRow != 0 ? lastRow : firstRow);
    else if (firstColumn != 0 && firstRow == 0)
        r = Range::columns(firstColumn, lastColumn != 0 ? lastColumn : firstColumn);
    else
        r = {firstRow, firstColumn, lastRow != 0 ? lastRow : firstRow,
             lastColumn != 0 ? lastColumn : firstColumn};
    // Corners may come in either order; they are put right before the validity test.
    if (r.firstRow > r.lastRow)
        std::swap(r.firstRow, r.lastRow);
    if (r.firstColumn > r.lastColumn)
        std::swap(r.firstColumn, r.lastColumn);
    // A refused selection leaves the previous range current, so a caller that ignores the result
    // goes on working on the old cells.
    if (!r.valid())
        return refused("GoTo");
    select(r);
    return ExcelOk;
}

short EXCLASSA::SetNumFormat(const std::string& format) {
    if (!sheet_ || !range_)
        return ExcelMissing;
    Style s;
    s.numberFormat = format;
    if (!sheet_->format(*range_, s))
        return refused("Range");
    return ExcelOk;
}

// Builds a number format from its parts and applies it to the current range. For kinds 2, 3 and 7
// part1 holds the decimals; kinds 2 and 7 take a grouping flag from part2, and kind 3 takes the
// currency symbol from part3. For kinds 5 and 6 the three parts are the pieces of a date or time.
// Kinds 1 and 4 use none of them.
short EXCLASSA::SetCellFormat(int kind, const std::string& part1, const std::string& part2,
                              bool ampm, const std::string& separatorOrBlank,
                              const std::string& part3) {
    if (!sheet_ || !range_)
        return ExcelMissing;
    const int decimals = toInt(part1);
    const bool grouping = toInt(part2) != 0;
    std::string f;
    switch (kind) {
    case 1:
        f = "General";
        break;
    case 2:
        f = numberFormat(decimals, grouping);
        // The separator is the blank-when-zero flag here. The four sections are positive,
        // negative, zero and text; the empty third one hides zeros, as in "#,##0.00;-#,##0.00;;@".
        if (text::trimRight(separatorOrBlank) == "1")
            f = f + ";-" + f + ";;@";
        break;
    case 3: {
        const std::string_view sym = text::trimRight(part3);
        const std::string symbol = sym == "$"    ? std::string("[$$-409]")
                                   : sym.empty() ? std::string(LocalCurrency)
                                                 : "[$" + std::string(sym) + "]";
        f = numberFormat(decimals, true) + "\\ " + symbol;
        break;
    }
    case 4:
        f = "@";
        break;
    case 5:
    case 6: {
        const std::string sep =
            separatorOrBlank.empty() ? (kind == 5 ? "." : ":") : separatorOrBlank;
        f = joinParts({&part1, &part2, &part3}, sep);
        if (kind == 6 && ampm)
            f += " AM/PM";
        break;
    }
    case 7:
        f = numberFormat(decimals, grouping) + "%";
        break;
    default:
        ErrorBox(ErrorCaption, WrongFormatText);
        return ExcelMissing;
    }
    if (f.size() > 32)
        f.resize(32);
    return SetNumFormat(f);
}

// Serves as setter and getter: with read the value argument is ignored and the state comes back as
// 1 or 0. The alert, window state and visibility methods follow the same pattern.
short EXCLASSA::SetUpdating(bool value, bool read) {
    if (!open_)
        return ExcelMissing;
    if (read)
        return updating_ ? 1 : 0;
    updating_ = value;
    return ExcelOk;
}

short EXCLASSA::SetAlerts(bool value, bool read) {
    if (!open_)
        return ExcelMissing;
    if (read)
        return alerts_ ? 1 : 0;
    alerts_ = value;
    return ExcelOk;
}

short EXCLASSA::SetWindowState(int value, bool read) {
    if (!open_)
        return ExcelMissing;
    if (read)
        return static_cast<short>(windowState_);
    windowState_ = value;
    return ExcelOk;
}

short EXCLASSA::SetVisible(bool value, bool read) {
    if (!open_)
        return ExcelMissing;
    if (read)
        return visible_ ? 1 : 0;
    // Read again in CloseExcel, where it decides whether the finished file is opened for the user.
    visible_ = value;
    // Becoming visible switches updating on as well; becoming invisible leaves it as it was.
    if (value)
        updating_ = true;
    return ExcelOk;
}

short EXCLASSA::SetZoom(int percent) {
    if (!sheet_)
        return ExcelMissing;
    // Both limits are accepted themselves: 10 and 400 pass, 9 and 401 are refused.
    if (percent < 10 || percent > 400)
        return refused("Zoom");
    sheet_->setZoom(percent);
    return ExcelOk;
}

short EXCLASSA::SetHAlign(int alignment) {
    if (!sheet_ || !range_)
        return ExcelMissing;
    const auto a = hAlign(alignment);
    if (!a)
        return refused("Range");
    Style s;
    s.horizontal = a;
    if (!sheet_->format(*range_, s))
        return refused("Range");
    return ExcelOk;
}

short EXCLASSA::SetVAlign(int alignment) {
    if (!sheet_ || !range_)
        return ExcelMissing;
    const auto a = vAlign(alignment);
    if (!a)
        return refused("Range");
    Style s;
    s.vertical = a;
    if (!sheet_->format(*range_, s))
        return refused("Range");
    return ExcelOk;
}

short EXCLASSA::SetWrapText(bool wrap) {
    if (!sheet_ || !range_)
        return ExcelMissing;
    Style s;
    s.wrap = wrap;
    if (!sheet_->format(*range_, s))
        return refused("Range");
    return ExcelOk;
}

// Merges the current range, then aligns and wraps it. With across each row is merged by itself, so
// three rows of four columns give three merged cells. A single cell is not merged but still takes
// the alignment. When a merge is refused the alignment is left out, and rows merged before it stay
// merged.
short EXCLASSA::MergeRange(int horizontal, int vertical, bool wrap, bool across, bool keepAlerts) {
    (void)keepAlerts; // nothing asks the user about the values a merge drops
    if (!sheet_ || !range_)
        return ExcelMissing;
    const Range r = *range_;
    bool merged = true;
    if (across && r.rowCount() > 1) {
        // The merge stands to the left of the && so that a failure in one row does not keep the
        // later rows from being tried.
        for (int row = r.firstRow; row <= r.lastRow; ++row)
            if (r.columnCount() > 1)
                merged = sheet_->merge({row, r.firstColumn, row, r.lastColumn}) && merged;
    } else if (r.rowCount() > 1 || r.columnCount() > 1) {
        merged = sheet_->merge(r);
    }
    if (!merged)
        return refused("Range");
    if (SetHAlign(horizontal) != ExcelOk || SetVAlign(vertical) != ExcelOk ||
        SetWrapText(wrap) != ExcelOk)
        return ExcelFailed;
    return ExcelOk;
}

// Mode 1 draws the outline of the current range, mode 2 the lines between its cells too. The mode
// is checked first, so a wrong one is reported even without a sheet.
short EXCLASSA::SetBorders(int mode, int lineStyle, int weight, long colour) {
    if (mode != 1 && mode != 2) {
        ErrorBox(ErrorCaption, WrongModeText);
        return ExcelMissing;
    }
    if (!sheet_ || !range_)
        return ExcelMissing;
    const auto style = borderStyle(lineStyle, weight);
    if (!style)
        return refused("Range");
    Border b{*style, std::nullopt};
    // Without a colour of its own, given as -1, the border's colour stays unset; an absent line
    // gets none either.
    if (*style != BorderStyle::None && colour != -1)
        b.color = rgb(colour);
    const Range r = *range_;
    // The rows of the range that are not written yet take the lines when they are; a range
    // over rows already written is refused by the sheet.
    bool given = true;
    // The call precedes the && here as well: each edge is attempted, and one refusal is enough to
    // fail the whole call.
    for (Edge e : {Edge::Left, Edge::Top, Edge::Bottom, Edge::Right})
        given = sheet_->setBorder(r, e, b) && given;
    if (mode == 2) {
        // Inner lines are asked for only where the range has neighbouring cells in that direction.
        if (r.columnCount() > 1)
            given = sheet_->setBorder(r, Edge::InsideVertical, b) && given;
        if (r.rowCount() > 1)
            given = sheet_->setBorder(r, Edge::InsideHorizontal, b) && given;
    }
    return given ? ExcelOk : refused("Range");
}

short EXCLASSA::SetFont(const std::string& name, double size, bool subscriptNotGiven,
                        bool subscript, bool superscriptNotGiven, bool superscript, int style,
                        long colour) {
    if (!sheet_ || !range_)
        return ExcelMissing;
    // Only what the caller gives is filled in: an empty name, a size of 0, a style of 0 and a
    // colour of 0 leave their fields unset.
    Style s;
    if (!text::trimRight(name).empty())
        s.fontName = std::string(text::trimRight(name));
    if (size != 0)
        s.fontSize = size;
    // As 0 means no colour given, black has to be asked for with -1.
    if (colour != 0)
        s.fontColor = colour == -1 ? 0u : rgb(colour);
    if (style != 0) {
        // A style other than 0 sets all three flags, switching off those it does not include.
        // 12988 is 8192 + 4096 + 700 and gives bold, italic and underlined; 4796 is 4096 + 700 and
        // gives bold and italic; 400 clears all three.
        s.bold = style == 700 || style == 4796 || style == 8892 || style == 12988;
        s.italic = style == 4096 || style == 4496 || style == 4796 || style == 12288 ||
                   style == 12688 || style == 12988;
        s.underline = (style & 8192) != 0;
    }
    // The separate flag tells "not given" from an explicit false, which switches the position off.
    if (!subscriptNotGiven)
        s.subscript = subscript;
    if (!superscriptNotGiven)
        s.superscript = superscript;
    if (!sheet_->format(*range_, s))
        return refused("Range");
    return ExcelOk;
}

// Selects the used cells, with any edge replaced by the caller's when it is not 0, and reports
// top, left, bottom and right in bounds. The bounds are stored before the selection is made, so
// they are filled even if that is refused.
short EXCLASSA::UsedRange(int firstRow, int firstColumn, int lastRow, std::array<int, 4>* bounds,
                          bool scroll, int lastColumn) {
    if (!sheet_)
        return ExcelFailed;
    // An empty sheet's used range is its first cell.
    const Range used = sheet_->usedRange().value_or(Range::cell(1, 1));
    int rows = used.rowCount();
    int columns = used.columnCount();
    int top = used.firstRow;
    int left = used.firstColumn;
    if (firstRow != 0) {
        // Moving the first row changes the count so that the end stays put. With rows 3 to 10 in
        // use and a first row of 1, the 8 rows become 10 and the bottom is still 1 + 10 - 1 = 10.
        rows += used.firstRow - firstRow;
        top = firstRow;
    }
    if (firstColumn != 0) {
        columns += used.firstColumn - firstColumn;
        left = firstColumn;
    }
    const int bottom = lastRow != 0 ? lastRow : top + rows - 1;
    const int right = lastColumn != 0 ? lastColumn : left + columns - 1;
    if (bounds)
        *bounds = {top, left, bottom, right};
    // A last row or column of 0 would be read by GoToSelection as "same as the first", so both are
    // kept at 1 or more.
    return GoToSelection(top, left, std::max(bottom, 1), scroll, std::max(right, 1));
}

short EXCLASSA::AutoFit(int mode) {
    if (!sheet_ || !range_)
        return ExcelMissing;
    // Modes 0 and 2 fit the columns; mode 1, rows alone, succeeds without touching the sheet.
    if (mode < 0 || mode > 2)
        return refused("Range");
    // Rows take the height of their letters when the file is opened.
    if (mode != 1 && !sheet_->fitColumns(*range_))
        return refused("Range");
    return ExcelOk;
}

// Collects one cell value of the row that PutSAVector writes next and returns how many are
// waiting.
std::size_t EXCLASSA::AddArg(const ListValue& value, bool asText) {
    args_.emplace_back(classify(value, asText));
    return args_.size();
}

std::size_t EXCLASSA::AddArg(ListValue&& value, bool asText) {
    args_.emplace_back(classify(std::move(value), asText));
    return args_.size();
}

// Holds a place in the row: PutSAVector skips the cell and leaves its content alone, yet the
// values after it still move one column on.
std::size_t EXCLASSA::AddMissing() {
    args_.emplace_back(std::nullopt);
    return args_.size();
}

void EXCLASSA::ClearArgs() {
    args_.clear();
}

// Writes the collected values side by side from the given cell. A value, a missing one and a value
// from column 2 on fill columns 2 and 4 and leave 3 as it is. The collected values are cleared on
// each way out, so a refused row does not spill into the next.
short EXCLASSA::PutSAVector(int row, int column) {
    if (!sheet_) {
        ClearArgs();
        return ExcelMissing;
    }
    // The size is cast before the arithmetic to keep it signed. Three values from column 5 end in
    // 5 + 3 - 1 = 7, which must still lie on the sheet.
    if (row < 1 || column < 1 || row > workbook::MaxRow ||
        column + static_cast<int>(args_.size()) - 1 > workbook::MaxColumn) {
        ClearArgs();
        return refused("PutSAVector");
    }
    bool written = true;
    for (std::size_t i = 0; i < args_.size(); ++i)
        if (args_[i])
            written = sheet_->setValue(row, column + static_cast<int>(i), std::move(*args_[i])) &&
                      written;
    ClearArgs();
    if (!written)
        return refused("PutSAVector");
    // Rows leave for the file only after a successful write, so memory stays bounded while a long
    // list runs through.
    passRows();
    return ExcelOk;
}

// The list under its headings:
//  1. with headings, a row of group headings when a group has one (each group's heading
//     over its first column), then the column headings; the group cells are merged over
//     their columns, and a column without a group heading has its two heading cells
//     merged under its column heading, all centred and wrapped;
//  2. each record's fields, one row each, by the columns' field numbers: dates become
//     serials (0 an empty cell), times fractions of a day, texts of the text columns stay
//     texts, other values as the automation layer classifies them;
//  3. with fit, the data columns are fitted; with list formats, each data column takes its
//     picture's number format; the data rows are the current range at the end.
// The rows go to the file as they pass, so the data columns are measured for the fit from
// the first data row as they go, and the list formats are laid over the rows to come before
// the first record.
short EXCLASSA::PutSArray(int firstRow, int firstColumn, const ListFormat& list, bool fit,
                          bool listFormats, int mode, bool headings,
                          const std::vector<ListRecord>& records, std::string_view textColumns) {
    // Presents the vector as a source with a single page: the first call hands it over, the second
    // ends the list, and an empty vector yields no page at all. The records are copied because the
    // other overload moves fields out of its page.
    bool given = false;
    return PutSArray(
        firstRow, firstColumn, list, fit, listFormats, mode, headings,
        [&](std::vector<ListRecord>& page) {
            if (given)
                return false;
            given = true;
            page = records;
            return !page.empty();
        },
        textColumns);
}

short EXCLASSA::PutSArray(int firstRow, int firstColumn, const ListFormat& list, bool fit,
                          bool listFormats, int mode, bool headings, const ListSource& records,
                          std::string_view textColumns) {
    (void)mode; // row by row or in one block comes to the same cells
    if (!sheet_)
        return ExcelMissing;
    const int columns = static_cast<int>(list.columns.size());
    if (columns == 0)
        return ExcelOk;
    int row = firstRow;
    // Group numbers count from 1. Number 0, a number past the list and a blank heading all come
    // back empty, which the code below treats as a column without a group.
    auto groupHeading = [&](int group) -> std::string {
        if (group < 1 || group > static_cast<int>(list.groups.size()))
            return {};
        return std::string(text::trimRight(list.groups[static_cast<std::size_t>(group - 1)]));
    };
    if (headings) {
        bool groupRow = false;
        for (const ListColumn& c : list.columns)
            groupRow = groupRow || !groupHeading(c.group).empty();
        if (groupRow) {
            for (int i = 0; i < columns; ++i) {
                const ListColumn& c = list.columns[static_cast<std::size_t>(i)];
                // Only the first column of a run of equal groups gets the heading: groups 1, 1, 2
                // write the first heading, a blank and the second heading.
                const bool first =
                    i == 0 || list.columns[static_cast<std::size_t>(i - 1)].group != c.group;
                AddArg(first ? groupHeading(c.group) : std::string(), true);
            }
            PutSAVector(row, firstColumn);
            ++row;
        }
        // Headings are passed as texts, so one such as "2024" is not turned into a number.
        for (const ListColumn& c : list.columns)
            AddArg(std::string(text::trimRight(c.header)), true);
        PutSAVector(row, firstColumn);
        if (groupRow) {
            // row still points at the column headings here and moves to the data only after the
            // merges; the merges below use it as their lower edge.
            const int top = row - 1;
            for (int i = 0; i < columns;) {
                const int group = list.columns[static_cast<std::size_t>(i)].group;
                int j = i;
                // Finds the last column j of the run. Columns with group 0 do not form runs, so
                // each of them is handled alone.
                while (j + 1 < columns && group != 0 &&
                       list.columns[static_cast<std::size_t>(j + 1)].group == group)
                    ++j;
                if (!groupHeading(group).empty()) {
                    // The selection has to come first, since MergeRange works on the current
                    // range.
                    GoToSelection(top, firstColumn + i, top, false, firstColumn + j);
                    MergeRange(xl::Center, xl::Center, true);
                } else {
                    // The merged cell shows the column's heading: a merge keeps only the
                    // value of its first cell, which here is the blank group heading.
                    for (int k = i; k <= j; ++k) {
                        AddArg(std::string(text::trimRight(
                                   list.columns[static_cast<std::size_t>(k)].header)),
                               true);
                        PutSAVector(top, firstColumn + k);
                        GoToSelection(top, firstColumn + k, row, false, firstColumn + k);
                        MergeRange(xl::Center, xl::Center, true);
                    }
                }
                i = j + 1;
            }
        }
        ++row;
    }
    std::vector<ColumnFormat> formats;
    for (const ListColumn& c : list.columns)
        formats.push_back(PicToNumFormat(c.picture));
    // Marks the columns whose texts must not become numbers. An empty list or "0" marks none, "-1"
    // marks each column that holds texts; date, time and number columns are not marked in any
    // case.
    const std::string_view marked = text::trimRight(textColumns);
    std::vector<bool> texts;
    for (int i = 0; i < columns; ++i) {
        const bool text = formats[static_cast<std::size_t>(i)].valueKind == ValueText &&
                          !marked.empty() && marked != "0" &&
                          (marked == "-1" ||
                           marked.find(std::to_string(
                               list.columns[static_cast<std::size_t>(i)].field)) !=
                               std::string_view::npos);
        texts.push_back(text);
    }
    auto textColumn = [&](int i) { return texts[static_cast<std::size_t>(i)]; };
    const int dataRow = row;
    const int lastColumn = firstColumn + columns - 1;
    // Has to be set before the first record, because rows already passed to the file can no longer
    // be measured.
    if (fit)
        sheet_->measureFrom(dataRow);
    if (listFormats)
        for (int i = 0; i < columns; ++i) {
            const ColumnFormat& f = formats[static_cast<std::size_t>(i)];
            GoToSelection(dataRow, firstColumn + i, workbook::MaxRow, false, firstColumn + i);
            SetCellFormat(f.formatKind, f.part1, f.part2, f.ampm, f.separator, f.part3);
        }
    std::size_t count = 0;
    std::vector<ListRecord> page;
    // A field shown by one column only is moved into its cell rather than copied.
    std::map<int, int> shown;
    for (const ListColumn& c : list.columns)
        ++shown[c.field];
    std::vector<bool> moved;
    for (const ListColumn& c : list.columns)
        moved.push_back(shown[c.field] == 1);
    // The source fills the page and returns false at the end. Fields may be moved out of the
    // records, so a page's content is used up afterwards; it is emptied before the source is asked
    // again.
    while (records(page)) {
        for (ListRecord& record : page) {
            for (int i = 0; i < columns; ++i) {
                const ListColumn& c = list.columns[static_cast<std::size_t>(i)];
                ListValue v = std::string();
                // Field numbers count from 1, so field 3 is record[2]. A number outside the record
                // leaves an empty text in the cell.
                if (c.field >= 1 && c.field <= static_cast<int>(record.size())) {
                    ListValue& field = record[static_cast<std::size_t>(c.field - 1)];
                    if (moved[static_cast<std::size_t>(i)])
                        v = std::move(field);
                    else
                        v = field;
                }
                const int kind = formats[static_cast<std::size_t>(i)].valueKind;
                if (kind == ValueDate || kind == ValueTime) {
                    // Dates and times may arrive as numbers or as numeric texts; a text that is no
                    // number counts as 0.
                    double n = 0;
                    if (const auto* d = std::get_if<double>(&v))
                        n = *d;
                    else
                        n = numericText(std::get<std::string>(v)).value_or(0);
                    // A date of 0 means no date and leaves the cell empty, while a time of 0 is
                    // written as the number 0.
                    if (kind == ValueDate)
                        v = n == 0 ? ListValue(std::string())
                                   : ListValue(DateToExcel(static_cast<std::int32_t>(n)));
                    else
                        v = TimeToExcel(static_cast<std::int32_t>(n));
                }
                // The list's texts arrive without their trailing blanks, text columns or not.
                if (auto* t = std::get_if<std::string>(&v)) {
                    t->resize(text::trimRight(*t).size());
                    // In a column not marked as text, a numeric text still becomes a number at
                    // this point.
                    AddArg(std::move(v), textColumn(i));
                } else {
                    AddArg(std::move(v));
                }
            }
            PutSAVector(row, firstColumn);
            ++row;
        }
        count += page.size();
        page.clear();
    }
    // Without records row - 1 would be the line above the data, so the range falls back to the
    // first data row. With data from row 3 and five records, row ends at 8 and the last row is 7.
    const int lastRow = std::max(row - 1, dataRow);
    if (fit) {
        GoToSelection(dataRow, firstColumn, lastRow, false, lastColumn);
        AutoFit(0);
    }
    GoToSelection(dataRow, firstColumn, lastRow, false, lastColumn);
    // The count has to fit the short result: 40,000 records are reported as 32,767, though all of
    // them were passed on for writing.
    return static_cast<short>(std::min<std::size_t>(count, 32767));
}

// Finishes the workbook, puts it under a free name and opens it if the session is visible, then
// resets the session so that OpenExcel can start another. Without a workbook only the clean-up
// runs and the result is ExcelOk.
short EXCLASSA::CloseExcel() {
    short result = ExcelOk;
    // Cleared first, so after a failed write no path of an earlier session remains.
    written_.clear();
    if (sheet_) {
        std::string path = freeName(folder_);
        // An error here skips the loop below, and the message then names the path found
        // beforehand.
        std::string error = file_->finish();
        // Starts as true only to let the loop in; place then tells whether the name was taken.
        bool taken = true;
        // Another program may take the free name meanwhile: the next one is taken then.
        for (int attempt = 0; error.empty() && taken && attempt < 100; ++attempt) {
            path = freeName(folder_);
            error = file_->place(path, false, &taken);
        }
        file_.reset();
        if (!error.empty()) {
            ui_.message(std::string(FileCaption),
                        "Excel dosyası yazılamadı:\n" + path + "\n" + error, runtime::Icon::Error,
                        "&Tamam");
            result = ExcelFailed;
        } else {
            written_ = path;
            temporaryFolder_ = false; // the folder now holds the user's file
            // A file that was written but could not be opened is still a success: the user is told
            // where it lies and the result stays ExcelOk.
            if (visible_ && !ui_.openDocument(path))
                ui_.message(std::string(FileCaption),
                            "Excel dosyası açılamadı. Dosya şurada:\n" + path,
                            runtime::Icon::Information, "&Tamam");
        }
    }
    HideProgress();
    file_.reset();
    // Still set only if no file was placed, whether for want of a workbook or because writing
    // failed. The file object is released before this, as its private folder lies in the same
    // place and a folder that is not empty cannot be removed this way.
    if (temporaryFolder_) {
        std::error_code ec;
        std::filesystem::remove(folder_, ec);
    }
    temporaryFolder_ = false;
    sheet_.reset();
    range_.reset();
    args_.clear();
    open_ = false;
    return result;
}

} // namespace korvelan::runtime
