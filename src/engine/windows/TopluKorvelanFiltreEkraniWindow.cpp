// The bulk depreciation window. Its work is engine/TopluKorvelanFiltreEkrani's; this file
// lays out the controls, takes the pending field before a button acts, and hands the work
// to the worker so that the progress window paints and its Cancel is heard.
#include "engine/windows/TopluKorvelanFiltreEkraniWindow.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "runtime/Thread.h"
#include "ui/Worker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvelan::engine {

namespace {

using dictionary::FileId;
namespace ama = dictionary::ama;
namespace deg = dictionary::deg;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;

// The length is passed explicitly because a string_view need not end in a null byte. trimmed()
// then drops blanks at both ends, so padding in a fixed-length text field does not reach the
// screen.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size())).trimmed();
}

// The order is a contract: from and to codes alternate, first purpose, then group, then asset. The
// constructor, code() and gather() use the same index into codes_, so moving a name here without
// changing them would fill the wrong range.
constexpr const char* CodeNames[] = {"BAMC", "SAMC", "BGRP", "SGRP", "DKODBAS", "DKODSON"};

} // namespace

// The controls get this window, or one of its layouts, as parent, so Qt's ownership covers them
// and the class deletes none itself. Nothing is read from a file here; that waits for setUp(),
// when the files have been opened.
TopluKorvelanFiltreEkraniWindow::TopluKorvelanFiltreEkraniWindow(runtime::Thread& thread,
                                                                 BulkLookups lookups,
                                                                 QWidget* parent)
    : Procedure(thread, std::string(TopluKorvelanName), parent), lookups_(std::move(lookups)),
      dateFrom_(this, "BTRH", "Alım Tarihi"), dateTo_(this, "STRH", "Alım Tarihi") {
    setWindowTitle(qt(TopluKorvelanCaption));
    // Each target ties a file to its code key and to the code field in its record. The two ends of
    // a range share one target.
    const ui::LookupTarget purpose{FileId::Amac, ama::KeyKod, &ama::AMACKODU};
    const ui::LookupTarget group{FileId::Grub, grb::KeyKod, &grb::GRUBKODU};
    const ui::LookupTarget asset{FileId::Korvelan, kvl::keykod, &kvl::KORVELANKODU};
    // The index alone picks size, target and list: k = 1 (SAMC) gets size 2 and the purposes, k =
    // 3 (SGRP) size 3 and the groups, k = 4 (DKODBAS) size 15 and the assets.
    for (int k = 0; k < 6; ++k) {
        const bool isPurpose = k < 2;
        const bool isGroup = k >= 2 && k < 4;
        codes_[k] = new CodeEntry(thread, this, CodeNames[k],
                                  isPurpose ? 2
                                  : isGroup ? 3
                                            : 15,
                                  isPurpose ? purpose
                                  : isGroup ? group
                                            : asset,
                                  isPurpose ? lookups_.purposes
                                  : isGroup ? lookups_.groups
                                            : lookups_.assets);
    }

    auto* layout = new QVBoxLayout(this);
    auto* ranges = new QGridLayout;
    addRangeHeader(ranges);
    addRangeRow(ranges, 1, "Amaç Kodu", codes_[0]->entry(), codes_[0]->button(), codes_[1]->entry(),
                codes_[1]->button());
    addRangeRow(ranges, 2, "Grup Kodu", codes_[2]->entry(), codes_[2]->button(), codes_[3]->entry(),
                codes_[3]->button());
    addRangeRow(ranges, 3, "Korvelan Kodu", codes_[4]->entry(), codes_[4]->button(),
                codes_[5]->entry(), codes_[5]->button());
    // Dates have no look-up, so both button places in this row are null.
    addRangeRow(ranges, 4, "Alım Tarihi", dateFrom_.entry(), nullptr, dateTo_.entry(), nullptr);
    layout->addLayout(ranges);

    auto* choices = new QFormLayout;
    year_ = engine::yearEntry(this, "YIL");
    month_ = engine::monthList(this, "AY");
    // revalueYes_ and revalueNo_ are set by this call through its arguments. They hold no usable
    // pointer before it, and setUp() and gather() depend on them.
    QWidget* revaluation = yesNoRow(this, revalueYes_, "DEGYAPEvet", revalueNo_, "DEGYAPHayir");
    currencyYear_ = engine::yearEntry(this, "YTLYIL");
    choices->addRow(QStringLiteral("Korvelan Hesaplama Yılı "), year_);
    choices->addRow(QStringLiteral("Dönemi"), month_);
    choices->addRow(QStringLiteral("Enflasyon/Değerleme UygulansınMı?"), revaluation);
    choices->addRow(QString(), currencyYear_);
    layout->addLayout(choices);

    ruvel_ = optionBox("Ruvel", "RUVEL", this);
    tasmora_ = optionBox("Tasmora", "TASMORA", this);
    buildingContinue_ =
        optionBox(" Bina Son Yıl Olmaksızın Amortisman Ayırmaya Devam et", "BINASONYILYOK", this);
    notExpensed_ = optionBox(" Amortisman Gidere Atılmasın", "GIDEREATILMAYAN", this);
    previousPeriodOption_ = optionBox(" Önceki Dönemden Hesapla", "ODNMHSPL", this);
    for (QCheckBox* box :
         {ruvel_, tasmora_, buildingContinue_, notExpensed_, previousPeriodOption_}) {
        layout->addWidget(box);
    }
    auto* shown = new QFormLayout;
    previousPeriod_ = new QLabel(this);
    previousPeriod_->setObjectName("previousPeriod");
    shown->addRow(QStringLiteral("Önceki Hesaplanan Dönem Yılı Ve Ayı"), previousPeriod_);
    layout->addLayout(shown);

    calculate_ = rowButton(this, "Toplu Hesapla", "calculateButton");
    currency_ = rowButton(this, "Toplu Doviz Hesapla", "currencyButton");
    close_ = rowButton(this, "Çıkış", "closeButton");
    addButtonRow(layout, {calculate_, currency_, close_});

    // Both runs share one path through run(), so they gather the same fields and treat a refused
    // year alike; the flag only selects the function that does the work.
    connect(calculate_, &QPushButton::clicked, this, [this] { run(false); });
    connect(currency_, &QPushButton::clicked, this, [this] { run(true); });
    connect(close_, &QPushButton::clicked, this, [this] { finish(runtime::response::Completed); });
}

