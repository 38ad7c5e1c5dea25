// Character-wise access to UTF-8 text for the text functions and the pictures: lengths and
// positions count characters, as they did in the one-byte code page of the record files.
#include "platform/evaluator/Internal.h"

namespace korvelan::evaluator::detail {

namespace {

// Stands in for a byte that begins no well-formed sequence. Once encoded again it takes three
// bytes, so malformed input does not survive decode and encode unchanged and may grow.
constexpr char32_t kReplacement = 0xFFFD;

bool continuation(unsigned char c) {
    return (c & 0xC0u) == 0x80u;
}

// Length of the well-formed sequence at text[i], or 0 when none begins there.
std::size_t sequenceLength(std::string_view text, std::size_t i, char32_t& code) {
    // The caller must keep i below text.size(). The code is meaningful only when the result is not
    // 0, since a failed attempt may leave partial bits in it.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        code = c;
        return 1;
    }
    // min is the smallest code point that needs n bytes, kept to reject overlong forms after the
    // loop.
    std::size_t n = 0;
    char32_t min = 0;
    if ((c & 0xE0u) == 0xC0u) {
        n = 2;
        code = c & 0x1Fu;
        min = 0x80;
    } else if ((c & 0xF0u) == 0xE0u) {
        n = 3;
        code = c & 0x0Fu;
        min = 0x800;
    } else if ((c & 0xF8u) == 0xF0u) {
        n = 4;
        code = c & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > text.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if (!continuation(b))
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 0x03 and becomes 0xC0 | 0x29 =
        // 0xE9.
        code = (code << 6) | (b & 0x3Fu);
    }
    // C0 80 would yield 0, below min 0x80, so it is refused; surrogates are refused because UTF-8
    // does not encode them.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

std::u32string decode(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = 0;
        const std::size_t n = sequenceLength(utf8, i, code);
        if (n == 0) {
            // Only one byte is skipped, so a valid character after a broken sequence is kept: E2
            // 82 41 gives two replacements and then "A".
            out += kReplacement;
            ++i;
        } else {
            out += code;
            i += n;
        }
    }
    return out;
}

// Expects valid code points, as decode yields them; the ranges mirror the min values in
// sequenceLength.
std::string encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Advances exactly as decode does, so the count equals decode(utf8).size() without building the
// string.
std::size_t charCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count) {
        char32_t code = 0;
        const std::size_t n = sequenceLength(utf8, i, code);
        i += n == 0 ? 1 : n;
    }
    return count;
}

} // namespace korvelan::evaluator::detail
