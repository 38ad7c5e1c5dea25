// Windows-1254 and OEM 857 code page tables, the Turkish case pairs and collation weights,
// and the fixed-width field helpers built on them. All tables are computed at compile time
// from the short lists below, so there is no start-up work and no mutable state.
#include "platform/text/Text.h"

#include <array>
#include <cstring>

namespace korvelan::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Unicode of the Windows-1254 bytes 0x80..0xFF; U+FFFD marks the seven unassigned bytes.
// Bytes below 0x80 are ASCII.
constexpr std::array<char32_t, 128> kCp1254High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0xFFFD, 0xFFFD, // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178, // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // C8
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // D0: Ğ
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, // D8: İ Ş
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // E8
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // F0: ğ
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF, // F8: ı ş
};

// Code page 857 bytes of the Windows-1254 bytes 0x80..0xFF; '?' where 857 has no such
// character (the typographic marks of 0x80..0x9F, the euro sign, the unassigned bytes).
constexpr std::array<unsigned char, 128> kCp1254To857High = {
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0xFF, 0xAD, 0xBD, 0x9C, 0xCF, 0xBE, 0xDD, 0xF5, 0xF9, 0xB8, 0xD1, 0xAE, 0xAA, 0xF0, 0xA9, 0xEE,
    0xF8, 0xF1, 0xFD, 0xFC, 0xEF, 0xE6, 0xF4, 0xFA, 0xF7, 0xFB, 0xD0, 0xAF, 0xAC, 0xAB, 0xF3, 0xA8,
    0xB7, 0xB5, 0xB6, 0xC7, 0x8E, 0x8F, 0x92, 0x80, 0xD4, 0x90, 0xD2, 0xD3, 0xDE, 0xD6, 0xD7, 0xD8,
    0xA6, 0xA5, 0xE3, 0xE0, 0xE2, 0xE5, 0x99, 0xE8, 0x9D, 0xEB, 0xE9, 0xEA, 0x9A, 0x98, 0x9E, 0xE1,
    0x85, 0xA0, 0x83, 0xC6, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0xEC, 0xA1, 0x8C, 0x8B,
    0xA7, 0xA4, 0x95, 0xA2, 0x93, 0xE4, 0x94, 0xF6, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0x8D, 0x9F, 0xED,
};

// One letter of the collation order: its upper- and lower-case Windows-1254 bytes (equal
// when the letter has no upper case in the code page, as ß).
struct LetterPair {
    unsigned char upper; // upper-case byte
    unsigned char lower; // lower-case byte
};

// Every letter of Windows-1254 in collation order. The Turkish alphabet with Q, W and X
// gives the main order; the accented Latin-5 letters follow their base letter, so "kâr"
// sorts beside "kar" while still being a different key.
constexpr LetterPair kLetters[] = {
    {'A', 'a'},   {0xC0, 0xE0}, {0xC1, 0xE1}, {0xC2, 0xE2}, {0xC3, 0xE3}, {0xC4, 0xE4},
    {0xC5, 0xE5}, {0xC6, 0xE6}, {'B', 'b'},   {'C', 'c'},   {0xC7, 0xE7}, {'D', 'd'},
    {'E', 'e'},   {0xC8, 0xE8}, {0xC9, 0xE9}, {0xCA, 0xEA}, {0xCB, 0xEB}, {'F', 'f'},
    {'G', 'g'},   {0xD0, 0xF0}, {'H', 'h'},   {'I', 0xFD},  {0xDD, 'i'},  {0xCC, 0xEC},
    {0xCD, 0xED}, {0xCE, 0xEE}, {0xCF, 0xEF}, {'J', 'j'},   {'K', 'k'},   {'L', 'l'},
    {'M', 'm'},   {'N', 'n'},   {0xD1, 0xF1}, {'O', 'o'},   {0xD2, 0xF2}, {0xD3, 0xF3},
    {0xD4, 0xF4}, {0xD5, 0xF5}, {0x8C, 0x9C}, {0xD6, 0xF6}, {0xD8, 0xF8}, {'P', 'p'},
    {'Q', 'q'},   {'R', 'r'},   {'S', 's'},   {0x8A, 0x9A}, {0xDF, 0xDF}, {0xDE, 0xFE},
    {'T', 't'},   {'U', 'u'},   {0xD9, 0xF9}, {0xDA, 0xFA}, {0xDB, 0xFB}, {0xDC, 0xFC},
    {'V', 'v'},   {'W', 'w'},   {'X', 'x'},   {'Y', 'y'},   {0x9F, 0xFF}, {'Z', 'z'},
};

