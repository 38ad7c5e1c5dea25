// The code page conversions, Turkish case pairs, collation weights and fixed-width fields.
// The full code page tables are checked against the C library's iconv, the Turkish letters
// against the bytes the printers and record files expect.
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace korvelan::text {
namespace {

// Checks the conversions between UTF-8, Windows-1254 and code page 857, then the case pairs,
// collation weights, comparison and fixed-width fields that rest on them. byteString and iconvByte
// handle single bytes, so loops over all 256 values can hold the library's tables against iconv's;
// those tests skip where iconv lacks a code page. The Turkish letters have their bytes written out
// and need no iconv. Case, weights and compare are checked against each other, so a change to one
// table has to fit the others.
std::string byteString(unsigned char b) {
    return std::string(1, static_cast<char>(b));
}

// One byte through iconv; nothing when iconv does not know the code pages or the byte.
std::optional<std::string> iconvByte(const char* to, const char* from, unsigned char b) {
    iconv_t cd = iconv_open(to, from);
    // iconv_open reports failure with the value -1 cast to its handle type, not with a null
    // pointer.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char in = static_cast<char>(b);
    char out[8];
    // iconv moves the pointers it is given and lowers the counts, so it gets pointers of its own,
    // separate from the buffers.
    char* inPtr = &in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // The handle is closed before the result is looked at, so the failing path releases it as
    // well.
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        return std::nullopt;
    // outPtr now stands behind the last byte written, so the distance is the length: one byte for
    // 'A', three for the euro sign in UTF-8.
    return std::string(out, static_cast<std::size_t>(outPtr - out));
}

struct TurkishLetter {
    const char* utf8;
    unsigned char cp1254;
    unsigned char cp857;
};

// Each row needs a byte in both code pages, because the test converts the letter to each. Dotted
// and dotless i are separate letters here, in both cases.
constexpr TurkishLetter kTurkish[] = {
    {"Ç", 0xC7, 0x80}, {"ç", 0xE7, 0x87}, {"Ğ", 0xD0, 0xA6}, {"ğ", 0xF0, 0xA7}, {"İ", 0xDD, 0x98},
    {"ı", 0xFD, 0x8D}, {"Ö", 0xD6, 0x99}, {"ö", 0xF6, 0x94}, {"Ş", 0xDE, 0x9E}, {"ş", 0xFE, 0x9F},
    {"Ü", 0xDC, 0x9A}, {"ü", 0xFC, 0x81}, {"Â", 0xC2, 0xB6}, {"â", 0xE2, 0x83}, {"Î", 0xCE, 0xD7},
    {"î", 0xEE, 0x8C}, {"Û", 0xDB, 0xEA}, {"û", 0xFB, 0x96},
};

TEST(Text, TurkishLettersConvertThroughBothCodePages) {
    for (const TurkishLetter& l : kTurkish) {
        SCOPED_TRACE(l.utf8);
        EXPECT_EQ(fromUtf8(l.utf8), byteString(l.cp1254));
        EXPECT_EQ(toUtf8(byteString(l.cp1254)), l.utf8);
        EXPECT_EQ(cp1254ToCp857(byteString(l.cp1254)), byteString(l.cp857));
    }
    // The literal is split after \xF0 because the following 'a' is a hexadecimal digit and would
    // otherwise join the escape.
    EXPECT_EQ(fromUtf8("Ağaç Işığı"), "A\xF0"
                                      "a\xE7 I\xFE\xFD\xF0\xFD");
    EXPECT_EQ(cp1254ToCp857(fromUtf8("Ağaç Işığı")), "A\xA7"
                                                     "a\x87 I\x9F\x8D\xA7\x8D");
}

TEST(Text, EveryCp1254ByteMatchesTheSystemTable) {
    // A plain 'A' fails only when iconv lacks the code page, which tells that case apart from a
    // single byte without a character.
    if (!iconvByte("UTF-8", "WINDOWS-1254", 'A'))
        GTEST_SKIP() << "iconv has no Windows-1254";
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto byte = static_cast<unsigned char>(b);
        const std::optional<std::string> system = iconvByte("UTF-8", "WINDOWS-1254", byte);
        if (system) {
            EXPECT_EQ(toUtf8(byteString(byte)), *system);
            EXPECT_EQ(fromUtf8(*system), byteString(byte));
        } else {
            // A byte that stands for no character does not survive the round trip: it becomes the
            // replacement character, and that comes back as a question mark.
            EXPECT_EQ(toUtf8(byteString(byte)), "\xEF\xBF\xBD"); // U+FFFD
            EXPECT_EQ(fromUtf8(toUtf8(byteString(byte))), "?");
        }
    }
}

TEST(Text, EveryCp1254ByteMatchesTheSystemOemTable) {
    if (!iconvByte("IBM857", "WINDOWS-1254", 'A'))
        GTEST_SKIP() << "iconv has no code page 857";
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto byte = static_cast<unsigned char>(b);
        // No result means that the character has no place in code page 857, and the library must
        // then put a question mark there.
        const std::string expected = iconvByte("IBM857", "WINDOWS-1254", byte).value_or("?");
        EXPECT_EQ(cp1254ToCp857(byteString(byte)), expected);
    }
}

