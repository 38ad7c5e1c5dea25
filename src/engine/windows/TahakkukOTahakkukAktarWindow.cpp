// The copy to the previous period: its work is engine/TahakkukOTahakkukAktar's.
#include "engine/windows/TahakkukOTahakkukAktarWindow.h"

#include "dictionary/Field.h"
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
namespace deg = dictionary::deg;
namespace kvl = dictionary::kvl;

// Copies the accrual records of a code range to the previous period and shows the last calculated
// period beforehand. setUp() opens the four files, keeps the working year and fills the period
// label. copy() settles both codes, runs the work on the worker with that year and shows the line
// it returns. The window closes itself after a successful copy; after other outcomes it stays open
// with the line visible.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

TahakkukOTahakkukAktarWindow::TahakkukOTahakkukAktarWindow(runtime::Thread& thread,
                                                           ui::SelectListIn assets, QWidget* parent)
    : Procedure(thread, std::string(TahakkukOTahakkukAktarName), parent) {
    setWindowTitle(qt(TahakkukOTahakkukAktarCaption));
    const ui::LookupTarget asset{FileId::Korvelan, kvl::keykod, &kvl::KORVELANKODU};
    // The literal 15 sets both the entry's maximum length and the size of its look-up buffer.
    // assetCodeRange takes this number from kvl::KORVELANKODU.size, so a change of that field does
    // not reach these two lines.
    from_ = new CodeEntry(thread, this, "BDB", 15, asset, assets);
    to_ = new CodeEntry(thread, this, "SDB", 15, asset, assets);
    auto* layout = new QVBoxLayout(this);
    auto* ranges = new QGridLayout;
    addRangeHeader(ranges);
    addRangeRow(ranges, 1, "Korvelan Kodu", from_->entry(), from_->button(), to_->entry(),
                to_->button());
    layout->addLayout(ranges);
    auto* shown = new QFormLayout;
    lastPeriod_ = new QLabel(this);
    lastPeriod_->setObjectName("lastPeriod");
    shown->addRow(QStringLiteral("Son Hesaplanan Dönem"), lastPeriod_);
    layout->addLayout(shown);
    for (const char* text :
         {"Son iki dönem arasındaki enflasyon Fark raporlarının alınabilmesi için,",
          "Son Hesaplanan Amortisman Değerlerinin önceki dönem amortisman ",
          "değerlerine aktarılması gerekmektedir."}) {
        layout->addWidget(new QLabel(QString::fromUtf8(text), this));
    }
    line_ = new QLabel(this);
    line_->setObjectName("LINE1");
    layout->addWidget(line_);
    auto* buttons = new QHBoxLayout;
    copy_ = new QPushButton(QStringLiteral("Aktar"), this);
    copy_->setObjectName("copyButton");
    close_ = new QPushButton(QStringLiteral("Çıkış"), this);
    close_->setObjectName("closeButton");
    for (QPushButton* b : {copy_, close_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(copy_, &QPushButton::clicked, this, &TahakkukOTahakkukAktarWindow::copy);
    // Leaving by this button answers Cancelled, while copy() answers Completed, so the two ways
    // out can be told apart by the response.
    connect(close_, &QPushButton::clicked, this, [this] { finish(runtime::response::Cancelled); });
}

bool TahakkukOTahakkukAktarWindow::setUp() {
    // The first file that does not open ends the set-up, so the steps below can count on all four
    // being open.
    for (const FileId id :
         {FileId::Degerleme, FileId::Korvelan, FileId::OTahakkuk, FileId::Yasal}) {
        if (!openFile(id)) {
            return false;
        }
    }
    // This call comes before the coefficient buffer is read, since the label shows the year and
    // month the buffer holds after it. The returned year is kept for copy().
    workingYear_ = setUpTahakkukOTahakkukAktar(thread());
    const char* coefficients = thread().file(FileId::Degerleme).buffer();
    const int month = dictionary::getShort(coefficients, deg::HESAPLANANAY);
    // Month 0 is shown as no month: year 2005 with month 9 gives "2005  9", with month 0 just the
    // year and the two blanks.
    lastPeriod_->setText(qt(dictionary::getText(coefficients, deg::DEGERLEMEYILI)) +
                         QStringLiteral("  ") + (month ? QString::number(month) : QString()));
    from_->entry()->setFocus();
    return true;
}

void TahakkukOTahakkukAktarWindow::copy() {
    if (!from_->take() || !to_->take()) {
        return;
    }
    CopyResult result;
    // The codes are read from the entries on the GUI thread, so the worker handles plain strings
    // and does not touch the widgets.
    const std::string from = from_->code();
    const std::string to = to_->code();
    ui::runOnWorker(this,
                    [&] { result = tahakkukOTahakkukAktar(thread(), from, to, workingYear_); });
    line_->setText(qt(result.line));
    if (result.outcome == CopyOutcome::Copied) {
        finish(runtime::response::Completed);
    }
}

} // namespace korvelan::engine
