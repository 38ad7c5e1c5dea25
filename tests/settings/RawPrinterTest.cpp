// The raw printer's text format byte for byte (no print server needed), the comma-field
// routine, the routines without an open job, and where the chosen printer is kept.

#include "runtime/RawPrinter.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "platform/ini/Settings.h"
#include "platform/text/Text.h"
#include "settings/YaziciAyarlari.h"
#include "support/ProcessFixture.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace korvelan::settings {
namespace {

using namespace std::string_literals;

// Both texts are std::string because a result may hold zero bytes. Rows with such a byte use the s
// suffix: made from a plain literal, "a\0b" would stop at the zero and leave just the a.
struct TextCase {
    const char* name;
    std::string text;
    bool lineEnd;
    std::string expected;
};

// Test names show the case's name, not its bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextModeCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextModeCases, SendsTheExpectedBytes) {
    const TextCase& c = GetParam();
    EXPECT_EQ(runtime::textModeBytes(c.text, c.lineEnd), c.expected);
}

// Fillers around the limit of 254 bytes. With CR LF added, 252 makes 254 and fits, 253 has room
// for the CR alone and 254 for neither; 250 plus the four characters of <27> fills the limit
// exactly.
const std::string x250(250, 'x');
const std::string x252(252, 'x');
const std::string x253(253, 'x');
const std::string x254(254, 'x');

