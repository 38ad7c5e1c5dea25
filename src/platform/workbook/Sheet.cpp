// The worksheet: how formats accumulate on cells, rows, columns and the sheet, the formats
// kept for rows to come, merges, the used range, the fitting of column widths, and the
// handing over of rows to the file as they pass.
#include "platform/workbook/Sheet.h"

#include "platform/calendar/Calendar.h"
#include "platform/money/Money.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvelan::workbook {

namespace {

// A patch field that is unset leaves the target as it was, so a patch can set or replace a
// format's field but cannot clear one.
template <typename T> void over(std::optional<T>& to, const std::optional<T>& from) {
    if (from)
        to = from;
}

// Characters of a UTF-8 text.
std::size_t characters(const std::string& s) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives one per code
    // point: "kâr" is four bytes but three characters.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The day number of serial 0: serial = day number - this.
constexpr std::int32_t SerialBase = 36161;

// Writes the day of a serial into a date pattern. The fraction of the serial is a time of day and
// is floored away: 1.75 gives serial 1, day number 36162. Backslashes are dropped first, so
// "dd\.mm\.yyyy" is treated as "dd.mm.yyyy".
std::string dateText(double serial, std::string pattern) {
    const auto day = static_cast<std::int32_t>(std::floor(serial)) + SerialBase;
    const calendar::Ymd d = calendar::fromDayNumber(day);
    std::erase(pattern, '\\');
    // Replaces each occurrence of a token with zero-padded digits. Since digits contain no pattern
    // letters, text already put in cannot be matched by a later token.
    auto put = [&](const std::string& token, int value, int width) {
        for (std::size_t at = pattern.find(token); at != std::string::npos;
             at = pattern.find(token, at + 1)) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%0*d", width, value);
            pattern.replace(at, token.size(), digits);
        }
    };
    // The four-letter year has to go before the two-letter one, or "yy" would match twice inside
    // "yyyy" and 2024 would come out as "2424".
    put("yyyy", d.year, 4);
    put("yy", d.year % 100, 2);
    put("dd", d.day, 2);
    put("mm", d.month, 2);
    return pattern;
}

std::string numberText(double value, const std::string& section) {
    std::string text;
    const std::size_t point = section.find('.');
    int decimals = 0;
    // Counts just the unbroken run of zeros after the point: "0.00" gives 2 decimals, "0.0#" gives
    // 1.
    if (point != std::string::npos)
        while (point + 1 + static_cast<std::size_t>(decimals) < section.size() &&
               section[point + 1 + static_cast<std::size_t>(decimals)] == '0')
            ++decimals;
    const bool percent = section.find('%') != std::string::npos;
    if (percent)
        value *= 100;
    // Halves go away from zero, as the spreadsheet shows them.
    char digits[64];
    // Rounding comes before printing because printf by itself may take an exact half to the even
    // digit: 0.125 under "0%" is 12.5, which has to show as 13 and not 12. The sign is taken off
    // here and put back below, so grouping sees digits alone.
    std::snprintf(digits, sizeof digits, "%.*f", decimals,
                  std::fabs(money::roundTo(value, std::pow(10.0, -decimals))));
    std::string whole = digits;
    std::string fraction;
    if (const std::size_t p = whole.find('.'); p != std::string::npos) {
        fraction = whole.substr(p);
        whole.resize(p);
    }
    // Commas go in from the right, so an insertion never shifts a position still to be visited:
    // "1234567" gets one at 4, then at 1, giving "1,234,567".
    if (section.find(',') != std::string::npos)
        for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
            whole.insert(static_cast<std::size_t>(at), ",");
    text = (value < 0 ? "-" : "") + whole + fraction + (percent ? "%" : "");
    // A currency symbol in brackets ("[$TL]") shows its text.
    if (const std::size_t open = section.find("[$"); open != std::string::npos) {
        const std::size_t close = section.find(']', open);
        std::string symbol = section.substr(
            open + 2, close == std::string::npos ? std::string::npos : close - open - 2);
        // What follows a hyphen inside the brackets is a locale code and is not shown: "[$TL-41F]"
        // gives "TL".
        symbol = symbol.substr(0, symbol.find('-'));
        text += " " + symbol;
    }
    return text;
}

} // namespace