TEST(Text, OemConversionPassesControlCodesAndMarksMissingCharacters) {
    const std::string job = "\x1B@\x0C\r\nTL\t";
    EXPECT_EQ(cp1254ToCp857(job), job);
    // The euro sign and the curly quotes have bytes in Windows-1254 but none in code page 857.
    // Five characters go in and five bytes come out, so the column positions hold.
    EXPECT_EQ(cp1254ToCp857(fromUtf8("€ “x”")), "? ?x?");
}

TEST(Text, CharactersOutsideCp1254BecomeQuestionMarks) {
    // The euro sign is outside ASCII but has its own byte, so it must not become a question mark.
    EXPECT_EQ(fromUtf8("€"), "\x80");
    EXPECT_EQ(fromUtf8("aΩb"), "a?b");
    EXPECT_EQ(fromUtf8("中文"), "??");
    // One mark stands for one character, however many UTF-8 bytes it took, here four.
    EXPECT_EQ(fromUtf8("😀"), "?");
    // Malformed: a lone continuation byte, a cut sequence, an overlong form, a surrogate.
    EXPECT_EQ(fromUtf8("a\x80"
                       "b"),
              "a?b");
    EXPECT_EQ(fromUtf8("a\xC3"), "a?");
    // Malformed input counts by the byte instead: two marks for the overlong form, three for the
    // surrogate below.
    EXPECT_EQ(fromUtf8("\xC0\xAF"), "??");
    EXPECT_EQ(fromUtf8("\xED\xA0\x80"), "???");
}

TEST(Text, TheFirstCharacterTheCodePageCannotHoldIsNamed) {
    // An empty first means that every character can be stored. Otherwise it is the offending
    // character itself in UTF-8, or the replacement character where the input is malformed.
    struct Case {
        std::string utf8;
        std::string first;
    };
    const Case cases[] = {
        {"", ""},
        {"Çalışma Masası ĞÜŞİÖÇ ğüşıöç € ‰ Œ", ""}, // every one has its byte
        {"B✓", "✓"},
        {"a€b→c✓", "→"},                         // the first of two
        {"Ünlü 😀", "😀"},                         // four bytes in UTF-8
        {"Α", "Α"},                              // Greek capital alpha, not the Latin A
        {std::string("ok\xC3"), "\xEF\xBF\xBD"}, // a cut sequence
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstUnstorable(c.utf8), c.first) << c.utf8;
        // Exactly the texts that come back whole from their record bytes.
        EXPECT_EQ(c.first.empty(), toUtf8(fromUtf8(c.utf8)) == c.utf8) << c.utf8;
    }
}

