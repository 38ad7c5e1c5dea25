// The list export: the rows are read through the list's own view, so they follow its key or
// column order, its range and its filter, and a long list is read a page at a time on the
// worker while the progress window counts them.
#include "ui/ListExport.h"

#include "platform/text/Text.h"
#include "runtime/EXCLASSA.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/Browse.h"
#include "ui/Worker.h"

#include <algorithm>
#include <string>

namespace korvelan::ui {

namespace {

constexpr const char* QuestionCaption = "ExcelQ Aktarımı";
constexpr const char* Question = "Liste Excele Aktarılsın Mı?";
constexpr const char* ProgressText = "Liste Excel e Aktarılıyor...  ";
constexpr const char* ProgressCaption = "Excel Aktarımı";
constexpr int PageRows = 500;

// The list's columns as the workbook's list block sees them: each column's value is the
// record field of its own number, and neighbouring columns of one heading share a group.
runtime::ListFormat listFormat(const std::vector<BrowseColumn>& columns) {
    runtime::ListFormat format;
    std::string previous;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const BrowseColumn& c = columns[i];
        runtime::ListColumn column{c.header, c.picture, static_cast<int>(i) + 1, 0};
        if (!text::trimRight(c.group).empty()) {
            if (format.groups.empty() || c.group != previous) {
                format.groups.push_back(c.group);
            }
            column.group = static_cast<int>(format.groups.size());
        }
        previous = c.group;
        format.columns.push_back(std::move(column));
    }
    return format;
}

runtime::ListRecord recordOf(const std::vector<BrowseColumn>& columns, const char* image) {
    runtime::ListRecord record;
    record.reserve(columns.size());
    for (const BrowseColumn& c : columns) {
        ColumnValue v = BrowseModel::cellValue(c, image);
        if (v.number) {
            record.emplace_back(v.value);
        } else {
            record.emplace_back(std::string(text::trimRight(v.text)));
        }
    }
    return record;
}

// Every row of the view, counted on the progress window; false when the user cancelled.
bool collect(runtime::Ui& ui, Browse& list, std::vector<runtime::ListRecord>& records) {
    View& view = list.view();
    const std::int64_t estimate = std::max<std::int64_t>(view.estimatedCount(), 1);
    ui.progressOpen({});
    ui.progressText(ProgressText);
    std::vector<ViewRow> page = view.first(PageRows);
    while (!page.empty()) {
        for (const ViewRow& row : page) {
            records.push_back(recordOf(list.columns(), row.image.data()));
        }
        ui.progressPercent(static_cast<int>(std::min<std::int64_t>(
            99, static_cast<std::int64_t>(records.size()) * 100 / estimate)));
        if (ui.cancelRequested()) {
            ui.progressClose();
            return false;
        }
        page = view.after(page.back(), PageRows);
    }
    ui.progressClose();
    return true;
}

void write(runtime::Ui& ui, const runtime::ListFormat& format, bool headingRow,
           std::vector<ExportedColumn> formatted, std::vector<runtime::ListRecord>& records) {
    runtime::EXCLASSA x(ui);
    x.OpenExcel(true, false, true, true);
    x.ShowProgress(ProgressText, ProgressCaption);
    x.AddWBooks(true);
    std::sort(formatted.begin(), formatted.end(),
              [](const ExportedColumn& a, const ExportedColumn& b) { return a.column < b.column; });
    for (const ExportedColumn& c : formatted) {
        x.GoToSelection(0, c.column, 0, false, 0);
        if (c.kind == ExportedColumn::Number) {
            x.SetCellFormat(2, "2", "1");
        } else {
            x.SetCellFormat(5, "dd", "mm", false, ".", "yyyy");
        }
    }
    x.SetUpdating(false);
    x.PutSArray(1, 1, format, true, false, 2, true, records, "-1");
    // The sheet holds the rows now: their copy goes before the file is written.
    std::vector<runtime::ListRecord>().swap(records);
    // The data rows: thin lines around and between every cell, a regular black font.
    x.SetBorders(2, runtime::xl::Continuous, runtime::xl::Thin, -1);
    x.SetFont({}, 0, true, false, true, false, 400, -1);
    // The heading rows: the same lines, a bold red font.
    const int headingRows = headingRow ? 2 : 1;
    x.UsedRange(1, 1, headingRows);
    x.SetBorders(2, runtime::xl::Continuous, runtime::xl::Thin, -1);
    x.SetFont({}, 0, true, false, true, false, 700, 255);
    x.UsedRange(headingRows + 1, 1);
    x.SetUpdating(true);
    x.GoToSelection(0, 0, 0, false, 0);
    x.AutoFit(0);
    x.GoToSelection(1, 1, 0, false, 0);
    x.CloseExcel();
}

} // namespace

void ExcelListeAktar(runtime::Thread& thread, Browse& list,
                     const std::vector<ExportedColumn>& formatted) {
    runtime::Ui& ui = thread.ui();
    if (ui.message(QuestionCaption, Question, runtime::Icon::Warning, "&Evet|&Hayır", 2) != 1 ||
        !list.hasRows()) {
        return;
    }
    const runtime::ListFormat format = listFormat(list.columns());
    const bool headingRow = !format.groups.empty();
    list.whileBusy([&] {
        runOnWorker(list.window(), [&] {
            std::vector<runtime::ListRecord> records;
            if (collect(ui, list, records)) {
                write(ui, format, headingRow, formatted, records);
            }
        });
    });
    // The rows are shown again from the highlighted one.
    list.refresh();
}

} // namespace korvelan::ui
