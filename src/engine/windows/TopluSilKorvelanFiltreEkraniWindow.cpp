// The bulk deletion window: its work is engine/TopluSilKorvelanFiltreEkrani's.
#include "engine/windows/TopluSilKorvelanFiltreEkraniWindow.h"

#include "dictionary/Layouts.h"
#include "runtime/Thread.h"
#include "ui/Worker.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvelan::engine {

namespace {

using dictionary::FileId;
namespace ama = dictionary::ama;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;

// Names stand in pairs, from and to, so k / 2 is the kind of code (0 purpose, 1 group, 2 asset)
// and k % 2 the end of the range. The constructor and remove() count on this order.
constexpr const char* CodeNames[] = {"BAMC", "SAMC", "BGRP", "SGRP", "DKODBAS", "DKODSON"};

// Blanks are kept, so the result line appears with its own spacing.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

// Builds the six code entries from parallel tables, then the year, the line and the buttons.
// Opening files is left to setUp().
TopluSilKorvelanFiltreEkraniWindow::TopluSilKorvelanFiltreEkraniWindow(runtime::Thread& thread,
                                                                       BulkLookups lookups,
                                                                       QWidget* parent)
    : Procedure(thread, std::string(TopluSilKorvelanName), parent), lookups_(std::move(lookups)) {
    setWindowTitle(qt(TopluSilKorvelanCaption));
    const ui::LookupTarget targets[] = {{FileId::Amac, ama::KeyKod, &ama::AMACKODU},
                                        {FileId::Grub, grb::KeyKod, &grb::GRUBKODU},
                                        {FileId::Korvelan, kvl::keykod, &kvl::KORVELANKODU}};
    // targets, lists and sizes must keep the same order, as one index reads all three.
    const ui::SelectListIn lists[] = {lookups_.purposes, lookups_.groups, lookups_.assets};
    const std::uint32_t sizes[] = {2, 3, 15};
    // For k = 5 (DKODSON), k / 2 is 2, which selects size 15, the asset target and the asset list.
    for (int k = 0; k < 6; ++k) {
        codes_[k] =
            new CodeEntry(thread, this, CodeNames[k], sizes[k / 2], targets[k / 2], lists[k / 2]);
    }
    auto* layout = new QVBoxLayout(this);
    auto* ranges = new QGridLayout;
    addRangeHeader(ranges);
    const char* prompts[] = {"Amaç Kodu", "Grup Kodu", "Korvelan Kodu"};
    // Row 1, for example, joins codes_[2] and codes_[3] under the group prompt and lands in grid
    // row 2, because the header comes first.
    for (int row = 0; row < 3; ++row) {
        addRangeRow(ranges, row + 1, prompts[row], codes_[2 * row]->entry(),
                    codes_[2 * row]->button(), codes_[2 * row + 1]->entry(),
                    codes_[2 * row + 1]->button());
    }
    layout->addLayout(ranges);
    auto* yearRow = new QFormLayout;
    year_ = engine::yearEntry(this, "YIL");
    yearRow->addRow(QStringLiteral("Silinecek Hesap Yılı"), year_);
    layout->addLayout(yearRow);
    line_ = new QLabel(this);
    line_->setObjectName("LINE1");
    // Reserves half the width of sixty X characters in the label's font, so the window does not
    // start with a line of no width while the text is still empty.
    line_->setMinimumWidth(line_->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('X'))) /
                           2);
    layout->addWidget(line_);

    auto* buttons = new QHBoxLayout;
    delete_ = new QPushButton(QStringLiteral("Toplu Sil"), this);
    delete_->setObjectName("deleteButton");
    close_ = new QPushButton(QStringLiteral("Çıkış"), this);
    close_->setObjectName("closeButton");
    for (QPushButton* b : {delete_, close_}) {
        // In a dialog, Enter typed in a field presses an auto-default button. With this off, Enter
        // in the year field does not start a deletion.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(delete_, &QPushButton::clicked, this, &TopluSilKorvelanFiltreEkraniWindow::remove);
    connect(close_, &QPushButton::clicked, this, [this] { finish(runtime::response::Completed); });
}

// Gives null for a name that is not in CodeNames; the comparison is exact.
CodeEntry* TopluSilKorvelanFiltreEkraniWindow::code(std::string_view name) const {
    for (int k = 0; k < 6; ++k) {
        if (name == CodeNames[k]) {
            return codes_[k];
        }
    }
    return nullptr;
}

// Opens the files behind the three kinds of code and gives up at the first failure; the focus is
// set only once they are open.
bool TopluSilKorvelanFiltreEkraniWindow::setUp() {
    for (const FileId id : {FileId::Amac, FileId::Korvelan, FileId::Grub}) {
        if (!openFile(id)) {
            return false;
        }
    }
    codes_[0]->entry()->setFocus();
    return true;
}

// Takes the fields, copies them into plain values and passes those to topluSil() on the worker, so
// the worker reads no control. The window stays open afterwards, ready for another range or year.
void TopluSilKorvelanFiltreEkraniWindow::remove() {
    // The first entry that cannot be taken ends the method before anything is deleted.
    for (CodeEntry* c : codes_) {
        if (!c->take()) {
            return;
        }
    }
    CodeRanges ranges;
    ranges.purposeFrom = codes_[0]->code();
    ranges.purposeTo = codes_[1]->code();
    ranges.groupFrom = codes_[2]->code();
    ranges.groupTo = codes_[3]->code();
    ranges.codeFrom = codes_[4]->code();
    ranges.codeTo = codes_[5]->code();
    const std::string year = year_->text().trimmed().toStdString();
    DeleteYearResult result;
    // ranges, year and result are captured by reference and result is read straight after, so the
    // call has to block until the deletion has ended.
    ui::runOnWorker(this, [&] { result = topluSil(thread(), ranges, year); });
    // Both outcomes concern the year, so the cursor returns there for a correction.
    if (result.outcome == DeleteYearOutcome::FocusYear ||
        result.outcome == DeleteYearOutcome::YearRefused) {
        year_->setFocus();
    }
    // An empty line leaves the text of an earlier run standing.
    if (!result.line.empty()) {
        line_->setText(qt(result.line));
    }
}

} // namespace korvelan::engine