// Lays a patch over this format field by field; where both have a value the patch wins. Formats
// therefore accumulate in the order they are given, and giving the same patch twice changes
// nothing more.
void Style::apply(const Style& patch) {
    over(numberFormat, patch.numberFormat);
    over(fontName, patch.fontName);
    over(fontSize, patch.fontSize);
    over(fontColor, patch.fontColor);
    over(bold, patch.bold);
    over(italic, patch.italic);
    over(underline, patch.underline);
    over(superscript, patch.superscript);
    over(subscript, patch.subscript);
    // Borders are patched edge by edge, so setting one side of a cell keeps the lines on its other
    // sides.
    for (std::size_t i = 0; i < borders.size(); ++i)
        over(borders[i], patch.borders[i]);
    over(horizontal, patch.horizontal);
    over(vertical, patch.vertical);
    over(wrap, patch.wrap);
}

Sheet::Sheet(std::string name) : name_(std::move(name)) {
    // Starts the measure for row 1 with no widths yet. With it, fitColumns can still fit a range
    // that begins at row 1 after rows have been released, without a call to measureFrom.
    measured_[1];
}

// The format of a cell not made yet. The row's format wins over the column's, and the column's
// over the sheet's. The winner is taken whole, with no mixing, because row and column formats
// start as copies of the sheet's format and so already contain it.
Style Sheet::baseStyle(int row, int column) const {
    if (const Style* s = rowStyle(row))
        return *s;
    if (const Style* s = columnStyle(column))
        return *s;
    return sheetStyle_;
}

// Shared form of baseStyle for new cells. The result is cached per column while the row has no
// format of its own, since it then depends on the column alone. The cache goes stale when a sheet
// or column format changes, so format() clears it in both cases.
std::shared_ptr<const Style> Sheet::baseShared(int row, int column) {
    if (rowStyles_.count(row))
        return shared(baseStyle(row, column));
    const auto at = static_cast<std::size_t>(column - 1);
    if (at >= columnBase_.size())
        columnBase_.resize(at + 1);
    if (!columnBase_[at])
        columnBase_[at] = shared(baseStyle(row, column));
    return columnBase_[at];
}

// Returns the one shared object for a format, making it when no equal one exists. Equal formats
// thus have the same address, which patch() and measure() rely on when they look formats up by
// pointer.
std::shared_ptr<const Style> Sheet::shared(const Style& style) {
    // A sheet holds few formats, and the one asked for is most often the last one made.
    for (auto it = formats_.rbegin(); it != formats_.rend(); ++it)
        if (**it == style)
            return *it;
    formats_.push_back(std::make_shared<const Style>(style));
    return formats_.back();
}

// Patches one cell through a memo of the formats this patch has already changed, so a thousand
// cells of one format cost one merge and one search. A memo belongs to a single patch: using it
// with another would hand out the wrong results.
void Sheet::patch(Cell& cell, const Style& patch, Patched& memo) {
    for (const auto& [before, after] : memo)
        if (before == cell.format.get()) {
            cell.format = after;
            return;
        }
    Style style = *cell.format;
    style.apply(patch);
    // The old address is a valid key after the cell lets go of it, because formats_ still holds
    // the object and its address cannot be reused.
    const Style* before = cell.format.get();
    cell.format = shared(style);
    memo.emplace_back(before, cell.format);
}

