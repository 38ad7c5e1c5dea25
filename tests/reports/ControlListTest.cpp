// The asset control list: its line layout, its pages on a page and a wide-paper printer,
// and its workbook read back with openpyxl.
#include "reports/KorvelanRaporu.h"

#include "platform/text/Text.h"
#include "reports/ControlListFixture.h"
#include "reports/ReportRun.h"
#include "runtime/RawPrinter.h"
#include "support/XlsxReader.h"

#include <gtest/gtest.h>

namespace korvelan::reports {
namespace {

namespace kvl = dictionary::kvl;
using namespace std::string_literals;

// The layout of the list, column by column: the value as it stands from its position on.
const std::string Headings = "Kvl.Kodu   Adı" + std::string(33, ' ') + "Grb  Alım Trh   Alım Miktar" +
                             " Birim Tutar     Tutar" + std::string(14, ' ') + "H A %  Kalan Miktar";
// One run of = per column, as wide as the column, with single blanks between: 10 for the code, 35
// for the name, 3 for the group and so on to 11 for the remaining quantity, 128 in all. It is
// plain ASCII, so its size in bytes is also its width in print.
const std::string Underline = std::string(10, '=') + " " + std::string(35, '=') + " === " +
                              " " + std::string(10, '=') + " " + std::string(11, '=') + " " +
                              std::string(15, '=') + " " + std::string(18, '=') + " = = ==" +
                              " " + std::string(11, '=');

// Builds the expected line for the fixture's default asset; only code, date and rate vary. code11
// may hold at most 11 characters and rate at most 3, because the padding counts are unsigned
// differences. Numbers are right-aligned: 7 blanks and the 8 characters of 1,234.50 fill the 15 of
// the unit price. A three-character rate such as 6.6 also takes the blank that follows the
// two-character rate column.
std::string assetLine(const std::string& code11, const std::string& date, const std::string& rate) {
    std::string code = code11 + std::string(11 - code11.size(), ' ');
    return code + "Çalışma Masası" + std::string(21, ' ') + " G1   " + date + " " +
           std::string(10, ' ') + "2" + " " + std::string(7, ' ') + "1,234.50" + " " +
           std::string(10, ' ') + "2,469.00" + " N D " + rate + std::string(3 - rate.size(), ' ') +
           std::string(10, ' ') + "1";
}

// The list line is made of single-byte text while the literals here are UTF-8, so an expected line
// is converted before the two are compared.
std::string cp(const std::string& utf8) {
    return text::fromUtf8(utf8);
}

// Checks the constants above, not the report: the other tests compare pages with them, so a slip
// in their blanks would otherwise look like a report error.
TEST(ControlListLayout, TheHeadingsOfTheTestStandAtTheirPositions) {
    // Positions counted from 1 in the printed (single-byte) text.
    const std::string h = text::fromUtf8(Headings);
    // find counts from 0, so 47 is printed position 48, where the === of the group starts in the
    // underline.
    EXPECT_EQ(h.find("Grb"), 47u);
    // The search starts at 85 to pass over the Tutar inside "Birim Tutar", which begins at 81.
    EXPECT_EQ(h.find("Tutar", 85), 91u);
    EXPECT_EQ(h.find("Kalan"), 117u);
    EXPECT_EQ(Underline.size(), 128u);
}

class ControlList : public ControlListFixture {
protected:
    // The company title and the date appear in the headings the tests expect, as "ÖRNEK A.Ş." and
    // 20/12/2026. GoogleTest makes a new fixture for each test, so changes to the options don't
    // carry over to the next one.
    void SetUp() override {
        addCompany("ÖRNEK A.Ş.");
        o.today = calendar::dayNumber(2026, 12, 20);
    }
    ControlListOptions o;
};

// Calls controlListLine directly on a stored record, without a printer or a page. The third case's
// ten blanks stand where the date would be, so the columns after it keep their places.
TEST_F(ControlList, TheLineShowsEachFieldInItsPlace) {
    // A blank-free expected text is not enough to tell cutting from rounding, so the second case
    // uses 6.6667: cut to three characters it gives 6.6, rounded it would give 6.7.
    struct Case {
        const char* what;
        std::string code;
        std::function<void(char*)> more;
        std::string expected;
    } cases[] = {
        {"a 15-character code shows 11", "ABCDEFGHIJKLMNO", {},
         assetLine("ABCDEFGHIJK", "15.03.2005", "20")},
        {"a rate of 6.6667 shows 6.6", "R1",
         [](char* r) { dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 6.6667, 1); },
         assetLine("R1", "15.03.2005", "6.6")},
        {"no purchase date shows blanks", "D1",
         [](char* r) { dictionary::setDate(r, kvl::ALIMTARIH, 0); },
         assetLine("D1", std::string(10, ' '), "20")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addAsset(c.code, c.more);
        ASSERT_TRUE(thread.relation(dictionary::FileId::Korvelan).open());
        store::RecordFile& f = thread.file(dictionary::FileId::Korvelan);
        // Only the key field is filled before the get, which then loads the stored record into the
        // same buffer. The assets of the earlier cases are still in the file, so each case needs
        // its own code.
        f.clear();
        dictionary::setText(f.buffer(), kvl::KORVELANKODU, c.code);
        ASSERT_EQ(f.get(kvl::keykod), 0);
        const std::string line = controlListLine(f.buffer());
        thread.relation(dictionary::FileId::Korvelan).close();
        // The line comes back at full width, trailing blanks included; they are trimmed only for
        // the comparison below, as assetLine ends with its last digit.
        EXPECT_EQ(line.size(), LineSize);
        EXPECT_EQ(std::string(text::trimRight(line)), cp(c.expected));
    }
}

// A page has 80 lines and the heading takes 8, which leaves 72 for assets. With 73 assets the last
// one has to open a second page.
TEST_F(ControlList, APagePrinterPageHoldsSeventyTwoAssetsUnderItsHeading) {
    fx.process.setPrinterName("PDF");
    // The zero in front of single digits makes text order equal number order, K09 before K10, so
    // K72 is known to close the first page and K73 to open the second.
    for (int i = 1; i <= 73; ++i)
        addAsset("K" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    const ControlListResult r = KorvelanRaporu(thread, o);
    ASSERT_EQ(r.outcome, ReportOutcome::Completed);
    EXPECT_EQ(r.listed, 73);
    EXPECT_TRUE(r.pages.preview);
    EXPECT_EQ(r.pages.setup.paper, 9);
    EXPECT_FALSE(r.pages.setup.landscape);
    EXPECT_EQ(r.pages.setup.width, 8220);
    EXPECT_EQ(r.pages.setup.height, 11315);
    EXPECT_EQ(r.pages.setup.linesPerPage, 80);
    EXPECT_EQ(fx.ui.progressCaptions, std::vector<std::string>{"Çalışıyor..."});
    EXPECT_EQ(fx.ui.cancelLabels, std::vector<std::string>{"&Durdur"});

    const std::vector<std::string> heading = {
        "", "", "", std::string(39, ' ') + "KORVELAN LİSTESİ",
        "ÖRNEK A.Ş." + std::string(64, ' ') + "Tarih :20/12/2026", "", Headings, Underline};
    ASSERT_EQ(r.pages.pages.size(), 2u);
    const auto& first = r.pages.pages[0];
    ASSERT_EQ(first.size(), 81u) << "80 lines and the empty one that ends the page";
    for (std::size_t i = 0; i < heading.size(); ++i)
        EXPECT_EQ(first[i], heading[i]) << "line " << i + 1;
    // Index 8 is the first line after the eight of the heading, and 79 is the last of the 80.
    EXPECT_EQ(first[8], assetLine("K01", "15.03.2005", "20"));
    EXPECT_EQ(first[79], assetLine("K72", "15.03.2005", "20"));
    EXPECT_EQ(first[80], "");
    const auto& second = r.pages.pages[1];
    // Eight heading lines and one asset.
    ASSERT_EQ(second.size(), 9u) << "no closing page end: the list ends with its last asset";
    EXPECT_EQ(second[3], heading[3]);
    EXPECT_EQ(second[8], assetLine("K73", "15.03.2005", "20"));
}

// Runs the list with different code limits on a wide-paper printer. Both ends belong to the range:
// "" to "A1" still lists A1. Limits compare as text and need not exist as codes, so "B" to "B9"
// takes B1 and B2.
TEST_F(ControlList, TheRangeAndTheWidePaper) {
    fx.process.setPrinterName("LPQ-1");
    for (const char* code : {"A1", "B1", "B2", "C1", "zzzzzzzzzzzzzz"})
        addAsset(code);
    struct Case {
        std::string from, to;
        int listed;
    } cases[] = {
        {"", "", 4}, // a blank last code stops at thirteen letters z
        {"B1", "", 3},
        {"B", "B9", 2},
        {"", "A1", 1},
    };
    // The options object is shared by the runs, so both limits are set again each time, blank ones
    // too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + ".." + c.to);
        o.codeFrom = c.from;
        o.codeTo = c.to;
        const ControlListResult r = KorvelanRaporu(thread, o);
        EXPECT_EQ(r.listed, c.listed);
        ASSERT_EQ(r.pages.pages.size(), 1u);
        EXPECT_EQ(r.pages.pages[0][0], "\u201A\u201E\u2026") << "the bytes 82 84 85";
        // Six lines stand on the page besides the assets, so the first case, with 4 listed, gives
        // 10.
        EXPECT_EQ(r.pages.pages[0].size(), 6u + c.listed);
        EXPECT_EQ(r.pages.setup.paper, 256);
        EXPECT_DOUBLE_EQ(r.pages.setup.paperWidth, 17);
        EXPECT_DOUBLE_EQ(r.pages.setup.paperLength, 11);
        EXPECT_EQ(r.pages.setup.height, 10865);
        EXPECT_EQ(r.pages.setup.linesPerPage, 60);
    }
    // D to E falls between C1 and the code of letters z, so no asset matches. The run then yields
    // no page and one message; the earlier runs used the same fx.ui, so the comparison also shows
    // that they left no message there.
    o.codeFrom = "D";
    o.codeTo = "E";
    const ControlListResult none = KorvelanRaporu(thread, o);
    EXPECT_EQ(none.outcome, ReportOutcome::NoRecords);
    EXPECT_TRUE(none.pages.pages.empty());
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{std::string(NoRecordsText)});
}

// Runs the Excel form of the list and checks the saved file cell by cell: company and title in
// rows 1 and 2, column headings in row 4, assets from row 5.
TEST_F(ControlList, TheWorkbookHoldsElevenColumnsUnderItsHeadingRows) {
    fx.ui.folderAnswer = fx.dir.path().string();
    fx.process.setPrinterName("NPQ-2");
    o.excel = true;
    // The same 15-character code that the printed line cuts to 11 is expected whole in A5.
    addAsset("ABCDEFGHIJKLMNO");
    // This asset covers the values that differ most from print: a missing date and a rate with
    // more decimals than the printed line shows.
    addAsset("B1", [](char* r) {
        dictionary::setDate(r, kvl::ALIMTARIH, 0);
        dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 6.6667, 1);
    });
    const ControlListResult r = KorvelanRaporu(thread, o);
    ASSERT_EQ(r.outcome, ReportOutcome::Completed);
    ASSERT_FALSE(r.workbookFile.empty());
    EXPECT_EQ(fx.process.rawPrinter().YaziciTutamaci(thread), 0) << "an Excel run opens no job";

