// The "Excel" button of a list: every row the list's view delivers, in its current order,
// range and filter (not only the rows on screen), written under the list's headings into a
// new workbook, with the list's own number and date columns formatted.
#pragma once

#include <vector>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::ui {

class Browse;

// A column of the list (counted from 1, in the list's column order) that the workbook
// formats: a number with two decimals and thousands grouping, or a day.month.year date.
struct ExportedColumn {
    enum Kind { Number, Date };
    int column;
    Kind kind;
};

// Asks whether to export, reads the rows a page at a time behind the progress window and
// writes each page into the workbook as it comes (Cancel stops it and writes nothing), then
// finishes the workbook and opens it; the list shows its rows again from the highlighted one
// afterwards.
void ExcelListeAktar(runtime::Thread& thread, Browse& list,
                     const std::vector<ExportedColumn>& formatted);

} // namespace korvelan::ui
