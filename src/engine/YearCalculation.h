// The working values that the accrual run hands to the yearly calculations, and the
// calculations themselves: the coefficient of the year, the first and later years (also
// from the previous-period copy), their common end, the asset's accumulated revaluation
// fund, and the steps where the part-year mode and the TASMORA and RUVEL options act.
#pragma once

#include "dictionary/Layouts.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime
namespace korvelan::runtime {
class WriteFailures;
}

namespace korvelan::engine {

// Years that some rules use whatever the currency-change year is.
inline constexpr int InflationBaseYear = 2004; // inflation-adjusted base values
inline constexpr int NewLiraRulesYear = 2005;  // coefficients by month, continued adjustment
inline constexpr double OldLiraPerNewLira = 1'000'000.0;
inline constexpr double CoefficientUnit = 0.00001; // a coefficient from two index values
inline constexpr double CarriedValueUnit = 0.01;   // values of a fully depreciated asset
inline constexpr double AcceleratedRateLimit = 50; // percent, method 'H'
inline constexpr int YearIndexLimit = 75;          // elements of a yearly array
inline constexpr int FundIndexLimit = 50;          // elements summed into the fund

// Texts the engine shows. A code-led text follows the asset code (15 characters as
// stored); a year-led one follows the year.
namespace texts {
inline constexpr std::string_view WindowCaption = "Korvelan Hesap Ekranı";
inline constexpr std::string_view WarningCaption = "Uyarı Ekranı";
inline constexpr std::string_view OkButton = "&Tamam";
inline constexpr std::string_view AssetNotFound = " Bulunamıyor!.";
inline constexpr std::string_view CoefficientsMissing = " Yılı Değerleme Bilgileri Yok!";
inline constexpr std::string_view PreviousYearNeeded = " Önceki Dönem Hesaplanmalıdır...!";
inline constexpr std::string_view FullyDepreciated = " Korvelan Sıfırlanmıştır.!";
inline constexpr std::string_view NoPreviousPeriod = "Önceki Dönem Hesabı Bulunamamıştır.";
inline constexpr std::string_view PreviousYearNeededFromCopy = " Önceki Dönem Hesaplanmalıdır.!";
inline constexpr std::string_view BuildingLifeEnded = " Bina Amortisman Ayırma Süresi Bitmiştir.!";
inline constexpr std::string_view MonthOutOfRange = "Hesaplanacak ay 1 ile 12 arasında olmalıdır.";
// How far a range walk got when it did not reach its end.
inline constexpr std::string_view StoppedByUser = "İşlem kullanıcı isteğiyle durduruldu.";
inline constexpr std::string_view AssetsCalculated = " korvelan hesaplandı";
inline constexpr std::string_view LastCalculated = ", son hesaplanan: ";
inline constexpr std::string_view LastReached = ", son ulaşılan: ";
// The foreign-currency run.
inline constexpr std::string_view CurrencyWindowCaption = "Doviz Korvelan Hesap Ekranı";
inline constexpr std::string_view CurrencyPreviousYearNeeded =
    " Döviz Önceki Dönem Hesaplanmalıdır.!";
inline constexpr std::string_view CurrencyFullyDepreciated = " Döviz Özel Maliyet Sıfırlanmıştır.!";
} // namespace texts

// The coefficient records a run has read, by year: the image of each, or none for a year
// without one. A run reads each year once; nothing it writes before its end changes them.
using CoefficientImages = std::map<std::string, std::optional<std::string>, std::less<>>;

// What one run is asked, in the forms the calculations use. Set once per run.
struct RunValues {
    int year = 0;                   // Y, the fiscal year calculated
    int month = 12;                 // m, 1..12: calculated up to this month of the year
    double unit = 0.01;             // u: 1 before the currency-change year, 0.01 from it on
    int currencyYear = 0;           // C as a number (blank reads as 0)
    std::string currencyYearText;   // C as given, for the four-character comparisons
    bool revaluationAnswer = false; // the caller answered 'E': apply the year's coefficient
    bool oneAsset = true;           // one asset; false in range mode (messages are fewer)
    bool notExpensed = false;       // the year's charge is also recorded as not expensed
    bool buildingContinue = false;  // new-method buildings go on after their life
    bool TASMORA = false;           // first year on the purchase amount in new lira
    bool previousPeriod = false;    // calculate from the previous-period copy
    bool RUVEL = false;             // later years spread over the new life
    CoefficientImages* coefficients = nullptr; // the years read so far; none: read each time
};

// The calculation's working group. It lives as long as the run; the coefficient, rate,
// life and vehicle carry are set anew for every asset.
struct WorkingGroup {
    std::int32_t cutOff = 0;      // day number up to which exits count (month below 12)
    double c = 1;                 // coefficient of the year
    double revalued = 0;          // 1 when the first year's coefficient applies (first year only)
    double baseIndex = 0;         // index value the coefficient divides by
    double currentIndex = 0;      // index value of the calculated month
    double r = 0;                 // depreciation rate in percent
    double L = 0;                 // life in years
    double runningSum = 0;        // for the loops of the building and land rules
    std::int32_t counter = 0;     // likewise
    double vehicleCarry = 0;      // v of the vehicle rules; 0 for every asset unless set
    double savedAmount = 0;       // KVL:TUTAR kept aside while TASMORA converts it
    bool amountConverted = false; // TASMORA converted KVL:TUTAR for this calculation
};

// Everything one yearly calculation of one asset works on: the run, its working group,
// and the thread whose record buffers hold the asset (KVL), its accrual record (TAH), the
// year's coefficient record (DEG), the company record (YAS) and, in previous-period mode,
// the previous-period copy (OTAH).
struct YearContext {
    runtime::Thread& thread;
    const RunValues& run;
    WorkingGroup& work;
    runtime::WriteFailures& failures; // the run's failed writes, counted by the rewrites
    int i = 1;                        // year index: Y - KVL:DONEMYILI + 1, 1..75
    bool fromCopy = false;            // the year is recalculated from the previous-period copy

