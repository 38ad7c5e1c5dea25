// The control list's filter window: its run is reports/KorvelanRaporu's.
#include "reports/windows/KorvelanFiltreEkrani.h"

#include "dictionary/Layouts.h"
#include "platform/evaluator/Picture.h"
#include "reports/AssetReportFrame.h"
#include "reports/windows/PagePrinter.h"
#include "runtime/Thread.h"
#include "ui/Worker.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace korvelan::reports {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;

// The length is passed along because a string_view need not end in a zero byte.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

void followExcelSwitch(QCheckBox* box, QPushButton* button) {
    // The button is the connection's context object, so the connection ends with it and the lambda
    // never uses a destroyed button. toggled fires only on a change, so the caller sets the first
    // text itself, matching the box's starting state.
    QObject::connect(box, &QCheckBox::toggled, button, [button](bool on) {
        button->setText(on ? QStringLiteral("Excel") : QStringLiteral("Yaz"));
    });
}

KorvelanFiltreEkrani::KorvelanFiltreEkrani(runtime::Thread& thread, ui::SelectListIn assets,
                                           QWidget* parent)
    : Procedure(thread, "KorvelanFiltreEkrani", parent), assets_(std::move(assets)),
      date_(this, "RTARIH", "Rapor Tarihi") {
    setWindowTitle(qt(Caption));
    const ui::LookupTarget target{FileId::Korvelan, kvl::keykod, &kvl::KORVELANKODU};
    codes_[0] = new engine::CodeEntry(thread, this, "BKOD", 15, target, assets_);
    codes_[1] = new engine::CodeEntry(thread, this, "SKOD", 15, target, assets_);
    excel_ = new QCheckBox(QStringLiteral(" Excel"), this);
    excel_->setObjectName("EXCEL");

    auto* layout = new QVBoxLayout(this);
    auto* ranges = new QGridLayout;
    engine::addRangeHeader(ranges);
    engine::addRangeRow(ranges, 1, "Korvelan Kodu", codes_[0]->entry(), codes_[0]->button(),
                        codes_[1]->entry(), codes_[1]->button());
    layout->addLayout(ranges);
    auto* rows = new QFormLayout;
    rows->addRow(QStringLiteral("Rapor Tarihi"), date_.entry());
    rows->addRow(QString(), excel_);
    layout->addLayout(rows);

    auto* buttons = new QHBoxLayout;
    print_ = new QPushButton(QStringLiteral("Yaz"), this);
    print_->setObjectName("printButton");
    close_ = new QPushButton(QStringLiteral("Çıkış"), this);
    close_->setObjectName("closeButton");
    // In a Qt dialog an auto-default button can be pressed by Enter typed in an entry field; with
    // this off, Enter there does not start a run or close the window.
    for (QPushButton* b : {print_, close_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    followExcelSwitch(excel_, print_);
    connect(print_, &QPushButton::clicked, this, &KorvelanFiltreEkrani::print);
    connect(close_, &QPushButton::clicked, this, [this] { finish(runtime::response::Completed); });
}

bool KorvelanFiltreEkrani::setUp() {
    if (!openFile(FileId::Korvelan))
        return false;
    // The day number becomes text here, and print() reads the date back from the entry, so what
    // the user typed over it is what counts.
    date_.entry()->setText(qt(evaluator::formatPicture(static_cast<double>(systemToday()), "@d6")));
    codes_[0]->entry()->setFocus();
    return true;
}

// Takes both codes, then the date; the first one refused ends the call before any run, and last_
// keeps the previous result.
void KorvelanFiltreEkrani::print() {
    for (engine::CodeEntry* c : codes_) {
        if (!c->take())
            return;
    }
    ControlListOptions o;
    if (!date_.take(thread(), o.today))
        return;
    o.codeFrom = codes_[0]->code();
    o.codeTo = codes_[1]->code();
    o.excel = excel_->isChecked();
    ControlListResult result;
    // The lambda holds o and result by reference and result is read right after, so this call may
    // return only once the run has ended.
    ui::runOnWorker(this, [&] { result = KorvelanRaporu(thread(), o); });
    // Stored before the pages are shown, because a preview blocks in showPages until it is closed;
    // lastResult() already gives this run meanwhile. A result without pages shows nothing.
    last_ = result;
    showPages(result.pages, this);
}

} // namespace korvelan::reports
