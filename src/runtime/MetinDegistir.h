// MetinDegistir: replaces a token throughout a text, right to left, in place. The raw
// printer uses it for its control-code tokens and the report runner for its column
// references; both pass Windows-1254 bytes, and a zero byte is an ordinary byte here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvelan::runtime {

// The work area holds at most this many bytes; a longer text is cut to it first, and so
// is a result that grows past it.
inline constexpr std::size_t MetinDegistirWorkArea = 2'000'000;

// Removes the text's trailing blanks, then visits its positions from the last to the
// first. At each position the piece as long as the token is compared with the token,
// byte for byte and case-sensitively, trailing blanks ignored: a blank at the token's end
// matches a blank in the text or the end of the text (where a padded field goes on with
// blanks). A match is replaced by the replacement and the visit goes on one position to
// the left, so a piece may take in the start of a replacement just made ("aab" with "ab"
// by "b" gives "b") but a replacement is never searched from its own start.
// A token that is empty or all blanks has nothing to look for and changes nothing, not
// even the trailing blanks.
void MetinDegistir(std::string& text, std::string_view token, std::string_view replacement);

// The same for a fixed-size field: the result is cut or blank-filled to fieldSize bytes.
void MetinDegistir(std::string& text, std::string_view token, std::string_view replacement,
                   std::size_t fieldSize);

} // namespace korvelan::runtime