// The row's cells, made when the row is new: a new row takes at once every format kept for
// it, in the order they were given.
RowCells& Sheet::row(int row) {
    // Filling a row cell by cell asks for the same row again and again, so the last one is
    // remembered. releaseRows drops this pointer before it erases the row.
    if (last_.cells && last_.row == row)
        return *last_.cells;
    auto it = rows_.lower_bound(row);
    if (it != rows_.end() && it->first == row) {
        last_.row = row;
        last_.cells = &it->second;
        return it->second;
    }
    // The row enters the map and the last-row cache before any kept format is applied, so this
    // path runs once for each new row.
    RowCells& cells = rows_.emplace_hint(it, row, RowCells{})->second;
    last_.row = row;
    last_.cells = &cells;
    highestRow_ = std::max(highestRow_, row);
    std::vector<std::size_t> over;
    for (std::size_t i = 0; i < kept_.size(); ++i)
        if (row >= kept_[i].range.firstRow && row <= kept_[i].range.lastRow)
            over.push_back(i);
    if (over.empty())
        return cells;
    // A row with a format of its own starts from other formats than the last one.
    const bool plain = !rowStyles_.count(row);
    // When the same kept formats cover this row as covered the last plain one, the finished blank
    // cells are copied instead of being built again. The copy was taken before any value was
    // written, so it carries formats and no contents.
    if (plain && recipeValid_ && over == recipeKept_) {
        cells = recipe_;
        return cells;
    }
    for (std::size_t i : over) {
        Kept& k = kept_[i];
        for (int column = k.range.firstColumn; column <= k.range.lastColumn; ++column) {
            const auto at = static_cast<std::size_t>(column - 1);
            // An existing-only format touches just the cells that earlier kept formats have made
            // in this row. Other cells need nothing from it, as their row, column or sheet format
            // already includes the patch.
            if (k.existingOnly && (at >= cells.size() || !cells[at]))
                continue;
            this->patch(materialize(cells, row, column), k.patch, k.memo);
        }
    }
    recipeValid_ = plain;
    if (plain) {
        recipeKept_ = std::move(over);
        recipe_ = cells;
    }
    return cells;
}

// Gives the cell, growing the row and assigning its base format when it is new. A cell counts as
// made once it has a format, even with no value. The reference can dangle once the same row grows
// again, so use it before asking for another column.
Cell& Sheet::materialize(RowCells& cells, int row, int column) {
    const auto at = static_cast<std::size_t>(column - 1);
    if (at >= cells.size())
        cells.resize(at + 1);
    Cell& c = cells[at];
    if (!c)
        c.format = baseShared(row, column);
    return c;
}

Cell& Sheet::materialize(int r, int column) {
    return materialize(row(r), r, column);
}

// Returns false, storing nothing, for a position outside the sheet or a row already released,
// which has been handed over and can no longer change.
bool Sheet::setValue(int row, int column, Value value) {
    if (row <= releasedThrough_ || row < 1 || row > MaxRow || column < 1 || column > MaxColumn)
        return false;
    materialize(row, column).value = std::move(value);
    return true;
}

// Looks without making anything: null for a row that is not held and for a cell with no format
// yet.
const Cell* Sheet::cell(int row, int column) const {
    const auto it = rows_.find(row);
    if (it == rows_.end() || column < 1)
        return nullptr;
    const auto at = static_cast<std::size_t>(column - 1);
    if (at >= it->second.size() || !it->second[at])
        return nullptr;
    return &it->second[at];
}

// Answers without making the cell. A made cell has its own format. In a row already made, a
// missing cell has just the base format, because kept formats were applied when the row was made.
Style Sheet::styleAt(int row, int column) const {
    if (const Cell* c = cell(row, column))
        return c->style();
    Style s = baseStyle(row, column);
    if (rows_.count(row) || row <= releasedThrough_)
        return s;
    // A row not made yet: what the formats kept for it would give.
    bool made = false;
    // Follows the same rule as row(): an existing-only format counts only after an earlier kept
    // format would have made the cell. The two must stay in step, or the answer would change once
    // the row is made.
    for (const Kept& k : kept_)
        if (k.range.contains(row, column) && (!k.existingOnly || made)) {
            s.apply(k.patch);
            made = true;
        }
    return s;
}

const Style* Sheet::rowStyle(int row) const {
    const auto it = rowStyles_.find(row);
    return it == rowStyles_.end() ? nullptr : &it->second;
}

const Style* Sheet::columnStyle(int column) const {
    const auto it = columnStyles_.find(column);
    return it == columnStyles_.end() ? nullptr : &it->second;
}

