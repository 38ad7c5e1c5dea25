// FKorvelan: the three tabs declared as the form table, the field rules run as each field
// is accepted (never again in the save's pass, so a save keeps what exits made of the
// quantity held), the two rate-table buttons, the locks of calculated years, the rights of
// the register's tabs, and the captions by request.
#include "register/windows/FKorvelan.h"

#include "access/windows/RightsHelper.h"
#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "dictionary/Messages.h"
#include "platform/evaluator/Picture.h"
#include "platform/money/Money.h"
#include "platform/text/Text.h"
#include "register/AssetRules.h"
#include "register/windows/GrubListesi.h"
#include "register/windows/OzelSahaListesi.h"
#include "runtime/Thread.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <string>

namespace korvelan::registry {

namespace {

namespace kvl = dictionary::kvl;
using dictionary::FileId;

// Menu numbers of the form's rights: the register, then its three tabs.
constexpr double RegisterRight = 1100;
// Indexed by tab position in applyRights(), so the order must follow the order of the pages in the
// form table: 1101 for the definitions at tab 0, 1102 for the rates at tab 1, 1103 for the special
// fields at tab 2. A page added or moved in the table needs the same change here and in the loop's
// bound.
constexpr double TabRights[] = {1101, 1102, 1103};

// Shared by the showing and the reading of the rate entry and by the new rate entry, so that a
// rate is read back by the same picture that wrote it.
constexpr std::string_view RatePicture = "@n6.2";

// The form table keeps the address of this look-up, not a copy, so it stands at namespace scope
// where it outlives every form. The first part names the file, the key and the field a typed code
// is checked against; the second opens the list to choose from.
const ui::FieldLookup groupLookup{
    {FileId::Grub, dictionary::grb::KeyKod, &dictionary::grb::GRUBKODU},
    ui::selectFrom<GrubListesi>};
// The three special fields each have a file and a list of their own. File, key, field and list
// must all belong to the same number, since a mix would check a typed value against one file while
// offering the rows of another.
const ui::FieldLookup special1Lookup{
    {FileId::OzelSaha1, dictionary::oz1::KySaha, &dictionary::oz1::SAHA},
    ui::selectFrom<OzelSaha1Listesi>};
const ui::FieldLookup special2Lookup{
    {FileId::OzelSaha2, dictionary::oz2::KySaha, &dictionary::oz2::SAHA},
    ui::selectFrom<OzelSaha2Listesi>};
const ui::FieldLookup special3Lookup{
    {FileId::OzelSaha3, dictionary::oz3::KySaha, &dictionary::oz3::SAHA},
    ui::selectFrom<OzelSaha3Listesi>};

// Cuts the padding a picture leaves on either side, so "   7.50 " becomes "7.50". Text of blanks
// alone has no first character to start from and gives an empty string, which the rate entry's
// reader counts on to recognise a blank entry.
std::string trimmed(const std::string& text) {
    const std::string right(text::trimRight(text));
    const auto first = right.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : right.substr(first);
}

// A field's value as its picture shows it.
std::string shown(const char* record, const store::FieldDef& field, std::string_view picture) {
    // The field's type chooses how the record bytes are read before the picture is applied. Types
    // that are neither text nor date all go through getReal, so a new numeric type needs no case
    // here, while a new text type does.
    switch (field.type) {
    case store::FieldType::String:
    case store::FieldType::CString:
        return trimmed(evaluator::formatPicture(dictionary::getText(record, field), picture));
    case store::FieldType::Date:
        return trimmed(evaluator::formatPicture(dictionary::getDate(record, field), picture));
    default:
        return trimmed(evaluator::formatPicture(dictionary::getReal(record, field), picture));
    }
}

// The width is counted in characters: a call with 6 and true measures "999999" in the entry's own
// font and adds three average characters of room for the frame and margins. The parent given owns
// the entry.
QLineEdit* makeEntry(QWidget* parent, int width, bool number) {
    auto* entry = new QLineEdit(parent);
    const QFontMetrics metrics(entry->font());
    entry->setFixedWidth(
        metrics.horizontalAdvance(QString(width, QLatin1Char(number ? '9' : 'n'))) +
        3 * metrics.averageCharWidth());
    if (number) {
        entry->setAlignment(Qt::AlignRight);
    }
    return entry;
}

// A field of the definition tab repeated on the special-field tab for reference: shown,
// never typed into, so only the definition tab's control writes the field.
ui::FormField reference(std::string_view name, std::string_view label, const store::FieldDef& field,
                        std::string_view picture, int width) {
    // Whatever is not text counts as a number here, dates included, so the copy of the purchase
    // date is right-aligned and measured in digits like the amounts.
    const bool number =
        field.type != store::FieldType::String && field.type != store::FieldType::CString;
    // The control is of the custom kind and is given neither a field nor a take function, which is
    // what keeps it from writing: it has only a way to be made and a way to be shown.
    ui::FormField f{.kind = ui::ControlKind::Custom, .name = name, .label = label};
    f.recalled = false;
    // Width and number are captured by value because the function runs after reference() has
    // returned, when its parameters are gone.
    f.custom.make = [width, number](QWidget* parent) -> QWidget* {
        QLineEdit* entry = makeEntry(parent, width, number);
        entry->setReadOnly(true);
        entry->setFocusPolicy(Qt::NoFocus);
        return entry;
    };
    // The field is captured by reference and must therefore be one of the dictionary's lasting
    // definitions; a temporary would be gone by the time the control is shown. Reading the record
    // on each showing lets the copy follow what was typed on the definition tab.
    f.custom.show = [&field, picture](QWidget* control, const char* record) {
        static_cast<QLineEdit*>(control)->setText(
            QString::fromStdString(shown(record, field, picture)));
    };
    return f;
}

// The grid cell that holds a control, and the layout it stands in.
bool gridCell(QLayout* layout, QWidget* control, QGridLayout*& grid, int& row, int& column) {
    if (!layout) {
        return false;
    }
    // Walks the layout depth first, going into nested layouts, because a control's grid may lie
    // several layouts below the one its parent widget carries.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == control) {
            // A position exists only in a grid. If the control stands directly in another kind of
            // layout, the answer is false and the caller's grid, row and column stay as they were.
            if (auto* g = qobject_cast<QGridLayout*>(layout)) {
                int rowSpan = 0;
                int columnSpan = 0;
                g->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
                grid = g;
                return true;
            }
            return false;
        }
        if (item->layout() && gridCell(item->layout(), control, grid, row, column)) {
            return true;
        }
    }
    return false;
}

