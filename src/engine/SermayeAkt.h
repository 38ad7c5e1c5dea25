// The revaluation fund and capital: the transfer of an amount of the accumulated fund to
// capital as of a year, spread over the assets of a code range in proportion to their
// yearly funds, its cancellation, and the rebuild of every asset's accumulated fund from
// its yearly funds (the sum of elements 1 to 50 less what went to capital).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Ui;
} // namespace korvelan::runtime
namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::engine {

inline constexpr std::string_view SermayeAktFiltreName = "SermayeAktFiltre";
inline constexpr std::string_view BrkmsDegFonDuzeltName = "BrkmsDegFonDuzelt";
inline constexpr std::size_t TransferLineWidth = 40; // LINE1 of the window
inline constexpr std::string_view TotalLinePrefix = "Toplam ... ";
inline constexpr std::string_view TransferQuestionPrefix = " Değer Artış Fonu ";
inline constexpr std::string_view TransferQuestionSuffix =
    " Yılı İtibari İle\nSermayeye Aktarılsın MI?...";
inline constexpr std::string_view CancelQuestionPrefix = " Sermayeye Aktarılan Fon ";
inline constexpr std::string_view CancelQuestionSuffix = " Yılı İtibari\nİle Silinsin Mİ?...";
inline constexpr std::string_view AboveFundPrefix = "Sermayeye Aktarılacak Fon Toplamı\n";
inline constexpr std::string_view AboveFundSuffix = " Kadar Olabilir";
inline constexpr std::string_view AboveFundPicture = "@n18";
inline constexpr std::string_view NegativeAmount =
    "Sermayeye Aktarılacak Tutar Sıfırdan Küçük Olamaz.";
inline constexpr std::string_view NoFundToTransfer = "Sermayeye Aktarılacak Fon Bulunamadı.";
inline constexpr std::string_view TransferDone = "Sermayeye Aktarım İşlemi Tamamlandı!";
inline constexpr std::string_view CancelDone = "Sermayeye Aktarım İptal İşlemi Tamamlandı!";

// The window's entries as a transfer or its cancellation takes them.
struct TransferParams {
    std::string codeFrom; // DKODBAS
    std::string codeTo;   // DKODSON; blank = no upper bound
    std::string year;     // YIL, four digits
    double amount = 0;    // SERAKTTUTAR; 0 = the whole fund of the range
};

// Shows a text in the window's line (the asset being worked on, the result).
using LineShown = std::function<void(const std::string&)>;

enum class TransferOutcome {
    FocusYear,   // the year is blank: the focus goes to it, no question
    YearRefused, // the year is not four digits: said, nothing written
    Done,        // written; the line says so
    Declined,    // the question was not answered "&Evet": nothing written
    Refused,     // the amount cannot be transferred (said): nothing written
    Failed,      // a write or a read failed (said); the line does not claim success
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::Declined;
    double total = 0;       // o, the yearly funds of the range up to the year
    double amount = 0;      // what was transferred (the whole fund for 0)
    double transferred = 0; // w, the shares before the correction
};

// "Sermayeye Aktar": a blank year puts the focus on it and one that is not four digits is
// refused; after the question, the total pass, the check of the amount, the
// distribution pass (each eligible asset's share, its transferred amount replaced and its
// fund lowered by the difference) and the correction of the first eligible asset, so that
// the shares add up to the amount. Every asset's fund stays the sum of its yearly funds
// less what went to capital.
TransferResult SermayeyeAktar(runtime::Thread& thread, const TransferParams& params,
                              const LineShown& line);

// "Aktarım İptali": the year as for the transfer; after the question, every asset of the range
// transferred as of the year, not first calculated after it, loses its transfer, and its fund is
// rebuilt.
TransferOutcome AktarimIptali(runtime::Thread& thread, const TransferParams& params,
                              const LineShown& line);

// What the rebuild did.
struct RebuildResult {
    std::int64_t walked = 0;  // assets reached
    std::int64_t rebuilt = 0; // assets rewritten
    bool cancelled = false;   // the user stopped it
    bool failed = false;      // a write or the walk failed (said)
    bool opened = true;       // false: a file could not be opened (the access layer said why)
};

// Rebuilds every asset's accumulated fund, a batch under the progress window of ui with its
// Cancel button; its messages go to ui as well.
RebuildResult BrkmsDegFonDuzelt(runtime::Thread& thread, runtime::Ui& ui);

// The rule of the accumulated fund for the asset and accrual record given (null: no
// accrual record): the sum of the yearly funds 1 to 50 less the transferred amount.
double accumulatedFund(const char* asset, const char* accrual);

} // namespace korvelan::engine
