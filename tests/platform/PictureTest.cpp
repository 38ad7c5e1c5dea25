// Display pictures on tables of values: numbers with widths, decimals, grouping, signs,
// fills and blank zeros; dates in every form; times; patterns; texts; pictures that are
// not pictures; and formatted texts read back into their values.
#include "platform/evaluator/Picture.h"

#include "platform/calendar/Calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvelan::evaluator {
namespace {

// One row of a formatting table. The expected text is a std::string, so EXPECT_EQ compares
// characters rather than pointers, and every padding blank in it counts.
struct NumberCase {
    double value;
    const char* picture;
    std::string expected;
};

// Dates reach formatPicture as plain numbers, so the day number is widened to double to fit the
// value column of a NumberCase or BackCase.
double day(int y, int m, int d) {
    return calendar::dayNumber(y, m, d);
}

// Runs a table through formatPicture. A mismatch is reported at the line of this helper, not of
// the row, so the value and picture streamed into the message are what identify the row.
void expectNumbers(const std::vector<NumberCase>& cases) {
    // EXPECT lets the remaining rows run after a mismatch.
    for (const NumberCase& c : cases)
        EXPECT_EQ(formatPicture(c.value, c.picture), c.expected)
            << c.value << " with " << c.picture;
}

// The width counts group marks, decimal mark and sign. 1234567.891 becomes the 12 characters
// 1,234,567.89 and gets three blanks in front to fill 15. -999,999,999.99 fills 15 exactly, while
// 9,999,999,999.99 needs 16, so the whole field turns into # marks rather than showing a cut
// number.
TEST(Picture, NumbersInTheReportPictures) {
    expectNumbers({
        {1234567.891, "@n15.2", "   1,234,567.89"},
        {-1234.5, "@n15.2", "      -1,234.50"},
        {0, "@n15.2", "           0.00"},
        {999999999.99, "@n15.2", " 999,999,999.99"},
        {9999999999.99, "@n15.2", "###############"},
        {-999999999.99, "@n15.2", "-999,999,999.99"},
        {1500.5, "@n13.2", "     1,500.50"},
        {1234.5, "@n14.2", "      1,234.50"},
        {12345678.9, "@n18.2", "     12,345,678.90"},
        {20, "@n5.2", "20.00"},
        {1.1, "@n6.4", "1.1000"},
        {12.3456, "@n6.4", "######"},
        {10, "@N_5", "   10"},
        {12345, "@N_5", "12345"},
        {123456, "@N_5", "#####"},
        {1234567, "@n11", "  1,234,567"},
        {0, "@n1b", " "},
        {5, "@n1b", "5"},
        {-1.5, "@n-12.5", "    -1.50000"},
        {1234.5, "@n13.5", "  1,234.50000"},
        {0.1234567, "@n11.7", "  0.1234567"},
    });
}

// Sign and blankness are settled on the rounded value: -0.001 shows 0.00 without a minus, and
// 0.004 under a b picture counts as zero and is blanked. A picture with no width, such as @n, pads
// nothing and cannot overflow.
TEST(Picture, NumbersRoundHalvesAwayFromZeroDecimalExact) {
    expectNumbers({
        {2.675, "@n6.2", "  2.68"},
        {1.005, "@n5.2", " 1.01"},
        {-2.675, "@n6.2", " -2.68"},
        {0.5, "@n3", "  1"},
        {-0.001, "@n6.2", "  0.00"},
        {0.004, "@n6.2b", "      "},
        {1234.5, "@n", "1,235"},
        {0.1 + 0.2, "@n.2", "0.30"},
    });
}

// Marks around the number use up width too: the currency sign, the ~ TL~ tail and both brackets.
// With a trailing minus or brackets a positive number keeps a blank in the closing place, so
// digits line up with those of negative rows. Zero fill goes between the sign and the digits
// (-0045). A backtick makes the comma the decimal mark and the point the group mark. The v shows
// no decimal mark: 123.45 with two decimals prints 12345.
TEST(Picture, SignsFillsGroupingAndCurrency) {
    expectNumbers({
        {-1234.5, "@n-15.2", "      -1,234.50"},
        {-1234.5, "@n15.2-", "      1,234.50-"},
        {1234.5, "@n15.2-", "      1,234.50 "},
        {-1234.5, "@n(15.2)", "     (1,234.50)"},
        {1234.5, "@n(15.2)", "      1,234.50 "},
        {45, "@n05", "00045"},
        {-45, "@n05", "-0045"},
        {45, "@n*6", "****45"},
        {1234.5, "@n15`2", "       1.234,50"},
        {1234567.5, "@n15.`2", "   1.234.567,50"},
        {1234567, "@n12_", "   1 234 567"},
        {1234567, "@n12-", "  1,234,567 "},
        {123.45, "@n7v2", "  12345"},
        {1234.5, "@n$10.2", " $1,234.50"},
        {1234.5, "@n13.2~ TL~", "  1,234.50 TL"},
        {1234.5, "@N15.2", "       1,234.50"},
    });
}

// A mark after the form number replaces the default point between the parts, with the backtick
// standing for a comma. The last row adds 0.75 to the day number: the fraction is dropped, so the
// date does not move to the next day.
TEST(Picture, DatesInEveryForm) {
    const double d = day(2026, 12, 20);
    expectNumbers({
        {day(2005, 1, 1), "@d6b", "01.01.2005"},
        {d, "@d6", "20.12.2026"},
        {d, "@D6", "20.12.2026"},
        {d, "@d6/", "20/12/2026"},
        {d, "@d6-", "20-12-2026"},
        {d, "@d6_", "20 12 2026"},
        {d, "@d6`", "20,12,2026"},
        {d, "@d1", "12.20.26"},
        {d, "@d2", "12.20.2026"},
        {d, "@d3", "Dec 20, 2026"},
        {d, "@d4", "December 20, 2026"},
        {d, "@d5", "20.12.26"},
        {d, "@d7", "20 Dec 26"},
        {d, "@d8", "20 Dec 2026"},
        {d, "@d9", "26.12.20"},
        {d, "@d10", "2026.12.20"},
        {d, "@d11", "261220"},
        {d, "@d12", "20261220"},
        {d, "@d13", "12.26"},
        {d, "@d14", "12.2026"},
        {d, "@d15", "26.12"},
        {d, "@d16", "2026.12"},
        {d, "@d17", "20.12.26"},
        {d, "@d18", "20 December 2026"},
        {d + 0.75, "@d6", "20.12.2026"},
    });
}

// Blanks are as wide as the date would have been, ten for @d6 and eight for @d12, with or without
// the b, so columns stay aligned. Numbers below the first date, such as 3, count as no date. 1e300
// fits no integer type, and converting it to one would be undefined behaviour, so the range has to
// be tested on the double.
TEST(Picture, NoDateShowsBlanks) {
    expectNumbers({
        {0, "@d6b", "          "},
        {0, "@d6", "          "},
        {3, "@d6", "          "},
        {-74514, "@d6", "          "},
        {1e300, "@d12", "        "},
    });
}

TEST(Picture, Times) {
    // Hundredths of a second since midnight: 14 * 360000 + 30 * 6000 + 15 * 100 + 25. Zero is
    // therefore a real time, midnight, blanked only by the b, while 8640000 is a full 24 hours and
    // shows blanks as out of range.
    const double t = 5221525; // 14:30:15.25
    expectNumbers({
        {t, "@t1", "14:30"},
        {t, "@t2", "1430"},
        {t, "@t3", "02:30PM"},
        {t, "@t4", "14:30:15"},
        {t, "@t5", "143015"},
        {t, "@t6", "02:30:15PM"},
        {t, "@t4.", "14.30.15"},
        {360000 * 9, "@t3", "09:00AM"},
        {0, "@t3", "12:00AM"},
        {0, "@t1", "00:00"},
        {0, "@t1b", "     "},
        {8640000, "@t1", "     "},
    });
}

// Digits fill the places from the right. A < place shows a blank for a leading zero where a #
// place shows the digit, so 0 in <<# still prints one 0. Six digits do not fit the four places of
// ##.##, and the overflow marks cover the full five characters, the point included.
TEST(Picture, Patterns) {
    expectNumbers({
        {5551212, "@p###-####p", "555-1212"},
        {42, "@p<<#p", " 42"},
        {7, "@p<<#p", "  7"},
        {0, "@p<<#p", "  0"},
        {0, "@p##.##pb", "     "},
        {1234, "@P##.##P", "12.34"},
        {123456, "@p##.##p", "#####"},
    });
}

// Widths count characters, not bytes: Işık is four characters but six bytes in UTF-8, so @s5 adds
// one blank, and cutting at five must not split Ş.
TEST(Picture, Texts) {
    EXPECT_EQ(formatPicture("abc", "@s5"), "abc  ");
    EXPECT_EQ(formatPicture("abcdef", "@s3"), "abc");
    EXPECT_EQ(formatPicture("Işık", "@s5"), "Işık ");
    EXPECT_EQ(formatPicture("Şeker Bayramı", "@S5"), "Şeker");
    EXPECT_EQ(formatPicture("ab", "@s"), "ab");
    EXPECT_EQ(formatPicture(12.5, "@s6"), "12.5  ");
    // The widest text picture of the report columns keeps a long text whole and pads it.
    EXPECT_EQ(formatPicture(std::string(200, 'x'), "@s255"),
              std::string(200, 'x') + std::string(55, ' '));
    // Too long a text is cut to the width; the # marks of an overflowing number do not apply here.
    EXPECT_EQ(formatPicture(std::string(300, 'y'), "@s255"), std::string(255, 'y'));
    // A text under a number picture is read as a number first, and one that is no number, like
    // kod, formats as zero.
    EXPECT_EQ(formatPicture("10", "@N_5"), "   10");
    EXPECT_EQ(formatPicture("kod", "@n5"), "    0");
    EXPECT_EQ(formatPicture(12.5, "@"), "12.5");
    EXPECT_EQ(formatPicture("x y", ""), "x y");
}

// Each row breaks one rule: an unknown letter, something left over at the end, a form out of range
// or absent, an unpaired bracket, an unclosed pattern or ~ text, or a width that is negative or
// too large. Formatting must then fall back to the bare value, with no padding and no # marks.
TEST(Picture, TextsThatAreNotPicturesShowTheValueAsItIs) {
    for (const char* bad : {"@q", "@n15.2x", "@d19", "@d0", "@d", "@n(15.2", "@n15.2)", "@p###",
                            "@s-3", "@t9", "@n9..2", "@s9999999", "@n~TL"}) {
        EXPECT_FALSE(parsePicture(bad).has_value()) << bad;
        EXPECT_EQ(formatPicture(1234.5, bad), "1234.5") << bad;
        EXPECT_EQ(formatPicture("abc", bad), "abc") << bad;
    }
}

// Parsing ignores blanks around the picture and the case of its letter, and the @ may be left out,
// as in s20. A groupMark of 0 means no grouping. Each ASSERT_TRUE guards the dereferences after
// it, since reading through an empty optional is undefined.
TEST(Picture, ParsedFieldsOfTheCommonPictures) {
    const auto n = parsePicture("@n-15.2");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->kind, Picture::Kind::Number);
    EXPECT_EQ(n->width, 15);
    EXPECT_EQ(n->decimals, 2);
    EXPECT_EQ(n->groupMark, ',');
    EXPECT_EQ(n->decimalMark, '.');
    EXPECT_EQ(n->sign, Picture::Sign::Leading);

