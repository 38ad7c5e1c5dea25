// What the bulk windows share: the year typed as four digits, the company record and the
// coefficient record of a year read into their buffers, and the test of an asset against
// ranges of code, group and usage purpose, compared in the order of the keys.
#pragma once

#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::engine {

inline constexpr std::string_view YearNotFourDigits =
    "Yıl dört rakamla yazılmalıdır (örneğin 2007).";

// A year as the windows take it: four digits, nothing else.
bool fourDigitYear(std::string_view year);

// The first Yasal record into its buffer (cleared when there is none); its working year.
std::string readWorkingYear(runtime::Thread& thread);

// The coefficient record of year into the Degerleme buffer; false, the buffer cleared but
// for the year, when it is not stored.
bool fetchCoefficients(runtime::Thread& thread, std::string_view year);

// Ranges of usage purpose, group and asset code; a blank upper bound is no bound.
struct CodeRanges {
    std::string purposeFrom, purposeTo;
    std::string groupFrom, groupTo;
    std::string codeFrom, codeTo;
};

// Whether code lies above the code range: the walks in code order stop there.
bool pastCodeRange(const CodeRanges& ranges, std::string_view code);
// Whether the asset in the thread's asset buffer lies within the three ranges; the purpose
// is that of its group, read from Grub (blank when the group is missing).
bool withinRanges(runtime::Thread& thread, const CodeRanges& ranges);

} // namespace korvelan::engine
