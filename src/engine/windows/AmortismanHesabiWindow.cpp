// The per-asset depreciation window: the asset and its last calculated year, the year, month
// and options of the next calculation, and the buttons that calculate, show and delete.
#include "engine/windows/AmortismanHesabiWindow.h"

#include "engine/windows/BulkFields.h"
#include "engine/windows/VKorvelanWindow.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/calendar/Calendar.h"
#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/Worker.h"

#include <QButtonGroup>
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

#include <cstdio>

namespace korvelan::engine {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace deg = dictionary::deg;
namespace yas = dictionary::yas;

// The size is passed because a string_view need not end in a zero byte. Trimming drops the blanks
// that pad stored texts.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size())).trimmed();
}

// Day number 0 stands for no date and gives an empty text, so the label stays blank instead of
// showing a converted day 0.
QString dateText(std::int32_t day) {
    if (day == 0) {
        return {};
    }
    const calendar::Ymd d = calendar::fromDayNumber(day);
    char out[16];
    std::snprintf(out, sizeof out, "%02d.%02d.%04d", d.day, d.month, d.year);
    return out;
}

} // namespace

// Builds the widgets and connects the buttons without reading a record; setUp opens the files and
// fills the fields. Labels and entries get object names, so they can be found by name as well as
// through the members.
AmortismanHesabiWindow::AmortismanHesabiWindow(
    runtime::Thread& thread, std::string code,
    std::function<void(runtime::Thread&, const std::string&, QWidget*)> show, QWidget* parent)
    : Procedure(thread, std::string(AmortismanHesabiName), parent), code_(std::move(code)),
      showAccruals_(std::move(show)) {
    setWindowTitle(qt(AmortismanHesabiCaption));
    // An empty callback is replaced by one that opens the accrual window for the same asset, so a
    // caller may pass none.
    if (!showAccruals_) {
        showAccruals_ = [](runtime::Thread& t, const std::string& c, QWidget* p) {
            runVKorvelan(t, c, p);
        };
    }
    auto* layout = new QVBoxLayout(this);
    auto* shown = new QFormLayout;
    code_label_ = new QLabel(this);
    code_label_->setObjectName("code");
    name_ = new QLabel(this);
    name_->setObjectName("name");
    bought_ = new QLabel(this);
    bought_->setObjectName("bought");
    lastYear_ = new QLabel(this);
    lastYear_->setObjectName("lastYear");
    previousPeriod_ = new QLabel(this);
    previousPeriod_->setObjectName("previousPeriod");
    shown->addRow(QStringLiteral("Korvelan Kodu :"), code_label_);
    shown->addRow(QStringLiteral("Korvelan Adı :"), name_);
    shown->addRow(QStringLiteral("Alım Tarihi :"), bought_);
    shown->addRow(QStringLiteral("Hesaplanan Son Yıl : "), lastYear_);
    shown->addRow(QStringLiteral("Önceki Hesaplanan Dönem Yılı Ve Ayı"), previousPeriod_);
    layout->addLayout(shown);

    auto* choices = new QFormLayout;
    year_ = new QLineEdit(this);
    year_->setObjectName("yearEntry");
    year_->setMaxLength(4);
    // The width is measured on five zeros plus 16 pixels, which leaves room for the four
    // characters the entry accepts in whatever font is in use.
    year_->setMaximumWidth(year_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    month_ = engine::monthList(this, "monthList");
    QWidget* revaluation = yesNoRow(this, revalueYes_, "revaluationYes", revalueNo_, "revaluationNo");
    currencyYear_ = new QLineEdit(this);
    currencyYear_->setObjectName("currencyYearEntry");
    currencyYear_->setMaxLength(4);
    currencyYear_->setMaximumWidth(year_->maximumWidth());
    choices->addRow(QStringLiteral("Hesaplama Yılı"), year_);
    choices->addRow(QStringLiteral("Dönemi"), month_);
    choices->addRow(QStringLiteral("Değerleme YapılsınMı ?"), revaluation);
    choices->addRow(QStringLiteral("TL->YTL Yılı"), currencyYear_);
    layout->addLayout(choices);

    ruvel_ = optionBox(" Ruvel", "RUVEL", this);
    tasmora_ = optionBox(" Tasmora", "TASMORA", this);
    buildingContinue_ =
        optionBox(" Bina Son Yıl Olmaksızın Amortisman Ayırmaya Devam et", "BINASONYILYOK", this);
    previousPeriodOption_ = optionBox(" Önceki Dönemden Hesapla", "ODNMHSPL", this);
    notExpensed_ = optionBox(" Amortisman Gidere Atılmasın", "GIDEREATILMAYAN", this);
    for (QCheckBox* box : {ruvel_, tasmora_, buildingContinue_, previousPeriodOption_, notExpensed_}) {
        layout->addWidget(box);
    }

    calculate_ = rowButton(this, "Amortisman Hesapla", "calculateButton");
    show_ = rowButton(this, "Göster", "showButton");
    delete_ = rowButton(this, "Amortisman Sil", "deleteButton");
    close_ = rowButton(this, "Çıkış", "closeButton");
    addButtonRow(layout, {calculate_, show_, delete_, close_});

    connect(calculate_, &QPushButton::clicked, this, &AmortismanHesabiWindow::calculate);
    connect(show_, &QPushButton::clicked, this, &AmortismanHesabiWindow::showAccruals);
    connect(delete_, &QPushButton::clicked, this, &AmortismanHesabiWindow::remove);
    // When the window was called to select, closing it reports Cancelled, since nothing was
    // chosen; for any other request closing is the normal end and reports Completed.
    connect(close_, &QPushButton::clicked, this, [this] {
        finish(request() == runtime::request::Select ? runtime::response::Cancelled
                                                     : runtime::response::Completed);
    });
}

// Looks the box up by its object name, so the name must match exactly, and the result is null when
// no check box has it.
QCheckBox* AmortismanHesabiWindow::option(std::string_view name) const {
    return findChild<QCheckBox*>(qt(name));
}

// The order matters: the files are opened first, the company record gives the working year, that
// year finds the coefficient record, and the asset is read before display uses its buffer. A file
// that does not open or an asset that is not found ends the set-up with false.
bool AmortismanHesabiWindow::setUp() {
    for (const FileId id : {FileId::Degerleme, FileId::Korvelan, FileId::OTahakkuk, FileId::SatKvl,
                            FileId::Yasal}) {
        if (!openFile(id)) {
            return false;
        }
    }
    runtime::Thread& t = thread();
    store::RecordFile& company = t.file(FileId::Yasal);
    std::string workingYear;
    // Positions at the start of the file and takes its first record. If either step fails the
    // working year stays empty and the set-up goes on.
    if (company.set() == store::err::Ok && company.next() == store::err::Ok) {
        workingYear = dictionary::getText(company.buffer(), yas::CALISILANYIL);
    }
    store::RecordFile& coefficients = t.file(FileId::Degerleme);
    coefficients.clear();
    dictionary::setText(coefficients.buffer(), deg::DEGERLEMEYILI, workingYear);
    // The buffer already holds the key year, so after a failed read it is cleared again. A missing
    // record is no error here: display then finds no previous period to show.
    if (coefficients.get(deg::KeyYil) != store::err::Ok) {
        coefficients.clear();
    }
    if (!readAsset(t, code_)) {
        t.ui().message("Uyarı Ekranı",
                       std::string(text::trimRight(code_)) + std::string(NotFoundSuffix),
                       runtime::Icon::Information, "&Tamam");
        // The response is set before returning, so a missing asset ends as a cancelled call.
        setResponse(runtime::response::Cancelled);
        return false;
    }
    // Set before display, which copies yearText_ into the year entry and would otherwise show an
    // old or empty year.
    yearText_ = proposedYear(t);
    revalueYes_->setChecked(true);
    // List indexes start at 0, so 11 selects the twelfth month, which options turns back into 12.
    month_->setCurrentIndex(11);
    currencyYear_->setText(QStringLiteral("2005"));
    display();
    year_->setFocus();
    return true;
}

// Fills the labels from the record buffers as they stand and reads nothing from disk, so whoever
// changes the asset must have it in the buffer first. It also overwrites the year entry from
// yearText_; the button handlers therefore save the typed year before anything else, or it would
// be lost here.
void AmortismanHesabiWindow::display() {
    runtime::Thread& t = thread();
    const char* asset = t.file(FileId::Korvelan).buffer();
    const char* coefficients = t.file(FileId::Degerleme).buffer();
    code_label_->setText(qt(code_));
    name_->setText(qt(dictionary::getText(asset, kvl::KORVELANADI)));
    bought_->setText(dateText(dictionary::getDate(asset, kvl::ALIMTARIH)));
    year_->setText(qt(yearText_));
    lastYear_->setText(qt(yearText_));
    const std::string previousYear = dictionary::getText(coefficients, deg::ONCEKIDONEMHESAPLANANYIL);
    const int previousMonth = dictionary::getShort(coefficients, deg::ONCEKIDONEMHESAPLANANAY);
    // A month of 0 is shown as blank, so a cleared coefficient record leaves no stray "0" after
    // the year.
    previousPeriod_->setText(qt(previousYear) + QStringLiteral("  ") +
                             (previousMonth ? QString::number(previousMonth) : QString()));
}

// Takes a snapshot of the choices as plain values, so the calculation on the worker never touches
// a widget.
CalculationOptions AmortismanHesabiWindow::options() const {
    CalculationOptions o;
    // 'E' asks for the year's coefficient to be applied, 'H' declines it.
    o.revaluation = revalueYes_->isChecked() ? "E" : "H";
    o.currencyYear = currencyYear_->text().toStdString();
    // Index 0 is month 1, so the third entry, index 2, gives 3.
    o.month = static_cast<std::int16_t>(month_->currentIndex() + 1);
    o.notExpensed = notExpensed_->isChecked();
    o.buildingContinue = buildingContinue_->isChecked();
    o.TASMORA = tasmora_->isChecked();
    o.previousPeriod = previousPeriodOption_->isChecked();
    o.RUVEL = ruvel_->isChecked();
    return o;
}

// The search returns nested widgets too, but only direct children are switched: Qt disables what
// lies inside a disabled parent. Passing false enables every direct child, so a control disabled
// for another reason would not stay so.
void AmortismanHesabiWindow::setBusy(bool busy) {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w != this && w->parentWidget() == this) {
            w->setEnabled(!busy);
        }
    }
}