struct CaseTables {
    std::array<unsigned char, 256> upper{}; // upper-case partner of each byte
    std::array<unsigned char, 256> lower{}; // lower-case partner of each byte
    std::array<bool, 256> letter{};         // byte is one of kLetters
};

constexpr CaseTables makeCaseTables() {
    CaseTables t;
    for (int b = 0; b < 256; ++b) {
        t.upper[b] = static_cast<unsigned char>(b);
        t.lower[b] = static_cast<unsigned char>(b);
    }
    for (const LetterPair& p : kLetters) {
        t.upper[p.lower] = p.upper;
        t.lower[p.upper] = p.lower;
        t.letter[p.upper] = true;
        t.letter[p.lower] = true;
    }
    return t;
}

constexpr CaseTables kCase = makeCaseTables();

// Weights: 0 for the zero byte, 1 for the blank, then the other bytes below 'A' (controls,
// digits, ASCII punctuation) in byte order, then the letters pair by pair, then every
// remaining byte in byte order. Digits in byte order make "10" sort before "9" as text.
constexpr std::array<unsigned char, 256> makeWeights() {
    std::array<unsigned char, 256> w{};
    int next = 0;
    w[0] = static_cast<unsigned char>(next++);
    w[' '] = static_cast<unsigned char>(next++);
    for (int b = 1; b < 'A'; ++b) {
        if (b != ' ')
            w[b] = static_cast<unsigned char>(next++);
    }
    for (const LetterPair& p : kLetters) {
        w[p.upper] = static_cast<unsigned char>(next);
        w[p.lower] = static_cast<unsigned char>(next);
        ++next;
    }
    for (int b = 'A'; b < 256; ++b) {
        if (!kCase.letter[b])
            w[b] = static_cast<unsigned char>(next++);
    }
    return w;
}

constexpr std::array<unsigned char, 256> kWeights = makeWeights();

// One character read from UTF-8: its code point and length in bytes; ok is false for a
// malformed byte, which then counts as a one-byte character of its own.
struct Decoded {
    char32_t cp = 0;
    std::size_t len = 1;
    bool ok = false;
};

Decoded decodeUtf8(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80)
        return {b0, 1, true};
    std::size_t len = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80; // bounds of the second byte, which rule out overlong forms,
    unsigned char hi = 0xBF; // surrogates and code points above U+10FFFF
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;
        if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return {};
    }
    if (i + len > s.size())
        return {};
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        const unsigned char min = k == 1 ? lo : 0x80;
        const unsigned char max = k == 1 ? hi : 0xBF;
        if (b < min || b > max)
            return {};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, len, true};
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t cp1254ToUnicode(unsigned char b) {
    return b < 0x80 ? char32_t{b} : kCp1254High[b - 0x80];
}

// The Windows-1254 byte of a code point; false when the code page does not hold it.
bool unicodeToCp1254(char32_t cp, unsigned char& out) {
    if (cp < 0x80) {
        out = static_cast<unsigned char>(cp);
        return true;
    }
    if (cp == kReplacement)
        return false;
    // Most of 0xA0..0xFF is Latin-1 in place; check that slot first.
    if (cp >= 0xA0 && cp <= 0xFF && kCp1254High[cp - 0x80] == cp) {
        out = static_cast<unsigned char>(cp);
        return true;
    }
    for (std::size_t k = 0; k < kCp1254High.size(); ++k) {
        if (kCp1254High[k] == cp) {
            out = static_cast<unsigned char>(0x80 + k);
            return true;
        }
    }
    return false;
}

// Applies a byte mapping to the characters of UTF-8 text that Windows-1254 holds; every
// other character, and every malformed byte, is copied unchanged.
std::string mapCase(std::string_view utf8, const std::array<unsigned char, 256>& map) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Decoded d = decodeUtf8(utf8, i);
        unsigned char b = 0;
        if (d.ok && unicodeToCp1254(d.cp, b))
            appendUtf8(out, cp1254ToUnicode(map[b]));
        else
            out.append(utf8.substr(i, d.len));
        i += d.len;
    }
    return out;
}