TEST(Text, UpperAndLowerUseTheTurkishPairs) {
    struct CaseCase {
        const char* text;
        const char* upper;
        const char* lower;
    };
    // The first row holds the rule: i pairs with İ and ı with I, so "ıiIİ" becomes "IİIİ" or
    // "ıiıi". ß and the characters outside the code page pass through both functions unchanged,
    // even the Greek ω, which has a capital.
    constexpr CaseCase kCases[] = {
        {"ıiIİ", "IİIİ", "ıiıi"},
        {"çöşüğ", "ÇÖŞÜĞ", "çöşüğ"},
        {"ÇÖIŞÜĞİ", "ÇÖIŞÜĞİ", "çöışüği"},
        {"çöışüği", "ÇÖIŞÜĞİ", "çöışüği"},
        {"istanbul izmir", "İSTANBUL İZMİR", "istanbul izmir"},
        {"DİYARBAKIR", "DİYARBAKIR", "diyarbakır"},
        {"kâr élan", "KÂR ÉLAN", "kâr élan"},
        {"12-ab_ß", "12-AB_ß", "12-ab_ß"},
        {"Ωω中 x", "Ωω中 X", "Ωω中 x"},
    };
    for (const CaseCase& c : kCases) {
        EXPECT_EQ(upper(c.text), c.upper) << c.text;
        EXPECT_EQ(lower(c.text), c.lower) << c.text;
    }
}

TEST(Text, CaseBytesArePairs) {
    EXPECT_EQ(upperByte('i'), 0xDD);
    EXPECT_EQ(upperByte(0xFD), 'I');
    EXPECT_EQ(lowerByte('I'), 0xFD);
    EXPECT_EQ(lowerByte(0xDD), 'i');
    EXPECT_EQ(upperByte(0xFF), 0x9F); // ÿ Ÿ
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        SCOPED_TRACE(b);
        EXPECT_EQ(upperByte(upperByte(c)), upperByte(c));
        EXPECT_EQ(lowerByte(lowerByte(c)), lowerByte(c));
        // A byte that changes must come back: 'i' goes to 0xDD and returns to 'i'. Bytes that stay
        // as they are prove nothing here and are skipped.
        if (upperByte(c) != c) {
            EXPECT_EQ(lowerByte(upperByte(c)), c);
        }
        if (lowerByte(c) != c) {
            EXPECT_EQ(upperByte(lowerByte(c)), c);
        }
    }
}

TEST(Text, CollationWeightsFollowTheTurkishOrder) {
    const std::string order =
        fromUtf8("AaBbCcÇçDdEeFfGgĞğHhIıİiJjKkLlMmNnOoÖöPpQqRrSsŞşTtUuÜüVvWwXxYyZz");
    // One byte for each character, 32 letters in two cases, so even positions hold capitals and
    // the next position the matching small letter.
    ASSERT_EQ(order.size(), 64u);
    for (std::size_t i = 0; i < order.size(); i += 2) {
        const auto up = static_cast<unsigned char>(order[i]);
        const auto low = static_cast<unsigned char>(order[i + 1]);
        EXPECT_EQ(collationWeight(up), collationWeight(low)) << i;
        // The small letter of the previous pair must weigh less than this capital, as 'a' before
        // 'B'. With equal weights inside each pair, this orders the whole alphabet.
        if (i > 0) {
            EXPECT_LT(collationWeight(static_cast<unsigned char>(order[i - 1])),
                      collationWeight(up));
        }
    }
    EXPECT_EQ(collationWeight(0), 0);
    EXPECT_EQ(collationWeight(' '), 1);
    // The loop stops at '8' because each step looks at the next digit too.
    for (unsigned char d = '0'; d < '9'; ++d)
        EXPECT_LT(collationWeight(d), collationWeight(d + 1));
    EXPECT_LT(collationWeight('9'), collationWeight('A'));
    EXPECT_LT(collationWeight('-'), collationWeight('0'));
}

TEST(Text, OnlyCasePartnersShareAWeight) {
    for (int a = 0; a < 256; ++a) {
        for (int b = a + 1; b < 256; ++b) {
            const auto ca = static_cast<unsigned char>(a);
            const auto cb = static_cast<unsigned char>(b);
            const bool partners = upperByte(ca) == upperByte(cb);
            EXPECT_EQ(collationWeight(ca) == collationWeight(cb), partners) << a << ' ' << b;
        }
    }
}