// Finds the entry by exact, case-sensitive comparison with CodeNames. An unknown name gives null,
// so a caller with a variable name must check the result.
CodeEntry* TopluKorvelanFiltreEkraniWindow::code(std::string_view name) const {
    for (int k = 0; k < 6; ++k) {
        if (name == CodeNames[k]) {
            return codes_[k];
        }
    }
    return nullptr;
}

// Only "BTRH" is compared; any other name yields the entry for the end of the range.
QLineEdit* TopluKorvelanFiltreEkraniWindow::dateEntry(std::string_view name) const {
    return name == "BTRH" ? dateFrom_.entry() : dateTo_.entry();
}

// Searches the window's children by object name and gives null when no check box carries that
// name.
QCheckBox* TopluKorvelanFiltreEkraniWindow::option(std::string_view name) const {
    return findChild<QCheckBox*>(qt(name));
}

bool TopluKorvelanFiltreEkraniWindow::setUp() {
    // Opening stops at the first file that fails, and the window is then not set up. Degerleme has
    // to be open before display() reads its buffer below.
    for (const FileId id :
         {FileId::Amac, FileId::Degerleme, FileId::Korvelan, FileId::Yasal, FileId::Grub}) {
        if (!openFile(id)) {
            return false;
        }
    }
    setUpTopluKorvelan(thread());
    revalueYes_->setChecked(true);
    // The list index counts from zero, so 11 is the twelfth entry; gather() adds one and passes it
    // on as month 12.
    month_->setCurrentIndex(11);
    currencyYear_->setText(QStringLiteral("2005"));
    // Comes after setUpTopluKorvelan() because display() does no read of its own and shows
    // whatever record the Degerleme buffer holds at that moment.
    display();
    codes_[0]->entry()->setFocus();
    return true;
}

