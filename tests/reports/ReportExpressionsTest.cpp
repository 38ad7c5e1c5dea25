// The stored expressions of a report run against the thread's record buffers: record
// fields by name in any case, the runner's live names, formula expansion with "$nn",
// column values of each kind, row filters and record filters with their messages.
#include "reports/RecordFields.h"
#include "reports/ReportRun.h"

#include "DefinitionFixture.h"
#include "runtime/Ui.h"
#include "dictionary/Field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvelan::reports {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace usr = dictionary::usr;

// Fills the record buffers directly, so the expressions see exactly these values. The names Yil
// and KalanMiktar are bound to the fixture's own members, and a test changes an expression's
// result by assigning to them.
class ReportExpressions : public DefinitionFixture {
protected:
    ReportExpressions() : run(thread) {
        char* k = thread.file(FileId::Korvelan).buffer();
        dictionary::setText(k, kvl::KORVELANKODU, "A001");
        dictionary::setText(k, kvl::KORVELANADI, "Çalışma Masası");
        dictionary::setText(k, kvl::DONEMYILI, "2005");
        dictionary::setDate(k, kvl::ALIMTARIH, 74514); // 1 January 2005
        dictionary::setReal(k, kvl::TUTAR, 1500.5);
        dictionary::setReal(k, kvl::AMORTISMANAYIRMAORANI, 20, 1);
        char* t = thread.file(FileId::Tahakkuk).buffer();
        // The last argument picks the array element, counted from 1. With yil at 2, [Yil] reads
        // 300.25 and [Yil-1] reads 100.
        dictionary::setReal(t, tah::BUYILAYRILANAMORTISMAN, 100, 1);
        dictionary::setReal(t, tah::BUYILAYRILANAMORTISMAN, 300.25, 2);
        dictionary::setReal(t, tah::YDSSABITKIYMETDEGERI, 1210, 2);
        dictionary::setReal(t, tah::YDOSABITKIYMETDEGERI, 1100, 2);
        char* u = thread.file(FileId::KulUsers).buffer();
        dictionary::setText(u, usr::ID, "ADMIN");
        // A filled field, so that the empty result for Usr:Password further down shows the field
        // is out of reach and not simply blank.
        dictionary::setText(u, usr::PASSWORD, "secret");
        run.evaluator().bindings().bindVariable("Yil", yil);
        run.evaluator().bindings().bindVariable("KalanMiktar", kalanMiktar);
        // Room for every column a test adds, so the references add gives stay valid.
        run.columns().reserve(16);
    }

    std::string eval(std::string_view expression) { return run.evaluator().evaluate(expression); }

    // Columns are printed and not totalled unless a test changes them. A seventeenth column could
    // move the vector's storage and leave the references from earlier calls dangling.
    ReportColumn& add(std::int16_t no, char kind, std::string expression,
                      std::string formula = "") {
        ReportColumn c;
        c.siraNo = no;
        c.ntlk = kind;
        c.fieldKod = std::move(expression);
        c.formul = std::move(formula);
        c.yaz = 'E';
        c.topla = 'H';
        run.columns().push_back(std::move(c));
        return run.columns().back();
    }

    std::int16_t yil = 2;
    double kalanMiktar = 6;
    // Declared after the variables bound to it, so it is destroyed before them.
    ReportRun run;
};

TEST_F(ReportExpressions, RecordFieldsAreReadByNameInAnyCase) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Kvl:KorvelanKodu", "A001"},
        {"kvl:korvelanadi", "Çalışma Masası"},
        {"KVL:KORVELANADİ", "Çalışma Masası"},
        {"KVL:Tutar*2", "3001"},
        {"KVL:AlimTarih", "74514"},
        {"Format(KVL:AlimTarih,@d6b)", "01.01.2005"},
        {"Format(KVL:AmortismanAyirmaOrani[1],@n5.2)", "20.00"},
        {"Tah:BuYilAyrilanAmortisman[Yil]", "300.25"},
        {"Tah:BuYılAyrılanAmortisman[Yil-1]", "100"},
        {"TAH:BUYILAYRILANAMORTISMAN[75]", "0"},
        {"Tah:YDSSabitKiymetDegeri[Yil]/Tah:YDOSabitKiymetDegeri[Yil]", "1.1"},
        {"KVL:DonemYili=2005", "1"},
        // An array needs an index within it; a plain field takes none.
        {"Tah:BuYilAyrilanAmortisman", ""},
        {"Tah:BuYilAyrilanAmortisman[0]", ""},
        {"Tah:BuYilAyrilanAmortisman[76]", ""},
        {"KVL:Tutar[1]", ""},
        {"KVL:Yok", ""},
        {"XYZ:Tutar", ""},
        // The user file is not there for expressions.
        {"USR:ID", ""},
        {"Usr:Password", ""},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(eval(expression), expected) << expression;
}

