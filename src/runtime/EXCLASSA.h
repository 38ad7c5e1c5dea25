// EXCLASSA: the Excel class of the list exports and the report output. It keeps the
// operations and results of an automation client of a spreadsheet (open, add a workbook,
// select, format, write a list under its headings, borders, fonts, fit, close) over a
// worksheet model whose rows go to the .xlsx file as they pass (the last HeldRows rows stay
// open to formats given after them); closing finishes the file in the folder the user
// picked and opens it with the desktop's program for it. Formats meant for many rows (the
// lines and fonts of a list block) are given before the rows, over the rows to come; a
// format, merge or value for a row already written is refused (-1), never lost unseen.
//
// Results: 0 success; -1 a refused operation (an error box when the debug switch is on);
// -2 nothing to work on (no workbook, no current range) or a refused argument; 254 and 255
// the further failures of AddWBooks.
#pragma once

#include "runtime/Ui.h"
#include "platform/workbook/Sheet.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvelan::workbook {
class WorkbookFile;
} // namespace korvelan::workbook

namespace korvelan::runtime {

inline constexpr short ExcelOk = 0;
inline constexpr short ExcelFailed = -1;
inline constexpr short ExcelMissing = -2;
inline constexpr short ExcelNoWorkbooks = 254; // AddWBooks before OpenExcel
inline constexpr short ExcelRefused = 255;     // AddWBooks with a template it cannot load

// The day number whose spreadsheet date serial is 0.
inline constexpr std::int32_t ExcelDateBase = 36161;
// A date's serial: day number - 36161.
double DateToExcel(std::int32_t day);
// A time of day (hundredths of a second since midnight) as a fraction of a day.
double TimeToExcel(std::int32_t time);

// The automation constants the operations take.
namespace xl {
inline constexpr int Continuous = 1, Dash = -4115, Dot = -4118, Double = -4119, DashDot = 4,
                     DashDotDot = 5, SlantDashDot = 13, LineStyleNone = -4142;
inline constexpr int Hairline = 1, Thin = 2, Medium = -4138, Thick = 4;
inline constexpr int Left = -4131, Center = -4108, Right = -4152, General = 1, Top = -4160,
                     Bottom = -4107;
inline constexpr int Maximized = -4137, Minimized = -4140, Normal = -4143;
} // namespace xl

// A value of a list row: a number (dates as day numbers) or a text (UTF-8).
using ListValue = std::variant<double, std::string>;
using ListRecord = std::vector<ListValue>;
// The records of a list handed over a page at a time: fills page (given empty) and answers
// false when no record is left.
using ListSource = std::function<bool(std::vector<ListRecord>& page)>;

// A column of a list as its window shows it: the heading, the display picture, the number
// of the record field it shows (from 1) and the column group it belongs to (from 1; 0 for
// none).
struct ListColumn {
    std::string header;
    std::string picture;
    int field = 0;
    int group = 0;
};
struct ListFormat {
    std::vector<ListColumn> columns;
    std::vector<std::string> groups; // the heading of group 1, 2, ...
};

// Value kinds of a column list entry.
inline constexpr int ValueDate = 4, ValueTime = 5, ValueWhole = 6, ValueDecimal = 10,
                     ValueText = 18;

// What a display picture becomes in a spreadsheet: the kind and parts SetCellFormat takes
// and the kind of value the column holds.
struct ColumnFormat {
    std::string picture; // upper-cased, with its "@"
    int formatKind = 1;  // 1 general .. 7 percent (SetCellFormat)
    int valueKind = ValueText;
    int alignment = xl::Left;
    std::string part1, part2, part3, separator;
    bool ampm = false;
};
ColumnFormat PicToNumFormat(std::string_view picture);

class EXCLASSA {
public:
    explicit EXCLASSA(runtime::Ui& ui);
    ~EXCLASSA();
    EXCLASSA(const EXCLASSA&) = delete;
    EXCLASSA& operator=(const EXCLASSA&) = delete;

    // Starts the workbook session: asks the folder the workbook will be written in (a new
    // temporary folder is proposed). -2 when the user cancels: every later operation then
    // does nothing and returns -2. visible: the workbook is opened in the desktop's program
    // when it closes. A new instance is all there is; attaching needs nothing else.
    short OpenExcel(bool visible, bool keepVisibility, bool debug, bool newInstance);
    // The progress window with a text line; nothing when one is open.
    void ShowProgress(const std::string& message, const std::string& caption);
    void HideProgress();
    // Adds the workbook (one sheet) and makes it current. 254 before OpenExcel; 255 with a
    // template, which cannot be loaded here.
    short AddWBooks(bool omitTemplate, std::string_view templateName = {});

