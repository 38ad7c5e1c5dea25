// Where report lines go: printer kinds and page set-up, the pages of a page printer with
// their headings and breaks, and the workbook of an Excel run read back with openpyxl.
#include "reports/ReportOutput.h"

#include "platform/calendar/Calendar.h"
#include "reports/DefinitionFixture.h"
#include "reports/ReportRun.h"
#include "runtime/RawPrinter.h"
#include "support/XlsxReader.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>

namespace korvelan::reports {
namespace {

// The three functions read one queue name in different ways. printerKind takes the first three
// characters in capitals, setUpKind finds a known name anywhere in the text, and the preview is
// off in just the rows whose set-up kind is NPQ. "SRV NPQ" therefore gives SRV as its printer
// kind, NPQ as its set-up kind and no preview. An empty name gives empty kinds and keeps the
// preview.
TEST(PrinterKind, ThePrefixChoosesTheOutputAndContainingNpqOnlyDropsThePreview) {
    struct Case {
        std::string name, setUp;
        bool preview;
        std::string kind;
    } cases[] = {
        {"NPQ-2", "NPQ", false, "NPQ"},
        {"npq_test", "NPQ", false, "NPQ"}, // queue names keep their case
        {"SRV NPQ", "NPQ", false, "SRV"},  // no preview, yet printed as pages
        {"LPQ-1", "LPQ", true, "LPQ"},
        {"HP_LPQ", "LPQ", true, "HP_"},
        {"NPQ_LPQ", "LPQ", true, "NPQ"}, // "LPQ" is tested last at set-up
        {"PDF", "PDF", true, "PDF"},
        {"", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(setUpKind(c.name), c.setUp);
        EXPECT_EQ(previewFor(c.name), c.preview);
        EXPECT_EQ(printerKind(c.name), c.kind);
    }
}

// The rows sit around the limits where the page changes: kind "HP " is upright at 116 columns and
// turned at 117, and LPQ takes wider paper at 140 than at 135. Report sizes are thousandths of the
// paper's unit, less a margin in the height: 28.74 gives 28740, and 10.25 gives 10250 - 135 =
// 10115. The upright "HP " page gives up 335 instead, 11650 - 335 = 11315.
TEST(PrinterKind, PageSetUpByKindAndLineWidth) {
    struct Case {
        std::string kind;
        int width;
        int paper;
        double paperWidth, paperLength;
        bool landscape;
        int reportWidth, reportHeight, lines;
    } cases[] = {
        {"LPQ", 140, 256, 28.74, 10.25, false, 28740, 10115, 60},
        {"LPQ", 135, 256, 17, 10.25, false, 17000, 10115, 60},
        {"HP ", 117, 9, 0, 0, true, 11650, 8085, 55},
        {"HP ", 116, 9, 8.22, 11.65, false, 8220, 11315, 75},
        {"NPQ", 250, 0, 0, 0, false, 0, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + std::to_string(c.width));
        const PageSetup s = pageSetup(c.kind, c.width, 9, false);
        EXPECT_EQ(s.paper, c.paper);
        EXPECT_DOUBLE_EQ(s.paperWidth, c.paperWidth);
        EXPECT_DOUBLE_EQ(s.paperLength, c.paperLength);
        EXPECT_EQ(s.landscape, c.landscape);
        EXPECT_EQ(s.width, c.reportWidth);
        EXPECT_EQ(s.height, c.reportHeight);
        EXPECT_EQ(s.linesPerPage, c.lines);
    }
    // Both calls pass 9. With the last argument false it comes back unchanged; in the second call,
    // where it is true, 7 comes back instead.
    EXPECT_EQ(pageSetup("HP ", 80, 9, false).fontSize, 9) << "the filter window's size";
    EXPECT_EQ(pageSetup("LPQ", 80, 9, true).fontSize, 7) << "the layout's own";
}

// A lower bound is padded to the field width and one blank precedes the arrow: "A001" in 15 places
// gets 11 + 1 blanks. "Ş1" in 3 places gets 1 + 1, so characters are counted, not bytes. The words
// for an open end are not padded, nor is the upper bound, and the label is followed by a single
// blank whether or not it brings its own.
TEST(RangeLines, BoundsInTheirFieldWidthOrFromTheStartToTheEnd) {
    EXPECT_EQ(RangeLine("Korvelan Kodu ", "A001", true, 15, "B999", true),
              "Korvelan Kodu A001            -> B999");
    EXPECT_EQ(RangeLine("Grup ", "", false, 5, "", false), "Grup Baştan -> Sona");
    EXPECT_EQ(RangeLine("Grup", "Ş1", true, 3, "", false), "Grup Ş1  -> Sona");
}

// A definition of three printed columns and one that is only evaluated: a code, an
// evaluated number, an amount with two decimals and a purchase date.
class OutputFixture : public DefinitionFixture {
protected:
    void SetUp() override {
        addHeader("1", 7, "AMORTİSMAN LİSTESİ", "", "", "", 40);
        addLine("1", 7, {1, "Kvl:KorvelanKodu", 'S', 10, "Kod", "", "@s10", 'E', 'H'});
        addLine("1", 7, {2, "1", 'D', 10, "Gizli", "", "@n10.2", 'H', 'H'});
        addLine("1", 7, {3, "2", 'D', 12, "Tutar", "TL", "@n12.2", 'E', 'E'});
        addLine("1", 7, {4, "3", 'T', 10, "Alım", "Tarihi", "@d6", 'E', 'H'});
        run.RaporTanimYukle("1", "7");
        // detail() indexes the columns up to 3, so the test body must not run with fewer. A fatal
        // failure in SetUp makes googletest skip the body.
        ASSERT_EQ(run.columns().size(), 4u);
        heading.companyTitle = "ÖRNEK A.Ş.";
        heading.year = 2026;
        // A fixed day instead of the clock keeps the expected date texts stable.
        heading.today = calendar::dayNumber(2026, 12, 20);
        heading.rangeLines = {RangeLine("Korvelan Kodu ", "", false, 10, "", false)};
    }
    // A detail line of an asset.
    void detail(ReportOutput& out, const std::string& code, double amount, double date) {
        // Values are put straight into the loaded columns without the evaluator. Index 1, the
        // unprinted column, is passed over; texts go to sDeger, numbers and dates to deger[0].
        run.columns()[0].sDeger = code;
        run.columns()[2].deger[0] = amount;
        run.columns()[3].deger[0] = date;
        // Preparing comes before sending: the line is formatted into the output's own buffer, and
        // RaporSatiriGonder then sends what stands there.
        run.RaporSatirHazirla("D", LineSize, out.line(), 1);
        out.RaporSatiriGonder();
    }

    ReportRun run{thread};
    ReportHeading heading;
};

// With 75 lines to a page and 8 of them for the heading, 75 - 8 = 67 detail lines fit. Sending 68
// is the smallest run that forces a break, so K67 closes page one and K68 stands alone under a
// repeated heading.
TEST_F(OutputFixture, PagesHoldTheirLinesWithTheHeadingInFront) {
    ReportOutput out(thread, run, {"PDF", false, 8, false, false});
    ASSERT_TRUE(out.open(heading));
    EXPECT_EQ(out.setup().linesPerPage, 75);
    // The heading of a page printer takes 8 lines: an empty one, the title, the year, the
    // report heading, one range line, the two column headings and the "=" line.
    for (int i = 1; i <= 68; ++i)
        detail(out, "K" + std::to_string(i), i, 0);
    // Passing true ends the page in progress. Without that the second page would not be among the
    // finished pages read below.
    ASSERT_TRUE(out.close(true));

    const PageDocument& doc = out.pages();
    EXPECT_TRUE(doc.preview);
    ASSERT_EQ(doc.pages.size(), 2u);
    const auto& first = doc.pages[0];
    ASSERT_EQ(first.size(), 76u) << "75 lines and the empty one that ends the page";
    EXPECT_EQ(first[0], "");
    EXPECT_EQ(first[1], "ÖRNEK A.Ş.");
    // The date starts at column 80 of the year line: the text before it has 30 characters,
    // followed by 50 blanks.
    EXPECT_EQ(first[2],
              "KORVELAN HESAPLAMA YILI (2026)" + std::string(50, ' ') + "Rapor Tarihi 20/12/2026");
    EXPECT_EQ(first[3], "AMORTİSMAN LİSTESİ");
    EXPECT_EQ(first[4], "Korvelan Kodu Baştan -> Sona");
    EXPECT_EQ(first[5], "Kod               Tutar Alım");
    EXPECT_EQ(first[6], "                     TL Tarihi");
    EXPECT_EQ(first[7].substr(0, 10), std::string(10, '='));
    // The unprinted column takes no room: 10 places, a blank and 12 places make 23, which is 2 +
    // 17 + 4 here. The date of 0 prints as nothing, so the line ends with the amount.
    EXPECT_EQ(first[8], "K1" + std::string(17, ' ') + "1.00");
    EXPECT_EQ(first[74], "K67" + std::string(15, ' ') + "67.00");
    EXPECT_EQ(first[75], "");
    const auto& second = doc.pages[1];
    ASSERT_EQ(second.size(), 10u) << "the heading, the last detail line, the end of the page";
    EXPECT_EQ(second[1], "ÖRNEK A.Ş.");
    EXPECT_EQ(second[8], "K68" + std::string(15, ' ') + "68.00");
    EXPECT_EQ(second[9], "");
}

// What the heap holds in all: what malloc handed out, from its arenas and mapped apart.
std::size_t heapInUse() {
    // Large blocks are mapped on their own and do not count in uordblks, so without hblkhd a big
    // page list could go unseen.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The measure is taken around the output's whole life. The inner scope destroys the output before
// the second reading, so what remains on the heap is essentially the pages that were taken over.
TEST_F(OutputFixture, APageRunHoldsItsPagesInAtMostTwiceTheirText) {
    constexpr int Lines = 20000;
    const std::size_t before = heapInUse();
    PageDocument pages;
    {
        ReportOutput out(thread, run, {"PDF", false, 8, false, false});
        ASSERT_TRUE(out.open(heading));
        for (int i = 1; i <= Lines; ++i)
            detail(out, "K" + std::to_string(i), i * 1.25, calendar::dayNumber(2020, 1, 1));
        ASSERT_TRUE(out.close(true));
        pages = out.takePages();
        EXPECT_TRUE(out.pages().pages.empty()) << "handed over, not copied";
    }
    const std::size_t after = heapInUse();
    // The sizes are unsigned, so a heap that shrank would wrap to a huge number without this test.
    const std::size_t held = after > before ? after - before : 0;
    std::size_t text = 0;
    std::size_t lines = 0;
    for (const auto& page : pages.pages) {
        for (const std::string& line : page)
            text += line.size();
        lines += page.size();
    }
    ASSERT_GT(lines, static_cast<std::size_t>(Lines));
    // The run must have produced real text before the ratio means anything. A full detail line has
    // 10 + 1 + 12 + 1 + 10 = 34 characters, so 30 per line is a floor that holds with room to
    // spare.
    ASSERT_GT(text, static_cast<std::size_t>(Lines) * 30);
    // A replaced allocator may leave the counters at 0. The size checks above still count then;
    // the heap limit alone is skipped.
    if (before == 0)
        GTEST_SKIP() << "this allocator does not tell what it holds";
    EXPECT_LE(held, 2 * text) << held << " bytes held for " << text << " bytes of text";
}

// The cancel is raised after the fourth line. progress(4, 10) still shows its 40 percent and then
// returns false, which ends the loop with four lines sent. The window stays open until the output
// is destroyed, not until the cancel is seen.
TEST_F(OutputFixture, TheProgressWindowShowsTheRunAndItsCancelEndsIt) {
    {
        ReportOutput out(thread, run, {"PDF", false, 8, false, false});
        ASSERT_TRUE(out.open(heading));
        EXPECT_EQ(fx.ui.progressCaptions, std::vector<std::string>{"Çalışıyor..."});
        EXPECT_EQ(fx.ui.cancelLabels, std::vector<std::string>{"İptal"});
        int sent = 0;
        for (int i = 1; i <= 10; ++i) {
            detail(out, "K" + std::to_string(i), i, 0);
            ++sent;
            if (i == 4)
                fx.ui.cancel = true;
            if (!out.progress(i, 10))
                break;
        }
        EXPECT_EQ(sent, 4);
        EXPECT_EQ(fx.ui.percents, (std::vector<int>{10, 20, 30, 40}));
        EXPECT_EQ(fx.ui.progressCloses, 0);
    }
    EXPECT_EQ(fx.ui.progressCloses, 1) << "closed with the output, however the run ended";
    fx.ui.cancel = false;
    // A run that cannot open shows no progress.
    fx.ui.folderAnswer = "";
    // With the Excel flag set and no folder given, open fails before a progress window appears.
    // The caption count of 1 is the one left by the first run.
    ReportOutput excel(thread, run, {"PDF", true, 8, false, false});
    EXPECT_FALSE(excel.open(heading));
    EXPECT_EQ(fx.ui.progressCaptions.size(), 1u);
}

// The heading has been written by open, but close(false) does not end its page, so a run that
// found nothing leaves no page to print.
TEST_F(OutputFixture, WithoutAnAssetTheLastPageIsNotEnded) {
    ReportOutput out(thread, run, {"SRV NPQ", false, 8, false, false});
    ASSERT_TRUE(out.open(heading));
    EXPECT_EQ(out.kind(), "SRV");
    out.close(false);
    EXPECT_TRUE(out.pages().pages.empty());
    EXPECT_FALSE(out.pages().preview);
}

// The Excel flag outweighs the printer name: "NPQ-2" would be a raw printer, yet its job handle
// stays 0. excelRow is the next row to fill. The heading ends at row 7, so the details take rows 8
// and 9, the underline 10 and the total 11, which leaves 12.
TEST_F(OutputFixture, AnExcelRunWritesItsWorkbook) {
    fx.ui.folderAnswer = fx.dir.path().string();
    std::string file;
    {
        ReportOutput out(thread, run, {"NPQ-2", true, 8, false, false});
        ASSERT_TRUE(out.open(heading));
        EXPECT_EQ(thread.process().rawPrinter().YaziciTutamaci(thread), 0)
            << "an Excel run opens no raw job";
        EXPECT_EQ(out.excelRow(), 8) << "five text rows, an empty one, two heading rows";
        detail(out, "00123", 1234.5, 74514);
        detail(out, "2004", 0, 0);
        run.RaporSatirHazirla("S", LineSize, out.line(), 1); // the underline: an empty row
        out.RaporSatiriGonder();
        // A last argument of 2 selects the level total instead of the detail values, here 1234.5 +
        // 0. The row style has to be set before the row is sent, since it applies to the row
        // written next.
        run.RaporSatirHazirla("D", LineSize, out.line(), 2);
        out.excelRowStyle(RedRow);
        out.RaporSatiriGonder();
        EXPECT_EQ(out.excelRow(), 12);
        ASSERT_TRUE(out.close(true));
        // The name is copied out while the output still exists; the checks below run after its
        // destruction.
        file = out.workbookFile();
    }
    ASSERT_EQ(file, fx.dir.file("Kitap1.xlsx"));
    EXPECT_EQ(fx.ui.openedDocuments, std::vector<std::string>{file});
    EXPECT_TRUE(fx.ui.shown.empty());

    const nlohmann::json ws = testing::readWorkbook(file)["sheets"][0];
    EXPECT_EQ(ws["zoom"], 75);
    EXPECT_EQ(ws["selection"], "A1");
    const nlohmann::json& cells = ws["cells"];
    struct Text {
        const char* cell;
        std::string value;
        const char* color; // of the bold row
    } texts[] = {
        {"A1", "ÖRNEK A.Ş." + std::string(90, ' ') + "Rapor Tarihi 20/12/2026", "FF0000"},
        {"A2", "KORVELAN HESAPLAMA YILI (2026)", "FF0000"},
        {"A3", "AMORTİSMAN LİSTESİ", "FF0000"},
        {"A4", "Korvelan Kodu Baştan -> Sona", "FF0000"},
        // The column headings arrive padded to their columns' widths, as formatted.
        {"A6", "Kod       ", "0000FF"},
        {"B6", "Tutar       ", "0000FF"},
        {"C6", "Alım      ", "0000FF"},
        {"A7", std::string(10, ' '), "0000FF"},
        {"B7", "TL          ", "0000FF"},
        {"C7", "Tarihi    ", "0000FF"},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.cell);
        EXPECT_EQ(cells[t.cell]["type"], "s");
        EXPECT_EQ(cells[t.cell]["value"], t.value);
        EXPECT_TRUE(cells[t.cell]["bold"]);
        EXPECT_EQ(cells[t.cell]["color"], t.color);
    }
    // A text column keeps texts that read as numbers, padded by their picture.
    EXPECT_EQ(cells["A8"]["type"], "s");
    // The picture @s10 fills the text up to ten places: five digits and five blanks. The leading
    // zeros survive because the cell is text.
    EXPECT_EQ(cells["A8"]["value"], "00123     ");
    EXPECT_EQ(cells["A9"]["value"], "2004      ");
    EXPECT_EQ(cells["A8"]["format"], "@");
    EXPECT_FALSE(cells["A8"]["bold"]);
    // The hidden column takes no worksheet column: the amount is column 2.
    EXPECT_EQ(cells["B8"]["type"], "n");
    EXPECT_EQ(cells["B8"]["value"], 1234.5);
    EXPECT_EQ(cells["B8"]["format"], "#,##0.00");
    EXPECT_EQ(cells["B9"]["value"], 0);
    // Day numbers here run 36161 ahead of worksheet serials: 74514 - 36161 = 38353, which is 1
    // January 2005.
    EXPECT_EQ(cells["C8"]["value"], "2005-01-01T00:00:00") << "74514 is serial 38353";
    EXPECT_EQ(cells["C8"]["format"], "dd\\.mm\\.yyyy");
    EXPECT_TRUE(!cells.contains("C9") || cells["C9"]["value"].is_null()) << "a date of 0";
    EXPECT_FALSE(cells.contains("A10")) << "the underline is an empty row";
    EXPECT_EQ(cells["B11"]["value"], 1234.5) << "the level total";
    EXPECT_TRUE(cells["B11"]["bold"]);
    EXPECT_EQ(cells["B11"]["color"], "FF0000");
    EXPECT_EQ(cells["A11"]["type"], "s") << "the total row's text cell: one blank";
    EXPECT_EQ(cells["A11"]["value"], " ");
    EXPECT_EQ(ws["columns"]["A"]["format"], "@");
    EXPECT_EQ(ws["columns"]["B"]["format"], "#,##0.00");
    EXPECT_EQ(ws["columns"]["C"]["format"], "dd\\.mm\\.yyyy");
    // The report fills columns A to C, yet D carries the text format too.
    EXPECT_EQ(ws["columns"]["D"]["format"], "@");
}

// Nothing calls close here. Leaving the scope destroys the output, and that alone saves the
// workbook and opens it for the user.
TEST_F(OutputFixture, AnExcelRunThatEndsEarlyStillLeavesItsWorkbook) {
    fx.ui.folderAnswer = fx.dir.path().string();
    {
        ReportOutput out(thread, run, {"PDF", true, 8, false, false});
        ASSERT_TRUE(out.open(heading));
        detail(out, "K1", 5, 0);
        // a filter stopped the run here
    }
    ASSERT_EQ(fx.ui.openedDocuments, std::vector<std::string>{fx.dir.file("Kitap1.xlsx")});
    const nlohmann::json ws = testing::readWorkbook(fx.dir.file("Kitap1.xlsx"))["sheets"][0];
    EXPECT_EQ(ws["cells"]["A8"]["value"], "K1        ");
    EXPECT_EQ(ws["cells"]["B8"]["value"], 5);
}

// Declining the folder counts as the user's choice and not as an error: open returns false without
// a message, and a close afterwards still succeeds with no workbook named.
TEST_F(OutputFixture, AnExcelRunWhoseFolderIsDeclinedEndsAtItsOpenSilently) {
    fx.ui.folderAnswer = "";
    ReportOutput out(thread, run, {"PDF", true, 8, false, false});
    EXPECT_FALSE(out.open(heading));
    EXPECT_TRUE(out.close(false));
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(out.workbookFile(), "");
}

} // namespace
} // namespace korvelan::reports