    const auto q = parsePicture(" @N_5 ");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->width, 5);
    EXPECT_EQ(q->groupMark, 0);

    const auto d = parsePicture("@d6b");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, Picture::Kind::Date);
    EXPECT_EQ(d->form, 6);
    EXPECT_TRUE(d->blankWhenZero);

    const auto s = parsePicture("s20");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kind, Picture::Kind::Text);
    EXPECT_EQ(s->width, 20);
}

// An empty expected value means the text cannot be read, which is distinct from 0, the reading of
// a blank text.
struct BackCase {
    const char* text;
    const char* picture;
    std::optional<double> expected;
};

// The picture decides what a text means: 12345 under @n7v2 is divided by 100, and 12.2026 under
// @d14 has no day and becomes the first of the month. Impossible values are refused rather than
// carried over, so 31.02.2005 does not turn into a day in March. 12:05AM is five minutes after
// midnight, 5 * 6000 = 30000.
TEST(Picture, FormattedTextsReadBack) {
    const std::vector<BackCase> cases = {
        {"   1,234,567.89", "@n15.2", 1234567.89},
        {"1.234,50", "@n15`2", 1234.5},
        {"(1,234.50)", "@n(15.2)", -1234.5},
        {"1,234.50-", "@n15.2-", -1234.5},
        {" $1,234.50", "@n$10.2", 1234.5},
        {"  12345", "@n7v2", 123.45},
        {"", "@n15.2", 0},
        {"12a", "@n5", std::nullopt},
        {"01.01.2005", "@d6", day(2005, 1, 1)},
        {"20/12/2026", "@d6/", day(2026, 12, 20)},
        {"12.20.26", "@d1", day(2026, 12, 20)},
        {"Dec 20, 2026", "@d3", day(2026, 12, 20)},
        {"20 December 2026", "@d18", day(2026, 12, 20)},
        {"20261220", "@d12", day(2026, 12, 20)},
        {"12.2026", "@d14", day(2026, 12, 1)},
        {"   ", "@d6", 0},
        {"31.02.2005", "@d6", std::nullopt},
        {"2005", "@d6", std::nullopt},
        {"14:30:15", "@t4", 5221500},
        {"02:30PM", "@t3", 5220000},
        {"12:05AM", "@t3", 30000},
        {"1430", "@t2", 5220000},
        {"25:00", "@t1", std::nullopt},
        {"555-1212", "@p###-####p", 5551212},
        {"12.5", "@s10", 12.5},
        {"    -1.50000", "@n-12.5", -1.5},
        {"  1,234.50000", "@n13.5", 1234.5},
        {"  0.1234567", "@n11.7", 0.1234567},
    };
    for (const BackCase& c : cases) {
        const auto p = parsePicture(c.picture);
        // A picture that fails to parse ends the whole test here, leaving later rows unchecked.
        ASSERT_TRUE(p) << c.picture;
        EXPECT_EQ(deformatPicture(c.text, *p), c.expected) << c.text << " with " << c.picture;
    }
}