// Whether a kept format that makes cells overlaps the range. Two spans overlap when each begins no
// later than the other ends, tested here for rows and for columns.
bool Sheet::keptOver(const Range& range) const {
    return std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) {
        return !k.existingOnly && k.range.firstRow <= range.lastRow &&
               range.firstRow <= k.range.lastRow && k.range.firstColumn <= range.lastColumn &&
               range.firstColumn <= k.range.lastColumn;
    });
}

// Appends to the list, whose order is the order in which new rows apply the formats. The stored
// recipe no longer fits and is dropped. Its made-through mark starts just above the first row,
// meaning that no row has been made for it yet.
void Sheet::keep(const Range& range, const Style& patch, bool existingOnly, bool open) {
    recipeValid_ = false;
    kept_.push_back({range, patch, existingOnly, open, range.firstRow - 1, {}});
}

// A range that reaches the last row of the sheet is open: its cells in rows not yet written do not
// count as used and are not made on release.
bool Sheet::format(const Range& range, const Style& patch) {
    return format(range, patch, range.lastRow >= MaxRow);
}

// Spreads a patch in one of four ways: over the whole sheet, whole columns, whole rows or a block
// of cells. In each, cells already made are patched directly, and cells to come get it from a base
// format or from the kept list. A range that begins in released rows is refused whole.
bool Sheet::format(const Range& range, const Style& patch, bool open) {
    if (!range.valid() || range.firstRow <= releasedThrough_)
        return false;
    Patched memo;
    // A whole format given after a kept one must still lie over it in the rows to come.
    const bool overKept = (range.wholeColumns() || range.wholeRows()) && keptOver(range);
    if (overKept)
        keep(range, patch, true, true);
    // Row and column formats are complete copies that hide the sheet's format, so changing the
    // sheet's alone would not reach them; each has to be patched as well.
    if (range.wholeColumns() && range.wholeRows()) {
        sheetStyle_.apply(patch);
        for (auto& [row, style] : rowStyles_)
            style.apply(patch);
        for (auto& [column, style] : columnStyles_)
            style.apply(patch);
        for (auto& [row, cells] : rows_)
            for (Cell& c : cells)
                if (c)
                    this->patch(c, patch, memo);
        // New cells would otherwise take the column's format from before this patch, either from
        // the cache or through the recipe.
        columnBase_.clear();
        recipeValid_ = false;
        return true;
    }
    if (range.wholeColumns()) {
        // Where a formatted row crosses the columns a cell keeps the row's format too.
        for (const auto& [row, style] : rowStyles_)
            for (int column = range.firstColumn; column <= range.lastColumn; ++column)
                materialize(row, column);
        for (auto& [row, cells] : rows_)
            for (int column = range.firstColumn;
                 column <= range.lastColumn && column <= static_cast<int>(cells.size()); ++column)
                if (Cell& c = cells[static_cast<std::size_t>(column - 1)])
                    this->patch(c, patch, memo);
        // A column formatted for the first time starts from the sheet's format, since from now on
        // its own format is used in place of the sheet's.
        for (int column = range.firstColumn; column <= range.lastColumn; ++column)
            columnStyles_.try_emplace(column, sheetStyle_).first->second.apply(patch);
        columnBase_.clear();
        recipeValid_ = false;
        return true;
    }
    if (range.wholeRows()) {
        // Where formatted columns cross these rows the cells are made first, while their base is
        // still the column's format. Were the row format stored before this, it would take
        // precedence and the column's format would be lost at the crossing.
        for (int row = range.firstRow; row <= range.lastRow; ++row)
            for (const auto& [column, style] : columnStyles_)
                materialize(row, column);
        for (auto it = rows_.lower_bound(range.firstRow);
             it != rows_.end() && it->first <= range.lastRow; ++it)
            for (Cell& c : it->second)
                if (c)
                    this->patch(c, patch, memo);
        // The recipe can stay as it is: it serves rows without a format of their own, and these
        // rows now have one.
        for (int row = range.firstRow; row <= range.lastRow; ++row)
            rowStyles_.try_emplace(row, sheetStyle_).first->second.apply(patch);
        return true;
    }
    // The rows written so far get it now; the ones below keep it for when they are made.
    const int now = std::min(range.lastRow, highestRow_);
    // With rows written down to 10, a format for rows 5 to 20 goes on rows 5 to 10 here, gaps
    // included, and is kept for 11 to 20. row() first applies the formats kept earlier, so this
    // one lies over them.
    for (int row = range.firstRow; row <= now; ++row) {
        RowCells& cells = this->row(row);
        for (int column = range.firstColumn; column <= range.lastColumn; ++column)
            this->patch(materialize(cells, row, column), patch, memo);
    }
    if (range.lastRow > now)
        keep(
            {std::max(range.firstRow, now + 1), range.firstColumn, range.lastRow, range.lastColumn},
            patch, false, open);
    return true;
}