// Puts extra (a button, a unit's text) right of a control declared in a grid.
void placeBeside(QWidget* control, QWidget* extra) {
    QGridLayout* grid = nullptr;
    int row = 0;
    int column = 0;
    // A control that is missing or stands in no grid leaves the layout untouched. The null test
    // must come first, as the call after it goes through the control's parent.
    if (!control || !gridCell(control->parentWidget()->layout(), control, grid, row, column)) {
        return;
    }
    // The control gives up its cell before the line takes the same row and column, since otherwise
    // the cell would hold both. Adding the line to the grid hands the line to the grid and makes
    // extra a child of the widget the grid lays out, so a button created on the form moves to the
    // right tab page.
    grid->removeWidget(control);
    auto* line = new QHBoxLayout;
    line->addWidget(control);
    line->addWidget(extra);
    // The stretch takes up the spare width, so the pair stays together at the left of the cell.
    line->addStretch(1);
    grid->addLayout(line, row, column);
}

// The prompt of a declared control.
QLabel* promptOf(QWidget* control) {
    if (!control || !control->parentWidget()) {
        return nullptr;
    }
    // A prompt is recognised by its buddy, not by its text or place, so it is still found after
    // placeBeside() has moved the control into a line of its own. A control without such a label
    // gives null, which showControl() allows for.
    for (QLabel* label : control->parentWidget()->findChildren<QLabel*>()) {
        if (label->buddy() == control) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

// The order matters here: declare() creates the controls, and only then can the buttons be placed
// beside them by name. The rate entry is built by hand as it belongs to no field of the record;
// its value lives in rate_, shared by its two functions, setUp() and the two table buttons.
FKorvelan::FKorvelan(runtime::Thread& thread, QWidget* parent)
    : Form(thread, "FKorvelan", FileId::Korvelan, parent) {
    setWindowTitle(QStringLiteral("Update the Korvelan File"));
    setCaptions("YeniGir", "Değiştir");
    // Leaving the form discards what was typed without asking.
    setDiscardWithoutAsking(true);
    // setUp() reads both of these files: the company record for its fiscal months and the accruals
    // for the years already calculated. They have to be named before the form opens its files.
    alsoOpen(FileId::Yasal);
    alsoOpen(FileId::Tahakkuk);

    ui::FormField rateField{
        .kind = ui::ControlKind::Custom, .name = "rateEntry", .label = "Amortisman Ayırma Oranı"};
    rateField.recalled = false;
    rateField.custom.make = [](QWidget* host) -> QWidget* { return makeEntry(host, 6, true); };
    // The record passed in is ignored: the text comes from rate_, so code that changes rate_ must
    // call display() for the entry to follow.
    rateField.custom.show = [this](QWidget* control, const char*) {
        static_cast<QLineEdit*>(control)->setText(
            QString::fromStdString(trimmed(evaluator::formatPicture(rate_, RatePicture))));
    };
    // False means the typed text is no number under the picture, and rate_ then keeps its earlier
    // value. A blank entry is accepted and means a rate of 0.
    rateField.custom.take = [this](QWidget* control, char*) {
        const std::string typed = trimmed(static_cast<QLineEdit*>(control)->text().toStdString());
        if (typed.empty()) {
            rate_ = 0;
            return true;
        }
        // The parsed picture is used without a test, which rests on RatePicture being a constant
        // that parses; a change to that constant has to keep it so.
        const auto value = evaluator::readTypedNumber(typed, *evaluator::parsePicture(RatePicture));
        if (!value) {
            return false;
        }
        // The rate is held to the two decimals that its picture shows, so the tables are built
        // from the number the user sees: 33.333 is held as 33.33.
        rate_ = money::roundTo(*value, 0.01);
        return true;
    };

    // The labels "1.", "2." and so on are made at run time, so something must own their text while
    // the views in yearLabels point at it. All strings are added before the first view is taken,
    // because a growing vector moves its strings and would leave earlier views pointing at freed
    // or moved text.
    std::vector<std::string> yearTexts;
    for (int year = 1; year <= runtime::RateTableYears; ++year) {
        yearTexts.push_back(std::to_string(year) + ".");
    }
    const std::vector<std::string_view> yearLabels(yearTexts.begin(), yearTexts.end());

    // Sections that carry the same page name share a tab, which is how the definition tab is made
    // of several blocks with different column counts. Tab positions follow the order of the pages
    // in the table, and applyRights() relies on it.
    constexpr std::string_view Definition = "Korvelan Tanımları";
    constexpr std::string_view Rates = "Ayırma Oranları";
    constexpr std::string_view Special = "Özel Saha";
    // The names and option letters are used again further down. fieldAccepted() chooses its rule
    // by entry name, applyLocks() disables controls by name, and applyType() compares the stored
    // type with 'T' and 'B'. Changing one here without the other leaves a rule that never runs or
    // a null control. The yearly rates are one array field spread over RateTableYears entries,
    // numbered from 1.
    declare(
        {.sections = {
             {.page = Definition,
              .columns = 2,
              .fields =
                  {
                      // A blank code would keep the asset out of its code key.
                      {.name = "codeEntry",
                       .label = "Korvelan Kodu",
                       .field = &kvl::KORVELANKODU,
                       .picture = "@s15",
                       .required = true},
                      {.name = "groupEntry",
                       .label = "Korvelan Grubu",
                       .field = &kvl::KORVELANGRUBU,
                       .picture = "@s3",
                       .lookup = &groupLookup},
                      {.name = "nameEntry",
                       .label = "Korvelan Adı",
                       .field = &kvl::KORVELANADI,
                       .picture = "@s35"},
                      {.name = "purchaseDateEntry",
                       .label = "Alım Tarihi",
                       .field = &kvl::ALIMTARIH,
                       .picture = "@d6"},
                      {.name = "firstYearEntry",
                       .label = "Korvelan Hesaplama Başlangıç Yılı",
                       .field = &kvl::DONEMYILI,
                       .picture = "@s4",
                       .rule = ui::EntryRule::Year},
                      {.name = "firstMonthEntry",
                       .label = "Dönem Ayı",
                       .field = &kvl::DONEMAY,
                       .picture = "@n2",
                       .rule = ui::EntryRule::Month},
                      {.name = "quantityEntry",
                       .label = "Alım Miktarı",
                       .field = &kvl::MIKTAR,
                       .picture = "@n11"},
                      {.name = "unitEntry",
                       .label = "Birimi",
                       .field = &kvl::BIRIM,
                       .picture = "@s4"},
                      {.name = "unitPriceEntry",
                       .label = "Birim Fiyatı",
                       .field = &kvl::BIRIMTUTAR,
                       .picture = "@n20.2"},
                      {.name = "amountEntry",
                       .label = "Tutar",
                       .field = &kvl::TUTAR,
                       .picture = "@n20.2"},
                      {.name = "currencyUnitPriceEntry",
                       .label = "Doviz ",
                       .field = &kvl::DOVIZBIRIMTUTAR,
                       .picture = "@n-15.2"},
                      {.name = "currencyAmountEntry",
                       .label = "Doviz ",
                       .field = &kvl::DOVIZTUTAR,
                       .picture = "@n-15.2"},
                      {.name = "inflationBaseEntry",
                       .label = "Enflasyona Esas Birim Fiyat",
                       .field = &kvl::ENFLASYONAESASBIRIMTUTAR,
                       .picture = "@n20.2"},
                      {.name = "remainingEntry",
                       .label = "Kalan Miktar",
                       .field = &kvl::KALANMIKTAR,
                       .picture = "@n11"},
                  }},
             {.page = Definition,
              .columns = 2,
              .fields =
                  {
                      {.kind = ui::ControlKind::Options,
                       .name = "methodOptions",
                       .label = "Hesap Şekli ?",
                       .field = &kvl::HESAPSEKLI,
                       .choices = {{"Normal", "normalOption", 'N'}, {"Hızlı", "fastOption", 'H'}}},
                      {.kind = ui::ControlKind::Options,
                       .name = "typeOptions",
                       .label = "Amortisman Türü ?",
                       .field = &kvl::AMORTISMANAYIRMASEKLI,
                       .choices = {{"Korvelan", "fixtureOption", 'D'},
                                   {"Taşıt", "vehicleOption", 'T'},
                                   {"Arsa", "landOption", 'A'},
                                   {"Bina", "buildingOption", 'B'}}},
                  }},
             {.title = "Özel Tanımlar",
              .page = Definition,
              .fields = {{.kind = ui::ControlKind::Options,
                          .name = "partYearOptions",
                          .label = "Kıst. Hesap Şekli ?",
                          .field = &kvl::KISTHESAPSEKLI,
                          .choices = {{"Yıllık Sonu İtibari ile", "yearEndOption", 'Y'},
                                      {"Aylık", "monthlyOption", 'A'},
                                      {"Ozel Kıst.", "specialPartOption", 'O'},
                                      {"Vop", "vopOption", 'P'},
                                      {"Jux", "juxOption", 'U'}}}}},
             {.page = Definition,
              .columns = 2,
              .fields =
                  {
                      rateField,
                      {.name = "lifeEntry",
                       .label = "Amortisman Eritme Yılı",
                       .field = &kvl::AMORTISMANERITMEYILI,
                       .picture = "@n4"},
                      {.name = "newRateEntry",
                       .label = "Yeni Amortisman Ayırma Oranı",
                       .field = &kvl::YAMORTISMANAYIRMAORANI,
                       .picture = RatePicture,
                       .recalled = false},
                      {.name = "newLifeEntry",
                       .label = "Yeni Amortisman Eritme Yili",
                       .field = &kvl::YAMORTISMANERITMEYILI,
                       .picture = "@n4"},
                      {.name = "ledgerEntry",
                       .label = "Muhasebe Hesap Kodu",
                       .field = &kvl::MUHASEBEHESAPKODU,
                       .picture = "@s18"},
                      {.name = "specialCodeEntry",
                       .label = "Korvelan Özel Kod",
                       .field = &kvl::OZELKOD,
                       .picture = "@s5"},
                      {.name = "zeroYearEntry",
                       .label = "Korvelan Sıfırlama Yılı",
                       .field = &kvl::SIFIRLAMAYILI,
                       .picture = "@s4",
                       .rule = ui::EntryRule::Year},
                      {.name = "zeroMonthEntry",
                       .label = "Sıfırlama Ayı:",
                       .field = &kvl::SIFIRLAMAAYI,
                       .picture = "@n2",
                       .rule = ui::EntryRule::Month},
                  }},
             {.page = Definition,
              .fields =
                  {
                      {.name = "infoEntry",
                       .label = "Korvelan Bilgileri",
                       .field = &kvl::KORVELANBILGILERI,
                       .picture = "@s35"},
                      {.name = "descriptionEntry",
                       .label = "Korvelan Açıklaması",
                       .field = &kvl::ACIKLAMA,
                       .picture = "@s50"},
                  }},
             {.page = Definition,
              .columns = 4,
              .fields =
                  {
                      {.kind = ui::ControlKind::Check,
                       .name = "noRevaluationCheck",
                       .label = " Değerleme Yapılmasın",
                       .field = &kvl::DEGERLEME},
                      {.kind = ui::ControlKind::Check,
                       .name = "building5024Check",
                       .label = " Bina 5024 Sy. Kanun",
                       .field = &kvl::BINAYENIHESAP},
                      {.kind = ui::ControlKind::Check,
                       .name = "noCalculationCheck",
                       .label = " Hesaplama Yapılmasın",
                       .field = &kvl::HESAPLAMA},
                      {.kind = ui::ControlKind::Check,
                       .name = "noDepreciationCheck",
                       .label = " Amortisman Ayırma",
                       .field = &kvl::AMORTISMANAYIRMA},
                  }},
             {.page = Rates,
              .columns = 5,
              .fields = {{.name = "yearRateEntry",
                          .label = "Ayırma Oranı",
                          .field = &kvl::AMORTISMANAYIRMAORANI,
                          .picture = "@n6.2b",
                          .recalled = false,
                          .count = runtime::RateTableYears,
                          .elementLabels = yearLabels}}},
             {.page = Rates,
              .fields = {{.kind = ui::ControlKind::Check,
                          .name = "byHandCheck",
                          .label = " Amortisman Ayırma Oranlarını Elle Gir",
                          .field = &kvl::AMORTIMANORANELLEGIR}}},
             {.page = Special,
              .columns = 2,
              .fields =
                  {
                      reference("codeCopy", "Korvelan Kodu", kvl::KORVELANKODU, "@s15", 15),
                      reference("groupCopy", "Korvelan Grubu", kvl::KORVELANGRUBU, "@s3", 3),
                      reference("nameCopy", "Korvelan Adı", kvl::KORVELANADI, "@s35", 35),
                      reference("purchaseDateCopy", "Alım Tarihi", kvl::ALIMTARIH, "@d6", 10),
                      reference("unitCopy", "Birimi", kvl::BIRIM, "@s4", 4),
                      reference("quantityCopy", "Alım Miktarı", kvl::MIKTAR, "@n11", 11),
                      reference("remainingCopy", "Kalan Miktar", kvl::KALANMIKTAR, "@n11", 11),
                      reference("unitPriceCopy", "Birim Fiyatı", kvl::BIRIMTUTAR, "@n20.2", 20),
                      reference("currencyUnitPriceCopy", "Doviz ", kvl::DOVIZBIRIMTUTAR, "@n-15.2",
                                15),
                      reference("amountCopy", "Tutar", kvl::TUTAR, "@n20.2", 20),
                      reference("currencyAmountCopy", "Doviz ", kvl::DOVIZTUTAR, "@n-15.2", 15),
                  }},
             {.page = Special,
              .fields =
                  {
                      {.name = "special1Entry",
                       .label = "Departman",
                       .field = &kvl::OZELSAHA1,
                       .picture = "@s50",
                       .lookup = &special1Lookup},
                      {.name = "special2Entry",
                       .label = "Verilen Kişi",
                       .field = &kvl::OZELSAHA2,
                       .picture = "@s50",
                       .lookup = &special2Lookup},
                      {.name = "special3Entry",
                       .label = "Ürün Adı",
                       .field = &kvl::OZELSAHA3,
                       .picture = "@s50",
                       .lookup = &special3Lookup},
                      {.name = "specialDateEntry",
                       .label = "Verildiği Tarih:",
                       .field = &kvl::OZELSAHATARIH,
                       .picture = "@d6"},
                  }},
         }});

    fromRate_ = new QPushButton(QStringLiteral("Yıl Hesapla"), this);
    fromRate_->setObjectName("ratesFromRateButton");
    fromLife_ = new QPushButton(QStringLiteral("Oran Hesapla"), this);
    fromLife_->setObjectName("ratesFromLifeButton");
    for (QPushButton* button : {fromRate_, fromLife_}) {
        // In a dialog, an auto-default button answers the Enter key; without this, Enter pressed
        // in the form could rebuild the rate table.
        button->setAutoDefault(false);
        // A click takes no focus, so the entry being edited is accepted first.
        button->setFocusPolicy(Qt::TabFocus);
    }
    placeBeside(control("rateEntry"), fromRate_);
    placeBeside(control("lifeEntry"), fromLife_);
    QWidget* unitPrice = control("unitPriceEntry");
    placeBeside(unitPrice, new QLabel(QStringLiteral("TL"), unitPrice->parentWidget()));
    connect(fromRate_, &QPushButton::clicked, this, &FKorvelan::buildFromRate);
    connect(fromLife_, &QPushButton::clicked, this, &FKorvelan::buildFromLife);
}

// The name is the one the base form gives its tab widget. The result is null if the form table
// names no page, and applyRights() uses it untested.
QTabWidget* FKorvelan::tabs() const {
    return findChild<QTabWidget*>(QStringLiteral("pages"));
}

// Years count from 1 to RateTableYears, as in the table's labels; another number finds no entry.
QLineEdit* FKorvelan::yearRateEntry(int year) const {
    return entry("yearRateEntry" + std::to_string(year));
}

// The prompt is hidden and shown together with its control, so that no label is left standing
// beside an empty cell. An unknown name does nothing.
void FKorvelan::showControl(const char* name, bool shownNow) {
    QWidget* c = control(name);
    if (!c) {
        return;
    }
    c->setVisible(shownNow);
    if (QLabel* prompt = promptOf(c)) {
        prompt->setVisible(shownNow);
    }
}

// The second table's rate and life are switched separately because a locked asset shows the life
// alone, while a purchase date before LifeTablesFrom shows both.
void FKorvelan::showNewRates(bool rate, bool life) {
    showControl("newRateEntry", rate);
    showControl("newLifeEntry", life);
}

void FKorvelan::prime() {
    char* asset = thread().file(FileId::Korvelan).buffer();
    // Only a copy exactly as long as the file's record is put into the buffer. An empty copyOf_,
    // meaning that nothing is being copied, fails the same test, and so the copy can never run
    // past the buffer's end.
    if (copyOf_.size() == thread().file(FileId::Korvelan).length()) {
        std::copy(copyOf_.begin(), copyOf_.end(), asset);
        primeCopiedAsset(asset);
    }
    primeNewAsset(asset);
}

// The base form goes first, since everything after it reads the record buffer and the controls.
// Defaults are set next, then what the request asks for, and display() comes last so that the
// controls show the values changed on the way.
bool FKorvelan::setUp() {
    if (!Form::setUp()) {
        return false;
    }
    // The company record's fiscal months, for the first fiscal year of a purchase.
    store::RecordFile& company = thread().file(FileId::Yasal);
    // Clearing and then setting without a key starts at the beginning of the file, and next()
    // reads the first record. If the file can't be positioned, the buffer stays cleared and
    // company_ holds a blank record.
    company.clear();
    if (company.set() == store::err::Ok) {
        company.next();
    }
    // The bytes are copied out so that the fiscal months stay as read here, whatever the file's
    // buffer holds when a purchase date is accepted later.
    company_.assign(company.buffer(), company.buffer() + company.length());

    char* asset = thread().file(FileId::Korvelan).buffer();
    showNewRates(false, false);
    // Passing false tells applyType() that nobody has chosen a type, so opening an existing asset
    // does not blank its stored part-year kind.
    applyType(false);
    const int req = request();
    if (req == runtime::request::Insert) {
        // Derived from the purchase date; its month stays open to correction.
        control("firstYearEntry")->setEnabled(false);
        if (dictionary::getDate(asset, kvl::ALIMTARIH) != 0 &&
            firstFiscalYearOf(asset) < LifeTablesFrom) {
            // A copy of an asset bought before the life tables keeps their second table.
            showNewRates(true, true);
        }
    } else {
        // The rate entry has no field in the record, so for an existing asset it starts from the
        // first year's rate in the table.
        rate_ = dictionary::getReal(asset, kvl::AMORTISMANAYIRMAORANI, 1);
    }
    if (req == runtime::request::Change) {
        // The accruals are found by the asset's code, so the code of an existing asset stays
        // fixed.
        control("codeEntry")->setEnabled(false);
        store::RecordFile& accruals = thread().file(FileId::Tahakkuk);
        // The buffer is cleared before the code is put in, so that no leftover from an earlier
        // read takes part in the key.
        accruals.clear();
        dictionary::setText(accruals.buffer(), dictionary::tah::KORVELANKODU,
                            dictionary::getText(asset, kvl::KORVELANKODU));
        const bool found = accruals.get(dictionary::tah::keykod) == store::err::Ok;
        if (!found) {
            accruals.clear();
        }
        // Null stands for an asset without accruals; accrualLocks() is asked in that case too and
        // decides what it means.
        applyLocks(found ? accruals.buffer() : nullptr);
    }
    const bool editable = req == runtime::request::Insert || req == runtime::request::Change;
    fromRate_->setEnabled(editable);
    fromLife_->setEnabled(editable);
    display();
    return true;
}

// Reads the type from the record, not from the buttons, so a choice just made must be gathered
// first. It may also change the record, so callers display the form afterwards.
void FKorvelan::applyType(bool fromUser) {
    char* asset = thread().file(FileId::Korvelan).buffer();
    const std::string type = dictionary::getText(asset, kvl::AMORTISMANAYIRMASEKLI);
    const bool vehicle = type == "T";
    QWidget* partYear = control("partYearOptions");
    partYear->setVisible(vehicle);
    // The part-year options stand in a titled box of their own; hiding just the options would
    // leave the empty box and its title on the tab.
    if (auto* box = qobject_cast<QGroupBox*>(partYear->parentWidget())) {
        box->setVisible(vehicle);
    }
    // The part-year kind applies to vehicles alone. It is blanked when the user moves to another
    // type or a new asset starts as another type, but merely opening a stored asset leaves the
    // record as it was.
    if (!vehicle && (fromUser || request() == runtime::request::Insert)) {
        dictionary::setText(asset, kvl::KISTHESAPSEKLI, "");
    }
    if (request() != runtime::request::View) {
        control("building5024Check")->setEnabled(type == "B");
    }
}

// The locks only ever disable. Nothing here enables a control again, so this runs once, from
// setUp(), after the other defaults are in place.
void FKorvelan::applyLocks(const char* accrualRecord) {
    const AccrualLocks locks = accrualLocks(accrualRecord);
    if (locks.firstYear) {
        for (const char* name :
             {"purchaseDateEntry", "quantityEntry", "unitEntry", "unitPriceEntry", "amountEntry",
              "currencyUnitPriceEntry", "currencyAmountEntry", "methodOptions", "typeOptions",
              "rateEntry", "lifeEntry", "newRateEntry", "newLifeEntry", "firstMonthEntry"}) {
            control(name)->setEnabled(false);
        }
        for (const char* option : {"normalOption", "fastOption", "fixtureOption", "vehicleOption",
                                   "landOption", "buildingOption"}) {
            control(option)->setEnabled(false);
        }
        const char* asset = thread().file(FileId::Korvelan).buffer();
        // For other types the part-year options are already hidden by applyType(), so only a
        // vehicle's need the lock.
        if (dictionary::getText(asset, kvl::AMORTISMANAYIRMASEKLI) == "T") {
            control("partYearOptions")->setEnabled(false);
        }
        // The new life was disabled above and is made visible here all the same, so that it can be
        // read but not changed.
        if (firstFiscalYearOf(asset) < LifeTablesFrom) {
            showNewRates(false, true);
        }
    }
    for (int year = 1; year <= runtime::RateTableYears; ++year) {
        // Years count from 1 and the locks from 0: year 1 looks at years[0], and the last year at
        // years[RateTableYears - 1].
        if (locks.years[static_cast<std::size_t>(year - 1)]) {
            yearRateEntry(year)->setEnabled(false);
        }
    }
}

void FKorvelan::applyRights() {
    access::RightsHelper rights(thread());
    const access::UserRights assets = rights.rights(RegisterRight);
    if (!assets.insert && !assets.change && !assets.remove) {
        // The form can only be looked at.
        okButton()->hide();
    }
    // A tab without the right to be shown is hidden, not disabled. The tab at position 1, for
    // example, depends on right 1102.
    QTabWidget* pages = tabs();
    for (int tab = 0; tab < 3; ++tab) {
        pages->setTabVisible(tab, rights.rights(TabRights[tab]).show);
    }
}

bool FKorvelan::fieldAccepted(QWidget* changed) {
    const std::string name = changed->objectName().toStdString();
    char* asset = thread().file(FileId::Korvelan).buffer();
    // The rules work on the record, so the typed value has to be gathered before one runs. The
    // display() at the end then carries the fields that the rule changed back into the controls.
    gather();
    if (name == "purchaseDateEntry") {
        if (request() == runtime::request::Insert &&
            deriveFirstFiscalYear(asset, company_.data())) {
            // A new purchase date can move the first fiscal year across LifeTablesFrom in either
            // direction, so the second table's entries are hidden again as well as shown.
            const bool old = firstFiscalYearOf(asset) < LifeTablesFrom;
            showNewRates(old, old);
        }
    } else if (name == "quantityEntry") {
        quantityChanged(asset);
    } else if (name == "unitPriceEntry") {
        unitPriceChanged(asset);
    } else if (name == "amountEntry") {
        amountChanged(asset);
    } else if (name == "currencyUnitPriceEntry") {
        currencyUnitPriceChanged(asset);
    } else if (name == "currencyAmountEntry") {
        currencyAmountChanged(asset);
    } else if (changed == control("fixtureOption")) {
        // An option group is accepted through its first button.
        applyType(true);
    }
    display();
    return true;
}

bool FKorvelan::validate() {
    // A new asset's first fiscal year comes from its purchase date.
    const char* asset = thread().file(FileId::Korvelan).buffer();
    // Only a new asset is held back for a missing date, so one already on file without a date can
    // still be changed. False stops the save, with the focus set on the entry to fill.
    if (request() == runtime::request::Insert && dictionary::getDate(asset, kvl::ALIMTARIH) == 0) {
        ui::tellEntry(thread().ui(), ui::RequiredMessage, "Alım Tarihi");
        control("purchaseDateEntry")->setFocus();
        return false;
    }
    return true;
}

// Gathering first brings a rate still being typed into rate_ and the by-hand mark into the record.
// With that mark set the button does nothing, so rates entered by hand are not overwritten.
void FKorvelan::buildFromRate() {
    gather();
    char* asset = thread().file(FileId::Korvelan).buffer();
    if (dictionary::getByte(asset, kvl::AMORTIMANORANELLEGIR) != 0) {
        return;
    }
    // The rate is tested before anything is written, so a refusal leaves the present table as it
    // is and returns the user to the entry.
    if (!runtime::rateFitsTable(asset, rate_)) {
        ui::warn(thread().ui(), std::string(RateRefused));
        control("rateEntry")->setFocus();
        return;
    }
    runtime::ratesFromRate(asset, rate_);
    display();
}

// Works like buildFromRate() but starts from the life, which is a field of the record and so needs
// no member to hold it.
void FKorvelan::buildFromLife() {
    gather();
    char* asset = thread().file(FileId::Korvelan).buffer();
    if (dictionary::getByte(asset, kvl::AMORTIMANORANELLEGIR) != 0) {
        return;
    }
    if (!runtime::lifeFitsTable(dictionary::getReal(asset, kvl::AMORTISMANERITMEYILI))) {
        ui::warn(thread().ui(), std::string(LifeRefused));
        control("lifeEntry")->setFocus();
        return;
    }
    runtime::ratesFromLife(asset);
    // The rate entry shows rate_, not the record, so it is taken anew from the first year of the
    // table just built. Without this step the entry would go on showing the earlier rate beside
    // the new table.
    rate_ = dictionary::getReal(asset, kvl::AMORTISMANAYIRMAORANI, 1);
    display();
}

} // namespace korvelan::registry
