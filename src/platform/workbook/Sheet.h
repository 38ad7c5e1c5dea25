// A worksheet as a spreadsheet holds it: cell values, and formats that accumulate on
// cells, whole rows, whole columns and the whole sheet, merged ranges, column widths and the
// zoom. Formatting a range works as in a spreadsheet program: a whole column's format is
// taken by the cells written into it later, a format set on a range is laid over what its
// cells already have, and a blank cell keeps its format (its borders).
//
// A sheet of many rows is not held whole: the rows are handed to the file as they pass
// (releaseRows, written by Xlsx.h), in order, and a row handed over can no longer change.
// A format over rows not written yet is kept and taken by each of those rows when it is
// first written, so the lines and fonts of a block can be given before its rows arrive; the
// widths of the rows handed over are measured as they go, for fitColumns.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace korvelan::workbook {

// The largest row and column numbers of a worksheet (counted from 1).
inline constexpr int MaxRow = 1048576;
inline constexpr int MaxColumn = 16384;
// The width of a column nobody set, in characters of the default font.
inline constexpr double DefaultColumnWidth = 8.43;
// The widest a column may be.
inline constexpr double MaxColumnWidth = 255;

// A rectangle of cells, 1-based and inclusive. A range over every row is a set of whole
// columns, a range over every column a set of whole rows.
struct Range {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;

    static Range cell(int row, int column) { return {row, column, row, column}; }
    static Range columns(int first, int last) { return {1, first, MaxRow, last}; }
    static Range rows(int first, int last) { return {first, 1, last, MaxColumn}; }
    static Range sheet() { return {1, 1, MaxRow, MaxColumn}; }

    bool wholeColumns() const { return firstRow == 1 && lastRow == MaxRow; }
    bool wholeRows() const { return firstColumn == 1 && lastColumn == MaxColumn; }
    int rowCount() const { return lastRow - firstRow + 1; }
    int columnCount() const { return lastColumn - firstColumn + 1; }
    bool contains(int row, int column) const {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    // Every bound within the sheet and the first corner not after the last.
    bool valid() const {
        return firstRow >= 1 && firstColumn >= 1 && lastRow <= MaxRow && lastColumn <= MaxColumn &&
               firstRow <= lastRow && firstColumn <= lastColumn;
    }
    bool operator==(const Range&) const = default;
};

// Line kinds of a cell edge, in the order the file format numbers them.
enum class BorderStyle : std::uint8_t {
    None,
    Thin,
    Medium,
    Dashed,
    Dotted,
    Thick,
    Double,
    Hair,
    MediumDashed,
    DashDot,
    MediumDashDot,
    DashDotDot,
    MediumDashDotDot,
    SlantDashDot,
};

// Colours are 0xRRGGBB.
struct Border {
    BorderStyle style = BorderStyle::None;
    std::optional<std::uint32_t> color; // none: the automatic colour
    bool operator==(const Border&) const = default;
};

// The edges of one cell, and, for a range, the lines between its cells.
enum class Edge { Left, Top, Bottom, Right, InsideVertical, InsideHorizontal };

enum class HAlign { General, Left, Center, Right };
enum class VAlign { Bottom, Center, Top };

// The format of a cell, a row, a column or the sheet. A property not set is the
// spreadsheet's default; laid over another format (apply), only the set ones count.
struct Style {
    std::optional<std::string> numberFormat; // in the file's own notation: "#,##0.00", "@"
    std::optional<std::string> fontName;
    std::optional<double> fontSize;
    std::optional<std::uint32_t> fontColor;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline; // single underline
    std::optional<bool> superscript;
    std::optional<bool> subscript;
    std::array<std::optional<Border>, 4> borders; // left, top, bottom, right
    std::optional<HAlign> horizontal;
    std::optional<VAlign> vertical;
    std::optional<bool> wrap;

