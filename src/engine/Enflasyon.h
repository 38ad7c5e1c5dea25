// The inflation adjustment: for every asset of a code range, the base amount, the
// accumulated depreciation, the vehicle part-year carry and the unrevalued depreciation of
// accelerated buildings restated for one fiscal year by the coefficient of the asset's
// purchase month, into the four adjustment values of its accrual record that the accrual
// run reads for 2004; and the batch that clears those four values again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::engine {

inline constexpr std::string_view EnflasyonDuzeltmeHesabiName = "EnflasyonDuzeltmeHesabi";
inline constexpr std::string_view TopluEnflasyonSilName = "TopluEnflasyonSil";
inline constexpr std::string_view EnflasyonCaption = "Enflasyon Korvelan Hesap Ekranı";
inline constexpr std::size_t EnflasyonLineWidth = 40;
// After the purchase year, when that year has no coefficient record.
inline constexpr std::string_view NoInflationCoefficient = " Yılı Enflasyon Katsayısı Tanımsız...";
// After the asset code, when the asset has no purchase date to take a coefficient for.
inline constexpr std::string_view NoPurchaseDate = " Alım Tarihi Tanımsız...";
// The first year an asset must have to be adjusted, compared as text.
inline constexpr std::string_view FirstAdjustedYear = "1970";
// The upper code of the clearing when none is given.
inline constexpr std::string_view ClearedUpTo = "ZZZZZZZZZZZZ";

// The calculation's parameters, in the order the front end passes them.
struct EnflasyonParams {
    std::int16_t year = 0;  // the fiscal year adjusted for
    std::int16_t month = 0; // received and not used
    std::string mode;       // received and not used
    std::string codeFrom;   // first asset code
    std::string codeTo;     // last asset code; blank = no upper bound
};

// What one asset's adjustment needs besides its accrual record.
struct AdjustmentInput {
    double coefficient = 0;    // DEG:KATSAYIORANI of the purchase month
    double quantity = 0;       // KVL:KALANMIKTAR as of the year
    double basisUnitPrice = 0; // KVL:ENFLASYONAESASBIRIMTUTAR
    double unitPrice = 0;      // KVL:BIRIMTUTAR
    bool boughtInYear = false; // the purchase year is the adjusted year
    bool building = false;     // accelerated method ('H') on a building ('B')
    int yearCount = 0;         // years from the first fiscal year to the adjusted one, 1..75
};

// Writes the adjusted values of one asset into its accrual record, unrounded: the
// adjusted base, then the ratio by which it differs from the base value X (the last
// revalued value of the years after the first, or the unit price times the quantity) and
// that ratio applied to the accumulated depreciation, the part-year carry and, for
// accelerated buildings, the sum of the charges. A base value X of 0 gives no ratio: the
// three values are then taken as they stand.
void adjustAccrual(char* accrual, const AdjustmentInput& input);

// The calculation under its window "Enflasyon Korvelan Hesap Ekranı", on the caller's
// thread: for every asset of the range from its first fiscal year 1970 up to the year and
// with a remaining quantity at the year, the adjustment; the remaining quantity as of the
// year written first and the quantity left today written after. The window's Cancel stops
// the walk between two assets. False when a write or a read failed or the user stopped the
// walk: the run then ended with the message of what failed, or of how far it got.
bool EnflasyonDuzeltmeHesabi(runtime::Thread& thread, const EnflasyonParams& params);

// The front end "Toplu Enflasyon Düzeltmesi Hesaplama Ekranı": its variables, named as its
// controls are, and what "Toplu Hesapla" does with them.
inline constexpr std::string_view TopluEnflasyonFiltreEkraniName = "TopluEnflasyonFiltreEkrani";
inline constexpr std::string_view TopluEnflasyonCaption =
    "Toplu Enflasyon Düzeltmesi Hesaplama Ekranı";
struct TopluEnflasyon {
    std::string DKODBAS, DKODSON; // asset code from / to
    std::string YIL = "2003";     // the year adjusted for
    std::int16_t AY = 12;         // the month, passed on
};

enum class FrontOutcome {
    FocusYear,   // the year is blank: the focus goes to it, nothing else happens
    YearRefused, // the year is not four digits: said, nothing written
    Calculated,  // the run went to its end (the window then closes)
    Failed,      // the run said what failed
};

// "Toplu Hesapla": the calculation over the window's range for its year.
FrontOutcome topluEnflasyonHesapla(runtime::Thread& thread, const TopluEnflasyon& w);

// What the clearing did.
struct ClearResult {
    std::int64_t cleared = 0; // accrual records written with the four values at 0
    bool cancelled = false;   // the user stopped it
    bool failed = false;      // a write or the walk failed (said)
};

// Clears the four adjustment values of every accrual record from codeFrom to codeTo
// (ClearedUpTo when blank), a batch under the progress window with its Cancel button.
ClearResult TopluEnflasyonSil(runtime::Thread& thread, std::string_view codeFrom,
                              std::string_view codeTo);

} // namespace korvelan::engine