// Shows year and month from the current Degerleme record with two blanks between them: year 2004
// and month 12 give "2004  12". Month 0 counts as no month and leaves that part empty.
void TopluKorvelanFiltreEkraniWindow::display() {
    const char* coefficients = thread().file(FileId::Degerleme).buffer();
    const int month = dictionary::getShort(coefficients, deg::ONCEKIDONEMHESAPLANANAY);
    previousPeriod_->setText(qt(dictionary::getText(coefficients, deg::ONCEKIDONEMHESAPLANANYIL)) +
                             QStringLiteral("  ") + (month ? QString::number(month) : QString()));
}

// Takes the fields in screen order and stops at the first one that fails. The dates are written
// straight into w, so after a false return w may be partly filled and must not be used for a run.
bool TopluKorvelanFiltreEkraniWindow::gather(TopluKorvelan& w) {
    for (CodeEntry* c : codes_) {
        if (!c->take()) {
            return false;
        }
    }
    // The second date is not taken when the first fails, so the user deals with one field at a
    // time.
    if (!dateFrom_.take(thread(), w.BTRH) || !dateTo_.take(thread(), w.STRH)) {
        return false;
    }
    // Codes are copied after every take() has succeeded, so code() is read from entries whose
    // pending text has been accepted.
    w.BAMC = codes_[0]->code();
    w.SAMC = codes_[1]->code();
    w.BGRP = codes_[2]->code();
    w.SGRP = codes_[3]->code();
    w.DKODBAS = codes_[4]->code();
    w.DKODSON = codes_[5]->code();
    w.YIL = year_->text().trimmed().toStdString();
    // Turns the zero-based index into a month from 1 upward: index 0 becomes 1. A list without a
    // selection has index -1 and would give 0.
    w.AY = static_cast<std::int16_t>(month_->currentIndex() + 1);
    // The "no" button is not asked: whenever "yes" is unchecked, the answer is "H".
    w.DEGYAP = revalueYes_->isChecked() ? "E" : "H";
    w.YTLYIL = currencyYear_->text().toStdString();
    w.RUVEL = ruvel_->isChecked();
    w.TASMORA = tasmora_->isChecked();
    w.BINASONYILYOK = buildingContinue_->isChecked();
    w.GIDEREATILMAYAN = notExpensed_->isChecked();
    w.ODNMHSPL = previousPeriodOption_->isChecked();
    return true;
}

// Gathers on the interface thread, works on the worker, then returns to the controls. The worker
// gets its input from w and touches no control, which matters because Qt widgets may be used only
// from the interface thread.
void TopluKorvelanFiltreEkraniWindow::run(bool currencyOnly) {
    TopluKorvelan w;
    if (!gather(w)) {
        return;
    }
    // The starting value matches neither test below, so the focus stays where it is if the work
    // sets no outcome.
    BulkOutcome outcome = BulkOutcome::Declined;
    // The lambda holds references to the local w and outcome, and outcome is read right after the
    // call. Both rely on runOnWorker() returning only when the work has ended; a call that
    // returned early would leave dangling references.
    ui::runOnWorker(this, [&] {
        outcome = currencyOnly ? topluDovizHesapla(thread(), w) : topluHesapla(thread(), w);
    });
    // Either outcome means the year has to be corrected, so the cursor goes back to it.
    if (outcome == BulkOutcome::FocusYear || outcome == BulkOutcome::YearRefused) {
        year_->setFocus();
    }
    // Runs whatever the outcome, since the work shares the thread's files and the Degerleme buffer
    // may hold other period marks than before.
    display();
}

} // namespace korvelan::engine
