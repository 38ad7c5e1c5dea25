// The inflation front end: its work is engine/Enflasyon's.
#include "engine/windows/TopluEnflasyonFiltreEkraniWindow.h"

#include "dictionary/Layouts.h"
#include "platform/text/Text.h"
#include "runtime/Thread.h"
#include "ui/Worker.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvelan::engine {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;

// Starts the inflation calculation for a code range and period, or clears its results for a code
// range. Both actions first settle the two codes through takeCodes() and then run on the worker.
// calculate() also gathers year and month and lets the outcome decide between closing the window,
// returning to the year and staying open. clear() uses the codes alone and leaves the window open.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

TopluEnflasyonFiltreEkraniWindow::TopluEnflasyonFiltreEkraniWindow(runtime::Thread& thread,
                                                                   BulkLookups lookups,
                                                                   QWidget* parent)
    : Procedure(thread, std::string(TopluEnflasyonFiltreEkraniName), parent),
      lookups_(std::move(lookups)) {
    setWindowTitle(qt(TopluEnflasyonCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(assetCodeRange(thread, this, lookups_, codeFrom_, codeTo_));

    auto* rows = new QFormLayout;
    year_ = engine::yearEntry(this, "YIL");
    year_->setText(QStringLiteral("2003"));
    month_ = engine::monthList(this, "AY");
    // The list holds 1 to 12 from index 0, so index 11 preselects month 12.
    month_->setCurrentIndex(11);
    rows->addRow(QStringLiteral("Korvelan Hesaplama Yılı "), year_);
    rows->addRow(QStringLiteral("Dönemi"), month_);
    layout->addLayout(rows);

    calculate_ = rowButton(this, "Toplu Hesapla", "calculateButton");
    clear_ = rowButton(this, "Enflasyon Sil ", "clearButton");
    close_ = rowButton(this, "Çıkış", "closeButton");
    addButtonRow(layout, {calculate_, clear_, close_});
    connect(calculate_, &QPushButton::clicked, this, &TopluEnflasyonFiltreEkraniWindow::calculate);
    connect(clear_, &QPushButton::clicked, this, &TopluEnflasyonFiltreEkraniWindow::clear);
    connect(close_, &QPushButton::clicked, this, [this] { finish(runtime::response::Completed); });
}

bool TopluEnflasyonFiltreEkraniWindow::setUp() {
    if (!openFile(FileId::Korvelan)) {
        return false;
    }
    codeFrom_->entry()->setFocus();
    return true;
}

// The pending field: a code typed and not yet looked up.
bool TopluEnflasyonFiltreEkraniWindow::takeCodes() {
    // The second code is not looked up when the first is refused, so the focus stays on the first
    // entry and no second list opens after it.
    return codeFrom_->take() && codeTo_->take();
}

void TopluEnflasyonFiltreEkraniWindow::calculate() {
    if (!takeCodes()) {
        return;
    }
    TopluEnflasyon w;
    w.DKODBAS = codeFrom_->code();
    w.DKODSON = codeTo_->code();
    w.YIL = year_->text().trimmed().toStdString();
    // The list index starts at 0, so index 11 becomes month 12.
    w.AY = static_cast<std::int16_t>(month_->currentIndex() + 1);
    // A blank year replaces this value without starting the worker. Otherwise the worker's answer
    // does, and runOnWorker has to return after the work because w and outcome are locals captured
    // by reference.
    FrontOutcome outcome = FrontOutcome::Failed;
    if (text::trimRight(w.YIL).empty()) {
        outcome = FrontOutcome::FocusYear;
    } else {
        ui::runOnWorker(this, [&] { outcome = topluEnflasyonHesapla(thread(), w); });
    }
    switch (outcome) {
    case FrontOutcome::FocusYear:
    case FrontOutcome::YearRefused:
        year_->setFocus();
        break;
    case FrontOutcome::Calculated:
        finish(runtime::response::Completed);
        break;
    // The window stays open with its entries unchanged, so the same range can be started again.
    case FrontOutcome::Failed:
        break;
    }
}

void TopluEnflasyonFiltreEkraniWindow::clear() {
    if (!takeCodes()) {
        return;
    }
    const std::string from = codeFrom_->code();
    const std::string to = codeTo_->code();
    // No outcome is read here, so the window looks the same before and after. The codes are copied
    // into locals first, which keeps the worker away from the entries.
    ui::runOnWorker(this, [&] { TopluEnflasyonSil(thread(), from, to); });
}

} // namespace korvelan::engine
