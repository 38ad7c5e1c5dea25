// An asset leaving the company, in whole or in part (sale, scrapping, loss): the fiscal year
// of the exit, the valuation of the leaving share from the accrual record, the exit record
// written together with the asset's lower remaining quantity, and the cancellation of an
// exit that gives the quantity back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::registry {

inline constexpr std::string_view KorvelanSatisiName = "KorvelanSatisi";
inline constexpr std::string_view ExitCaption = "Korvelan Çıkış Ekranı";
inline constexpr std::string_view ExitBeforePurchase = "Çıkış Tarihi Alım Tarihinden Küçük Olamaz.!";
inline constexpr std::string_view ExitErrorCaption = "Hata Bildirim Ekranı";
// The disposal list's cancellation.
inline constexpr std::string_view CancelQuestion = "Korvelan Satışı Silinsin mi ?";
inline constexpr std::string_view CancelRefused = "Tahakkuk Hesaplanmış, Silemezsiniz!";
// Our own text: a write that failed names the file and the driver's text.
inline constexpr std::string_view ExitNotWritten = "Çıkış kaydedilemedi, hiçbir kayıt değişmedi. Dosya: ";
// A failed commit whose undo did not go through either: the journal completes the change.
inline constexpr std::string_view ExitUnfinished =
    "Çıkış şimdi tamamlanamadı; veri klasörünün bir sonraki açılışında tamamlanacak. Dosya: ";

// The computed values of an exit record, in the order the exit window shows them.
struct ExitValues {
    double lastNet = 0;          // SDE:SONNETDEGER
    double lastGross = 0;        // SDE:SONBRUTDEGER
    double firstCost = 0;        // SDE:ILKALIMBEDELI
    double depreciationDiff = 0; // SDE:BIRIKMISAMORTISMANFARKI
    double revaluationFund = 0;  // SDE:BIRIKMISDEGERLEMEFONU
    double total = 0;            // SDE:TOPLAM
    double notExpensed = 0;      // SDE:GIDEREATILMAYANAMORTISMAN
};

// The fiscal year of an exit on `day` under the period beginning in month firstMonth, as the
// four characters stored; blank for no date or a month outside 1..12.
std::string exitFiscalYear(std::int32_t day, int firstMonth);

// The share of the asset that leaves with `quantity` units, valued from the accrual record
// (null when the asset has none, which counts as every element 0): the last calculated
// year's values scaled by quantity over the remaining quantity, the yearly differences and
// funds scaled by each year's own quantity, each share rounded to 0.01. A year whose quantity
// is 0 is left out of both sums. The fund transferred to capital is subtracted once, whole.
ExitValues valueExit(const char* asset, const char* accrual, double quantity);
// Puts the values into an exit record image.
void setExitValues(char* exitRecord, const ExitValues& values);

enum class ExitOutcome {
    Done,
    Refused, // the cancellation found accruals calculated for the exit's year
    Failed,  // a write failed: nothing changed, unless unfinished
};

struct ExitWrite {
    ExitOutcome outcome = ExitOutcome::Done;
    std::string file; // the file whose statement failed
    int error = 0;
    // Failed, and what was committed could not be undone: the journal keeps the change,
    // which is completed when the data folder is next opened.
    bool unfinished = false;

    // The text of a failure: the file and the driver's text after ours.
    std::string failureText() const;
};

// Adds the exit record (an image of the exit file's layout, its code set here) and lowers the
// asset's remaining quantity by its quantity, each file in one transaction and the asset
// last: both land or neither does. The files are opened and closed here.
ExitWrite recordExit(runtime::Thread& thread, std::string_view code, const char* exitRecord);

// Whether the exit at that position of the exit file may be cancelled: not when accruals
// were calculated for the exit's fiscal year (an index outside 1..75 counts as none).
bool cancellationAllowed(runtime::Thread& thread, std::int64_t exitPosition);

// Cancels the exit at that position: its record is deleted and, when its asset is stored,
// the quantity goes back to the asset's remaining quantity, both in one step; Refused when
// accruals were calculated for the exit's year (nothing changes). An asset without an
// accrual record gets its quantity back: nothing was calculated for it to keep.
ExitWrite cancelExit(runtime::Thread& thread, std::int64_t exitPosition);

} // namespace korvelan::registry