// Turns one edge of a range into formats on the cells along it. A range of whole rows has no left
// or right edge and one of whole columns no top or bottom; those calls change nothing and still
// return true.
bool Sheet::setBorder(const Range& range, Edge edge, const Border& border) {
    if (!range.valid() || range.firstRow <= releasedThrough_)
        return false;
    auto side = [&](Edge e) {
        Style s;
        s.border(e) = border;
        return s;
    };
    // Whether the range is open is decided once, from the full range, because a part may end
    // earlier: the upper part of the inside horizontal lines stops one row short of the sheet's
    // end.
    const Range& r = range;
    // The lines of a range that runs to the sheet's end lie over the rows written in it.
    const bool open = r.lastRow >= MaxRow;
    bool given = true; // every part's format was taken
    auto format = [&](const Range& part, const Style& patch) {
        // The call stands before the && so that a refused part does not keep the later ones from
        // being formatted.
        given = this->format(part, patch, open) && given;
    };
    switch (edge) {
    case Edge::Left:
        if (!r.wholeRows())
            format({r.firstRow, r.firstColumn, r.lastRow, r.firstColumn}, side(Edge::Left));
        break;
    case Edge::Right:
        if (!r.wholeRows())
            format({r.firstRow, r.lastColumn, r.lastRow, r.lastColumn}, side(Edge::Right));
        break;
    case Edge::Top:
        if (!r.wholeColumns())
            format({r.firstRow, r.firstColumn, r.firstRow, r.lastColumn}, side(Edge::Top));
        break;
    case Edge::Bottom:
        if (!r.wholeColumns())
            format({r.lastRow, r.firstColumn, r.lastRow, r.lastColumn}, side(Edge::Bottom));
        break;
    case Edge::InsideVertical:
        if (r.columnCount() < 2)
            break;
        // Whole rows must stay whole to be stored as row formats, so each cell gets both its left
        // and its right line instead of two narrower blocks.
        if (r.wholeRows()) {
            Style s = side(Edge::Left);
            s.apply(side(Edge::Right));
            format(r, s);
            break;
        }
        // An inner line is set on both cells it separates: for columns 2 to 4, a right line on 2
        // and 3 and a left line on 3 and 4. The outer edges stay untouched.
        format({r.firstRow, r.firstColumn, r.lastRow, r.lastColumn - 1}, side(Edge::Right));
        format({r.firstRow, r.firstColumn + 1, r.lastRow, r.lastColumn}, side(Edge::Left));
        break;
    case Edge::InsideHorizontal:
        if (r.rowCount() < 2)
            break;
        if (r.wholeColumns()) {
            Style s = side(Edge::Top);
            s.apply(side(Edge::Bottom));
            format(r, s);
            break;
        }
        format({r.firstRow, r.firstColumn, r.lastRow - 1, r.lastColumn}, side(Edge::Bottom));
        format({r.firstRow + 1, r.firstColumn, r.lastRow, r.lastColumn}, side(Edge::Top));
        break;
    }
    return given;
}

