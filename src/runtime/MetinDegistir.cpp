// MetinDegistir: the right-to-left token replacement. The part of the text already
// visited is kept reversed, so each step reads and rewrites only its front end and a
// text with many matches costs time in proportion to its length.

#include "runtime/MetinDegistir.h"

#include <algorithm>

namespace korvelan::runtime {

namespace {

std::string_view withoutTrailingBlanks(std::string_view s) {
    const auto last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

} // namespace

void MetinDegistir(std::string& text, std::string_view token, std::string_view replacement) {
    if (withoutTrailingBlanks(token).empty()) {
        return;
    }
    std::string_view work = withoutTrailingBlanks(text);
    work = work.substr(0, std::min(work.size(), MetinDegistirWorkArea));

    // done holds the text from the position after the current one to the end, reversed:
    // its last byte is the byte right after the current position.
    std::string done;
    done.reserve(work.size());
    const std::size_t rest = token.size() - 1; // bytes of the piece beyond its first
    for (std::size_t pos = work.size(); pos-- > 0;) {
        // The piece is work[pos] followed by up to rest bytes of done; past the end of
        // the text it reads as blanks, which is what ignoring trailing blanks amounts to.
        bool match = work[pos] == token[0];
        for (std::size_t k = 1; match && k <= rest; ++k) {
            const char c = k <= done.size() ? done[done.size() - k] : ' ';
            match = c == token[k];
        }
        if (match) {
            done.resize(done.size() - std::min(rest, done.size()));
            done.append(replacement.rbegin(), replacement.rend());
        } else {
            done.push_back(work[pos]);
        }
    }
    std::reverse(done.begin(), done.end());
    if (done.size() > MetinDegistirWorkArea) {
        done.resize(MetinDegistirWorkArea);
    }
    text = std::move(done);
}

void MetinDegistir(std::string& text, std::string_view token, std::string_view replacement,
                   std::size_t fieldSize) {
    MetinDegistir(text, token, replacement);
    text.resize(fieldSize, ' ');
}

} // namespace korvelan::runtime