    // Lays patch over this format: each property patch sets replaces this one's.
    void apply(const Style& patch);
    bool empty() const { return *this == Style{}; }
    std::optional<Border>& border(Edge e) { return borders[static_cast<std::size_t>(e)]; }
    const std::optional<Border>& border(Edge e) const {
        return borders[static_cast<std::size_t>(e)];
    }
    bool operator==(const Style&) const = default;
};

// A cell's value: empty, a number, or a text (UTF-8).
using Value = std::variant<std::monostate, double, std::string>;

// A cell: its value and its whole format, inherited formats included. Cells of one format
// share it, so a sheet of a hundred thousand rows holds its few formats once.
struct Cell {
    Value value;
    std::shared_ptr<const Style> format; // null: no cell there
    const Style& style() const { return *format; }
    explicit operator bool() const { return format != nullptr; }
};

// The cells of one row, by column from 1 (index column - 1); a cell without a format is
// none.
using RowCells = std::vector<Cell>;

// A row as it leaves the sheet for the file.
struct SheetRow {
    int row = 0;
    const RowCells* cells = nullptr; // null: a row with a format and no cells
    const Style* style = nullptr;    // the row's own format, when it has one
    std::vector<Range> merges;       // the merged ranges whose last row this is
};

class Sheet {
public:
    explicit Sheet(std::string name = "Sheet1");

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Writes a value into a cell (row and column from 1). A cell written for the first
    // time takes the format of its row, else of its column, else of the sheet, then the
    // formats kept for its row. False, and nothing changes, in a row already handed over.
    bool setValue(int row, int column, Value value);
    // The cell, when it is held and was written or formatted; null otherwise.
    const Cell* cell(int row, int column) const;
    // The format a cell shows: its own, or what it would take when written.
    Style styleAt(int row, int column) const;
    const Style* rowStyle(int row) const;
    const Style* columnStyle(int column) const;
    const Style& sheetStyle() const { return sheetStyle_; }
    // The rows held, by row number.
    const std::map<int, RowCells>& cells() const { return rows_; }
    const std::map<int, Style>& rowStyles() const { return rowStyles_; }
    const std::map<int, Style>& columnStyles() const { return columnStyles_; }

    // Lays patch over every cell of range. Whole columns (rows, the sheet) keep it for
    // the cells written into them later; cells where a formatted row and a formatted
    // column meet are made so that they keep both. The part of a range below the rows
    // written so far is kept for its rows; a range that reaches the sheet's last row
    // formats the rows that are written in it, as a whole column does. False, and nothing
    // changes, for a range that is not valid or that starts in a row already handed over.
    bool format(const Range& range, const Style& patch);
    // Draws one line of range: an outer edge, or the lines between its cells (both cells
    // beside such a line get it, as a spreadsheet shows them). Unbounded sides of whole
    // rows or columns get no top, bottom, left or right line of the sheet's end. False, as
    // format is, when a part of the line was refused.
    bool setBorder(const Range& range, Edge edge, const Border& border);

    // Merges range (at least two cells; overlapping merges are refused: false, as is a
    // range starting in a row already handed over). Only the first cell keeps its value.
    bool merge(const Range& range);
    // The merged ranges whose last row has not been handed over yet.
    const std::vector<Range>& merges() const { return merges_; }

    // The rectangle from the first to the last row and column that holds a value or a
    // format of its own, the rows handed over included; none for an empty sheet.
    std::optional<Range> usedRange() const;

    void setColumnWidth(int column, double width);
    // The width set, or DefaultColumnWidth.
    double columnWidth(int column) const;
    const std::map<int, double>& columnWidths() const { return widths_; }
    // Measures, from now on, the widest value of each column from firstRow down, so that
    // the columns can be fitted over those rows after they were handed over. Row 1 is
    // always measured. False when a row from firstRow was handed over already.
    bool measureFrom(int firstRow);
    // Sets each column of range as wide as the widest value it shows in range's rows
    // (a value merged over several columns does not count); a column without values
    // keeps its width. Over rows handed over it needs range to start where a measure
    // starts and to reach the last row handed over: false otherwise, and nothing changes.
    bool fitColumns(const Range& range);

    void setZoom(int percent) { zoom_ = percent; }
    int zoom() const { return zoom_; }
    // The cells selected when the file is opened.
    void setSelection(const Range& range) { selection_ = range; }
    const Range& selection() const { return selection_; }

