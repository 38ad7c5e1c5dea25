// The exit window: the asset shown from its record, the exit's entries, the computed panel
// "Amortisman Bilgileri", and the reactions that fill it as the user types.
#include "register/windows/KorvelanSatisiWindow.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/evaluator/Picture.h"
#include "platform/store/RecordFile.h"
#include "register/KorvelanSatisi.h"
#include "runtime/FiscalYear.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <QLabel>
#include <QLineEdit>

namespace korvelan::registry {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace sde = dictionary::sde;
namespace tah = dictionary::tah;

// A line of the asset shown above the entries, from the asset record in the Thread's buffer.
ui::FormField assetLine(runtime::Thread& thread, std::string_view name, std::string_view label,
                        const store::FieldDef& field, std::string picture) {
    // The line has no bound field, because its value belongs to the asset record and not to the
    // exit record the form edits. It is a Custom control with its own make, show and take steps.
    ui::FormField f{.kind = ui::ControlKind::Custom, .name = name, .label = label};
    f.custom.make = [name](QWidget* parent) {
        auto* shown = new QLabel(parent);
        shown->setObjectName(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
        return shown;
    };
    // The record passed in is ignored and the asset buffer is read at each display, so the line
    // shows whatever asset is loaded at that moment. The thread and the field definition are
    // captured by reference and must outlive the window; the picture is copied.
    f.custom.show = [&thread, &field, picture](QWidget* control, const char*) {
        const char* asset = thread.file(FileId::Korvelan).buffer();
        std::string shown;
        // The field's type picks the getter, since the bytes of a date, a real and a text are read
        // differently. A date is turned into a double because it is formatted as a number; types
        // other than date and real are read as text.
        switch (field.type) {
        case store::FieldType::Date:
            shown = evaluator::formatPicture(double(dictionary::getDate(asset, field)), picture);
            break;
        case store::FieldType::Real:
            shown = evaluator::formatPicture(dictionary::getReal(asset, field), picture);
            break;
        default:
            shown = evaluator::formatPicture(dictionary::getText(asset, field), picture);
        }
        static_cast<QLabel*>(control)->setText(QString::fromStdString(shown).trimmed());
    };
    // Accepts without writing, so these display lines can neither block the form nor alter the
    // exit record.
    f.custom.take = [](QWidget*, char*) { return true; };
    return f;
}

} // namespace

// Only the code is kept here; the asset itself is read in setUp(), once the files are open.
KorvelanSatisiWindow::KorvelanSatisiWindow(runtime::Thread& thread, std::string code,
                                           QWidget* parent)
    : Form(thread, std::string(KorvelanSatisiName), FileId::SatKvl, parent),
      code_(std::move(code)) {
    setWindowTitle(QString::fromStdString(std::string(ExitCaption)));
    setCaptions(std::string(ExitCaption), std::string(ExitCaption));
    // Besides its own exit file the window needs the asset, its accruals and the company record,
    // all of which setUp() reads.
    alsoOpen(FileId::Korvelan);
    alsoOpen(FileId::Tahakkuk);
    alsoOpen(FileId::Yasal);
    setDiscardWithoutAsking(true); // "İptal" closes without writing
    const auto computed = [](std::string_view name, std::string_view label,
                             const store::FieldDef& field) {
        return ui::FormField{.name = name, .label = label, .field = &field, .picture = "@n-15.2",
                             .recalled = false};
    };
    // "Korvelan Miktarı" shows KALANMIKTAR, the quantity still left, not the quantity bought. The
    // first section is built from assetLine and the last from computed, so the user types only in
    // the middle one.
    declare({.sections =
                 {{.fields = {assetLine(thread, "assetCode", "Korvelan Kodu", kvl::KORVELANKODU, "@s15"),
                              assetLine(thread, "assetName", "Korvelan Adı", kvl::KORVELANADI, "@s35"),
                              assetLine(thread, "assetBought", "Alım Tarihi", kvl::ALIMTARIH, "@d6"),
                              assetLine(thread, "assetQuantity", "Korvelan Miktarı", kvl::KALANMIKTAR,
                                        "@n-13.2")}},
                  {.columns = 2,
                   .fields = {{.name = "dateEntry", .label = "Çıkış Tarihi", .field = &sde::SATISTARIH,
                               .picture = "@d6"},
                              {.kind = ui::ControlKind::Options,
                               .name = "reason",
                               .label = "Çıkış Sebebi ?",
                               .field = &sde::CIKISSEBEBI,
                               .choices = {{"Satış", "saleOption", 'S'},
                                           {"İmha", "scrapOption", 'I'},
                                           {"Kayıp", "lossOption", 'K'}}},
                              {.name = "quantityEntry", .label = "Çıkış Miktarı",
                               .field = &sde::SATISMIKTAR, .picture = "@n-13.2"},
                              {.name = "priceEntry", .label = "Birim Fiyatı", .field = &sde::BIRIMTUTAR,
                               .picture = "@n-15.2"},
                              {.name = "amountEntry", .label = "Toplam Tutar", .field = &sde::TUTAR,
                               .picture = "@n-18.2"},
                              {.name = "invoiceEntry", .label = "Fatura No", .field = &sde::FATURANO,
                               .picture = "@s20"},
                              {.name = "buyerEntry", .label = "Firma Adı",
                               .field = &sde::SATILANFIRMAADI, .picture = "@s40"}}},
                  {.title = "Amortisman Bilgileri",
                   .columns = 2,
                   .fields = {computed("lastNetEntry", "Son Net Değer", sde::SONNETDEGER),
                              computed("lastGrossEntry", "Son Brüt Değer", sde::SONBRUTDEGER),
                              computed("firstCostEntry", "İlk Alım Bedeli", sde::ILKALIMBEDELI),
                              computed("differenceEntry", "Birikmiş Amortisman Farkı",
                                       sde::BIRIKMISAMORTISMANFARKI),
                              computed("fundEntry", "Birikmiş Değerleme Fonu",
                                       sde::BIRIKMISDEGERLEMEFONU),
                              computed("notExpensedEntry", "Gidere Atilmayan Amortisman:",
                                       sde::GIDEREATILMAYANAMORTISMAN),
                              computed("totalEntry", "Toplam", sde::TOPLAM)}}}});
    // These entries are filled by value() and fieldAccepted(), so typing in them would be
    // overwritten. The amount is among them because it is quantity times price. Without focus they
    // are also skipped when tabbing. The names must match those declared above.
    for (const char* name : {"lastNetEntry", "lastGrossEntry", "firstCostEntry", "differenceEntry",
                             "fundEntry", "notExpensedEntry", "totalEntry", "amountEntry"}) {
        entry(name)->setReadOnly(true);
        entry(name)->setFocusPolicy(Qt::NoFocus);
    }
}

// Opens the files through the base class, then loads company, asset and accrual in turn before
// anything is displayed.
bool KorvelanSatisiWindow::setUp() {
    runtime::Thread& t = thread();
    store::RecordFile& company = t.file(FileId::Yasal);
    // Files are opened by the form's set-up; the asset and the company are read first.
    if (!Form::setUp()) {
        return false;
    }
    // Only the first company record is read. If there is none, firstMonth_ keeps the value it had.
    if (company.set() == store::err::Ok && company.next() == store::err::Ok) {
        firstMonth_ = runtime::periodMonth(
            dictionary::getText(company.buffer(), dictionary::yas::DONEMBASIAY));
    }
    store::RecordFile& assets = t.file(FileId::Korvelan);
    // The key field is filled in an emptied buffer and the record is then fetched by code. When
    // that fails the buffer is emptied again, so the asset lines do not show the searched code as
    // if it were a found asset.
    assets.clear();
    dictionary::setText(assets.buffer(), kvl::KORVELANKODU, code_);
    if (assets.get(kvl::keykod) != store::err::Ok) {
        assets.clear();
    }
    store::RecordFile& accruals = t.file(FileId::Tahakkuk);
    accruals.clear();
    dictionary::setText(accruals.buffer(), tah::KORVELANKODU, code_);
    if (accruals.get(tah::keykod) == store::err::Ok) {
        // A copy is kept so that the valuation does not depend on what the shared accrual buffer
        // holds later. An asset without an accrual record leaves accrual_ empty, which value()
        // passes on as a null pointer.
        accrual_.assign(accruals.buffer(), accruals.buffer() + accruals.length());
    }
    // Comes after the reads, since the asset lines take their text from the buffer filled above.
    display();
    editingStarts();
    return true;
}

// A new exit starts from an empty record, so validate() refuses it until a date has been entered.
void KorvelanSatisiWindow::prime() {
    thread().file(FileId::SatKvl).clear();
}

void KorvelanSatisiWindow::warn(const std::string& caption, const std::string& text) {
    thread().ui().message(caption, text, runtime::Icon::Information, "&Tamam");
}

// Works out everything that depends on the quantity: first the amount, then the panel from the
// asset, the accrual and the quantity. For 3 pieces at 250.50 the amount becomes 751.50. It
// changes the buffer only; the caller has to call display() to show it.
void KorvelanSatisiWindow::value() {
    char* exit = thread().file(FileId::SatKvl).buffer();
    const double quantity = dictionary::getReal(exit, sde::SATISMIKTAR);
    dictionary::setReal(exit, sde::TUTAR, quantity * dictionary::getReal(exit, sde::BIRIMTUTAR));
    setExitValues(exit, valueExit(thread().file(FileId::Korvelan).buffer(),
                                  accrual_.empty() ? nullptr : accrual_.data(), quantity));
}

// The typed value is already in the exit buffer here, so each branch reads it from there and
// writes the dependent fields next to it. Entries without a branch are accepted as they are.
bool KorvelanSatisiWindow::fieldAccepted(QWidget* control) {
    char* exit = thread().file(FileId::SatKvl).buffer();
    if (control == entry("dateEntry")) {
        const std::int32_t day = dictionary::getDate(exit, sde::SATISTARIH);
        // The fiscal year is derived from the date and the company's first month, and has no entry
        // of its own on the window. It is set again with each date, so the two stay together.
        dictionary::setText(exit, sde::SATISYIL, exitFiscalYear(day, firstMonth_));
        const std::int32_t bought =
            dictionary::getDate(thread().file(FileId::Korvelan).buffer(), kvl::ALIMTARIH);
        // An empty date passes, so the user can leave the entry and fill it in later. Dates
        // compare as day numbers: with a purchase on day 80000, day 79999 is refused and day 80000
        // is accepted. A refused date is set to 0 and displayed, which empties the entry.
        if (day != 0 && day < bought) {
            warn(std::string(ExitErrorCaption), std::string(ExitBeforePurchase));
            dictionary::setDate(exit, sde::SATISTARIH, 0);
            display();
            return false;
        }
    } else if (control == entry("priceEntry")) {
        // Only the amount is redone, because the valuation takes the quantity and not the price.
        dictionary::setReal(exit, sde::TUTAR, dictionary::getReal(exit, sde::SATISMIKTAR) *
                                                  dictionary::getReal(exit, sde::BIRIMTUTAR));
        display();
    } else if (control == entry("quantityEntry")) {
        // A new quantity changes both the amount and the panel, hence the full computation.
        value();
        display();
    }
    return true;
}

// Each path returns false, the successful one too: recordExit() does the writing and finish()
// closes the window, so the base form is not left to store the record itself.
bool KorvelanSatisiWindow::validate() {
    const char* exit = thread().file(FileId::SatKvl).buffer();
    if (dictionary::getDate(exit, sde::SATISTARIH) == 0) {
        return false; // without a date "Tamam" does nothing
    }
    // The outcome decides what follows. Anything but Done shows its failure text and leaves the
    // window open with the entries still in place, so the user can correct them and press again.
    const ExitWrite written = recordExit(thread(), code_, exit);
    if (written.outcome != ExitOutcome::Done) {
        warn("Uyarı Ekranı", written.failureText());
        return false;
    }
    finish(runtime::response::Completed);
    return false;
}

// The request is set before the window is created, so that the form runs as an insert whatever
// request the calling list left in the thread.
int runKorvelanSatisi(runtime::Thread& thread, const std::string& code, QWidget* parent) {
    thread.request = runtime::request::Insert;
    return ui::call<KorvelanSatisiWindow>(thread, parent, code);
}

} // namespace korvelan::registry
