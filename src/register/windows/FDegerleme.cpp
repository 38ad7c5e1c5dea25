// FDegerleme: the controls in their order, declared over the thread's Degerleme buffer; the
// kind's value list, the duplicate year and the changed-by-another-station check come from
// the access layer when the form saves.
#include "register/windows/FDegerleme.h"

#include "dictionary/Layouts.h"

namespace korvelan::registry {

// The form has no code of its own beyond this table: each control is tied to a field of the
// Degerleme record by the address of its definition, and declare() builds the controls from the
// table. The names are a contract with the header, whose accessors look controls up by these exact
// strings, so a rename here must be made there too. A control with a count of 12 stands for twelve
// numbered ones: coefficientEntry(3) asks for "coefficientEntry3", the entry labelled "Mart".
FDegerleme::FDegerleme(runtime::Thread& thread, QWidget* parent)
    : Form(thread, "FDegerleme", dictionary::FileId::Degerleme, parent) {
    namespace deg = dictionary::deg;
    setWindowTitle(QStringLiteral("Update the Degerleme File"));
    // The first caption is for entering a new year and the second for changing one already on
    // file; the request the form is started with decides between them.
    setCaptions("YeniGir", "Değiştir");
    // Both monthly blocks share these labels, so the coefficients and the index values name their
    // months alike. The label at position 0 goes with element 1, so the order of DegerlemeMonths
    // decides which month a figure is typed under: swapping two words there would not move any
    // stored figure, only mislabel it. There must be as many labels as the count of 12 in each
    // block. The views point at string literals, so their text outlives this vector.
    const std::vector<std::string_view> months(DegerlemeMonths.begin(), DegerlemeMonths.end());
    // The history key recalls the year, rate, flag, previous-period marks, kind and month
    // calculated; the twenty-four monthly figures are typed afresh.
    declare({.sections = {
                 {.fields =
                      {
                          // A year left blank would put the record outside the year key,
                          // where no list shows it.
                          {.name = "yearEntry",
                           .label = "Degerleme Yili:",
                           .field = &deg::DEGERLEMEYILI,
                           .picture = "@s4",
                           .required = true,
                           .rule = ui::EntryRule::Year},
                          {.name = "rateEntry",
                           .label = "Degerleme Orani:",
                           .field = &deg::DEGERLEMEORANI,
                           .picture = "@n11.7"},
                      }},
                 {.title = "Düzeltme Katsayıları",
                  .columns = 4,
                  .fields = {{.name = "coefficientEntry",
                              .label = "Düzeltme Katsayıları",
                              .field = &deg::KATSAYIORANI,
                              .picture = "@n13.5",
                              .recalled = false,
                              .count = 12,
                              .elementLabels = months}}},
                 {.fields =
                      {
                          {.kind = ui::ControlKind::Check,
                           .name = "continueCheck",
                           .label = " Kalan Değeri Sıfırlanan Korvelan'a Enflasyon Uygula",
                           .field = &deg::KALANSIFIRENFDEVAM},
                          {.name = "previousYearEntry",
                           .label = "Önceki Dönem Hesaplanan Yıl",
                           .field = &deg::ONCEKIDONEMHESAPLANANYIL,
                           .picture = "@s4",
                           .rule = ui::EntryRule::Year},
                          {.name = "previousMonthEntry",
                           .label = "Önceki Dönem Hesaplanan Ay",
                           .field = &deg::ONCEKIDONEMHESAPLANANAY,
                           .picture = "@n2",
                           .rule = ui::EntryRule::Month},
                      }},
                 {.title = "Tefe / Üfe Katsayıları",
                  .columns = 4,
                  .fields = {{.name = "indexEntry",
                              .label = "Tefe / Üfe Katsayıları",
                              .field = &deg::TEFEORANI,
                              .picture = "@n-12.5",
                              .recalled = false,
                              .count = 12,
                              .elementLabels = months}}},
                 {.fields =
                      {
                          {.kind = ui::ControlKind::Options,
                           .name = "kindOptions",
                           .label = "Hesaplama Şekli?",
                           .field = &deg::HESAPSEKLI,
                           .choices = {{"Degerleme", "revaluationOption", 'D'},
                                       {"Enflasyon", "inflationOption", 'E'}}},
                          {.name = "calculatedMonthEntry",
                           .label = "Hesaplanan Ay",
                           .field = &deg::HESAPLANANAY,
                           .picture = "@n2",
                           .rule = ui::EntryRule::Month},
                      }},
             }});
}

} // namespace korvelan::registry