    // The last row written or formatted so far (0 for none).
    int highestRow() const { return highestRow_; }
    // Every row up to this one was handed over (0 for none).
    int releasedThrough() const { return releasedThrough_; }
    // Hands every row up to throughRow to write, in order, with the formats kept for it,
    // measures it and drops it; the rows between that hold nothing are passed too. False
    // when write answered false for a row (the rows still go).
    bool releaseRows(int throughRow, const std::function<bool(const SheetRow&)>& write);

private:
    // A format given over rows not written yet: taken by each of them when it is made.
    // A format of whole columns, rows or the sheet given after such a one is kept too,
    // so that it still lies over it, but it makes no cells of its own (existingOnly).
    struct Kept {
        Range range;
        Style patch;
        bool existingOnly = false;
        bool open = false;   // given over rows to the sheet's end: makes no rows of its own
        int madeThrough = 0; // the rows of range made at release, up to this one
        // The formats before and after patch, so the cells of one format share one after.
        std::vector<std::pair<const Style*, std::shared_ptr<const Style>>> memo;
    };

    RowCells& row(int row);
    Cell& materialize(int row, int column);
    Cell& materialize(RowCells& cells, int row, int column);
    Style baseStyle(int row, int column) const;
    std::shared_ptr<const Style> baseShared(int row, int column);
    // The shared copy of a format: the one already held when a cell has it.
    std::shared_ptr<const Style> shared(const Style& style);
    // Lays patch over the cell's format, through memo: the cells that had one format
    // before the patch share one after it.
    using Patched = std::vector<std::pair<const Style*, std::shared_ptr<const Style>>>;
    void patch(Cell& cell, const Style& patch, Patched& memo);
    void keep(const Range& range, const Style& patch, bool existingOnly, bool open);
    // format, with open set for a part of a range that ran to the sheet's end.
    bool format(const Range& range, const Style& patch, bool open);
    bool keptOver(const Range& range) const;
    void measure(int row, const RowCells& cells);
    double shownWidth(const Cell& c) const;

    std::string name_;
    std::map<int, RowCells> rows_; // by row
    // The row last found, as rows are mostly written one cell after another; a copy of
    // the sheet starts without it, as it points into this sheet's rows.
    struct LastRow {
        int row = 0;
        RowCells* cells = nullptr;
        LastRow() = default;
        LastRow(const LastRow&) {}
        LastRow& operator=(const LastRow&) {
            cells = nullptr;
            return *this;
        }
    } last_;
    std::vector<std::shared_ptr<const Style>> formats_; // the formats the cells share
    std::map<int, Style> rowStyles_;
    std::map<int, Style> columnStyles_;
    Style sheetStyle_;
    // The shared format a new cell of each column takes in a row without a format of its
    // own (index column - 1); emptied when a column's or the sheet's format changes.
    std::vector<std::shared_ptr<const Style>> columnBase_;
    std::vector<Kept> kept_;
    // The cells the kept formats made in the last new row, and which of them lay over it:
    // the next row they all lie over takes the same cells without working them out again.
    std::vector<std::size_t> recipeKept_;
    RowCells recipe_;
    bool recipeValid_ = false;
    std::vector<Range> merges_;
    std::map<int, double> widths_;
    int zoom_ = 100;
    Range selection_;
    int highestRow_ = 0;
    int releasedThrough_ = 0;
    std::optional<Range> released_; // the used rectangle of the rows handed over
    // The widest shown value of each column (index column - 1; 0 for none) in the rows
    // handed over, from each measured first row down.
    std::map<int, std::vector<double>> measured_;
    // For each column, the formats already measured in it: a number shown with fixed
    // decimals is no wider than a larger one of its sign, a date as wide as any other of its
    // format, so most values need no text to be measured.
    struct Measured {
        enum Kind { General, Date, Fixed }; // how its number format shows a number
        const Style* style;
        Kind kind = General;
        double largest[2] = {-1, -1}; // the largest magnitude measured, positive and negative
        double dateWidth = -1;        // a date format's width, once measured
    };
    std::vector<std::vector<Measured>> seen_;
};

// The text a value shows under a number format, near enough to size a column: numbers
// with the grouping and decimals of "#,##0.00"-like formats, dates of day-month-year
// formats as their pattern's length, texts as they are.
std::string displayText(const Value& value, const std::string& numberFormat);

} // namespace korvelan::workbook
