// The expression evaluator against a small asset: bound runner variables, record fields
// through a resolver, and tables of expressions with the text each must give: operators and
// their precedence, names in any case, every function, and the failures that give "".
#include "platform/evaluator/Evaluator.h"

#include "platform/calendar/Calendar.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace korvelan::evaluator {
namespace {

// One table row. An expected "" stands for a failure as well as for a genuinely empty result,
// since evaluate returns the same text for both.
struct Case {
    const char* expression;
    std::string expected;
};

// Takes the day number from the calendar itself, so the tables can name dates without spelling out
// serial numbers.
std::string day(int y, int m, int d) {
    return std::to_string(calendar::dayNumber(y, m, d));
}

// 20 December 2026, 14:30:15.25 local time.
std::chrono::system_clock::time_point fixedNow() {
    // tm counts years from 1900 and months from 0, so 11 is December. With tm_isdst at -1 mktime
    // works out daylight saving itself, and the local time is the same in whatever zone the test
    // runs.
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 20;
    tm.tm_hour = 14;
    tm.tm_min = 30;
    tm.tm_sec = 15;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm)) +
           std::chrono::milliseconds(250);
}

// Holds the asset's data as plain members that the evaluator reads through bindings and a
// resolver. A test changes a member and evaluates again to see the new value.
class EvaluatorTest : public ::testing::Test {
protected:
    // The variables are bound under names in mixed case, and the evaluator keeps reading the
    // members themselves, so they must outlive it. The resolver captures this for the same
    // purpose.
    EvaluatorTest() {
        ev.bindings().bindVariable("Yil", yil);
        ev.bindings().bindVariable("KalanMiktar", kalanMiktar);
        ev.bindings().bindVariable("ILKDEGER", ilkDeger);
        ev.bindings().bindVariable("Sube", sube);
        ev.setClock(fixedNow);
        ev.setFieldResolver([this](std::string_view name, Index index) -> std::optional<Value> {
            // The lookup is exact and the keys are in capitals, so the evaluator has to fold a
            // field name to capitals before it asks.
            const auto s = scalars.find(std::string(name));
            // A scalar takes no index: with one given the field is refused rather than the index
            // ignored.
            if (s != scalars.end())
                return index ? std::nullopt : std::optional<Value>(s->second);
            const auto a = arrays.find(std::string(name));
            // An array needs an index from 1 to its size. For the five values of
            // TAH:KALANNETDEGER, a missing index, 0 and 9 are all refused.
            if (a == arrays.end() || !index || *index < 1 ||
                *index > static_cast<std::int32_t>(a->second.size()))
                return std::nullopt;
            // Indexes count from 1 in expressions and from 0 in the vector: [3] reads element 2,
            // which is 300.25.
            return Value(a->second[static_cast<std::size_t>(*index - 1)]);
        });
    }

    // Each row is checked even after one fails, and the message names its expression.
    void expectAll(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            EXPECT_EQ(ev.evaluate(c.expression), c.expected) << c.expression;
    }

    // As an index this picks the third element of the arrays below.
    std::int16_t yil = 3;
    double kalanMiktar = 6;
    double ilkDeger = 1500.5;
    std::string sube = "Merkez";
    std::map<std::string, Value> scalars = {
        {"KVL:KORVELANKODU", Value("A001")},
        {"KVL:KORVELANADI", Value("Bina")},
        {"KVL:TUTAR", Value(1500.5)},
        {"KVL:ALIMTARIH", Value(static_cast<double>(calendar::dayNumber(2005, 1, 1)))},
        {"KVL:OZELSAHA1", Value("001")},
    };
    // The zeros at positions 4 and 5 serve the division tests, and the third elements 1210 and
    // 1100 give both the ratio 1.1 and the difference 110.
    std::map<std::string, std::vector<double>> arrays = {
        {"TAH:KALANNETDEGER", {100, 200, 300.25, 0, 50}},
        {"TAH:YDSSABITKIYMETDEGERI", {1000, 1100, 1210, 0, 0}},
        {"TAH:YDOSABITKIYMETDEGERI", {1000, 1000, 1100, 0, 0}},
        {"KVL:AMORTISMANAYIRMAORANI", {20, 20, 20}},
    };
    // Declared last, so it is destroyed before the members its bindings and resolver read.
    Evaluator ev;
};