// Refuses whole rows or columns, a single cell, a range that begins in released rows and one that
// overlaps an earlier merge. Every cell of the range is made, so its formats are held, but the top
// left one alone keeps its value.
bool Sheet::merge(const Range& range) {
    if (!range.valid() || range.wholeColumns() || range.wholeRows() ||
        (range.rowCount() == 1 && range.columnCount() == 1) || range.firstRow <= releasedThrough_)
        return false;
    for (const Range& m : merges_)
        if (m.firstRow <= range.lastRow && range.firstRow <= m.lastRow &&
            m.firstColumn <= range.lastColumn && range.firstColumn <= m.lastColumn)
            return false;
    for (int row = range.firstRow; row <= range.lastRow; ++row)
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            Cell& c = materialize(row, column);
            if (row != range.firstRow || column != range.firstColumn)
                c.value = std::monostate{};
        }
    merges_.push_back(range);
    return true;
}

// The smallest range around the released cells, the cells held now and the closed formats still to
// come. A cell with a format but no value counts. Empty when there are none of these.
std::optional<Range> Sheet::usedRange() const {
    std::optional<Range> r = released_;
    auto take = [&](int row, int firstColumn, int lastRow, int lastColumn) {
        if (!r) {
            r = Range{row, firstColumn, lastRow, lastColumn};
            return;
        }
        r->firstRow = std::min(r->firstRow, row);
        r->lastRow = std::max(r->lastRow, lastRow);
        r->firstColumn = std::min(r->firstColumn, firstColumn);
        r->lastColumn = std::max(r->lastColumn, lastColumn);
    };
    for (const auto& [row, cells] : rows_)
        for (std::size_t at = 0; at < cells.size(); ++at)
            if (cells[at])
                take(row, static_cast<int>(at) + 1, row, static_cast<int>(at) + 1);
    // Formats kept for rows to come make their cells as a spreadsheet would, except those
    // that run to the sheet's end.
    for (const Kept& k : kept_)
        if (!k.existingOnly && !k.open)
            take(k.range.firstRow, k.range.firstColumn, k.range.lastRow, k.range.lastColumn);
    return r;
}

void Sheet::setColumnWidth(int column, double width) {
    widths_[column] = std::clamp(width, 0.0, MaxColumnWidth);
}

double Sheet::columnWidth(int column) const {
    const auto it = widths_.find(column);
    return it == widths_.end() ? DefaultColumnWidth : it->second;
}

// Starts a further measure of column widths at a row that is still to be released, so that
// fitColumns can later fit a range beginning there. Older measures go on. Measuring a width again
// does them no harm, as they keep the maximum.
bool Sheet::measureFrom(int firstRow) {
    if (firstRow < 1 || firstRow <= releasedThrough_)
        return false;
    measured_[firstRow];
    // The new measure has seen none of the values measured so far.
    seen_.clear();
    return true;
}

// The width a cell's value takes, in characters of the default font and a margin.
double Sheet::shownWidth(const Cell& c) const {
    const Style& style = c.style();
    const auto* text = std::get_if<std::string>(&c.value);
    // Bold and larger letters take more room than the default font's.
    double width = static_cast<double>(
        text ? characters(*text) : characters(displayText(c.value, style.numberFormat.value_or(""))));
    if (style.bold.value_or(false))
        width *= 1.1;
    width *= style.fontSize.value_or(11.0) / 11.0;
    return width + 1.0;
}