void AmortismanHesabiWindow::calculate() {
    yearText_ = year_->text().toStdString();
    // The options are read here, on the window's own thread, before the controls are disabled and
    // the worker starts.
    const CalculationOptions o = options();
    setBusy(true);
    // The lambda refers to the local options and to yearText_, so both must outlive the work; the
    // controls are enabled and the labels refreshed only after this call returns.
    ui::runOnWorker(this, [&] { calculateYear(thread(), yearText_, o); });
    setBusy(false);
    display();
}

void AmortismanHesabiWindow::showAccruals() {
    yearText_ = year_->text().toStdString();
    if (showAccruals_) {
        showAccruals_(thread(), code_, this);
        // The asset is read again because the callback works on the same thread object and may
        // have left another record, or an older state of this one, in the buffer that display
        // uses.
        readAsset(thread(), code_);
    }
    display();
}

// Deletes for the year typed in the entry, not for the one last displayed. After any outcome but
// Failed, display shows the buffer as deleteYear left it, without another read.
void AmortismanHesabiWindow::remove() {
    yearText_ = year_->text().toStdString();
    if (deleteYear(thread(), yearText_) == DeleteOutcome::Failed) {
        // Nothing was stored: the window shows the asset as it is on disk again.
        readAsset(thread(), code_);
    }
    display();
}

int runAmortismanHesabi(runtime::Thread& thread, const std::string& code,
                        std::function<void(runtime::Thread&, const std::string&, QWidget*)> show,
                        QWidget* parent) {
    // The callback is moved on, since this function has no further use for it; an empty one is
    // replaced in the constructor.
    return ui::call<AmortismanHesabiWindow>(thread, parent, code, std::move(show));
}

} // namespace korvelan::engine