TEST_F(EvaluatorTest, OperatorsFollowTheirPrecedence) {
    // Rows are chosen so that another grouping gives another answer. Powers group from the right,
    // 2^(3^2) = 512, and bind tighter than a leading minus. Concatenation comes after addition:
    // 1+2&3 joins 3 and 3. NOT takes in a comparison but stops at AND, and AND goes before OR,
    // since (1 OR 1) AND 0 would be 0. A remainder has the sign of the dividend.
    expectAll({
        {"1+2*3", "7"},       {"(1+2)*3", "9"},      {"2^3^2", "512"},      {"-2^2", "-4"},
        {"2^-1", "0.5"},      {"10--3", "13"},       {"10- -3", "13"},      {"2*-3", "-6"},
        {"7/2", "3.5"},       {"7%3", "1"},          {"-7%3", "-1"},        {"7%-2", "1"},
        {"1+2&3", "33"},      {"'x'&1+1", "x2"},     {"1<2=1", "1"},        {"NOT 1=2", "1"},
        {"NOT 0 AND 0", "0"}, {"0 AND 1 OR 1", "1"}, {"1 OR 1 AND 0", "1"}, {"1 XOR 1", "0"},
        {"0 xor 1", "1"},     {"~0", "1"},           {"not 5", "0"},
    });
}

TEST_F(EvaluatorTest, NumbersComeBackInPlainShortestForm) {
    // Results carry at most 15 significant digits, which hides the binary error of 0.1+0.2 and
    // turns the tail of 123456789012345678 into 6000. There is no exponent form, and negative zero
    // loses its sign.
    expectAll({
        {"0.1+0.2", "0.3"},
        {"1/3", "0.333333333333333"},
        {"2/3", "0.666666666666667"},
        {"1.50", "1.5"},
        {".5", "0.5"},
        {"-0*5", "0"},
        {"-0", "0"},
        {"123456789012345678", "123456789012346000"},
        {"0.000001", "0.000001"},
        {"1000000*1000000", "1000000000000"},
        {"12345678900/1000000", "12345.6789"},
    });
}

TEST_F(EvaluatorTest, DivisionByZeroGivesZero) {
    // Element 4 is 0 in both arrays, so even 0/0 gives 0 and not a failure. With Yil at 3 the same
    // fields give 1210/1100 = 1.1.
    expectAll({
        {"1/0", "0"},
        {"5%0", "0"},
        {"Tah:YDSSabitKiymetDegeri[4]/Tah:YDOSabitKiymetDegeri[4]", "0"},
        {"Tah:YDSSabitKiymetDegeri[Yil]/Tah:YDOSabitKiymetDegeri[Yil]", "1.1"},
    });
}

TEST_F(EvaluatorTest, ComparisonIsNumericOnlyWhenANumberTakesPart) {
    // Two texts compare as texts, so '10' comes before '9' and '001' differs from '1'; a number on
    // either side makes '001' equal 1. Trailing blanks do not count. The order is alphabetical and
    // not by byte: 'a' comes before 'B', and dotless ı before i. Text that is no number counts as
    // 0. The tilde negates, so 3~<2 means 3 is not less than 2.
    expectAll({
        {"KalanMiktar>0", "1"},
        {"KalanMiktar>6", "0"},
        {"10>'9'", "1"},
        {"'10'<'9'", "1"},
        {"'001'='1'", "0"},
        {"KVL:OZELSAHA1=1", "1"},
        {"KVL:OZELSAHA1='001'", "1"},
        {"KVL:KorvelanKodu='A001   '", "1"},
        {"'ab'='AB'", "0"},
        {"'a'<'B'", "1"},
        {"'ı'<'i'", "1"},
        {"'Ç'>'C'", "1"},
        {"1<>2", "1"},
        {"1~=1", "0"},
        {"2=<2", "1"},
        {"2=>3", "0"},
        {"3~<2", "1"},
        {"3~>2", "0"},
        {"5='abc'", "0"},
        {"'abc'+1", "1"},
        {"' 12 '+1", "13"},
    });
}

