// The in-memory worksheet: how formats accumulate on cells, rows, columns and the sheet,
// merges, the used range and the fitting of column widths.
#include "platform/workbook/Sheet.h"

#include "platform/calendar/Calendar.h"
#include "platform/money/Money.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvelan::workbook {

namespace {

template <typename T> void over(std::optional<T>& to, const std::optional<T>& from) {
    if (from)
        to = from;
}

// Characters of a UTF-8 text.
std::size_t characters(const std::string& s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The day number of serial 0: serial = day number - this.
constexpr std::int32_t SerialBase = 36161;

std::string dateText(double serial, std::string pattern) {
    const auto day = static_cast<std::int32_t>(std::floor(serial)) + SerialBase;
    const calendar::Ymd d = calendar::fromDayNumber(day);
    std::erase(pattern, '\\');
    auto put = [&](const std::string& token, int value, int width) {
        for (std::size_t at = pattern.find(token); at != std::string::npos;
             at = pattern.find(token, at + 1)) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%0*d", width, value);
            pattern.replace(at, token.size(), digits);
        }
    };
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
    if (point != std::string::npos)
        while (point + 1 + static_cast<std::size_t>(decimals) < section.size() &&
               section[point + 1 + static_cast<std::size_t>(decimals)] == '0')
            ++decimals;
    const bool percent = section.find('%') != std::string::npos;
    if (percent)
        value *= 100;
    // Halves go away from zero, as the spreadsheet shows them.
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", decimals,
                  std::fabs(money::roundTo(value, std::pow(10.0, -decimals))));
    std::string whole = digits;
    std::string fraction;
    if (const std::size_t p = whole.find('.'); p != std::string::npos) {
        fraction = whole.substr(p);
        whole.resize(p);
    }
    if (section.find(',') != std::string::npos)
        for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
            whole.insert(static_cast<std::size_t>(at), ",");
    text = (value < 0 ? "-" : "") + whole + fraction + (percent ? "%" : "");
    // A currency symbol in brackets ("[$TL]") shows its text.
    if (const std::size_t open = section.find("[$"); open != std::string::npos) {
        const std::size_t close = section.find(']', open);
        std::string symbol = section.substr(
            open + 2, close == std::string::npos ? std::string::npos : close - open - 2);
        symbol = symbol.substr(0, symbol.find('-'));
        text += " " + symbol;
    }
    return text;
}

} // namespace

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
    for (std::size_t i = 0; i < borders.size(); ++i)
        over(borders[i], patch.borders[i]);
    over(horizontal, patch.horizontal);
    over(vertical, patch.vertical);
    over(wrap, patch.wrap);
}

Style Sheet::baseStyle(int row, int column) const {
    if (const Style* s = rowStyle(row))
        return *s;
    if (const Style* s = columnStyle(column))
        return *s;
    return sheetStyle_;
}

std::shared_ptr<const Style> Sheet::shared(const Style& style) {
    // A sheet holds few formats, and the one asked for is most often the last one made.
    for (auto it = formats_.rbegin(); it != formats_.rend(); ++it)
        if (**it == style)
            return *it;
    formats_.push_back(std::make_shared<const Style>(style));
    return formats_.back();
}

void Sheet::patch(Cell& cell, const Style& patch, Patched& memo) {
    for (const auto& [before, after] : memo)
        if (before == cell.format.get()) {
            cell.format = after;
            return;
        }
    Style style = *cell.format;
    style.apply(patch);
    const Style* before = cell.format.get();
    cell.format = shared(style);
    memo.emplace_back(before, cell.format);
}

Cell& Sheet::materialize(int row, int column) {
    auto it = cells_.find({row, column});
    if (it == cells_.end())
        it = cells_.emplace(std::pair{row, column}, Cell{{}, shared(baseStyle(row, column))}).first;
    return it->second;
}

void Sheet::setValue(int row, int column, Value value) {
    materialize(row, column).value = std::move(value);
}

const Cell* Sheet::cell(int row, int column) const {
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? nullptr : &it->second;
}

Style Sheet::styleAt(int row, int column) const {
    if (const Cell* c = cell(row, column))
        return c->style();
    return baseStyle(row, column);
}

const Style* Sheet::rowStyle(int row) const {
    const auto it = rowStyles_.find(row);
    return it == rowStyles_.end() ? nullptr : &it->second;
}

const Style* Sheet::columnStyle(int column) const {
    const auto it = columnStyles_.find(column);
    return it == columnStyles_.end() ? nullptr : &it->second;
}