TEST(Text, CompareSortsAShuffledListInTurkishOrder) {
    // Texts compare letter by letter, so "10" stands before "9". Case decides only between texts
    // that are otherwise the same: "A" comes before "a", yet "a" comes before "Ab".
    const std::vector<std::string> expected = {
        "",
        "10",
        "9",
        "A",
        "a",
        "Ab",
        "B",
        "C",
        "c",
        "Ç",
        "ç",
        "D",
        "Ğ",
        "ğ",
        "H",
        "I",
        "ı",
        "ıa",
        "İ",
        "i",
        "J",
        "O",
        "Ö",
        "P",
        "S",
        "Ş",
        "ş",
        "T",
        "Ü",
        "V",
        "Z",
        "zzzzzzzzzzzz",
        "zzzzzzzzzzzzz",
    };
    std::vector<std::string> list = expected;
    std::reverse(list.begin(), list.end());
    // Reversing and rotating give a disorder that is the same on every run, so a failure can be
    // repeated.
    std::rotate(list.begin(), list.begin() + 11, list.end());
    // The third argument makes capitals come first on a tie. Without it "A" and "a" would be
    // equal, and std::sort may leave equal items in either order.
    std::sort(list.begin(), list.end(),
              [](const std::string& x, const std::string& y) { return compare(x, y, true) < 0; });
    EXPECT_EQ(list, expected);
}

TEST(Text, CompareFoldsCaseAndIgnoresTrailingBlanks) {
    struct CompareCase {
        const char* a;
        const char* b;
        int caseless;
        int caseSensitive;
    };
    // Trailing blanks are ignored in both modes, so "AB  " and "ab" differ by case alone. A
    // leading blank counts, and " A" sorts before "A".
    constexpr CompareCase kCases[] = {
        {"ı", "I", 0, 1},           {"i", "İ", 0, 1},    {"I", "i", -1, -1}, {"ı", "i", -1, -1},
        {"ÇAĞ", "çağ", 0, -1},      {"A", "a", 0, -1},   {"a", "B", -1, -1}, {"AB  ", "ab", 0, -1},
        {"AB", "ABC", -1, -1},      {"Ç", "C", 1, 1},    {"Ç", "D", -1, -1}, {"10", "9", -1, -1},
        {"A001", "a001   ", 0, -1}, {" A", "A", -1, -1}, {"", "   ", 0, 0},
    };
    for (const CompareCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" vs \"" << c.b << '"');
        EXPECT_EQ(compare(c.a, c.b), c.caseless);
        // Swapping the arguments must flip the sign; a sort relies on that.
        EXPECT_EQ(compare(c.b, c.a), -c.caseless);
        EXPECT_EQ(compare(c.a, c.b, true), c.caseSensitive);
        EXPECT_EQ(compare(c.b, c.a, true), -c.caseSensitive);
    }
}

TEST(Text, WeightStringsCompareLikeTexts) {
    const std::vector<std::string> texts = {"Çam",  "cam", "CAM", "Dal", "ılık", "Ilık", "iğne",
                                            "İğne", "10",  "9",   "9 ",  "Öz",   "Oz",   "z"};
    const auto weights = [](const std::string& s) {
        std::string w;
        const std::string bytes = fromUtf8(s); // trimRight views it: it must outlive the loop
        // Trailing blanks go first, as in compare: with the blank's weight kept, "9 " would sort
        // after "9" instead of equal to it.
        for (const char ch : trimRight(bytes))
            w += static_cast<char>(collationWeight(static_cast<unsigned char>(ch)));
        return w;
    };
    // std::string::compare may return any positive or negative number, while compare gives -1, 0
    // or 1, so only the signs are matched.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            EXPECT_EQ(sign(weights(a).compare(weights(b))), compare(a, b)) << a << " " << b;
        }
    }
}