TEST_F(EvaluatorTest, TruthOfTexts) {
    // A text is true unless it is empty, blank or the number zero; 'abc' is true although it
    // counts as 0 in arithmetic.
    expectAll({
        {"NOT 'abc'", "0"},
        {"NOT ''", "1"},
        {"NOT '   '", "1"},
        {"NOT '0'", "1"},
        {"'x' AND 1", "1"},
    });
}

TEST_F(EvaluatorTest, NamesMatchWithoutRegardToCase) {
    // Folding also levels the Turkish letters: İlkDeğer finds ILKDEGER and ŞUBE finds Sube. An
    // index may be a whole expression, so Yil*2-1 reads element 5, and a fraction is cut off: 2.9
    // reads element 2, where rounding would read element 3.
    expectAll({
        {"kvl:KorvelanKodu", "A001"},
        {"KVL:KorvelanAdi", "Bina"},
        {"TAH:kalannetdeger[3]", "300.25"},
        {"Tah:KalanNetDeger[Yil]", "300.25"},
        {"Tah:KalanNetDeger[ Yil - 1 ]", "200"},
        {"Tah:KalanNetDeger[Yil*2-1]", "50"},
        {"Tah:KalanNetDeger[2.9]", "200"},
        {"kalanmiktar", "6"},
        {"IlkDeger", "1500.5"},
        {"KALANMİKTAR", "6"},
        {"kalanmıktar", "6"},
        {"İlkDeğer", "1500.5"},
        {"ŞUBE", "Merkez"},
        {"şube&'/'&KVL:KorvelanKodu", "Merkez/A001"},
    });
}

TEST_F(EvaluatorTest, UnknownNamesAndBadIndexesFail) {
    // An unknown name fails the whole expression, so KVL:YOKALAN>0 gives "" and not 0. A bound
    // variable refuses an index just as the resolver's scalars do.
    expectAll({
        {"Bilinmeyen", ""},
        {"KVL:YOKALAN", ""},
        {"KVL:YOKALAN>0", ""},
        {"Tah:KalanNetDeger[9]", ""},
        {"Tah:KalanNetDeger[0]", ""},
        {"Tah:KalanNetDeger", ""},
        {"Yil[1]", ""},
        {"Tah:KalanNetDeger[Ay]", ""},
    });
}

TEST_F(EvaluatorTest, BoundVariablesAreReadWhenEvaluated) {
    EXPECT_EQ(ev.evaluate("Tah:KalanNetDeger[Yil]"), "300.25");
    // The members change without any new bind call. A parsed expression may be kept between calls,
    // but never the values it read.
    yil = 1;
    kalanMiktar = 0;
    sube = "Şube 2";
    EXPECT_EQ(ev.evaluate("Tah:KalanNetDeger[Yil]"), "100");
    EXPECT_EQ(ev.evaluate("KalanMiktar>0"), "0");
    EXPECT_EQ(ev.evaluate("Sube"), "Şube 2");
    arrays["TAH:KALANNETDEGER"][0] = 7;
    EXPECT_EQ(ev.evaluate("Tah:KalanNetDeger[Yil]"), "7");
}

TEST_F(EvaluatorTest, BindingsCanBeReplacedAndRemoved) {
    // Binding a name again replaces the earlier binding, whatever the case of its letters.
    // KalanMiktar now gives 9 and no longer follows the member.
    ev.bindings().bindValue("kalanMiktar", Value(9.0));
    EXPECT_EQ(ev.evaluate("KalanMiktar"), "9");
    EXPECT_TRUE(ev.bindings().unbind("KALANMIKTAR"));
    // unbind tells whether there was anything to remove, so the second call for the name returns
    // false.
    EXPECT_FALSE(ev.bindings().unbind("KALANMIKTAR"));
    EXPECT_EQ(ev.evaluate("KalanMiktar"), "");
    // A getter receives the index and may refuse: without one it returns nullopt, which fails the
    // expression.
    ev.bindings().bind("Oran", [](Index i) -> std::optional<Value> {
        if (!i)
            return std::nullopt;
        return Value(*i * 10.0);
    });
    EXPECT_EQ(ev.evaluate("Oran[4]"), "40");
    EXPECT_EQ(ev.evaluate("Oran"), "");
}