TEST_F(ReportExpressions, FieldsAndNamesAreReadAtTheMomentOfEvaluation) {
    EXPECT_EQ(eval("Tah:BuYilAyrilanAmortisman[Yil]"), "300.25");
    // No new binding is made; the evaluator reads the variable again, so the same text moves from
    // element 2 to element 1.
    yil = 1;
    EXPECT_EQ(eval("Tah:BuYilAyrilanAmortisman[Yil]"), "100");
    dictionary::setReal(thread.file(FileId::Tahakkuk).buffer(), tah::BUYILAYRILANAMORTISMAN, 7, 1);
    EXPECT_EQ(eval("Tah:BuYilAyrilanAmortisman[Yil]"), "7");
    kalanMiktar = 0;
    EXPECT_EQ(eval("KalanMiktar>0"), "0");
}

TEST_F(ReportExpressions, AYearIndexWithoutBoundYearReadsAsZero) {
    // Shares the thread's buffers with run, so the array does hold values; what this run lacks is
    // the name Yil.
    ReportRun master(thread); // the family-"10" runner binds no name
    master.columns().emplace_back();
    ReportColumn& c = master.columns()[0];
    c.ntlk = 'D';
    c.fieldKod = "Tah:BuYilAyrilanAmortisman[Yil]";
    // The 9 shows that computeValue writes a 0 and does not just leave the old value.
    c.deger[0] = 9;
    master.computeValue(c);
    EXPECT_EQ(c.deger[0], 0);
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(ReportExpressions, FormulasTakeTheCurrentValuesOfTheColumnsTheyName) {
    // The two digits after "$" are matched against siraNo, not the position in the list: $07 is
    // the second column here.
    add(5, 'D', "").deger[0] = 1100;
    add(7, 'D', "").deger[0] = 1210;
    add(12, 'D', "").deger[0] = -50;
    add(99, 'D', "").deger[0] = 0.5;
    // The result is text to be evaluated later, so values go in without brackets: -50 after a
    // minus gives "100--50". A number with no column gives 0, and so does a "$" without two digits
    // after it, which also uses up what stood there: "$07-$5" ends in 0. In "$07 - $05  " the
    // blank after the minus and those at the end are gone.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"$07-$05", "1210-1100"},
        {"$09-$05", "0-1100"},
        {"100-$12", "100--50"},
        {"$07 - $05  ", "1210 -1100"},
        {"($07+$99)*2", "(1210+0.5)*2"},
        {"$05$07", "11001210"},
        {"$07-$", "1210-0"},
        {"$07-$5", "1210-0"},
        {"$xy+1", "0+1"},
        {"$", "0"},
        {"", ""},
    };
    for (const auto& [formula, expanded] : cases)
        EXPECT_EQ(run.expandFormula(formula), expanded) << formula;
}