void Sheet::format(const Range& range, const Style& patch) {
    if (!range.valid())
        return;
    Patched memo;
    if (range.wholeColumns() && range.wholeRows()) {
        sheetStyle_.apply(patch);
        for (auto& [row, style] : rowStyles_)
            style.apply(patch);
        for (auto& [column, style] : columnStyles_)
            style.apply(patch);
        for (auto& [at, c] : cells_)
            this->patch(c, patch, memo);
        return;
    }
    if (range.wholeColumns()) {
        // Where a formatted row crosses the columns a cell keeps the row's format too.
        for (const auto& [row, style] : rowStyles_)
            for (int column = range.firstColumn; column <= range.lastColumn; ++column)
                materialize(row, column);
        for (auto& [at, c] : cells_)
            if (at.second >= range.firstColumn && at.second <= range.lastColumn)
                this->patch(c, patch, memo);
        for (int column = range.firstColumn; column <= range.lastColumn; ++column)
            columnStyles_.try_emplace(column, sheetStyle_).first->second.apply(patch);
        return;
    }
    if (range.wholeRows()) {
        for (int row = range.firstRow; row <= range.lastRow; ++row)
            for (const auto& [column, style] : columnStyles_)
                materialize(row, column);
        for (auto it = cells_.lower_bound({range.firstRow, 0});
             it != cells_.end() && it->first.first <= range.lastRow; ++it)
            this->patch(it->second, patch, memo);
        for (int row = range.firstRow; row <= range.lastRow; ++row)
            rowStyles_.try_emplace(row, sheetStyle_).first->second.apply(patch);
        return;
    }
    for (int row = range.firstRow; row <= range.lastRow; ++row)
        for (int column = range.firstColumn; column <= range.lastColumn; ++column)
            this->patch(materialize(row, column), patch, memo);
}

void Sheet::setBorder(const Range& range, Edge edge, const Border& border) {
    if (!range.valid())
        return;
    auto side = [&](Edge e) {
        Style s;
        s.border(e) = border;
        return s;
    };
    const Range& r = range;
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
        if (r.wholeRows()) {
            Style s = side(Edge::Left);
            s.apply(side(Edge::Right));
            format(r, s);
            break;
        }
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
}

bool Sheet::merge(const Range& range) {
    if (!range.valid() || range.wholeColumns() || range.wholeRows() ||
        (range.rowCount() == 1 && range.columnCount() == 1))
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

std::optional<Range> Sheet::usedRange() const {
    if (cells_.empty())
        return std::nullopt;
    Range r{MaxRow, MaxColumn, 1, 1};
    for (const auto& [at, c] : cells_) {
        r.firstRow = std::min(r.firstRow, at.first);
        r.lastRow = std::max(r.lastRow, at.first);
        r.firstColumn = std::min(r.firstColumn, at.second);
        r.lastColumn = std::max(r.lastColumn, at.second);
    }
    return r;
}

void Sheet::setColumnWidth(int column, double width) {
    widths_[column] = std::clamp(width, 0.0, MaxColumnWidth);
}

double Sheet::columnWidth(int column) const {
    const auto it = widths_.find(column);
    return it == widths_.end() ? DefaultColumnWidth : it->second;
}

void Sheet::fitColumns(const Range& range) {
    if (!range.valid())
        return;
    std::map<int, double> widest;
    for (const auto& [at, c] : cells_) {
        const auto [row, column] = at;
        if (!range.contains(row, column) || std::holds_alternative<std::monostate>(c.value))
            continue;
        const bool spread = std::any_of(merges_.begin(), merges_.end(), [&](const Range& m) {
            return m.contains(row, column) && m.columnCount() > 1;
        });
        if (spread)
            continue;
        const Style& style = c.style();
        const std::string shown = displayText(c.value, style.numberFormat.value_or(""));
        // Bold and larger letters take more room than the default font's.
        double width = static_cast<double>(characters(shown));
        if (style.bold.value_or(false))
            width *= 1.1;
        width *= style.fontSize.value_or(11.0) / 11.0;
        width += 1.0;
        double& w = widest[column];
        w = std::max(w, width);
    }
    for (const auto& [column, width] : widest)
        setColumnWidth(column, std::round(width * 100) / 100);
}

std::string displayText(const Value& value, const std::string& numberFormat) {
    if (const auto* s = std::get_if<std::string>(&value))
        return *s;
    const auto* n = std::get_if<double>(&value);
    if (!n)
        return {};
    const std::string section = numberFormat.substr(0, numberFormat.find(';'));
    if (section.empty() || section == "General" || section == "@") {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.15g", *n);
        return digits;
    }
    if (section.find_first_of("dy") != std::string::npos)
        return dateText(*n, section);
    return numberText(*n, section);
}

} // namespace korvelan::workbook