TEST_F(EvaluatorTest, ExtraNamesComeFirstForOneEvaluation) {
    Bindings columns;
    columns.bindValue("v5", Value(21.0));
    // The extra Yil hides the fixture's Yil of 3 even inside an index, so element 1 is read and
    // gives 100. The next call without columns is back at 300.25.
    columns.bindValue("Yil", Value(1.0));
    EXPECT_EQ(ev.evaluate("v5*2", columns), "42");
    EXPECT_EQ(ev.evaluate("Tah:KalanNetDeger[Yil]", columns), "100");
    EXPECT_EQ(ev.evaluate("Tah:KalanNetDeger[Yil]"), "300.25");
    EXPECT_EQ(ev.evaluate("v5"), "");
}

TEST_F(EvaluatorTest, AnExpressionEvaluatedAgainReadsEveryNameAnewInTheOrderWritten) {
    // Both outlive every evaluation in this body, which matters because the getters hold them by
    // reference.
    std::map<std::string, double> values;
    std::vector<std::string> read;
    for (const char* name : {"A", "B", "C"}) {
        ev.bindings().bind(name, [&values, &read, name](Index i) -> std::optional<Value> {
            // Each read leaves a trace with its index, so C[1] can be told from C. An index also
            // adds 100 times itself to the value, which makes C[1] 105 when C is 5.
            read.push_back(i ? std::string(name) + "[" + std::to_string(*i) + "]" : name);
            return Value(values[name] + (i ? *i * 100 : 0));
        });
    }
    struct Order {
        const char* expression;
        std::vector<std::string> read;       // every operand, both sides of each operator
        std::array<std::string, 2> expected; // with A, B, C = 1, 0, 5, then 2, 3, 0
    };
    // Nothing is skipped: A OR B reads B even when A is 1, and CHOOSE reads every argument before
    // it picks one. An index is read before its array, so C[A*0+1] - B * A reads A, C[1], B, A and
    // gives 105 - 0, then 100 - 6.
    const std::vector<Order> cases = {
        {"A OR B", {"A", "B"}, {"1", "1"}},
        {"A AND B", {"A", "B"}, {"0", "1"}},
        {"B XOR A", {"B", "A"}, {"1", "0"}},
        {"A < B = C", {"A", "B", "C"}, {"0", "0"}},
        {"C[A*0+1] - B * A", {"A", "C[1]", "B", "A"}, {"105", "94"}},
        {"A & B & C", {"A", "B", "C"}, {"105", "230"}},
        {"-A ^ B", {"A", "B"}, {"-1", "-8"}},
        {"NOT A + B", {"A", "B"}, {"0", "0"}},
        {"CHOOSE(A, C, B)", {"A", "C", "B"}, {"5", "3"}},
        {"ABS(B - C) / A", {"B", "C", "A"}, {"5", "1.5"}},
    };
    // Later rounds meet texts that were evaluated before, and the two sets of values alternate, so
    // a result or operand remembered from an earlier call would show up as a wrong text.
    for (int round = 0; round < 3; ++round) {
        for (int set = 0; set < 2; ++set) {
            values = set == 0 ? std::map<std::string, double>{{"A", 1}, {"B", 0}, {"C", 5}}
                              : std::map<std::string, double>{{"A", 2}, {"B", 3}, {"C", 0}};
            for (const Order& c : cases) {
                read.clear();
                EXPECT_EQ(ev.evaluate(c.expression), c.expected[static_cast<std::size_t>(set)])
                    << c.expression << ", round " << round << ", values " << set;
                EXPECT_EQ(read, c.read) << c.expression;
            }
        }
    }
}

TEST_F(EvaluatorTest, ManyDifferentExpressionsAndFailuresKeepTheirResults) {
    // More texts than the evaluator keeps parsed, as a formula with its column values put
    // in gives: each result is its own, and the first expressions still evaluate afresh.
    for (std::size_t n = 0; n < Evaluator::KeptExpressions * 3; ++n) {
        const std::string expression = std::to_string(n) + "+Tah:KalanNetDeger[Yil]";
        ASSERT_EQ(ev.evaluate(expression), numberText(static_cast<double>(n) + 300.25))
            << expression;
        // The left part is valid and only the dangling + breaks it. The failure has to repeat each
        // time and must not disturb the expressions evaluated around it.
        ASSERT_EQ(ev.evaluate("Tah:KalanNetDeger[Yil] > 0 AND 1 +"), "") << "after " << n;
        ASSERT_EQ(ev.evaluate("KalanMiktar * 2"), numberText(kalanMiktar * 2)) << "after " << n;
        // Set after the check, so the next turn expects a different product for the same text.
        kalanMiktar = static_cast<double>(n % 7);
    }
    // The first expression of the loop now meets a new index: 0 + 200.
    yil = 2;
    EXPECT_EQ(ev.evaluate("0+Tah:KalanNetDeger[Yil]"), "200");
    EXPECT_EQ(ev.evaluate("Tah:KalanNetDeger[Yil] > 0 AND"), "");
}