// Adds a row about to be released to the running column widths, since its cells will not be there
// when the columns are fitted.
void Sheet::measure(int row, const RowCells& cells) {
    // Text in a merge across several columns does not have to fit into one of them, so it is left
    // out. A merge within one column is still measured.
    std::vector<const Range*> spread;
    for (const Range& m : merges_)
        if (m.firstRow <= row && row <= m.lastRow && m.columnCount() > 1)
            spread.push_back(&m);
    for (std::size_t at = 0; at < cells.size(); ++at) {
        const Cell& c = cells[at];
        if (!c || std::holds_alternative<std::monostate>(c.value))
            continue;
        const int column = static_cast<int>(at) + 1;
        if (std::any_of(spread.begin(), spread.end(),
                        [&](const Range* m) { return m->contains(row, column); }))
            continue;
        double width = 0;
        if (const auto* n = std::get_if<double>(&c.value)) {
            if (at >= seen_.size())
                seen_.resize(at + 1);
            // Numbers are grouped by column and shared format, so that most of the cost of turning
            // them into text can be spared in long columns.
            auto m = std::find_if(seen_[at].begin(), seen_[at].end(),
                                  [&](const Measured& x) { return x.style == c.format.get(); });
            if (m == seen_[at].end()) {
                Measured seen{c.format.get()};
                const std::string f = c.style().numberFormat.value_or(std::string());
                const std::string_view section = std::string_view(f).substr(0, f.find(';'));
                seen.kind = section.empty() || section == "General" || section == "@"
                                ? Measured::General
                            : section.find_first_of("dy") != std::string_view::npos
                                ? Measured::Date
                                : Measured::Fixed;
                seen_[at].push_back(seen);
                m = seen_[at].end() - 1;
            }
            // Date parts are padded to a fixed width, so one date stands for all of that format:
            // "dd.mm.yyyy" takes ten characters for any four-digit year.
            if (m->kind == Measured::Date) {
                if (m->dateWidth < 0)
                    m->dateWidth = shownWidth(c);
                width = m->dateWidth;
            } else if (m->kind == Measured::Fixed) {
                // Positive and negative numbers have separate maxima because the minus sign takes
                // room: after 1000.00 a -1000.00 is still measured, being one character wider.
                double& largest = m->largest[*n < 0 ? 1 : 0];
                if (std::fabs(*n) <= largest)
                    continue; // no wider than one already measured
                largest = std::fabs(*n);
                width = shownWidth(c);
            } else {
                width = shownWidth(c);
            }
        } else {
            width = shownWidth(c);
        }
        // Measures are ordered by their first row, so the loop can stop at the first one that
        // begins below this row.
        for (auto& [from, widest] : measured_) {
            if (from > row)
                break;
            if (widest.size() <= at)
                widest.resize(at + 1, 0.0);
            widest[at] = std::max(widest[at], width);
        }
    }
}

// Sets each column to its widest value in the range, joining the widths measured at release with
// the rows still held. Columns without a measured value keep their width.
bool Sheet::fitColumns(const Range& range) {
    if (!range.valid())
        return false;
    std::map<int, double> widest;
    // Released rows are known just as running maxima from a given first row, so a measure must
    // begin exactly at the range and the range must take in everything released since. With rows
    // released through 100 and a measure from row 1, rows 1 to 200 can be fitted but rows 1 to 50
    // cannot.
    if (range.firstRow <= releasedThrough_) {
        const auto m = measured_.find(range.firstRow);
        if (m == measured_.end() || range.lastRow < releasedThrough_)
            return false;
        for (std::size_t at = 0; at < m->second.size(); ++at) {
            const int column = static_cast<int>(at) + 1;
            if (m->second[at] > 0 && column >= range.firstColumn && column <= range.lastColumn)
                widest[column] = m->second[at];
        }
    }
    for (auto it = rows_.lower_bound(range.firstRow);
         it != rows_.end() && it->first <= range.lastRow; ++it) {
        const int row = it->first;
        const RowCells& cells = it->second;
        for (int column = range.firstColumn;
             column <= range.lastColumn && column <= static_cast<int>(cells.size()); ++column) {
            const Cell& c = cells[static_cast<std::size_t>(column - 1)];
            if (!c || std::holds_alternative<std::monostate>(c.value))
                continue;
            const bool spread = std::any_of(merges_.begin(), merges_.end(), [&](const Range& m) {
                return m.contains(row, column) && m.columnCount() > 1;
            });
            if (spread)
                continue;
            double& w = widest[column];
            w = std::max(w, shownWidth(c));
        }
    }
    for (const auto& [column, width] : widest)
        setColumnWidth(column, std::round(width * 100) / 100);
    return true;
}

