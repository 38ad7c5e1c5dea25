// MetinDegistir: right-to-left token replacement on counted bytes, with the trailing
// blanks of the text removed and an optional fixed field size.

#include "runtime/MetinDegistir.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelan::runtime {
namespace {

using namespace std::string_literals;

struct Case {
    const char* name;
    std::string text;
    std::string token;
    std::string replacement;
    std::string expected;
};

class MetinDegistirCases : public ::testing::TestWithParam<Case> {};

TEST_P(MetinDegistirCases, GivesTheExpectedBytes) {
    const Case& c = GetParam();
    std::string text = c.text;
    runtime::MetinDegistir(text, c.token, c.replacement);
    EXPECT_EQ(text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    MetinDegistir, MetinDegistirCases,
    ::testing::Values(
        // A piece may take in the start of the replacement just made on its right.
        Case{"PieceTakesInReplacementOnItsRight", "aab", "ab", "b", "b"},
        // Right to left: the last two of three match first.
        Case{"OverlappingMatchesResolveFromTheRight", "aaa", "aa", "X", "aX"},
        Case{"LineEndTokenTwice", "A<13,10>B<13,10>", "<13,10>", "\r\n", "A\r\nB\r\n"},
        Case{"ZeroByteIsAnOrdinaryByte", "A<0>B", "<0>", "\0"s, "A\0B"s},
        Case{"ZeroByteInTextIsAnOrdinaryByte", "A\0<0>B"s, "<0>", "Z", "A\0ZB"s},
        Case{"EmptyTokenChangesNothing", "a b  ", "", "X", "a b  "},
        Case{"BlankTokenChangesNothing", "a  b  ", "  ", "X", "a  b  "},
        Case{"TokenLongerThanTextNeverMatches", "abc", "abcd", "X", "abc"},
        Case{"TextWithoutTokenLosesOnlyTrailingBlanks", " a b  ", "<0>", "X", " a b"},
        Case{"AllBlankTextBecomesEmpty", "   ", "a", "X", ""},
        Case{"CaseSensitive", "aAa", "A", "b", "aba"},
        Case{"EveryOccurrenceReplaced", "$01+$02*$01", "$01", "7", "7+$02*7"},
        Case{"ReplacementHoldingTheTokenIsNotSearchedAgain", "ab", "a", "aa", "aab"},
        Case{"ReplacementMayBeEmpty", "x<27>y<27>", "<27>", "", "xy"},
        // Trailing blanks of the token must face blanks or the end of the text.
        Case{"TokenTrailingBlankMatchesBlank", "ab c", "ab ", "X", "Xc"},
        Case{"TokenTrailingBlankDoesNotMatchLetter", "abc", "ab ", "X", "abc"},
        Case{"TokenTrailingBlankMatchesEndOfText", "xab  ", "ab ", "Y", "xY"},
        Case{"TrailingBlanksRemovedBeforeSearch", "ab  ", "b  ", "Q", "aQ"}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(MetinDegistir, FixedFieldIsBlankFilled) {
    std::string text = "A<0>B     ";
    runtime::MetinDegistir(text, "<0>", "\0"s, 8);
    EXPECT_EQ(text, "A\0B     "s);
}

TEST(MetinDegistir, FixedFieldCutsALongerResult) {
    std::string text = "<27>E<27>F";
    runtime::MetinDegistir(text, "<27>", "\x1B@@", 6);
    EXPECT_EQ(text, "\x1B@@E\x1B@");
}

TEST(MetinDegistir, TextLongerThanTheWorkAreaIsCut) {
    std::string text(runtime::MetinDegistirWorkArea + 10, 'a');
    runtime::MetinDegistir(text, "b", "c");
    EXPECT_EQ(text.size(), runtime::MetinDegistirWorkArea);
}

TEST(MetinDegistir, GrowingResultIsCutToTheWorkArea) {
    std::string text(runtime::MetinDegistirWorkArea / 2 + 1, 'a');
    text.back() = 'b';
    runtime::MetinDegistir(text, "a", "xy");
    ASSERT_EQ(text.size(), runtime::MetinDegistirWorkArea);
    EXPECT_EQ(text.substr(0, 4), "xyxy");
    EXPECT_EQ(text.back(), 'y'); // the cut falls before the final 'b'
}

} // namespace
} // namespace korvelan::runtime