TEST_F(EvaluatorTest, AGetterThatThrowsFailsTheExpression) {
    // The exception stays inside evaluate and becomes "", and the evaluator goes on working for
    // the next expression.
    ev.bindings().bind(
        "Bozuk", [](Index) -> std::optional<Value> { throw std::runtime_error("buffer gone"); });
    EXPECT_EQ(ev.evaluate("1+Bozuk"), "");
    EXPECT_EQ(ev.evaluate("1+1"), "2");
}

TEST_F(EvaluatorTest, StandardReportExpressionsEvaluate) {
    // The last rows show why a minus may be followed by another: a negative column value put in
    // after an operator gives 110--25.5, which is 110 + 25.5.
    expectAll({
        {"Kvl:KorvelanKodu", "A001"},
        {"Format(KVL:AlimTarih,@d6b)", "01.01.2005"},
        {"Format(KVL:AmortismanAyirmaOrani[1],@n5.2)", "20.00"},
        {"KalanMiktar", "6"},
        {"IlkDeger", "1500.5"},
        {"Tah:YDSSabitKiymetDegeri[Yil]-Tah:YDOSabitKiymetDegeri[Yil]", "110"},
        // A formula after its "$07-$05" references were replaced by the columns' values.
        {"1210-1100", "110"},
        {"0-1100", "-1100"},
        {"110--25.5", "135.5"},
        {"100--50", "150"},
    });
}

TEST_F(EvaluatorTest, TextFunctions) {
    // Positions and lengths count characters, not bytes: 'Işık' is 4 long although it takes 6
    // bytes in UTF-8. CHR and VAL use the codes of Windows-1254, where 253 is ı. INSTRING counts
    // steps: in 'XAAAA' by steps of 2 it tries XA, then AA, and answers 2. Without a step it moves
    // by the length of the text sought. CENTER trims first and puts the odd blank on the right.
    // The bar joined at the end makes trailing blanks visible.
    expectAll({
        {"SUB('Korvelan',2,3)", "orv"},
        {"SUB('abc',-2,5)", "bc"},
        {"SUB('abc',5,1)", ""},
        {"SUB('Işık',2,2)", "şı"},
        {"INSTRING('ABC','XYZABCDEF',1,1)", "4"},
        {"INSTRING('DEF','ABCDEFGHI')", "2"},
        {"INSTRING('C','ABCABC',1,4)", "6"},
        {"INSTRING('A','ABCA',-1)", "4"},
        {"INSTRING('Q','ABC',1,1)", "0"},
        {"INSTRING('C','ABC',1,10)", "0"},
        {"INSTRING('A','ABCA',-1,3)", "1"},
        {"INSTRING('AA','AAAA',2,1)", "1"},
        {"INSTRING('AA','XAAAA',2,1)", "2"},
        {"INSTRING('ABAB','ABABABAB',1,2)", "3"},
        {"CLIP('ab  ')&'|'", "ab|"},
        {"ALL('ab',5)", "ababa"},
        {"LEN(ALL('x'))", "255"},
        {"CENTER('ab',6)&'|'", "  ab  |"},
        {"CENTER(' ab ',5)&'|'", " ab  |"},
        {"CHR(65)", "A"},
        {"CHR(253)", "ı"},
        {"LEFT('  ab',4)&'|'", "ab  |"},
        {"LEFT('abcdef',3)", "abc"},
        {"RIGHT('ab  ',4)", "  ab"},
        {"LEN('Işık')", "4"},
        {"LEN('')", "0"},
        {"LEN(12.5)", "4"},
        {"LOWER('IŞIK')", "ışık"},
        {"UPPER('istanbul')", "İSTANBUL"},
        {"NUMERIC('12.5')", "1"},
        {"NUMERIC('1,2')", "0"},
        {"NUMERIC('')", "0"},
        {"VAL('A')", "65"},
        {"VAL('ş')", "254"},
        {"VAL('')", "0"},
        {"QUOTE('it''s')", "it''s"},
        {"UNQUOTE('it''''s')", "it's"},
        {"FORMAT(1234567.891,@n15.2)", "   1,234,567.89"},
        {"FORMAT(1234567.891,'@n15.2')", "   1,234,567.89"},
        {"FORMAT(0,@d6b)&'|'", "          |"},
        {"FORMAT(-5,@n(6))", "   (5)"},
        {"FORMAT('Korvelan',@s3)", "Kor"},
        {"FORMAT(5551212,@p###-####p)", "555-1212"},
        {"DEFORMAT('1,234.50')", "1234.5"},
        {"DEFORMAT('(12)')", "-12"},
        {"DEFORMAT('31.12.2005',@d6)", day(2005, 12, 31)},
        {"DEFORMAT('1.234,5',@n12`2)", "1234.5"},
        {"DEFORMAT('abc',@s5)", "abc"},
    });
}

