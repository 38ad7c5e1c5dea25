// The copy to the previous period without its widgets: every accrual record of a code
// range copied field by field into the previous-period file (added or rewritten), then the
// working year's mark of the last calculated period moved into its previous-period mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::engine {

inline constexpr std::string_view TahakkukOTahakkukAktarName = "TahakkukOTahakkukAktar";
inline constexpr std::string_view TahakkukOTahakkukAktarCaption =
    "Tahakkuk Önceki Dönem Tahakuk Aktar";
inline constexpr std::string_view CopyQuestion = "Amortisman Değerleri Önceki Döneme Aktarılsınmı?";

// Copies an accrual record image into a previous-period record image, field by field by
// name: the code, the seventeen yearly arrays, the months calculated to and the charge
// not expensed. The four adjustment values have no counterpart.
void copyToPreviousPeriod(const char* accrual, char* previous);

// Set-up: the company record read and the coefficient record of its working year fetched
// (cleared when missing), for the window to show; the working year.
std::string setUpTahakkukOTahakkukAktar(runtime::Thread& thread);

enum class CopyOutcome {
    Declined, // anything but "&Evet": nothing changed
    Copied,   // every record of the range copied and the marks moved: the window closes
    Stopped,  // stopped by the user or a failed read or write; said how far it got, and
              // the marks were not moved
};

struct CopyResult {
    CopyOutcome outcome = CopyOutcome::Declined;
    std::int64_t copied = 0; // previous-period records written
    std::string line;        // what LINE1 shows at the end
};

// "Aktar" for the codes from..to (blank to: no upper bound); workingYear is the year read
// at set-up, whose coefficient record gets the marks.
CopyResult tahakkukOTahakkukAktar(runtime::Thread& thread, const std::string& from,
                                  const std::string& to, const std::string& workingYear);

} // namespace korvelan::engine
