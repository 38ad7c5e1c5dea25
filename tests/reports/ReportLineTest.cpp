// Loading a report definition into a run and building its lines: the column list in order
// with its headings, the places and widths of the columns in the line, the Excel cells of
// each kind of line, and the level totals that detail and total lines carry.
#include "reports/ReportRun.h"

#include "DefinitionFixture.h"
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvelan::reports {
namespace {

using ReportLoad = DefinitionFixture;

// A column is printed and totalled unless the caller says otherwise. ad[2] is the third heading
// line, the same 50 characters of '=' that RaporTanimYukle gives a loaded column.
ReportColumn column(std::int16_t no, char kind, std::int16_t width, std::string picture,
                    char yaz = 'E', char topla = 'E') {
    ReportColumn c;
    c.siraNo = no;
    c.ntlk = kind;
    c.uzunluk = width;
    c.frml = std::move(picture);
    c.yaz = yaz;
    c.topla = topla;
    c.ad[2] = std::string(50, '=');
    return c;
}

std::string built(ReportRun& run, std::string_view kind, int level) {
    // The old text must be overwritten to the full LineSize; what remained of it would show up in
    // the returned line.
    std::string line = "left over from the last line";
    run.RaporSatirHazirla(kind, LineSize, line, level);
    EXPECT_EQ(line.size(), LineSize);
    // Trailing blanks go, so a blank line compares as "". Letters are one byte each in the line,
    // so expected texts with Turkish letters pass through fromUtf8 first.
    return std::string(text::trimRight(line));
}

TEST_F(ReportLoad, TakesTheLinesOfItsReportInOrderWithHeadingAndFilters) {
    addHeader("1", 12, "AMORTİSMAN LİSTESİ", "KalanMiktar>0", "", "Yil>0", 55);
    addLine("1", 12, {.siraNo = 7, .fieldKod = "IlkDeger", .ad1 = "İlk", .ad2 = "Değer"});
    addLine("1", 12,
            {.siraNo = 2,
             .fieldKod = "Kvl:KorvelanKodu",
             .ntlk = 'S',
             .frml = "@s10",
             .yaz = 'H',
             .topla = 'H',
             .formul = "$01",
             .filtre = "1",
             .sonYilYaz = "E"});
    // Neighbours in key order that belong to other definitions.
    addLine("1", 1, {.siraNo = 1, .fieldKod = "Bir"});
    addLine("1", 13, {.siraNo = 1, .fieldKod = "OnUc"});
    // Family "10" begins with the same character as "1" and has the same report number, so
    // comparing only the start of the family would take this line in.
    addLine("10", 12, {.siraNo = 1, .fieldKod = "Master"});

    ReportRun run(thread);
    run.RaporTanimYukle("1", "12");

    EXPECT_EQ(run.heading(), "AMORTİSMAN LİSTESİ");
    EXPECT_EQ(run.lineWidth(), 55);
    EXPECT_EQ(run.recordFilters()[0], "KalanMiktar>0");
    EXPECT_EQ(run.recordFilters()[1], "");
    EXPECT_EQ(run.recordFilters()[2], "Yil>0");
    ASSERT_EQ(run.columns().size(), 2u);
    const ReportColumn& first = run.columns()[0];
    EXPECT_EQ(first.siraNo, 2);
    EXPECT_EQ(first.fieldKod, "Kvl:KorvelanKodu");
    EXPECT_EQ(first.ntlk, 'S');
    EXPECT_EQ(first.frml, "@s10");
    EXPECT_EQ(first.yaz, 'H');
    EXPECT_EQ(first.topla, 'H');
    EXPECT_EQ(first.formul, "$01");
    EXPECT_EQ(first.filtre, "1");
    EXPECT_EQ(first.sonYilYaz, "E");
    const ReportColumn& second = run.columns()[1];
    EXPECT_EQ(second.siraNo, 7);
    EXPECT_EQ(second.ad[0], "İlk");
    EXPECT_EQ(second.ad[1], "Değer");
    // The definition gives two heading texts; the load adds the third, the row of '='.
    EXPECT_EQ(second.ad[2], std::string(50, '='));
    EXPECT_EQ(second.deger, (std::array<double, 5>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(ReportLoad, CutsAnExpressionAt255AndReplacesWhatWasLoaded) {
    addHeader("1", 3, "Uzun");
    addLine("1", 3, {.siraNo = 1, .fieldKod = "1+" + std::string(300, '1')});
    addHeader("1", 4, "Kısa");
    addLine("1", 4, {.siraNo = 5, .fieldKod = "KalanMiktar"});

    ReportRun run(thread);
    run.RaporTanimYukle("1", "3");
    ASSERT_EQ(run.columns().size(), 1u);
    // 302 characters go in and 255 are kept: "1+" and 253 digits.
    EXPECT_EQ(run.columns()[0].fieldKod, "1+" + std::string(253, '1'));

    // A total left in a column must go with the old definition; the new columns start from 0.
    run.columns()[0].deger[1] = 99;
    run.RaporTanimYukle("1", "4");
    EXPECT_EQ(run.heading(), "Kısa");
    ASSERT_EQ(run.columns().size(), 1u);
    EXPECT_EQ(run.columns()[0].fieldKod, "KalanMiktar");
    EXPECT_EQ(run.columns()[0].deger[1], 0);
}

TEST_F(ReportLoad, AMissingDefinitionGivesBlankLinesAndEmptyRows) {
    ReportRun run(thread);
    run.RaporTanimYukle("1", "42");
    EXPECT_TRUE(run.columns().empty());
    EXPECT_EQ(run.heading(), "");
    for (const char* kind : {"B", "S", "D"}) {
        EXPECT_EQ(built(run, kind, 1), "") << kind;
        EXPECT_TRUE(run.cells().empty()) << kind;
    }
}

TEST_F(ReportLoad, TheYdafRewriteTakesOnlyTheUpperCaseNameAndKeepsTheWholeExpression) {
    addHeader("1", 1, "Fon");
    // The tail has 241 characters. With the 27 of "1-KVL:BIRIKMISDEGERLEMEFONU" that makes 268, so
    // the load cuts the expression to 255 and leaves 228 of the tail. The rewrite puts the 4
    // characters of YDAF in place of the name's 25, and those 228 must all still follow.
    const std::string tail = "+" + std::string(240, '0');
    addLine("1", 1, {.siraNo = 1, .fieldKod = "KVL:BIRIKMISDEGERLEMEFONU/2"});
    // Expressions find fields by name in any case, yet the rewrite compares the exact upper-case
    // text, so this one stays.
    addLine("1", 1, {.siraNo = 2, .fieldKod = "Kvl:BirikmisDegerlemeFonu/2"});
    addLine("1", 1, {.siraNo = 3, .fieldKod = "1-KVL:BIRIKMISDEGERLEMEFONU" + tail});
    ReportRun run(thread);
    run.RaporTanimYukle("1", "1");
    run.rewriteYdaf();
    EXPECT_EQ(run.columns()[0].fieldKod, "YDAF/2");
    EXPECT_EQ(run.columns()[1].fieldKod, "Kvl:BirikmisDegerlemeFonu/2");
    EXPECT_EQ(run.columns()[2].fieldKod, "1-YDAF" + tail.substr(0, 255 - 27));
}

using ReportLine = DefinitionFixture;

TEST_F(ReportLine, PrintedColumnsFollowOneAnotherWithOneBlankBetween) {
    ReportRun run(thread);
    ReportColumn code = column(1, 'S', 10, "@s10", 'E', 'H');
    code.sDeger = "A001";
    ReportColumn hidden = column(2, 'D', 13, "@n13.2", 'H');
    hidden.deger[0] = 777;
    ReportColumn name = column(3, 'S', 30, "@s30", 'E', 'H');
    name.sDeger = "Çalışma Masası";
    run.columns() = {code, hidden, name};

    // The hidden column takes neither its 13 positions nor a blank; if it did, the name would
    // begin at position 26.
    const std::string line = built(run, "D", 1);
    // The second printed column begins at position 12 (1-based); a Turkish letter is one
    // byte of the line.
    EXPECT_EQ(line, text::fromUtf8("A001       Çalışma Masası"));
    EXPECT_EQ(line.find('7'), std::string::npos);
    ASSERT_EQ(run.cells().size(), 2u);
    EXPECT_EQ(run.cells()[0], (ExcelCell{'S', 0, "A001", "@s10"}));
    EXPECT_EQ(run.cells()[1], (ExcelCell{'S', 0, "Çalışma Masası", "@s30"}));
    // A column that is not printed keeps its value and no totals.
    EXPECT_EQ(run.columns()[1].deger, (std::array<double, 5>{777, 0, 0, 0, 0}));
}

TEST_F(ReportLine, TextsLongerThanTheirColumnAreCutByTheNext) {
    ReportRun run(thread);
    // The picture gives "  1,234.50", ten characters for a column of 4. The next column begins at
    // position 6, so five of them remain, the fifth in the place of the blank between.
    ReportColumn amount = column(1, 'D', 4, "@n10.2", 'E', 'H');
    amount.deger[0] = 1234.5;
    ReportColumn code = column(2, 'S', 3, "@s3", 'E', 'H');
    code.sDeger = "XYZ";
    run.columns() = {amount, code};
    EXPECT_EQ(built(run, "D", 1), "  1,2XYZ");

    // 250 positions and a blank leave 4 of the line's 255, so just "0123" fits.
    ReportColumn wide = column(1, 'S', 250, "@s250", 'E', 'H');
    wide.sDeger = "a";
    ReportColumn last = column(2, 'S', 20, "@s20", 'E', 'H');
    last.sDeger = "0123456789";
    run.columns() = {wide, last};
    EXPECT_EQ(built(run, "D", 1), "a" + std::string(250, ' ') + "0123");
}

TEST_F(ReportLine, HeadingLinesAlignTextsLeftAndNumbersRight) {
    ReportRun run(thread);
    ReportColumn code = column(1, 'S', 10, "@s10", 'E', 'H');
    code.ad = {"Korvelan", "Kodu", std::string(50, '=')};
    ReportColumn value = column(2, 'D', 15, "@n15.2");
    value.ad = {"Y.D.Ö Sabit", "Kiymet Değeri", std::string(50, '=')};
    ReportColumn date = column(3, 'T', 10, "@d6b", 'E', 'H');
    date.ad = {"Alım", "Tarihi", std::string(50, '=')};
    run.columns() = {code, value, date};

    // The date heading aligns left like a text. The number's heading ends at the right of its 15
    // positions, which puts 7 blanks after "Korvelan": 2 of its own column, 1 between and 4 before
    // "Y.D.Ö Sabit".
    EXPECT_EQ(built(run, "B", 1), text::fromUtf8("Korvelan       Y.D.Ö Sabit Alım"));
    EXPECT_EQ(built(run, "B", 2), text::fromUtf8("Kodu         Kiymet Değeri Tarihi"));
    EXPECT_EQ(built(run, "B", 3),
              std::string(10, '=') + " " + std::string(15, '=') + " " + std::string(10, '='));
    ASSERT_EQ(run.cells().size(), 3u);
    // A heading cell is a text whatever the column's kind. It holds all 50 characters though the
    // line shows 10, and its picture is "@s" with the column's width.
    EXPECT_EQ(run.cells()[0], (ExcelCell{'S', 0, std::string(50, '='), "@s10"}));
    EXPECT_EQ(run.cells()[1], (ExcelCell{'S', 0, std::string(50, '='), "@s15"}));
    built(run, "B", 2);
    EXPECT_EQ(run.cells()[2], (ExcelCell{'S', 0, "Tarihi", "@s10"}));
}

TEST_F(ReportLine, TheUnderlineMarksOnlyTotalledColumnsAndHasNoCells) {
    ReportRun run(thread);
    run.columns() = {column(1, 'S', 10, "@s10", 'E', 'H'), column(2, 'D', 60, "@n15.2"),
                     column(3, 'D', 5, "@n5")};
    const std::string line = built(run, "S", 3);
    // Column 1 leaves 10 blanks and the one between. Column 2 is 60 wide but the row of '=' has
    // 50, so it stands at the right after 10 more.
    EXPECT_EQ(line, std::string(11 + 10, ' ') + std::string(50, '=') + " =====");
    EXPECT_TRUE(run.cells().empty());
}

TEST_F(ReportLine, DetailLinesShowEachKindWithItsPictureAndCell) {
    ReportRun run(thread);
    ReportColumn text = column(1, 'S', 5, "@N_5", 'E', 'H');
    text.sDeger = "6";
    ReportColumn number = column(2, 'D', 10, "@n10.2", 'E', 'H');
    number.deger[0] = -1234.567;
    ReportColumn formula = column(3, 'F', 6, "@n6.4", 'E', 'H');
    formula.deger[0] = 1.1;
    ReportColumn date = column(4, 'T', 10, "@d6b", 'E', 'H');
    date.deger[0] = 74514; // 1 January 2005
    ReportColumn noDate = column(5, 'T', 10, "@d6b", 'E', 'H');
    run.columns() = {text, number, formula, date, noDate};

    // The picture, not the kind, lays out the value: the text "6" goes to the right under "@N_5".
    // The last column holds 0 for its date and prints blank, which the trim removes.
    EXPECT_EQ(built(run, "D", 1), "    6  -1,234.57 1.1000 01.01.2005");
    // Cells hold the value as computed, not as printed: -1234.567 where the line shows -1,234.57.
    // A formula column gives a 'D' cell like a plain number.
    EXPECT_EQ(run.cells(), (std::vector<ExcelCell>{{'S', 0, "6", "@N_5"},
                                                   {'D', -1234.567, "", "@n10.2"},
                                                   {'D', 1.1, "", "@n6.4"},
                                                   {'T', 74514, "", "@d6b"},
                                                   {'T', 0, "", "@d6b"}}));
}

TEST_F(ReportLine, TotalLinesShowOnlyTotalledNumbersAndEmptyCellsForTheRest) {
    ReportRun run(thread);
    ReportColumn text = column(1, 'S', 5, "@s5", 'E', 'H');
    text.sDeger = "A001";
    ReportColumn plain = column(2, 'D', 8, "@n8.2", 'E', 'H');
    plain.deger[0] = 3;
    ReportColumn summed = column(3, 'D', 8, "@n8.2");
    summed.deger[0] = 4;
    ReportColumn date = column(4, 'T', 10, "@d6b", 'E', 'H');
    date.deger[0] = 74514;
    run.columns() = {text, plain, summed, date};

    // This detail line carries the 4 into the level totals; without it the total line below would
    // have nothing to show for the column.
    built(run, "D", 1);
    EXPECT_EQ(built(run, "D", 2), std::string(15, ' ') + "    4.00");
    // A printed column without a total still gets a cell, so the cells after it keep their place
    // in the row.
    EXPECT_EQ(run.cells(), (std::vector<ExcelCell>{{'S', 0, "", "@s1"},
                                                   {'D', 0, "", "@n1b"},
                                                   {'D', 4, "", "@n8.2"},
                                                   {'S', 0, "", "@s1"}}));
    // Values that keep no totals stay for the next line's formulas.
    EXPECT_EQ(run.columns()[1].deger[0], 3);
    EXPECT_EQ(run.columns()[3].deger[0], 74514);
}

TEST_F(ReportLine, LevelTotalsAddUpAndResetWhenTheirLineIsBuilt) {
    ReportRun run(thread);
    run.columns() = {column(1, 'D', 6, "@n6"), column(2, 'F', 6, "@n6")};
    auto detail = [&](double v) {
        run.columns()[0].deger[0] = v;
        // The builder takes deger[0] as it finds it and evaluates no formula, so the second
        // column's value is set by hand.
        run.columns()[1].deger[0] = 2 * v;
        built(run, "D", 1);
        // After a detail line a totalled column's current value reads 0.
        EXPECT_EQ(run.columns()[0].deger[0], 0);
    };
    detail(5);
    detail(5);
    detail(5);
    // Level 2 lies in deger[1]. Three details of 5 give 15, and building the line sets that total
    // back to 0, so the next two details give 10.
    EXPECT_EQ(built(run, "D", 2), "    15     30");
    detail(5);
    detail(5);
    EXPECT_EQ(built(run, "D", 2), "    10     20");
    // A detail line adds to all the higher levels at once, and a total line resets its own level
    // without passing anything up: level 3 gives 15 + 10 = 25, however often level 2 was printed.
    EXPECT_EQ(built(run, "D", 3), "    25     50");
    EXPECT_EQ(built(run, "D", 2), "     0      0");
    EXPECT_EQ(built(run, "D", 4), "    25     50");
    // Levels 2 to 4 were printed and are 0 again; level 5 was not, so it keeps the 25.
    EXPECT_EQ(run.columns()[0].deger, (std::array<double, 5>{0, 0, 0, 0, 25}));
    // Heading and underline lines carry nothing.
    built(run, "B", 1);
    built(run, "S", 3);
    EXPECT_EQ(run.columns()[0].deger, (std::array<double, 5>{0, 0, 0, 0, 25}));
}

TEST_F(ReportLine, UnknownKindsAndLevelsGiveABlankLine) {
    ReportRun run(thread);
    ReportColumn c = column(1, 'D', 6, "@n6");
    c.deger[0] = 5;
    run.columns() = {c};
    // An unknown kind, a fourth heading line and levels outside the five values of deger give no
    // text and no cells. The column's 5 is not moved into the totals either, as the last check
    // shows.
    EXPECT_EQ(built(run, "X", 1), "");
    EXPECT_EQ(built(run, "B", 4), "");
    EXPECT_EQ(built(run, "D", 0), "");
    EXPECT_EQ(built(run, "D", 6), "");
    EXPECT_TRUE(run.cells().empty());
    EXPECT_EQ(run.columns()[0].deger[0], 5);
}

} // namespace
} // namespace korvelan::reports