    char* kvl() const;
    char* tah() const;
    char* deg() const;
    char* otah() const;
    const char* yas() const;

    // Shows a warning box (caption "Uyarı Ekranı", button "&Tamam").
    void warn(const std::string& text) const;
    // The asset code as stored, trailing blanks kept, for code-led messages.
    std::string codeAsStored() const;
};

// How a yearly calculation ended.
enum class YearOutcome {
    Written, // the accrual record (and, where the rules say, the asset) was rewritten
    Stopped, // a rule stopped the calculation; nothing was written
};

// A text read as a number, as years and the currency-change year are: blanks around it
// ignored, a blank or malformed text reads as 0.
int textNumber(std::string_view text);

// --- Coefficients --------------------------------------------------------------------------

// Revaluation is wanted when the caller answered 'E' and the asset is not marked "never
// revalue".
bool revaluationWanted(const YearContext& x);
// The coefficient of the first year: sets c and the revaluation-applied flag.
void coefficientFirstYear(YearContext& x);
// The coefficient of a later year: sets c.
void coefficientLaterYear(YearContext& x);
// The coefficient of a year recalculated from the previous-period copy (first year:
// also the flag): before 2005 from the index value of the month the copy was taken at.
void coefficientPreviousPeriod(YearContext& x, bool firstYear);
// Clears the coefficient buffer and fetches the record of yearText by DEG:KeyYil; when
// it is missing the buffer is left cleared and the calculation year is named in a warning.
bool fetchCoefficients(YearContext& x, std::string_view yearText);
// current / base rounded to 0.00001; 1 when the base is 0 or the ratio is not a number.
double indexRatio(double current, double base);

// --- The yearly calculations --------------------------------------------------------------

// The first fiscal year of an asset (i = 1).
YearOutcome firstYear(YearContext& x);
// A later fiscal year (i = 2..75).
YearOutcome laterYear(YearContext& x);
// The same two recalculated from the previous-period copy: the first year when the month
// is not the purchase month, and every later year.
YearOutcome previousPeriodFirstYear(YearContext& x);
YearOutcome previousPeriodLaterYear(YearContext& x);
// The common end of a later year: quantity, scaling or rounding, the month and the
// not-expensed value, the rewrites and the fund step.
void laterYearCommonEnd(YearContext& x);
// KVL:BIRIKMISDEGERLEMEFONU = sum of TAH:DEGERLEMEFONU[1..50] - KVL:SERMAYEAKTARILANFON.
void fundStep(YearContext& x);

// The values a later year starts from before revaluation.
struct ValuesBefore {
    double value = 0;       // asset value
    double accumulated = 0; // accumulated depreciation
};
// Those of a year recalculated from the previous-period copy: the copy's revalued values.
ValuesBefore valuesFromCopy(const YearContext& x);

// --- The part-year mode and the options -----------------------------------------------------

// Later year, after r and L are set: the part-year mode 'U' changes both; a vehicle in
// that mode past its (extended) life is not calculated. False: stop, nothing written.
bool partYearRateAndLife(YearContext& x);
// First year, before the charge: the TASMORA conversion of the purchase amount to new
// lira for this calculation.
void tasmoraConvert(YearContext& x);
// First year, before the asset is rewritten: puts back what tasmoraConvert converted.
void tasmoraRestore(YearContext& x);
// Later year: the RUVEL charge over the new life, written into the charge element. False
// when the option does not apply to the asset, whose charge then follows its rate.
bool ruvelCharge(YearContext& x);

} // namespace korvelan::engine