TEST_F(ReportExpressions, ColumnValuesFollowTheirKind) {
    // The name has 14 characters and the blank makes 15, so 35 of the 60 x fit into the 50 that
    // are kept.
    ReportColumn& text = add(1, 'S', "KVL:KorvelanAdi&' '&ALL('x',60)");
    ReportColumn& number = add(2, 'D', "KVL:Tutar");
    ReportColumn& date = add(3, 'T', "KVL:AlimTarih");
    ReportColumn& nothing = add(4, 'D', "KVL:Yok");
    ReportColumn& word = add(5, 'D', "KVL:KorvelanKodu");
    ReportColumn& failing = add(6, 'S', "SUB(");
    for (ReportColumn& c : run.columns()) {
        // Leftovers as from an earlier line: each column must end with a new value, blank or 0
        // where its expression fails or gives no number.
        c.deger[0] = 9;
        c.sDeger = "old";
        run.computeValue(c);
    }
    // 50 bytes of Windows-1254: every Turkish letter is one.
    EXPECT_EQ(text.sDeger, "Çalışma Masası " + std::string(35, 'x'));
    EXPECT_EQ(number.deger[0], 1500.5);
    EXPECT_EQ(date.deger[0], 74514);
    EXPECT_EQ(nothing.deger[0], 0);
    EXPECT_EQ(word.deger[0], 0);
    EXPECT_EQ(failing.sDeger, "");
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(ReportExpressions, FormulaColumnsSeeEarlierColumnsOfThisLineAndLaterOnesOfTheLast) {
    // Column 1 names columns that come after it. In the first pass they still hold 0, so it gives
    // 0; in the second they hold the first pass's values, and 100 - -50 + 1500.5 gives 1650.5.
    add(1, 'F', "", "$02-$03+$04");
    add(2, 'D', "100");
    add(3, 'D', "-50").yaz = 'H'; // not printed, still read by formulas
    add(4, 'D', "KVL:Tutar");
    add(5, 'F', "", "$02-$03");
    add(6, 'F', "", "$03/0");
    ASSERT_TRUE(run.evaluateColumns());
    EXPECT_EQ(run.columns()[0].deger[0], 0); // columns 2 to 4 had no values yet
    // $02-$03 expands to "100--50", which the evaluator reads as 100 minus -50.
    EXPECT_EQ(run.columns()[4].deger[0], 150);
    // Dividing by zero gives 0 and does not stop the pass.
    EXPECT_EQ(run.columns()[5].deger[0], 0);
    ASSERT_TRUE(run.evaluateColumns());
    EXPECT_EQ(run.columns()[0].deger[0], 1650.5);
}

TEST_F(ReportExpressions, ARowFilterOfZeroClearsTheValueForThisLine) {
    ReportColumn& text = add(1, 'S', "KVL:KorvelanKodu");
    ReportColumn& number = add(2, 'D', "KVL:Tutar");
    ReportColumn& formula = add(3, 'F', "", "$02*2");
    ReportColumn& date = add(4, 'T', "KVL:AlimTarih");
    ReportColumn& kept = add(5, 'D', "KVL:Tutar");
    // kalanMiktar is 6, so this filter gives "0" for the first four columns. The text becomes
    // blank and the numbers 0, but the date keeps its value.
    for (std::size_t i = 0; i < 4; ++i)
        run.columns()[i].filtre = "KalanMiktar>10";
    // Gives the asset's name, a text other than "0", and so keeps the value.
    kept.filtre = "KVL:KorvelanAdi";
    ASSERT_TRUE(run.evaluateColumns());
    EXPECT_EQ(text.sDeger, "");
    EXPECT_EQ(number.deger[0], 0);
    EXPECT_EQ(formula.deger[0], 0);
    EXPECT_EQ(date.deger[0], 74514);
    EXPECT_EQ(kept.deger[0], 1500.5);
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(ReportExpressions, ARowFilterThatFailsStopsTheRun) {
    add(1, 'D', "1").filtre = "Bilinmeyen>0";
    add(2, 'D', "2");
    int substituted = 0;
    // The callback gets column 1, then that column's filter fails on the unknown name. Column 2 is
    // not reached: the callback ran once, and column 2 still holds 0, not 2.
    EXPECT_FALSE(run.evaluateColumns([&](ReportColumn&) { ++substituted; }));
    EXPECT_EQ(substituted, 1);
    EXPECT_EQ(run.columns()[1].deger[0], 0);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "");
    EXPECT_EQ(fx.ui.shown[0].text, "Filtre Yanlış");
    EXPECT_EQ(fx.ui.shown[0].buttons, "&Tamam");
}

TEST_F(ReportExpressions, TheRunnersSubstitutionComesBeforeTheRowFilter) {
    ReportColumn& c = add(1, 'D', "0");
    c.filtre = "1";
    // The expression gives 0 and yet 42 remains, so the callback runs after the value is computed.
    ASSERT_TRUE(run.evaluateColumns([](ReportColumn& col) { col.deger[0] = 42; }));
    EXPECT_EQ(c.deger[0], 42);
}

class RecordFilters : public ReportExpressions {
protected:
    // Each call writes a header under the next number and loads it, so one test can try several
    // filters in turn. The load has to come first, as applyRecordFilters works on the filters it
    // left in the run.
    FilterOutcome filter(const std::string& f1, const std::string& f2 = "",
                         const std::string& f3 = "") {
        addHeader("1", ++number, "Filtreli", f1, f2, f3);
        run.RaporTanimYukle("1", std::to_string(number));
        return run.applyRecordFilters();
    }
    std::int16_t number = 0;
};

TEST_F(RecordFilters, KeepLeaveOutOrStop) {
    EXPECT_EQ(filter("KalanMiktar>0"), FilterOutcome::Keep);
    kalanMiktar = 0;
    EXPECT_EQ(filter("KalanMiktar>0"), FilterOutcome::LeaveOut);
    // A text other than "0" keeps the asset; blank filters are not evaluated.
    EXPECT_EQ(filter("KVL:KorvelanKodu", "   ", ""), FilterOutcome::Keep);
    EXPECT_EQ(filter(""), FilterOutcome::Keep);
    // After a "0" the later filters are not evaluated, so the faulty third says nothing.
    EXPECT_EQ(filter("1", "KalanMiktar>0", "Yanlis("), FilterOutcome::LeaveOut);
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(RecordFilters, AFilterThatFailsNamesItselfAndStops) {
    EXPECT_EQ(filter("KalanMiktr>0"), FilterOutcome::Stop);
    // The number in the message is the filter's place, not a count of those evaluated: the second
    // is blank, and the third is still reported as 3.
    EXPECT_EQ(filter("1", "", "KVL:Tutar>"), FilterOutcome::Stop);
    ASSERT_EQ(fx.ui.shown.size(), 2u);
    EXPECT_EQ(fx.ui.shown[0].text, "1. Filtre Yanlış");
    EXPECT_EQ(fx.ui.shown[0].caption, "");
    EXPECT_EQ(fx.ui.shown[0].buttons, "&Tamam");
    EXPECT_EQ(fx.ui.shown[1].text, "3. Filtre Yanlış");
}

} // namespace
} // namespace korvelan::reports