bool isUpperCase(unsigned char c) {
    return kCase.lower[c] != c;
}

} // namespace

std::string toUtf8(std::string_view cp1254) {
    std::string out;
    out.reserve(cp1254.size());
    for (const char ch : cp1254)
        appendUtf8(out, cp1254ToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Decoded d = decodeUtf8(utf8, i);
        unsigned char b = 0;
        if (!d.ok || !unicodeToCp1254(d.cp, b))
            b = '?';
        out += static_cast<char>(b);
        i += d.len;
    }
    return out;
}

std::string firstUnstorable(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const Decoded d = decodeUtf8(utf8, i);
        unsigned char b = 0;
        if (!d.ok) {
            std::string out;
            appendUtf8(out, kReplacement);
            return out;
        }
        if (!unicodeToCp1254(d.cp, b)) {
            return std::string(utf8.substr(i, d.len));
        }
        i += d.len;
    }
    return {};
}

std::string cp1254ToCp857(std::string_view cp1254) {
    std::string out(cp1254);
    for (char& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80)
            ch = static_cast<char>(kCp1254To857High[b - 0x80]);
    }
    return out;
}

unsigned char upperByte(unsigned char c) {
    return kCase.upper[c];
}

unsigned char lowerByte(unsigned char c) {
    return kCase.lower[c];
}

std::string upper(std::string_view utf8) {
    return mapCase(utf8, kCase.upper);
}

std::string lower(std::string_view utf8) {
    return mapCase(utf8, kCase.lower);
}

unsigned char collationWeight(unsigned char c) {
    return kWeights[c];
}

int compare(std::string_view a, std::string_view b, bool caseSensitive) {
    const std::string ca = fromUtf8(a);
    const std::string cb = fromUtf8(b);
    const std::string_view ta = trimRight(ca);
    const std::string_view tb = trimRight(cb);
    const std::size_t n = ta.size() < tb.size() ? ta.size() : tb.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char wa = kWeights[static_cast<unsigned char>(ta[i])];
        const unsigned char wb = kWeights[static_cast<unsigned char>(tb[i])];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (ta.size() != tb.size())
        return ta.size() < tb.size() ? -1 : 1;
    if (caseSensitive) {
        // Equal weights mean each pair of bytes is one letter in two cases (or one byte).
        for (std::size_t i = 0; i < n; ++i) {
            const auto xa = static_cast<unsigned char>(ta[i]);
            const auto xb = static_cast<unsigned char>(tb[i]);
            if (xa != xb)
                return isUpperCase(xa) ? -1 : 1;
        }
    }
    return 0;
}

std::string_view trimRight(std::string_view s) {
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

void putPadded(char* dst, std::size_t size, std::string_view utf8) {
    const std::string bytes = fromUtf8(utf8);
    const std::size_t n = bytes.size() < size ? bytes.size() : size;
    std::memcpy(dst, bytes.data(), n);
    std::memset(dst + n, ' ', size - n);
}

std::string getPadded(const char* src, std::size_t size) {
    return toUtf8(trimRight(std::string_view(src, size)));
}

void putCString(char* dst, std::size_t size, std::string_view utf8) {
    if (size == 0)
        return;
    const std::string bytes = fromUtf8(utf8);
    const std::size_t n = bytes.size() < size - 1 ? bytes.size() : size - 1;
    std::memcpy(dst, bytes.data(), n);
    std::memset(dst + n, 0, size - n);
}

std::string getCString(const char* src, std::size_t size) {
    const void* zero = std::memchr(src, 0, size);
    const std::size_t n =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - src) : size;
    return toUtf8(std::string_view(src, n));
}

std::string cutToBytes(std::string_view utf8, std::size_t maxBytes) {
    // Every character, malformed bytes included, is one byte in Windows-1254.
    std::size_t i = 0;
    for (std::size_t count = 0; i < utf8.size() && count < maxBytes; ++count)
        i += decodeUtf8(utf8, i).len;
    return std::string(utf8.substr(0, i));
}

} // namespace korvelan::text
