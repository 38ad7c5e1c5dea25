// FSatKorveLan: the exit record's fields; the reason must be one of its letters.
#include "register/windows/FSatKorveLan.h"

#include "dictionary/Layouts.h"

namespace korvelan::registry {

// The class overrides nothing from Form, so this declaration is all there is to it: each entry
// writes straight into its field of the exit record, and no entry reacts to another. With quantity
// 2, price 100 and amount 200 stored, changing the quantity to 3 leaves 200 in the amount until
// the user types a new one.
FSatKorveLan::FSatKorveLan(runtime::Thread& thread, QWidget* parent)
    : Form(thread, "FSatKorveLan", dictionary::FileId::SatKvl, parent) {
    namespace sde = dictionary::sde;
    setWindowTitle(QStringLiteral("Update the SatKvl File"));
    setCaptions("YeniGir", "Değiştir");
    // The first flag turns inserting off and the second leaves changing on. New exits come from
    // KorvelanSatisiWindow, which also checks the date and values the accruals.
    setServes(false, true);
    setDiscardWithoutAsking(true);
    // The returned FormField keeps the address of the field definition and views of the two
    // strings. Pass only things that outlive the form, as the sde definitions and string literals
    // do; a temporary would leave them dangling.
    const auto amount = [](std::string_view name, std::string_view label,
                           const store::FieldDef& field) {
        return ui::FormField{.name = name, .label = label, .field = &field, .picture = "@n-15.2"};
    };
    declare({.sections = {{.columns = 2,
                           .fields = {{.name = "codeEntry", .label = "Korvelan Kodu",
                                       .field = &sde::KORVELANKODU, .picture = "@s15"},
                                      {.name = "dateEntry", .label = "Çıkış Tarihi",
                                       .field = &sde::SATISTARIH, .picture = "@d6"},
                                      {.kind = ui::ControlKind::Options,
                                       .name = "reason",
                                       .label = "Çıkış Sebebi?",
                                       .field = &sde::CIKISSEBEBI,
                                       .choices = {{"Satış", "saleOption", 'S'},
                                                   {"İmha", "scrapOption", 'I'},
                                                   {"Kayıp", "lossOption", 'K'}}},
                                      {.name = "quantityEntry", .label = "Çıkış Miktarı",
                                       .field = &sde::SATISMIKTAR, .picture = "@n-13.2"},
                                      amount("priceEntry", "Birim Fiyatı", sde::BIRIMTUTAR),
                                      amount("amountEntry", "Toplam Tutar", sde::TUTAR)}},
                          {.title = "Amortisman Bilgileri",
                           .columns = 2,
                           .fields = {amount("lastNetEntry", "Son Net Değer", sde::SONNETDEGER),
                                      amount("lastGrossEntry", "Son Brüt Değer", sde::SONBRUTDEGER),
                                      amount("firstCostEntry", "İlk Alım Bedeli", sde::ILKALIMBEDELI),
                                      amount("differenceEntry", "Birikmiş Amortisman Farkı",
                                             sde::BIRIKMISAMORTISMANFARKI),
                                      amount("fundEntry", "Birikmiş Değerleme Fonu",
                                             sde::BIRIKMISDEGERLEMEFONU),
                                      amount("notExpensedEntry", "Gidere Atilmayan Amortisman:",
                                             sde::GIDEREATILMAYANAMORTISMAN),
                                      amount("totalEntry", "Toplam", sde::TOPLAM)}},
                          {.fields = {{.name = "invoiceEntry", .label = "Satış Fatura No",
                                       .field = &sde::FATURANO, .picture = "@s20"},
                                      {.name = "buyerEntry", .label = "Firma Adı",
                                       .field = &sde::SATILANFIRMAADI, .picture = "@s40"}}}},
             .buttons = {.cancel = "Çıkış"}});
}

} // namespace korvelan::registry
