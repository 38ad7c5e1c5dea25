// The list export: the rows are read through the list's own view, so they follow its key or
// column order, its range and its filter, and a long list is read a page at a time on the
// worker while the progress window counts them, each page written to the workbook as it
// comes.
#include "ui/ListExport.h"

#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"
#include "platform/workbook/Sheet.h"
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
            v.text.resize(text::trimRight(v.text).size());
            record.emplace_back(std::move(v.text));
        }
    }
    return record;
}

// The rows of the view a page at a time, counted on the progress window; the user's Cancel
// ends them.
class ViewPages {
public:
    ViewPages(runtime::Ui& ui, Browse& list)
        : ui_(ui), list_(list), estimate_(std::max<std::int64_t>(list.view().estimatedCount(), 1)) {
    }

    // The next page of records; false at the end or when the user cancelled.
    bool next(std::vector<runtime::ListRecord>& records) {
        if (cancelled_ || done_)
            return false;
        View& view = list_.view();
        page_ = started_ ? view.after(page_.back(), PageRows) : view.first(PageRows);
        started_ = true;
        if (page_.empty()) {
            done_ = true;
            return false;
        }
        for (const ViewRow& row : page_) {
            records.push_back(recordOf(list_.columns(), row.image.data()));
        }
        count_ += static_cast<std::int64_t>(page_.size());
        ui_.progressPercent(static_cast<int>(std::min<std::int64_t>(99, count_ * 100 / estimate_)));
        if (ui_.cancelRequested()) {
            cancelled_ = true;
            return false;
        }
        return true;
    }
    bool cancelled() const { return cancelled_; }

private:
    runtime::Ui& ui_;
    Browse& list_;
    std::int64_t estimate_;
    std::vector<ViewRow> page_;
    std::int64_t count_ = 0;
    bool started_ = false;
    bool done_ = false;
    bool cancelled_ = false;
};

// The workbook, written as the rows are read: the lines and fonts of the heading rows and
// of the data rows are given before the rows arrive, so each row leaves for the file as it
// is written and a long list needs the memory of a few pages.
void write(runtime::Ui& ui, Browse& list, const runtime::ListFormat& format, bool headingRow,
           std::vector<ExportedColumn> formatted) {
    // The walk only reads: its reads share a snapshot per bounded group rather than one read
    // transaction each; the list reads one at a time again afterwards.
    const store::ReadBatches batches(list.view().file());
    ViewPages pages(ui, list);
    // The first page is read before the workbook is begun: a Cancel at once begins none.
    ui.progressOpen({});
    ui.progressText(ProgressText);
    std::vector<runtime::ListRecord> first;
    const bool any = pages.next(first);
    ui.progressClose();
    if (pages.cancelled() || !any) {
        return;
    }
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
    const int headingRows = headingRow ? 2 : 1;
    const int lastColumn = static_cast<int>(format.columns.size());
    // The heading rows: thin lines around and between every cell, a bold red font.
    x.GoToSelection(1, 1, headingRows, false, lastColumn);
    x.SetBorders(2, runtime::xl::Continuous, runtime::xl::Thin, -1);
    x.SetFont({}, 0, true, false, true, false, 700, 255);
    // The data rows to come: the same lines, a regular black font.
    x.GoToSelection(headingRows + 1, 1, workbook::MaxRow, false, lastColumn);
    x.SetBorders(2, runtime::xl::Continuous, runtime::xl::Thin, -1);
    x.SetFont({}, 0, true, false, true, false, 400, -1);
    x.SetUpdating(false);
    bool firstGiven = false;
    x.PutSArray(
        1, 1, format, true, false, 2, true,
        [&](std::vector<runtime::ListRecord>& page) {
            if (!firstGiven) {
                firstGiven = true;
                page.swap(first);
                return true;
            }
            return pages.next(page);
        },
        "-1");
    if (pages.cancelled()) {
        return; // the workbook is dropped unwritten
    }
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
        runOnWorker(list.window(), [&] { write(ui, list, format, headingRow, formatted); });
    });
    // The rows are shown again from the highlighted one.
    list.refresh();
}

} // namespace korvelan::ui