// The values have at most two decimals and fit the narrowest picture, so formatting loses nothing
// and exact equality is fair. A value with more decimals or one too wide for its picture would not
// survive the trip.
TEST(Picture, NumbersRoundTripThroughTheirPicture) {
    for (const char* picture : {"@n15.2", "@n-15.2", "@n15.2-", "@n(15.2)", "@n15`2", "@n18.`2"}) {
        for (const double v : {0.0, 1.0, -1.5, 1234567.89, -98765.43, 0.01}) {
            const auto p = parsePicture(picture);
            ASSERT_TRUE(p);
            EXPECT_EQ(deformatPicture(formatPicture(v, *p), *p), v) << v << " with " << picture;
        }
    }
}

// Reading depends on the text and on the picture's decimals. 1,250 is 1250 because three digits
// follow the comma, while 1,25 is 1.25. 0.125 stays a fraction under @n15.2, as no group starts
// with a lone zero. Minus signs before or after and brackets are accepted under the same picture.
// The result is not rounded to the picture: 1.2345 keeps its four decimals under @n15.2.
TEST(Picture, TypedNumbersTakeAMarkThatCannotGroupAsTheDecimalMark) {
    const BackCase cases[] = {
        // The picture's own notation.
        {"1,234.5", "@n13.5", 1234.5},
        {"1234.5", "@n13.5", 1234.5},
        {"1,250", "@n13.5", 1250},
        {"1,234,567.25", "@n15.2", 1234567.25},
        {"-2.5", "@n-12.5", -2.5},
        {"2.5-", "@n-12.5", -2.5},
        {"(2.5)", "@n-12.5", -2.5},
        {"", "@n13.5", 0},
        {"  ", "@n13.5", 0},
        // A comma not followed by three digits is the Turkish decimal mark.
        {"1,25", "@n13.5", 1.25},
        {"0,5", "@n11.7", 0.5},
        {",5", "@n11.7", 0.5},
        {"-1,25", "@n-12.5", -1.25},
        {"1,2345", "@n13.5", 1.2345},
        // Then the points before it are group marks.
        {"1.234,5", "@n13.5", 1234.5},
        {"1.234.567,89", "@n15.2", 1234567.89},
        {"1.234.567", "@n15.2", 1234567},
        // A lone point before three digits, in a picture of fewer decimals, marks thousands;
        // where the picture holds the third decimal it is the decimal point.
        {"1.234", "@n15.2", 1234},
        {"12.345", "@n20.2", 12345},
        {"-1.234", "@n-18.2", -1234},
        {"1.234", "@n13.5", 1.234},
        {"0.125", "@n15.2", 0.125},
        {"1.25", "@n15.2", 1.25},
        {"1.2345", "@n15.2", 1.2345},
        // A picture with the decimal comma reads the other way round.
        {"1.234,50", "@n15`2", 1234.5},
        {"1.25", "@n15`2", 1.25},
        // Texts that cannot be read.
        {"1,2,3", "@n13.5", std::nullopt},
        {"12,34.5", "@n13.5", std::nullopt},
        {"1.2.3", "@n13.5", std::nullopt},
        {"1,234,5", "@n13.5", std::nullopt},
        {"1.234,5,6", "@n13.5", std::nullopt},
        {"abc", "@n13.5", std::nullopt},
        {"1-2", "@n13.5", std::nullopt},
        {"-", "@n13.5", std::nullopt},
        {"1e5", "@n13.5", std::nullopt},
        {"12345,123", "@n13.5", 12345.123}, // no group of five digits
        // Not a number picture: read as the picture reads its texts.
        {"01.01.2005", "@d6", day(2005, 1, 1)},
        {"  12345", "@n7v2", 123.45},
    };
    for (const BackCase& c : cases) {
        const auto p = parsePicture(c.picture);
        ASSERT_TRUE(p) << c.picture;
        // Comparing optionals covers both outcomes: an unreadable text must give an empty result,
        // not 0.
        EXPECT_EQ(readTypedNumber(c.text, *p), c.expected) << c.text << " with " << c.picture;
    }
}

} // namespace
} // namespace korvelan::evaluator