    // Selects cells, making them the current range: all bounds 0 the whole sheet; a first
    // row without first column whole rows, a first column without first row whole
    // columns, else the rectangle (a missing last row or column is the first).
    short GoToSelection(int firstRow, int firstColumn, int lastRow = 0, bool scroll = false,
                        int lastColumn = 0);
    // The number format of the current range by kind: 1 general; 2 number (part1 decimals,
    // part2 not "0": grouping; separatorOrBlank "1": zero shows blank); 3 currency (part3
    // the symbol); 4 text; 5 date (parts joined by separatorOrBlank, "." by default); 6
    // time (":" by default, ampm); 7 percent. Another kind: "Incorrect cells format type
    // passed!" (debug) and -2.
    short SetCellFormat(int kind, const std::string& part1 = {}, const std::string& part2 = {},
                        bool ampm = false, const std::string& separatorOrBlank = {},
                        const std::string& part3 = {});
    short SetNumFormat(const std::string& format);
    short SetUpdating(bool value, bool read = false);
    // Writes records under the list's heading rows from (firstRow, firstColumn); see the
    // .cpp. The number of records written, or -2 without a worksheet. The data rows are
    // the current range on return.
    short PutSArray(int firstRow, int firstColumn, const ListFormat& list, bool fit,
                    bool listFormats, int mode, bool headings,
                    const std::vector<ListRecord>& records, std::string_view textColumns);
    // The same with the records read a page at a time, so a long list is never held whole.
    short PutSArray(int firstRow, int firstColumn, const ListFormat& list, bool fit,
                    bool listFormats, int mode, bool headings, const ListSource& records,
                    std::string_view textColumns);
    // Mode 1 the outline, mode 2 also the lines inside the current range (none between rows
    // of one row, between columns of one column). Another mode: "Wrong parameter (table
    // mode) passed!" (debug) and -2. colour -1: automatic; else the automation's 0xBBGGRR.
    short SetBorders(int mode, int lineStyle, int weight, long colour);
    // The current range's font: a name when not blank, a size when not 0, a colour when not
    // 0 (-1 black), bold, italic and underline from the style code (0 leaves them),
    // the scripts only when given.
    short SetFont(const std::string& name, double size, bool subscriptNotGiven, bool subscript,
                  bool superscriptNotGiven, bool superscript, int style, long colour);
    // Selects the used range, or the part of it from a given first row or column to a given
    // last one; bounds (when given) receives first row, first column, last row, last column.
    short UsedRange(int firstRow, int firstColumn, int lastRow = 0,
                    std::array<int, 4>* bounds = nullptr, bool scroll = false, int lastColumn = 0);
    // Fits the current range's columns (0), rows (1) or both (2).
    short AutoFit(int mode);
    // Merges the current range (each row apart when across) and aligns it.
    short MergeRange(int horizontal, int vertical, bool wrap, bool across = false,
                     bool keepAlerts = false);
    short SetHAlign(int alignment);
    short SetVAlign(int alignment);
    short SetWrapText(bool wrap);
    short SetZoom(int percent);
    short SetAlerts(bool value, bool read = false);
    short SetWindowState(int value, bool read = false);
    short SetVisible(bool value, bool read = false);

    // The argument list of one row: values appended in order. A number is a number; a text
    // in automatic mode becomes a number when it reads as one (a whole one within 32 bits,
    // or another), else a text without trailing blanks; asText keeps it the text it is,
    // trailing blanks included. A missing argument leaves its cell untouched.
    std::size_t AddArg(const ListValue& value, bool asText = false);
    std::size_t AddArg(ListValue&& value, bool asText = false);
    std::size_t AddMissing();
    void ClearArgs();
    // Writes the argument list as one row from (row, column), then empties it.
    short PutSAVector(int row, int column);

    // Finishes the workbook (when one was added) in the chosen folder, reads it back whole
    // and, when visible, opens it with the desktop's program; a file that cannot be written
    // whole is removed and reported with its path and the reason, one that cannot be
    // opened is reported with its path. Everything is released: the next OpenExcel starts
    // afresh. 0, or -1 when the file could not be written.
    short CloseExcel();

    // The rows a worksheet keeps open behind the last one written.
    static constexpr int HeldRows = 256;

    // The worksheet as it stands, its rows not yet written (null before AddWBooks), the
    // current range (none without one), and the file the last CloseExcel wrote (empty
    // when none).
    const workbook::Sheet* sheet() const { return sheet_.get(); }
    std::optional<workbook::Range> currentRange() const { return range_; }
    const std::string& writtenFile() const { return written_; }

    // The texts of the boxes this class shows.
    static constexpr std::string_view ErrorCaption = "Error";
    static constexpr std::string_view WrongFormatText = "Incorrect cells format type passed!";
    static constexpr std::string_view WrongModeText = "Wrong parameter (table mode) passed!";

private:
    // An error box when the debug switch is on.
    void ErrorBox(std::string_view caption, std::string_view text);
    // A refused call: its box (the operation's label, the error's text) and -1.
    short refused(std::string_view label);
    void select(const workbook::Range& range);
    // Writes out the rows more than HeldRows behind the last one.
    void passRows();

    runtime::Ui& ui_;
    bool open_ = false;
    bool debug_ = false;
    bool visible_ = false;
    bool updating_ = true;
    bool alerts_ = true;
    int windowState_ = xl::Normal;
    bool progress_ = false;
    std::string folder_;           // where CloseExcel writes the workbook
    bool temporaryFolder_ = false; // folder_ was made for this session
    std::unique_ptr<workbook::Sheet> sheet_;
    std::unique_ptr<workbook::WorkbookFile> file_;     // the file sheet_'s rows go to
    std::optional<workbook::Range> range_;             // DIRANGE and CURRRANGE
    std::vector<std::optional<workbook::Value>> args_; // none: a missing argument
    std::string written_;
};

} // namespace korvelan::runtime