    const nlohmann::json ws = testing::readWorkbook(r.workbookFile)["sheets"][0];
    const nlohmann::json& cells = ws["cells"];
    EXPECT_EQ(cells["B1"]["value"], "ÖRNEK A.Ş.");
    EXPECT_EQ(cells["B2"]["value"], "KORVELAN LİSTESİ                  Rapor Tarihi 20/12/2026");
    for (const char* c : {"B1", "B2"}) {
        EXPECT_TRUE(cells[c]["bold"]);
        EXPECT_EQ(cells[c]["color"], "FF0000");
    }
    const char* headings[] = {"Kvl.Kodu", "Adı",    "Grup",        "Alım Trh",
                              "Alım Miktarı", "Birim Fiyat", "Tutarı", "Hesap Şekli",
                              "Amor.Ayırma Şekli", "Oran", "Kalan Miktar"};
    for (int k = 0; k < 11; ++k) {
        // Column letter and row number, from A4 for k = 0 to K4 for k = 10.
        const std::string cell = std::string(1, static_cast<char>('A' + k)) + "4";
        SCOPED_TRACE(cell);
        EXPECT_EQ(cells[cell]["value"], headings[k]);
        EXPECT_TRUE(cells[cell]["bold"]);
        EXPECT_EQ(cells[cell]["color"], "0000FF");
    }
    // The expected values are JSON, so text must match text and numbers must match numbers; an
    // integer such as 2 also equals a stored 2.0.
    struct Cell {
        const char* name;
        nlohmann::json value;
    } rows[] = {
        {"A5", "ABCDEFGHIJKLMNO"}, {"B5", "Çalışma Masası"}, {"C5", "G1"},
        {"D5", "2005-03-15T00:00:00"}, {"E5", 2}, {"F5", 1234.5}, {"G5", 2469},
        {"H5", "N"}, {"I5", "D"}, {"J5", 20}, {"K5", 1},
        // No purchase date: the serial -36161, which reads back as day number 0.
        {"A6", "B1"}, {"D6", "1800-12-28T00:00:00"}, {"J6", 6.6667},
    };
    for (const Cell& c : rows) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cells[c.name]["value"], c.value);
    }
    // The type is checked apart from the value: codes are stored as strings and quantities as
    // numbers.
    EXPECT_EQ(cells["A5"]["type"], "s");
    EXPECT_EQ(cells["E5"]["type"], "n");
    // Two assets fill rows 5 and 6 and no total row follows; the eleven columns end at K. contains
    // is needed here because operator[] on a const json object requires the key to exist.
    EXPECT_FALSE(cells.contains("A7"));
    EXPECT_FALSE(cells.contains("L5"));
    // Formats are read from the column, not from the cell. They change only what is displayed:
    // under #,##0 the rate in J6 shows as 7 while the cell keeps 6.6667. The backslashes in the
    // date format make the dots literal.
    const std::pair<const char*, const char*> formats[] = {
        {"A", "@"},        {"D", "dd\\.mm\\.yyyy"}, {"E", "#,##0"}, {"F", "#,##0.00"},
        {"G", "#,##0.00"}, {"H", "@"},              {"J", "#,##0"}, {"K", "#,##0"}};
    for (const auto& [column, format] : formats)
        EXPECT_EQ(ws["columns"][column]["format"], format) << column;
    EXPECT_EQ(ws["selection"], "A1");
}

} // namespace
} // namespace korvelan::reports