// Hands the rows up to throughRow to write in ascending order and then forgets them; afterwards
// they can no longer be changed. Calling it again for rows already released does nothing and
// returns true.
bool Sheet::releaseRows(int throughRow, const std::function<bool(const SheetRow&)>& write) {
    throughRow = std::min(throughRow, MaxRow);
    if (throughRow <= releasedThrough_)
        return true;
    // Rows that a kept format covers are made even when nothing was written in them, as a
    // spreadsheet holds the blank cells of a formatted range; not for a format that runs
    // to the sheet's end.
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        if (kept_[i].existingOnly || kept_[i].open)
            continue;
        const int last = std::min(kept_[i].range.lastRow, throughRow);
        // The made-through mark lets a format that spans several releases go on where the last one
        // stopped. This has to be finished before the iterators below are set, so that the new
        // rows are passed too.
        for (int r = std::max(kept_[i].madeThrough + 1, releasedThrough_ + 1); r <= last; ++r)
            row(r);
        kept_[i].madeThrough = std::max(kept_[i].madeThrough, last);
    }
    bool ok = true;
    if (last_.row <= throughRow)
        last_.cells = nullptr;
    // Walks the held rows and the row formats together, taking the lower row number each time, so
    // a row with a format but no cells is written as well. A list that has ended stands at MaxRow
    // + 1, past any row that can be released.
    auto cells = rows_.begin();
    auto styles = rowStyles_.begin();
    while (true) {
        const int nextCells = cells != rows_.end() ? cells->first : MaxRow + 1;
        const int nextStyle = styles != rowStyles_.end() ? styles->first : MaxRow + 1;
        const int r = std::min(nextCells, nextStyle);
        if (r > throughRow)
            break;
        SheetRow out;
        out.row = r;
        if (nextCells == r) {
            out.cells = &cells->second;
            measure(r, cells->second);
            for (const RowCells::value_type& c : cells->second)
                if (c) {
                    const int column = static_cast<int>(&c - cells->second.data()) + 1;
                    if (!released_)
                        released_ = Range::cell(r, column);
                    released_->firstRow = std::min(released_->firstRow, r);
                    released_->lastRow = std::max(released_->lastRow, r);
                    released_->firstColumn = std::min(released_->firstColumn, column);
                    released_->lastColumn = std::max(released_->lastColumn, column);
                }
        }
        if (nextStyle == r)
            out.style = &styles->second;
        // A merge is handed over with its last row. That row is sure to come by, because merge()
        // makes cells in every row of the range.
        for (const Range& m : merges_)
            if (m.lastRow == r)
                out.merges.push_back(m);
        // Later rows are still written after a failure; the result just reports that one occurred.
        // The row's cells and format are erased right after, so write must not keep the pointers
        // it is given.
        ok = write(out) && ok;
        if (nextCells == r)
            cells = rows_.erase(cells);
        if (nextStyle == r)
            styles = rowStyles_.erase(styles);
    }
    releasedThrough_ = throughRow;
    std::erase_if(merges_, [&](const Range& m) { return m.lastRow <= throughRow; });
    // The recipe names its formats by position in the list, and removing entries shifts those
    // positions.
    if (std::erase_if(kept_, [&](const Kept& k) { return k.range.lastRow <= throughRow; }))
        recipeValid_ = false;
    // The released part of a format is cut off, so that usedRange and keptOver see the rows still
    // to come.
    for (Kept& k : kept_)
        k.range.firstRow = std::max(k.range.firstRow, throughRow + 1);
    return ok;
}

// The text a value shows in its cell: strings unchanged, blanks empty, numbers by the first
// section of the format. That section serves negative numbers too, with a minus sign in front:
// -1.5 under "0.00;(0.00)" gives "-1.50".
std::string displayText(const Value& value, const std::string& numberFormat) {
    if (const auto* s = std::get_if<std::string>(&value))
        return *s;
    const auto* n = std::get_if<double>(&value);
    if (!n)
        return {};
    const std::string section = numberFormat.substr(0, numberFormat.find(';'));
    if (section.empty() || section == "General" || section == "@") {
        char digits[32];
        // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0.3.
        std::snprintf(digits, sizeof digits, "%.15g", *n);
        return digits;
    }
    if (section.find_first_of("dy") != std::string::npos)
        return dateText(*n, section);
    return numberText(*n, section);
}

} // namespace korvelan::workbook