TEST_F(EvaluatorTest, NumberFunctions) {
    // ROUND takes the step to round to, and halves go away from zero: -2.5 becomes -3. 2.675 must
    // give 2.68 although its double lies slightly below the half. The bit functions work on signed
    // 32-bit values, so a 1 shifted by 31 is negative and one shifted by 32 is gone; a negative
    // count shifts right.
    expectAll({
        {"ABS(-2.5)", "2.5"},
        {"INRANGE(5,1,10)", "1"},
        {"INRANGE(11,1,10)", "0"},
        {"INT(-2.7)", "-2"},
        {"INT(2.7)", "2"},
        {"LOGE(1)", "0"},
        {"LOG10(1000)", "3"},
        {"RANDOM(5,5)", "5"},
        {"ROUND(2.675,.01)", "2.68"},
        {"ROUND(-2.5,1)", "-3"},
        {"ROUND(1234,100)", "1200"},
        {"SQRT(16)", "4"},
        {"SIN(0)", "0"},
        {"COS(0)", "1"},
        {"TAN(0)", "0"},
        {"ASIN(1)", "1.5707963267949"},
        {"ACOS(1)", "0"},
        {"ATAN(1)*4", "3.14159265358979"},
        {"BAND(12,10)", "8"},
        {"BAND(-1,255)", "255"},
        {"BOR(12,10)", "14"},
        {"BXOR(12,10)", "6"},
        {"BSHIFT(1,4)", "16"},
        {"BSHIFT(16,-2)", "4"},
        {"BSHIFT(1,31)", "-2147483648"},
        {"BSHIFT(1,32)", "0"},
    });
}

TEST_F(EvaluatorTest, RandomStaysInItsRange) {
    for (int i = 0; i < 200; ++i) {
        // The bounds are given in reverse, so the function has to put them in order itself.
        const double r = readNumber(ev.evaluate("RANDOM(6,1)"));
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 6);
        EXPECT_EQ(r, static_cast<int>(r));
    }
}

TEST_F(EvaluatorTest, DateFunctions) {
    // DATE takes month, day, year and carries what overflows: month 13 of 2004 is January 2005,
    // and day 0 of March is the last of February. CLOCK counts hundredths of a second since
    // midnight: 52215.25 seconds give 5221525. AGE answers in days, months or years by the length
    // of the span and counts only completed ones, so the day before a birthday is still 25. With
    // one date it measures up to the fixed clock.
    expectAll({
        {"TODAY()", day(2026, 12, 20)},
        {"CLOCK()", "5221525"},
        {"FORMAT(TODAY(),@d6/)", "20/12/2026"},
        {"DATE(12,20,2026)", day(2026, 12, 20)},
        {"DATE(13,1,2004)", day(2005, 1, 1)},
        {"DATE(3,0,2004)", day(2004, 2, 29)},
        {"DATE(0,1,2005)", day(2004, 12, 1)},
        {"DATE(1,1,1700)", "0"},
        {"DAY(DATE(2,29,2004))", "29"},
        {"MONTH(DATE(2,29,2004))", "2"},
        {"YEAR(KVL:AlimTarih)", "2005"},
        {"DAY(0)", "0"},
        {"YEAR(-5)", "0"},
        {"AGE(DATE(1,1,2026),DATE(1,31,2026))", "30 DAYS"},
        {"AGE(DATE(1,1,2025),DATE(6,1,2026))", "17 MOS"},
        {"AGE(DATE(3,15,2000),DATE(3,14,2026))", "25 YRS"},
        {"AGE(DATE(12,20,2020))", "6 YRS"},
    });
}

