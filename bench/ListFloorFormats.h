// The cell formats the floors of the list workbooks write with: thin borders on every cell,
// dates as the program shows them, amounts with thousands and two decimals.
#pragma once

#include <xlsxwriter.h>

namespace korvelan::benchsupport {

struct ListFloorFormats {
    lxw_format* text;
    lxw_format* date;
    lxw_format* number;
};

inline ListFloorFormats listFloorFormats(lxw_workbook* book) {
    ListFloorFormats f{workbook_add_format(book), workbook_add_format(book),
                       workbook_add_format(book)};
    format_set_border(f.text, LXW_BORDER_THIN);
    format_set_border(f.date, LXW_BORDER_THIN);
    format_set_num_format(f.date, "dd\\.mm\\.yyyy");
    format_set_border(f.number, LXW_BORDER_THIN);
    format_set_num_format(f.number, "#,##0.00");
    return f;
}

} // namespace korvelan::benchsupport
