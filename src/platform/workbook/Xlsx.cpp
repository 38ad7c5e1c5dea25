// The workbook file from the sheet models: one libxlsxwriter format per distinct style,
// disjoint column spans for the sheet's and the columns' formats, row formats, cells,
// merges, the zoom and the selection.
#include "platform/workbook/Xlsx.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>

namespace korvelan::workbook {

namespace {

// A text that tells two styles apart, for the format cache.
std::string key(const Style& s) {
    std::ostringstream k;
    auto put = [&](const auto& v) {
        if (v)
            k << *v;
        k << '\x1f';
    };
    auto putFlag = [&](const std::optional<bool>& v) { k << (v ? (*v ? '1' : '0') : '-'); };
    put(s.numberFormat);
    put(s.fontName);
    put(s.fontSize);
    put(s.fontColor);
    putFlag(s.bold);
    putFlag(s.italic);
    putFlag(s.underline);
    putFlag(s.superscript);
    putFlag(s.subscript);
    for (const auto& b : s.borders) {
        if (b)
            k << static_cast<int>(b->style) << ':' << b->color.value_or(0x1000000);
        k << '\x1f';
    }
    k << (s.horizontal ? static_cast<int>(*s.horizontal) : -1) << ','
      << (s.vertical ? static_cast<int>(*s.vertical) : -1);
    putFlag(s.wrap);
    return k.str();
}

// libxlsxwriter takes 0 as "no colour": black is its own constant.
lxw_color_t color(std::uint32_t rgb) {
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) {}

    // The format of a style; null for the default format.
    lxw_format* of(const Style& s) {
        // Cells of one format share one Style: its address finds the format again.
        if (const auto it = byAddress_.find(&s); it != byAddress_.end())
            return it->second;
        lxw_format* f = make(s);
        byAddress_.emplace(&s, f);
        return f;
    }

private:
    lxw_format* make(const Style& s) {
        if (s.empty())
            return nullptr;
        const std::string k = key(s);
        if (const auto it = cache_.find(k); it != cache_.end())
            return it->second;
        lxw_format* f = workbook_add_format(book_);
        if (s.numberFormat)
            format_set_num_format(f, s.numberFormat->c_str());
        if (s.fontName)
            format_set_font_name(f, s.fontName->c_str());
        if (s.fontSize)
            format_set_font_size(f, *s.fontSize);
        if (s.fontColor)
            format_set_font_color(f, color(*s.fontColor));
        if (s.bold.value_or(false))
            format_set_bold(f);
        if (s.italic.value_or(false))
            format_set_italic(f);
        if (s.underline.value_or(false))
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.superscript.value_or(false))
            format_set_font_script(f, LXW_FONT_SUPERSCRIPT);
        else if (s.subscript.value_or(false))
            format_set_font_script(f, LXW_FONT_SUBSCRIPT);
        using SetStyle = void (*)(lxw_format*, std::uint8_t);
        using SetColor = void (*)(lxw_format*, lxw_color_t);
        const SetStyle styles[] = {format_set_left, format_set_top, format_set_bottom,
                                   format_set_right};
        const SetColor colors[] = {format_set_left_color, format_set_top_color,
                                   format_set_bottom_color, format_set_right_color};
        for (std::size_t i = 0; i < s.borders.size(); ++i) {
            const auto& b = s.borders[i];
            if (!b || b->style == BorderStyle::None)
                continue;
            styles[i](f, static_cast<std::uint8_t>(b->style));
            if (b->color)
                colors[i](f, color(*b->color));
        }
        if (s.horizontal && *s.horizontal != HAlign::General) {
            const std::uint8_t a[] = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER,
                                      LXW_ALIGN_RIGHT};
            format_set_align(f, a[static_cast<int>(*s.horizontal)]);
        }
        if (s.vertical && *s.vertical != VAlign::Bottom)
            format_set_align(f, *s.vertical == VAlign::Center ? LXW_ALIGN_VERTICAL_CENTER
                                                              : LXW_ALIGN_VERTICAL_TOP);
        if (s.wrap.value_or(false))
            format_set_text_wrap(f);
        cache_.emplace(k, f);
        return f;
    }