TEST_F(EvaluatorTest, ChoiceAndListFunctions) {
    // CHOOSE falls back to its last choice when the number is out of range, below as well as
    // above, and with a condition alone returns its 0 or 1. MATCH uses wildcards unless a mode is
    // given: 0 is plain equality, 2 a regular expression, 3 Soundex, where Robert and Rupert share
    // a code and Rubin does not. Adding 16 ignores case, so 17 is wildcards without case. STRPOS
    // gives the leftmost match, counted from 1.
    expectAll({
        {"CHOOSE(2,'a','b','c')", "b"},
        {"CHOOSE(9,'a','b','c')", "c"},
        {"CHOOSE(0,'a','b')", "b"},
        {"CHOOSE(KalanMiktar>0,'var','yok')", "var"},
        {"CHOOSE(1=2)", "0"},
        {"INLIST('b','a','b','c')", "2"},
        {"INLIST('z','a','b')", "0"},
        {"INLIST(2,'1','2')", "2"},
        {"MATCH('Korvelan','Kor*')", "1"},
        {"MATCH('Korvelan','k*')", "0"},
        {"MATCH('Korvelan','k*',17)", "1"},
        {"MATCH('abc','a?c')", "1"},
        {"MATCH('abc  ','a?c')", "1"},
        {"MATCH('abc','abc ',0)", "1"},
        {"MATCH('abc','ABC',16)", "1"},
        {"MATCH('abc','b',2)", "1"},
        {"MATCH('abc','^b',2)", "0"},
        {"MATCH('abc','^a[a-c]+$',2)", "1"},
        {"MATCH('Robert','Rupert',3)", "1"},
        {"MATCH('Robert','Rubin',3)", "0"},
        {"STRPOS('Korvelan Kodu','Kod')", "10"},
        {"STRPOS('abc','x')", "0"},
        {"STRPOS('aXbxc','x',16)", "2"},
        {"STRPOS('xaab','a+b|q')", "2"},
        {"STRPOS('aaa','a$')", "3"},
    });
}

TEST_F(EvaluatorTest, FunctionsThatWouldReachOutsideAreHarmless) {
    // The names are known, but no setting, path or table comes back from them. Those that give
    // text answer "" and the last two 0.
    expectAll({
        {"GETINI('User','Name')", ""},
        {"GETINI('Printer','Name','x','/etc/passwd')", ""},
        {"SQL('DELETE FROM Korvelan')", ""},
        {"PATH()", ""},
        {"LONGPATH('/tmp')", ""},
        {"SHORTPATH()", ""},
        {"MEMORY()", "0"},
        {"NULL(KVL:Tutar)", "0"},
    });
}

TEST_F(EvaluatorTest, FailuresGiveEmptyText) {
    // Besides bad syntax and wrong argument counts, a result that cannot be represented fails:
    // 10^400 is beyond a double, and 2^60 does not fit the 32 bits of BAND. The length limit on
    // texts also holds for joined ones: two of 40000 characters pass alone but not as 80000.
    expectAll({
        {"", ""},
        {"1+", ""},
        {"(1", ""},
        {"1)", ""},
        {"1 2", ""},
        {"'abc", ""},
        {"1e3", ""},
        {"$07-$05", ""},
        {"FOO(1)", ""},
        {"SUB('a')", ""},
        {"TODAY(1)", ""},
        {"LOGE(0)", ""},
        {"SQRT(-1)", ""},
        {"ASIN(2)", ""},
        {"10^400", ""},
        {"ROUND(1,0)", ""},
        {"CHR(256)", ""},
        {"FORMAT(1,@q)", ""},
        {"MATCH('a','(',2)", ""},
        {"MATCH('a','a',9)", ""},
        {"AGE(DATE(2,1,2026),DATE(1,1,2026))", ""},
        {"INSTRING('a','abc',0)", ""},
        {"ALL('x',100000)", ""},
        {"LEN(ALL('ab',40000)&ALL('cd',40000))", ""},
        {"BAND(2^60,1)", ""},
    });
}