TEST(Text, TrimRightRemovesOnlyBlanks) {
    EXPECT_EQ(trimRight("ab  "), "ab");
    EXPECT_EQ(trimRight("  ab"), "  ab");
    EXPECT_EQ(trimRight("ab\t"), "ab\t");
    EXPECT_EQ(trimRight("    "), "");
    EXPECT_EQ(trimRight(""), "");
}

TEST(Text, PaddedFieldIsCutOnACharacterAndBlankFilled) {
    struct PadCase {
        const char* value;
        std::size_t size;
        std::string bytes;
        const char* readBack;
    };
    // The size counts Windows-1254 bytes, not UTF-8 ones: the first value has 16 letters, 15 fit
    // and the last is dropped whole. "Işık" takes four of its eight bytes and blanks fill the
    // rest.
    const PadCase kCases[] = {
        {"ÇĞİÖŞÜçğıöşüÇĞİÖ", 15, fromUtf8("ÇĞİÖŞÜçğıöşüÇĞİ"), "ÇĞİÖŞÜçğıöşüÇĞİ"},
        {"Işık", 8, "I\xFE\xFDk    ", "Işık"},
        {"", 3, "   ", ""},
        {"  x", 4, "  x ", "  x"},
        {"Ω中€", 4, "??\x80 ", "??€"},
        {"abc", 0, "", ""},
    };
    for (const PadCase& c : kCases) {
        SCOPED_TRACE(c.value);
        // The buffer is larger than the largest field, and its '#' filling shows a write past the
        // end.
        std::array<char, 20> buf;
        buf.fill('#');
        putPadded(buf.data(), c.size, c.value);
        EXPECT_EQ(std::string(buf.data(), c.size), c.bytes);
        EXPECT_EQ(buf[c.size], '#'); // nothing written past the field
        EXPECT_EQ(getPadded(buf.data(), c.size), c.readBack);
    }
}

TEST(Text, CStringFieldHoldsAtMostSizeLessOneCharacters) {
    struct CCase {
        const char* value;
        std::size_t size;
        std::string bytes;
        const char* readBack;
    };
    // The size includes the closing zero, so "Ankara" in six bytes keeps "Ankar", and a field of
    // one byte holds the zero alone. Unused bytes are zeros here, not blanks. The expected strings
    // are given a length because a plain literal would end at its first zero.
    const CCase kCases[] = {
        {"Ankara", 6, std::string("Ankar\0", 6), "Ankar"},
        {"İz", 6, std::string("\xDDz\0\0\0\0", 6), "İz"},
        {"ab", 1, std::string("\0", 1), ""},
        {"", 3, std::string(3, '\0'), ""},
    };
    for (const CCase& c : kCases) {
        SCOPED_TRACE(c.value);
        std::array<char, 20> buf;
        buf.fill('#');
        putCString(buf.data(), c.size, c.value);
        EXPECT_EQ(std::string(buf.data(), c.size), c.bytes);
        EXPECT_EQ(buf[c.size], '#');
        EXPECT_EQ(getCString(buf.data(), c.size), c.readBack);
    }
    // A stored value without its zero byte reads to the end of the field.
    EXPECT_EQ(getCString("\xE7"
                         "ay",
                         3),
              "çay");
}

TEST(Text, CutToBytesCountsCharactersOfTheCp1254Form) {
    // The result is still UTF-8: three letters are kept, which take six bytes here but three in
    // the record.
    EXPECT_EQ(cutToBytes("ÇĞİÖŞ", 3), "ÇĞİ");
    EXPECT_EQ(cutToBytes("abc", 10), "abc");
    // Characters without a byte count as one, the room their question mark takes, but they stay
    // unchanged in the result.
    EXPECT_EQ(cutToBytes("aΩ中b", 3), "aΩ中");
    EXPECT_EQ(cutToBytes("ğ\x80x", 2), "ğ\x80");
    EXPECT_EQ(cutToBytes("şey", 0), "");
    EXPECT_EQ(fromUtf8(cutToBytes("ÇĞİÖŞÜçğıöşüÇĞİÖ", 15)).size(), 15u);
}

} // namespace
} // namespace korvelan::text