private:
    lxw_workbook* book_;
    std::map<std::string, lxw_format*> cache_;
    std::unordered_map<const Style*, lxw_format*> byAddress_;
};

// Remembers the first failure of the library's calls.
struct Errors {
    lxw_error first = LXW_NO_ERROR;
    void operator()(lxw_error e) {
        if (first == LXW_NO_ERROR)
            first = e;
    }
};

void writeColumns(lxw_worksheet* ws, const Sheet& sheet, Formats& formats, Errors& check) {
    std::map<int, std::pair<double, const Style*>> own;
    for (const auto& [column, style] : sheet.columnStyles())
        own[column] = {sheet.columnWidth(column), &style};
    for (const auto& [column, width] : sheet.columnWidths())
        own.try_emplace(column, width, sheet.columnStyle(column));

    auto span = [&](int first, int last, double width, const Style* style) {
        if (first > last)
            return;
        check(worksheet_set_column(ws, static_cast<lxw_col_t>(first - 1),
                                   static_cast<lxw_col_t>(last - 1), width,
                                   style ? formats.of(*style) : nullptr));
    };
    // The sheet's own format fills the columns between those with formats of their own:
    // the file's column spans must not overlap.
    const bool sheetFormatted = !sheet.sheetStyle().empty();
    int next = 1;
    for (const auto& [column, ws_] : own) {
        if (sheetFormatted)
            span(next, column - 1, DefaultColumnWidth, &sheet.sheetStyle());
        span(column, column, ws_.first, ws_.second ? ws_.second : &sheet.sheetStyle());
        next = column + 1;
    }
    if (sheetFormatted)
        span(next, MaxColumn, DefaultColumnWidth, &sheet.sheetStyle());
}

} // namespace

std::string writeXlsx(const std::vector<const Sheet*>& sheets, const std::string& path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (!book)
        return "the workbook could not be started";
    Formats formats(book);
    Errors check;
    for (const Sheet* sheet : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(book, sheet->name().c_str());
        if (!ws) {
            check(LXW_ERROR_SHEETNAME_ALREADY_USED);
            continue;
        }
        writeColumns(ws, *sheet, formats, check);
        for (const auto& [row, style] : sheet->rowStyles())
            check(worksheet_set_row(ws, static_cast<lxw_row_t>(row - 1), LXW_DEF_ROW_HEIGHT,
                                    formats.of(style)));
        for (const Range& m : sheet->merges()) {
            const Cell* first = sheet->cell(m.firstRow, m.firstColumn);
            check(worksheet_merge_range(ws, static_cast<lxw_row_t>(m.firstRow - 1),
                                        static_cast<lxw_col_t>(m.firstColumn - 1),
                                        static_cast<lxw_row_t>(m.lastRow - 1),
                                        static_cast<lxw_col_t>(m.lastColumn - 1), "",
                                        first ? formats.of(first->style()) : nullptr));
        }
        // The cells come after the merges, so each merged cell keeps its own format.
        for (const auto& [at, c] : sheet->cells()) {
            const auto row = static_cast<lxw_row_t>(at.first - 1);
            const auto column = static_cast<lxw_col_t>(at.second - 1);
            lxw_format* f = formats.of(c.style());
            if (const auto* n = std::get_if<double>(&c.value))
                check(worksheet_write_number(ws, row, column, *n, f));
            else if (const auto* s = std::get_if<std::string>(&c.value); s && !s->empty())
                check(worksheet_write_string(ws, row, column, s->c_str(), f));
            else if (f)
                check(worksheet_write_blank(ws, row, column, f));
        }
        worksheet_set_zoom(ws, static_cast<std::uint16_t>(sheet->zoom()));
        const Range& sel = sheet->selection();
        worksheet_set_selection(ws, static_cast<lxw_row_t>(sel.firstRow - 1),
                                static_cast<lxw_col_t>(sel.firstColumn - 1),
                                static_cast<lxw_row_t>(sel.lastRow - 1),
                                static_cast<lxw_col_t>(sel.lastColumn - 1));
    }
    const lxw_error closed = workbook_close(book);
    check(closed);
    if (check.first != LXW_NO_ERROR) {
        std::remove(path.c_str());
        return lxw_strerror(check.first);
    }
    return {};
}

} // namespace korvelan::workbook