TEST_F(EvaluatorTest, NestingIsLimited) {
    // Parentheses, leading signs, NOT and function calls each nest, and each is tried separately
    // because a parser may descend by a different path for each. 199 levels pass and 201 fail.
    const std::string ok = std::string(199, '(') + "1" + std::string(199, ')');
    EXPECT_EQ(ev.evaluate(ok), "1");
    const std::string deep = std::string(201, '(') + "1" + std::string(201, ')');
    EXPECT_EQ(ev.evaluate(deep), "");
    EXPECT_EQ(ev.evaluate(std::string(300, '-') + "1"), "");
    std::string nots;
    for (int i = 0; i < 300; ++i)
        nots += "NOT ";
    EXPECT_EQ(ev.evaluate(nots + "1"), "");
    std::string calls;
    for (int i = 0; i < 300; ++i)
        calls += "ABS(";
    EXPECT_EQ(ev.evaluate(calls + "1" + std::string(300, ')')), "");
}

TEST_F(EvaluatorTest, LongFlatExpressionsEvaluateButOverlongOnesFail) {
    // 2000 additions at one level do not count as nesting. The sum is 4001 characters long and
    // passes; 200 blanks more change nothing in its meaning but make the text too long.
    std::string sum = "1";
    for (int i = 0; i < 2000; ++i)
        sum += "+1";
    EXPECT_EQ(ev.evaluate(sum), "2001");
    EXPECT_EQ(ev.evaluate(sum + std::string(200, ' ')), "");
}

TEST_F(EvaluatorTest, OneEvaluationHasAWorkBudgetThatOrdinaryMatchesStayFarBelow) {
    // A pattern that keeps every state of the machine alive at every character, and a
    // wildcard pattern that compares its whole tail again from every character.
    std::string states = "(";
    // The text grows by two from one character, so the loop ends at 241 with 120 starred letters
    // inside the starred group.
    while (states.size() < 240)
        states += "a*";
    states += ")*b";
    const std::string wild = "*" + std::string(200, 'a') + "b";
    // The text goes in as an expression, so a call such as ALL can build it, while the pattern is
    // put in quotes.
    const auto match = [](const std::string& text, const std::string& pattern, int mode) {
        return "MATCH(" + text + ",'" + pattern + "'," + std::to_string(mode) + ")";
    };
    const std::string wide = "ALL('a',65536)";
    const std::string field = "ALL('a',255)&'b'"; // the widest text field, then the b
    const std::pair<std::string, std::string> cases[] = {
        // Over the widest field the same patterns are answered.
        {match(field, states, 2), "1"},
        {match(field, wild, 1), "1"},
        {match(field, "*A*B", 17), "1"},
        // Over 64 KB texts a plain search is answered too...
        {match(wide, "b", 2), "0"},
        {match(wide, "a*b", 1), "0"},
        {"STRPOS(" + wide + ",'b')", "0"},
        // ...but the hostile ones fail as any failing expression does.
        {match(wide, states, 2), ""},
        {match(wide, wild, 1), ""},
        {"STRPOS(" + wide + ",'" + states + "')", ""},
        // The budget is the evaluation's, not one call's: many affordable calls add up.
        {[&] {
             std::string sum = match(field, states, 2);
             for (int i = 0; i < 30; ++i)
                 sum += "+" + match(field, states, 2);
             return sum;
         }(),
         ""},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(ev.evaluate(expression), expected) << expression.substr(0, 60);
    // And every evaluation starts with the whole budget.
    EXPECT_EQ(ev.evaluate(match(field, states, 2)), "1");
}

TEST_F(EvaluatorTest, ResultsWithoutResolverOrBindingsFailCleanly) {
    // Nothing is bound and no resolver is set, so looking up a name has to cope with the missing
    // resolver; arithmetic needs neither.
    Evaluator bare;
    EXPECT_EQ(bare.evaluate("Tah:BuYilAyrilanAmortisman[Yil]"), "");
    EXPECT_EQ(bare.evaluate("2*3"), "6");
}

} // namespace
} // namespace korvelan::evaluator
