// The per-asset depreciation window's work without its widgets: the year it proposes, the
// calculation of one year (the accrual run, then the currency run) after its two refusals,
// and the deletion of the last calculated year with its questions and refusals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Ui;
} // namespace korvelan::runtime
namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::engine {

inline constexpr std::string_view AmortismanHesabiName = "AmortismanHesabi";
inline constexpr std::string_view AmortismanHesabiCaption = "Korvelan Hesap Ekranı";
inline constexpr std::string_view NotFoundSuffix = " Bulunamıyor!.";
inline constexpr std::string_view YearBeforeFirst = "Hesaplama Yılı Alım Tarihinden Küçük Olamaz";
inline constexpr std::string_view NoKindSuffix = " için Degerleme Veya Enflasyon Şeçimi Yapınız.";
inline constexpr std::string_view PastLifeQuestionSuffix =
    " Yılı Tahakkuk Bilgileri Siliniyor. Eminmisiniz?";
inline constexpr std::string_view DeleteQuestionSuffix =
    " Yılı Tahakkuk Bilgileri Siliniyor. Eminmisiniz?.";
inline constexpr std::string_view DeleteFirstPrefix = "Öncelikle ";
inline constexpr std::string_view DeleteFirstSuffix = " Yılını silmelisiniz....";
inline constexpr std::string_view TransferredSuffix =
    " Yılı İtibariyle Fon Sermayeye Aktarılmıştır\nÖnce Aktarım İşlemini İptal Ediniz..";
inline constexpr std::string_view AllYearsDeleted = "Bütün Yıllar Silinmiştir";

// The options of one calculation, as the window's controls give them.
struct CalculationOptions {
    std::string revaluation = "E";     // "E" or "H"
    std::string currencyYear = "2005"; // the currency-change year
    std::int16_t month = 12;           // calculated up to this month
    std::uint8_t notExpensed = 0;
    std::uint8_t buildingContinue = 0;
    std::uint8_t TASMORA = 0;
    std::uint8_t previousPeriod = 0;
    std::uint8_t RUVEL = 0;
};

// The calculated years of an accrual record: the elements from the first on whose charge,
// remaining value and accumulated depreciation are not all 0, up to the first that is (of
// the first 50); 0 when there is no such gap.
int calculatedYearCount(const char* accrual);

// Reads the asset of `code` into the thread's asset buffer and its accrual record into the
// accrual buffer, adding an empty accrual record when it has none. False when the asset is
// not stored (nothing added).
bool readAsset(runtime::Thread& thread, std::string_view code);

// The first year not yet calculated: the asset's first fiscal year plus the calculated
// years, from the buffers readAsset left.
std::string proposedYear(runtime::Thread& thread);

enum class CalcOutcome {
    Calculated,      // both runs went through; year moved to the next one
    BeforeFirstYear, // the year was set to the asset's first fiscal year
    NoKind,          // the year's coefficient record has no kind
    Failed,          // a run failed (it said why)
};

// "Amortisman Hesapla" for the asset in the buffer: refuses a year before its first fiscal
// year and a year whose coefficient record has no kind, then runs the accrual and the
// currency run for that year up to the month, reads the asset again and steps the year on.
CalcOutcome calculateYear(runtime::Thread& thread, std::string& year,
                          const CalculationOptions& options);

enum class DeleteOutcome {
    Nothing,       // not the last calculated year's turn, or the asset is not calculated
    Deleted,       // the last calculated year's values cleared
    Declined,      // the question was answered "&Hayır"
    NotLastYear,   // a later year must go first
    Transferred,   // the fund was moved to capital in that year or after
    AllDeleted,    // nothing is calculated
    Failed,        // a write failed (said); nothing shown as done
};

// "Amortisman Sil" for the asset in the buffer and the year typed; year may move to the
// last calculated year when the question is asked.
DeleteOutcome deleteYear(runtime::Thread& thread, std::string& year);

} // namespace korvelan::engine