// A hex escape swallows every hex digit that follows, so literals are split before the b: "\x01b"
// would be the one byte 0x1B. The long rows fix the order of the steps. 252 x and <27> make 256
// characters, and the cut to 254 leaves <2, which is no token any more. <27> and 250 x pass uncut,
// shrink to 251 bytes and end at 253 with CR LF.
INSTANTIATE_TEST_SUITE_P(
    RawPrinter, TextModeCases,
    ::testing::Values(
        // Every token, between two letters.
        TextCase{"Token0", "a<0>b", false, "a\0b"s},
        TextCase{"Token1", "a<1>b", false,
                 "a\x01"
                 "b"},
        TextCase{"Token2", "a<2>b", false,
                 "a\x02"
                 "b"},
        TextCase{"Token00", "a<00>b", false, "a\0b"s},
        TextCase{"Token01", "a<01>b", false,
                 "a\x01"
                 "b"},
        TextCase{"Token02", "a<02>b", false,
                 "a\x02"
                 "b"},
        TextCase{"Token10", "a<10>b", false,
                 "a\x0A"
                 "b"},
        TextCase{"Token12", "a<12>b", false,
                 "a\x0C"
                 "b"},
        TextCase{"Token13", "a<13>b", false,
                 "a\x0D"
                 "b"},
        TextCase{"Token15", "a<15>b", false,
                 "a\x0F"
                 "b"},
        TextCase{"Token16", "a<16>b", false,
                 "a\x10"
                 "b"},
        TextCase{"Token18", "a<18>b", false,
                 "a\x12"
                 "b"},
        TextCase{"Token27", "a<27>b", false,
                 "a\x1B"
                 "b"},
        TextCase{"Token13Comma10", "a<13,10>b", false, "a\r\nb"},
        // The printer set-up line of the reports.
        TextCase{"EscapeSequence", "<27>@<27>M<15>", false, "\x1B@\x1BM\x0F"},
        TextCase{"EveryTokenOnce", "<0><1><2><00><01><02><10><12><13><15><16><18><27><13,10>",
                 false, "\0\x01\x02\0\x01\x02\x0A\x0C\x0D\x0F\x10\x12\x1B\r\n"s},
        // Anything else between angle brackets is sent as it stands.
        TextCase{"NumberNotInTheTable", "a<14>b", false, "a<14>b"},
        TextCase{"OtherList", "<13,12><10,13>", false, "<13,12><10,13>"},
        TextCase{"BlankInside", "< 27><27 ><13, 10>", false, "< 27><27 ><13, 10>"},
        TextCase{"ThreeDigits", "<000><027>", false, "<000><027>"},
        TextCase{"Unclosed", "<27", false, "<27"},
        TextCase{"NestedBrackets", "<<27>>", false, "<\x1B>"},
        // A zero byte ends nothing: what follows it is sent.
        TextCase{"ZeroAtTheEnd", "A<0>", false, "A\0"s},
        TextCase{"ZeroAtTheEndWithLineEnd", "A<0>", true, "A\0\r\n"s},
        TextCase{"LineEndTokenAndLineEnd", "A<13,10>", true, "A\r\n\r\n"},
        // Trailing blanks go, before the line end too; blanks inside stay.
        TextCase{"TrailingBlanks", "ABC   ", false, "ABC"},
        TextCase{"TrailingBlanksWithLineEnd", "ABC   ", true, "ABC\r\n"},
        TextCase{"BlanksBeforeAToken", "A  <27>  ", false, "A  \x1B"},
        TextCase{"Empty", "", false, ""}, TextCase{"EmptyWithLineEnd", "", true, "\r\n"},
        TextCase{"OnlyBlanksWithLineEnd", "     ", true, "\r\n"},
        // 254 bytes at most, taken before the tokens and kept after the line end.
        TextCase{"LongTextIsCut", std::string(300, 'x'), false, x254},
        TextCase{"LongTextHasNoRoomForTheLineEnd", std::string(300, 'x'), true, x254},
        TextCase{"Result252KeepsTheLineEnd", x252, true, x252 + "\r\n"},
        TextCase{"Result253LosesTheLineFeed", x253, true, x253 + "\r"},
        TextCase{"Result254LosesTheLineEnd", x254, true, x254},
        TextCase{"BlanksPast254AreCutFirst", "ABC" + std::string(251, ' ') + "DEF", true,
                 "ABC\r\n"},
        TextCase{"TokenStraddling254IsSentAsItStands", x252 + "<27>", false, x252 + "<2"},
        TextCase{"TokenEndingAt254IsConverted", x250 + "<27>", true, x250 + "\x1B\r\n"},
        TextCase{"TokensMakeRoomForTheLineEnd", "<27>" + x250, true, "\x1B" + x250 + "\r\n"}),
    [](const ::testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

// n counts from 1. Field 0, an empty field and a field past the last look alike in the result: 40
// blanks.
struct FieldCase {
    const char* name;
    std::string text;
    std::string separator;
    unsigned n;
    std::string expected; // before padding
};

// googletest finds the function by argument-dependent lookup, so it has to stay in the namespace
// of FieldCase. Without it a failure would print the bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class CommaFieldCases : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CommaFieldCases, GivesThePaddedField) {
    const FieldCase& c = GetParam();
    const std::string field = runtime::VirgulAlan(c.text, c.separator, c.n);
    // The padding is counted in characters, not in UTF-8 bytes: Yazıcı Şöğüç has 12 characters, so
    // 28 blanks follow, though it takes 19 bytes. An expected text must not exceed 40 characters,
    // as the unsigned subtraction would wrap to a huge count.
    EXPECT_EQ(field, c.expected + std::string(40 - text::fromUtf8(c.expected).size(), ' '));
}

// Blanks at the end of a separator are dropped, so ";   " splits at the bare semicolon; a longer
// separator is matched as a whole, and an empty one makes the whole text field 1. CutTo40 has 45
// letters before its comma, so the field is cut and gets no padding.
INSTANTIATE_TEST_SUITE_P(
    RawPrinter, CommaFieldCases,
    ::testing::Values(
        FieldCase{"FirstOfThree", "NPQ Rapor,winspool,Ne00:", ",", 1, "NPQ Rapor"},
        FieldCase{"ThirdOfThree", "NPQ Rapor,winspool,Ne00:", ",", 3, "Ne00:"},
        FieldCase{"BeyondTheLast", "NPQ Rapor,winspool,Ne00:", ",", 4, ""},
        FieldCase{"FieldZero", "a,b", ",", 0, ""},
        FieldCase{"EmptyMiddleField", "a,,c", ",", 2, ""},
        FieldCase{"AfterATrailingSeparator", "a,b,", ",", 3, ""},
        FieldCase{"SeparatorBlanksIgnored", "a;b;c", ";   ", 2, "b"},
        FieldCase{"LongerSeparator", "a::b::c", "::", 3, "c"},
        FieldCase{"NoSeparatorGivesTheWhole", "a,b", "", 1, "a,b"},
        FieldCase{"CutTo40", std::string(45, 'k') + ",b", ",", 1, std::string(40, 'k')},
        FieldCase{"TurkishCountsAsOneEach", "Yazıcı Şöğüç,x", ",", 1, "Yazıcı Şöğüç"}),
    [](const ::testing::TestParamInfo<FieldCase>& p) { return std::string(p.param.name); });

// With no job open a write must return false, and the handle must still read 0 after a close that
// had nothing to close.
TEST(RawPrinter, WithoutAnOpenJobNothingIsWrittenOrClosed) {
    testing::ProcessFixture fx;
    runtime::Thread thread(fx.process);
    runtime::RawPrinter printer;
    EXPECT_FALSE(printer.YaziciYaz(thread, "ABC", true, 0));
    EXPECT_FALSE(printer.YaziciYaz(thread, "ABC", false, 3));
    printer.YaziciKapat(thread);
    EXPECT_EQ(printer.YaziciTutamaci(thread), 0);
}

TEST(PrinterChoiceStore, TheChosenQueueIsKeptAndReadBackAsItIs) {
    testing::ProcessFixture fx;
    ASSERT_TRUE(choosePrinter(fx.process, "npq_Rapor"));
    EXPECT_EQ(fx.process.printerName(), "npq_Rapor");
    // A second Settings object reads the file itself, so the check does not rest on what the
    // process keeps in memory.
    EXPECT_EQ(ini::Settings(fx.dir.path() / "korvelan.INI").get("Printer", "Name"), "npq_Rapor");
    // Clearing the name in memory first makes sure that the value checked below comes from the
    // stored entry.
    fx.process.setPrinterName("");
    loadChosenPrinter(fx.process);
    EXPECT_EQ(fx.process.printerName(), "npq_Rapor");
}

TEST(PrinterChoiceStore, AnAbsentEntryReadsAsUnknown) {
    testing::ProcessFixture fx;
    loadChosenPrinter(fx.process);
    EXPECT_EQ(fx.process.printerName(), "---Unknown---");
}

TEST(PrinterChoiceStore, AChoiceTheSettingsFileCannotTakeChangesNothing) {
    // A settings "file" that is a folder cannot be read, so it takes no change.
    testing::TempDir dir;
    // ui is declared before the process that takes it, so it is destroyed after it.
    testing::ScriptedUi ui;
    runtime::Process process(ui, std::make_unique<ini::Settings>(dir.path()));
    // A known name is set beforehand, so a choice that changed the process although its write
    // failed would show up below.
    process.setPrinterName("BARKOD");
    const ini::Outcome written = choosePrinter(process, "npq_Rapor");
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.error.empty());
    EXPECT_EQ(process.printerName(), "BARKOD");
}

} // namespace
} // namespace korvelan::settings
