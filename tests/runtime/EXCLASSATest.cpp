// The Excel class: its operations and results on the worksheet model, a list written
// under its headings, and the workbook file it leaves, read back with openpyxl.
#include "runtime/EXCLASSA.h"

#include "support/FileSizeLimit.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "support/XlsxReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace korvelan::runtime {
namespace {

using workbook::BorderStyle;
using workbook::Edge;

// Each test on this fixture starts with an open session and one added workbook, so its body can
// begin with a selection. Most checks read the sheet model in memory; the file exists after
// CloseExcel, and those tests read it back from there.
class ExcelTest : public ::testing::Test {
protected:
    // The order matters: OpenExcel takes the folder from the scripted answer, and AddWBooks
    // answers ExcelNoWorkbooks while no session is open. A failed ASSERT here keeps the test body
    // from running on a half-built session.
    void SetUp() override {
        ui.folderAnswer = dir.path().string();
        ASSERT_EQ(excel.OpenExcel(true, false, true, true), ExcelOk);
        ASSERT_EQ(excel.AddWBooks(true), ExcelOk);
    }
    // Gives the resolved style of a position, also where nothing was written, so a format set on a
    // whole column can be seen at row 500. By contrast, sheet()->cell() gives nullptr for a cell
    // that does not exist.
    workbook::Style at(int row, int column) { return excel.sheet()->styleAt(row, column); }

    // The declaration order is needed: excel is built from ui, so ui must come before it. Members
    // are destroyed in reverse, so the folder outlives both.
    testing::TempDir dir;
    testing::ScriptedUi ui;
    EXCLASSA excel{ui};
};

TEST_F(ExcelTest, NumberFormatsByKind) {
    // The meaning of the parts depends on the kind. For numbers part1 is the count of decimals,
    // part2 "1" groups thousands, and separator "1" adds sections whose empty third one hides
    // zeros: "2", "1", "1" gives #,##0.00;-#,##0.00;;@. Currencies are grouped even with part2
    // "0", and an empty part3 gives TL. Dates and times join the parts with the separator, a dot
    // or a colon when it is empty; an empty third part drops out with its separator.
    struct Case {
        int kind;
        std::string part1, part2, separator, part3;
        bool ampm;
        std::string format;
    } cases[] = {
        {1, "", "", "", "", false, "General"},
        {2, "2", "1", "", "", false, "#,##0.00"},
        {2, "0", "1", "", "", false, "#,##0"},
        {2, "3", "0", "", "", false, "0.000"},
        {2, "2", "1", "1", "", false, "#,##0.00;-#,##0.00;;@"},
        {3, "2", "0", "", "$", false, "#,##0.00\\ [$$-409]"},
        {3, "2", "0", "", "EUR", false, "#,##0.00\\ [$EUR]"},
        {3, "0", "0", "", "", false, "#,##0\\ \"TL\""},
        {4, "", "", "", "", false, "@"},
        {5, "dd", "mm", ".", "yyyy", false, "dd\\.mm\\.yyyy"},
        {5, "DD", "MM", "", "YY", false, "dd\\.mm\\.yy"},
        {5, "mm", "yyyy", "/", "", false, "mm\\/yyyy"},
        {6, "h", "mm", "", "ss", true, "h\\:mm\\:ss AM/PM"},
        {7, "1", "0", "", "", false, "0.0%"},
    };
    int column = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Row 0 with a column number selects the whole column. Each case gets a column of its own,
        // so one format cannot hide another.
        ASSERT_EQ(excel.GoToSelection(0, column, 0, false, 0), ExcelOk);
        // The call takes the AM/PM flag before the separator and the third part, while the table
        // holds it near the end. All three must be passed by name of the field, not in table
        // order.
        EXPECT_EQ(excel.SetCellFormat(c.kind, c.part1, c.part2, c.ampm, c.separator, c.part3),
                  ExcelOk);
        EXPECT_EQ(at(500, column).numberFormat.value_or(""), c.format) << "the whole column";
        ++column;
    }
    // A kind it does not know changes nothing and says so (the debug switch is on).
    excel.GoToSelection(0, 30, 0, false, 0);
    EXPECT_EQ(excel.SetCellFormat(8, "2", "1"), ExcelMissing);
    // An unset format is nullopt, which differs from the "General" that kind 1 sets explicitly.
    EXPECT_EQ(at(1, 30).numberFormat, std::nullopt);
    // The count is asserted before indexing, because shown[0] on an empty vector would be
    // undefined behaviour.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Error");
    EXPECT_EQ(ui.shown[0].text, "Incorrect cells format type passed!");
}

TEST_F(ExcelTest, BorderModesOnOneRowOneColumnAndABlock) {
    const workbook::Border thin{BorderStyle::Thin, std::nullopt};
    // One row: lines between its columns, none between rows.
    excel.GoToSelection(1, 1, 1, false, 3);
    // Mode 2 draws the outline and the inner lines. Colour -1 leaves the border without an
    // explicit colour, hence the nullopt in thin.
    ASSERT_EQ(excel.SetBorders(2, xl::Continuous, xl::Thin, -1), ExcelOk);
    EXPECT_EQ(at(1, 2).border(Edge::Left), thin);
    EXPECT_EQ(at(1, 2).border(Edge::Top), thin);
    EXPECT_EQ(at(1, 1).border(Edge::Right), thin);
    EXPECT_EQ(excel.sheet()->cell(2, 1), nullptr) << "nothing drawn below the row";
    // One column: no line between columns, lines between rows.
    excel.GoToSelection(5, 5, 7, false, 5);
    // Colours arrive with red in the lowest byte and are stored as RGB, so 255 (0x0000FF) becomes
    // 0xFF0000.
    ASSERT_EQ(excel.SetBorders(2, xl::Continuous, xl::Medium, 255), ExcelOk);
    const workbook::Border red{BorderStyle::Medium, 0xFF0000};
    // Row 6 is the middle of rows 5 to 7, so its top and bottom are inner lines, while its left
    // line belongs to the outline.
    EXPECT_EQ(at(6, 5).border(Edge::Top), red);
    EXPECT_EQ(at(6, 5).border(Edge::Bottom), red);
    EXPECT_EQ(at(6, 5).border(Edge::Left), red);
    // The left line is kept on the cell itself; drawing it must not create the neighbour in column
    // 4.
    EXPECT_EQ(excel.sheet()->cell(6, 4), nullptr);
    // Mode 1: the outline only.
    excel.GoToSelection(10, 1, 12, false, 3);
    ASSERT_EQ(excel.SetBorders(1, xl::Dash, xl::Thin, -1), ExcelOk);
    // In the block of rows 10 to 12 and columns 1 to 3, cell (11, 2) is the centre and touches no
    // outer edge.
    EXPECT_EQ(at(11, 2).border(Edge::Left), std::nullopt);
    EXPECT_EQ(at(11, 1).border(Edge::Left), (workbook::Border{BorderStyle::Dashed, {}}));
    EXPECT_EQ(at(12, 3).border(Edge::Bottom), (workbook::Border{BorderStyle::Dashed, {}}));
    // Another mode is refused with its box; an unknown line style is a refused call.
    EXPECT_EQ(excel.SetBorders(3, xl::Continuous, xl::Thin, -1), ExcelMissing);
    EXPECT_EQ(excel.SetBorders(1, 77, xl::Thin, -1), ExcelFailed);
    // The boxes stand in call order: the refused mode, then the unknown line style. The two also
    // differ in result, ExcelMissing against ExcelFailed.
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, "Wrong parameter (table mode) passed!");
    EXPECT_EQ(ui.shown[1].caption, "Range") << "the label of a call on the current range";
    EXPECT_EQ(ui.shown[1].text, "Unknown Error! ErrorCode=800A03ECH");
}

TEST_F(ExcelTest, FontStyleCodesAndColours) {
    // The style code is a sum: weight 400 or 700, plus 4096 for italic and 8192 for underline. So
    // 4796 is 4096 + 700, and 12988 is 8192 + 4096 + 700. Any nonzero code sets all three
    // properties, false included; 0 leaves them unset. Colour -1 gives black, 0 leaves the colour
    // alone, and other values have their red and blue bytes swapped.
    struct Case {
        int style;
        long colour;
        std::optional<bool> bold, italic, underline;
        std::optional<std::uint32_t> color;
    } cases[] = {
        {400, -1, false, false, false, 0x000000},
        {700, 255, true, false, false, 0xFF0000},
        {4096, 0xFF0000, false, true, false, 0x0000FF},
        {4796, 0, true, true, false, std::nullopt},
        {8192 + 700, 0, true, false, true, std::nullopt},
        {12988, 0, true, true, true, std::nullopt},
        {0, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        excel.GoToSelection(row, 1, 0, false, 0);
        // An empty font name leaves the name untouched, so one call can change style and colour
        // alone.
        ASSERT_EQ(excel.SetFont("", 0, true, false, true, false, c.style, c.colour), ExcelOk);
        const workbook::Style s = at(row, 1);
        EXPECT_EQ(s.bold, c.bold);
        EXPECT_EQ(s.italic, c.italic);
        EXPECT_EQ(s.underline, c.underline);
        EXPECT_EQ(s.fontColor, c.color);
        EXPECT_EQ(s.fontName, std::nullopt);
        EXPECT_EQ(s.superscript, std::nullopt) << "scripts not given stay as they are";
        ++row;
    }
    excel.GoToSelection(20, 2);
    excel.SetFont("DejaVu Sans", 9, false, false, false, true, 0, 0);
    EXPECT_EQ(at(20, 2).fontName, "DejaVu Sans");
    EXPECT_EQ(at(20, 2).fontSize, 9);
    EXPECT_EQ(at(20, 2).superscript, true);
}

TEST_F(ExcelTest, SelectionsAndUsedRange) {
    // A 0 stands for a bound that is not given. Without a row the range covers whole columns,
    // without a column whole rows, and without both the sheet. A last row or column of 0 repeats
    // the first one, so {2, 3, 0, 6} is row 2, columns 3 to 6.
    struct Case {
        int firstRow, firstColumn, lastRow, lastColumn;
        workbook::Range range;
    } cases[] = {
        {0, 0, 0, 0, workbook::Range::sheet()},
        {0, 5, 0, 0, workbook::Range::columns(5, 5)},
        {3, 0, 4, 0, workbook::Range::rows(3, 4)},
        {1, 1, 0, 0, workbook::Range::cell(1, 1)},
        {2, 3, 0, 6, {2, 3, 2, 6}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(excel.GoToSelection(c.firstRow, c.firstColumn, c.lastRow, false, c.lastColumn),
                  ExcelOk);
        EXPECT_EQ(excel.currentRange(), c.range);
    }
    // One row past the limit is a failed call rather than a range clipped to the sheet.
    EXPECT_EQ(excel.GoToSelection(workbook::MaxRow + 1, 1), ExcelFailed);

    // Arguments gather in a list until PutSAVector writes them from the given row and column to
    // the right. These three land in row 2, columns 2 to 4.
    excel.AddArg(std::string("a"));
    excel.AddArg(1.0);
    excel.AddArg(2.0);
    excel.PutSAVector(2, 2);
    excel.PutSAVector(4, 2); // an empty argument list writes nothing
    excel.AddArg(3.0);
    // This also shows that writing empties the list: the 3.0 goes to column 3 alone. Had the
    // earlier three stayed, the row would reach column 6 and the bounds below would be wider.
    excel.PutSAVector(5, 3);
    std::array<int, 4> bounds{};
    // The used cells span rows 2 to 5 and columns 2 to 4. Bounds that are given win over these,
    // and a 0 is filled from them: (1, 1, 3) takes just its last column, 4, from the used cells.
    ASSERT_EQ(excel.UsedRange(1, 1, 3, &bounds), ExcelOk);
    EXPECT_EQ(bounds, (std::array<int, 4>{1, 1, 3, 4}));
    // With only the first row given, the other three bounds come from the used cells.
    ASSERT_EQ(excel.UsedRange(3, 0, 0, &bounds), ExcelOk);
    EXPECT_EQ(bounds, (std::array<int, 4>{3, 2, 5, 4}));
}

TEST(Excel, ResultsWithoutASession) {
    testing::ScriptedUi ui;
    // No session is opened at first, and the calls do not share one error value: adding a
    // workbook, selecting and asking for the used range each answer differently, while closing
    // succeeds.
    EXCLASSA excel(ui);
    EXPECT_EQ(excel.AddWBooks(true), ExcelNoWorkbooks);
    EXPECT_EQ(excel.GoToSelection(1, 1), ExcelMissing);
    EXPECT_EQ(excel.SetFont("", 0, true, false, true, false, 700, 255), ExcelMissing);
    EXPECT_EQ(excel.UsedRange(1, 1), ExcelFailed);
    EXPECT_EQ(excel.CloseExcel(), ExcelOk) << "nothing to write";

    // Cancelling the folder choice is an Excel that could not be started.
    ui.folderAnswer = "";
    EXPECT_EQ(excel.OpenExcel(true, false, true, true), ExcelMissing);
    EXPECT_EQ(excel.AddWBooks(true), ExcelNoWorkbooks);
    EXPECT_EQ(excel.PutSAVector(1, 1), ExcelMissing);

    // An answer that is not set differs from an empty one: empty cancels the choice, unset accepts
    // the folder that was proposed.
    ui.folderAnswer.reset(); // the proposed temporary folder
    ASSERT_EQ(excel.OpenExcel(false, false, false, true), ExcelOk);
    // A named template is refused, yet the session stays usable, as the plain workbook added next
    // shows.
    EXPECT_EQ(excel.AddWBooks(false, "Sablon.xltx"), ExcelRefused);
    EXPECT_EQ(excel.AddWBooks(true), ExcelOk);
    EXPECT_EQ(excel.AddWBooks(true), ExcelRefused) << "one workbook a session";
    excel.AddArg(std::string("x"));
    excel.PutSAVector(1, 1);
    ASSERT_EQ(excel.CloseExcel(), ExcelOk);
    // This must stay an ASSERT: with an empty path the test would go on to hand an empty parent
    // path to remove_all below.
    ASSERT_FALSE(excel.writtenFile().empty());
    EXPECT_TRUE(std::filesystem::exists(excel.writtenFile()));
    EXPECT_TRUE(ui.openedDocuments.empty()) << "not visible: not opened";
    // The proposed folder does not belong to a TempDir of this test, so the test removes it
    // itself.
    std::filesystem::remove_all(std::filesystem::path(excel.writtenFile()).parent_path());
}

TEST(Excel, ValuesAsTheAutomationLayerHandsThemOver) {
    // Both day counts run in step, 36161 apart: 74514 - 36161 = 38353.
    EXPECT_DOUBLE_EQ(DateToExcel(74514), 38353); // 1 January 2005
    EXPECT_DOUBLE_EQ(DateToExcel(36162), 1);
    // Times count hundredths of a second and become a fraction of the day: 4320000 / 8640000 =
    // 0.5.
    EXPECT_DOUBLE_EQ(TimeToExcel(4320000), 0.5); // noon

    // The parts come out in the form SetCellFormat takes. For "@n15.2" that is two decimals with
    // grouped thousands, and for "@n10b" the separator "1" that blanks zeros. An empty picture and
    // one without the @ count as text, the letter may be upper or lower case, and a sign after a
    // date picture becomes its separator.
    struct Case {
        std::string picture;
        int formatKind, valueKind;
        std::string part1, part2, part3, separator;
    } cases[] = {
        {"", 1, ValueText, "", "", "", ""},
        {"s30", 1, ValueText, "", "", "", ""},
        {"@d6", 5, ValueDate, "dd", "mm", "yyyy", "."},
        {"@D2-", 5, ValueDate, "mm", "dd", "yyyy", "-"},
        {"@n15.2", 2, ValueDecimal, "2", "1", "", "0"},
        {"@n10b", 2, ValueWhole, "0", "1", "", "1"},
        {"@n$12.2", 3, ValueDecimal, "2", "1", "$", "0"},
        {"@t4", 6, ValueTime, "h", "mm", "ss", ":"},
        {"@t1", 6, ValueTime, "h", "mm", "", ":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const ColumnFormat f = PicToNumFormat(c.picture);
        EXPECT_EQ(f.formatKind, c.formatKind);
        EXPECT_EQ(f.valueKind, c.valueKind);
        EXPECT_EQ(f.part1, c.part1);
        EXPECT_EQ(f.part2, c.part2);
        EXPECT_EQ(f.part3, c.part3);
        EXPECT_EQ(f.separator, c.separator);
    }
}

// The asset list's export: two heading rows with merged groups, the data block, borders,
// fonts, the fitted columns, and the file the user is shown.
TEST_F(ExcelTest, AListUnderItsHeadingsReadBack) {
    // The last number of a column is its group, counted from 1, with 0 for none. Group 2 has an
    // empty heading, so column 5 must come out like the columns without a group.
    ListFormat list;
    list.groups = {"Başl.", ""};
    list.columns = {
        {"Kod", "@s10", 1, 0},      {"Ad", "@s20", 2, 0},   {"Alım Tarihi", "@d6", 3, 1},
        {"Miktar", "@n10.2", 4, 1}, {"Sicil", "@s5", 5, 2}, {"Yıl", "@s4", 6, 2},
    };
    const std::vector<ListRecord> records = {
        {std::string("00123"), std::string("Bina   "), 74514.0, 12.5, std::string("7"),
         std::string("2004")},
        {std::string("A2"), std::string("Araç"), 0.0, 12.0, std::string("8"), std::string("2005")},
    };
    // The formats are put on whole columns before any row exists, so the cells written later take
    // them, even the one left empty.
    excel.GoToSelection(0, 4, 0, false, 0);
    excel.SetCellFormat(2, "2", "1");
    excel.GoToSelection(0, 3, 0, false, 0);
    excel.SetCellFormat(5, "dd", "mm", false, ".", "yyyy");
    excel.SetUpdating(false);
    // The result is the number of records written. The headings take rows 1 and 2, and the call
    // leaves the data block as the current range, which the next two formatting calls rely on.
    ASSERT_EQ(excel.PutSArray(1, 1, list, true, false, 2, true, records, "-1"), 2);
    EXPECT_EQ(excel.currentRange(), (workbook::Range{3, 1, 4, 6}));
    excel.SetBorders(2, xl::Continuous, xl::Thin, -1);
    excel.SetFont("", 0, true, false, true, false, 400, -1);
    // UsedRange also moves the current range. Rows 1 and 2 are given and the last column is found,
    // so the borders and the bold red font below reach the headings and not the data.
    excel.UsedRange(1, 1, 2);
    excel.SetBorders(2, xl::Continuous, xl::Thin, -1);
    excel.SetFont("", 0, true, false, true, false, 700, 255);
    excel.SetUpdating(true);
    // AutoFit works on the current range, so the whole sheet is selected for it. Selecting A1
    // afterwards matters too, because the file keeps the last selection.
    excel.GoToSelection(0, 0, 0, false, 0);
    excel.AutoFit(0);
    excel.GoToSelection(1, 1, 0, false, 0);
    ASSERT_EQ(excel.CloseExcel(), ExcelOk);
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
    ASSERT_EQ(ui.openedDocuments, std::vector<std::string>{dir.file("Kitap1.xlsx")});

    // The sheet is copied on purpose: the indexing reaches into a temporary that dies at the end
    // of this statement, so a reference would dangle.
    const nlohmann::json ws = testing::readWorkbook(dir.file("Kitap1.xlsx"))["sheets"][0];
    EXPECT_EQ(ws["merged"], nlohmann::json::array({"A1:A2", "B1:B2", "C1:D1", "E1:E2", "F1:F2"}));
    // Indexing a const json object does not add a missing key, so each cell named below must exist
    // in the file.
    const nlohmann::json& cells = ws["cells"];
    EXPECT_EQ(cells["C1"]["value"], "Başl.");
    EXPECT_EQ(cells["C1"]["horizontal"], "center");
    EXPECT_EQ(cells["C1"]["vertical"], "center");
    EXPECT_TRUE(cells["C1"]["wrap"]);
    // A column without a group heading shows its own heading over both rows.
    EXPECT_EQ(cells["A1"]["value"], "Kod");
    EXPECT_EQ(cells["F1"]["value"], "Yıl");
    EXPECT_EQ(cells["C2"]["value"], "Alım Tarihi");
    for (const char* h : {"A1", "C1", "C2", "D2", "F1"}) {
        EXPECT_TRUE(cells[h]["bold"]) << h;
        EXPECT_EQ(cells[h]["color"], "FF0000") << h;
    }
    // Text columns keep their texts, even when they read as numbers.
    EXPECT_EQ(cells["A3"]["type"], "s");
    EXPECT_EQ(cells["A3"]["value"], "00123");
    EXPECT_EQ(cells["F3"]["value"], "2004");
    EXPECT_EQ(cells["B3"]["value"], "Bina") << "trailing blanks go";
    EXPECT_FALSE(cells["B3"]["bold"]);
    EXPECT_EQ(cells["C3"]["value"], "2005-01-01T00:00:00");
    EXPECT_EQ(cells["C3"]["format"], "dd\\.mm\\.yyyy");
    // A date of 0: an empty cell that keeps its lines and its column's format.
    EXPECT_EQ(cells["C4"]["value"], nullptr);
    EXPECT_EQ(cells["C4"]["left"]["style"], "thin");
    EXPECT_EQ(cells["C4"]["bottom"]["style"], "thin");
    EXPECT_EQ(cells["C4"]["format"], "dd\\.mm\\.yyyy");
    EXPECT_EQ(cells["D3"]["value"], 12.5);
    EXPECT_EQ(cells["D4"]["value"], 12);
    EXPECT_EQ(cells["D4"]["format"], "#,##0.00");
    EXPECT_EQ(cells["B4"]["format"], "General") << "the number format on its column only";
    EXPECT_EQ(ws["selection"], "A1");
    EXPECT_GT(ws["columns"]["C"]["width"].get<double>(), 10.0);
}

// The library writes its temporary files unchecked: with the disk full (here every file of
// the process stops at 1 MiB) the sheet stops mid-row while the file around it still looks
// whole. Read back, it is found, removed, and the user is told why with its path.
TEST_F(ExcelTest, AWorkbookCutShortByAFullDiskIsRemovedAndReportedWithItsPath) {
    // Multiplying by 7919 modulo the larger prime 100003 gives 40000 different texts, which keeps
    // the file from shrinking below the limit through repetition. The largest product, 316760000,
    // still fits an int.
    for (int row = 1; row <= 40000; ++row) {
        excel.AddArg(std::string("Demirbaş ") + std::to_string(row * 7919 % 100003), true);
        excel.AddArg(row * 1.25);
        excel.AddArg(std::string("Grup ") + std::to_string(row % 97), true);
        ASSERT_EQ(excel.PutSAVector(row, 1), ExcelOk) << row;
    }
    short closed = ExcelOk;
    {
        // The limit holds for this block only, 1 << 20 being 1048576 bytes. The result is kept
        // outside it, so the checks and the second workbook run without the limit.
        testing::FileSizeLimit fullDisk(1 << 20);
        closed = excel.CloseExcel();
    }
    EXPECT_EQ(closed, ExcelFailed);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Excel Aktarımı");
    EXPECT_EQ(ui.shown[0].icon, runtime::Icon::Error);
    // rfind from position 0 can match only at the start, so this checks the beginning of the
    // message and leaves its remaining text open.
    EXPECT_EQ(
        ui.shown[0].text.rfind("Excel dosyası yazılamadı:\n" + dir.file("Kitap1.xlsx") + "\n", 0),
        0u)
        << ui.shown[0].text;
    EXPECT_NE(ui.shown[0].text.find("eksik"), std::string::npos) << ui.shown[0].text;
    EXPECT_TRUE(ui.openedDocuments.empty()) << "a cut file is never opened";
    // After a failure no path is left behind, so a caller cannot take the removed file for a
    // result.
    EXPECT_TRUE(excel.writtenFile().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no file and no temporary folder left";

    // With room again the next workbook is written whole.
    ASSERT_EQ(excel.OpenExcel(true, false, true, true), ExcelOk);
    ASSERT_EQ(excel.AddWBooks(true), ExcelOk);
    excel.AddArg(std::string("tamam"), true);
    excel.PutSAVector(1, 1);
    ASSERT_EQ(excel.CloseExcel(), ExcelOk);
    // The name is Kitap1 again, because the removed file no longer occupies it.
    EXPECT_EQ(testing::readWorkbook(dir.file("Kitap1.xlsx"))["sheets"][0]["cells"]["A1"]["value"],
              "tamam");
}

// A list far longer than the rows the sheet keeps open: its lines and fonts are given over
// the rows to come before the rows, so every row takes them as it is written; its merges and
// fitted widths arrive whole; a format given after its rows were written is refused with the
// failed call's box, never lost unseen.
TEST_F(ExcelTest, AListLongerThanTheRowsKeptOpenKeepsItsLinesFontsMergesAndWidths) {
    ListFormat list;
    list.groups = {"Başl."};
    list.columns = {{"Kod", "@s10", 1, 0}, {"Ad", "@s40", 2, 1}, {"Miktar", "@n10.2", 3, 1}};
    // Three times the held rows makes sure that rows must leave memory while the list is still
    // being written.
    constexpr int Records = 3 * EXCLASSA::HeldRows;
    const std::string longest(45, 'x');
    int given = 0;
    // Each call adds up to 500 records and counts on in given, which is captured by reference. The
    // end is signalled by a page left empty, so the caller must pass an empty page each time; a
    // page still holding old records would never end the list.
    const ListSource pages = [&](std::vector<ListRecord>& page) {
        for (int i = 0; i < 500 && given < Records; ++i, ++given)
            page.push_back({std::string("K") + std::to_string(given),
                            given == Records - 1 ? longest : std::string("Masa"),
                            static_cast<double>(given)});
        return !page.empty();
    };
    excel.GoToSelection(0, 3, 0, false, 0);
    excel.SetCellFormat(2, "2", "1");
    ASSERT_EQ(excel.GoToSelection(1, 1, 2, false, 3), ExcelOk);
    ASSERT_EQ(excel.SetBorders(2, xl::Continuous, xl::Thin, -1), ExcelOk);
    ASSERT_EQ(excel.SetFont("", 0, true, false, true, false, 700, 255), ExcelOk);
    // The length of a paged list is not known beforehand, so the range runs to the last row of the
    // sheet. This must not produce rows beyond the data, which is checked at the end.
    ASSERT_EQ(excel.GoToSelection(3, 1, workbook::MaxRow, false, 3), ExcelOk);
    ASSERT_EQ(excel.SetBorders(2, xl::Continuous, xl::Thin, -1), ExcelOk);
    ASSERT_EQ(excel.SetFont("", 0, true, false, true, false, 400, -1), ExcelOk);
    ASSERT_EQ(excel.PutSArray(1, 1, list, true, false, 2, true, pages, "-1"), Records);
    const workbook::Range data{3, 1, Records + 2, 3};
    EXPECT_EQ(excel.currentRange(), data);
    EXPECT_GT(excel.sheet()->releasedThrough(), 2) << "the first rows are in the file already";
    // Memory is bounded by the held rows, not by the length of the list.
    EXPECT_LE(excel.sheet()->cells().size(), static_cast<std::size_t>(EXCLASSA::HeldRows) + 1);
    // Too late for the first data row: refused, with the box of a refused call.
    ASSERT_EQ(excel.GoToSelection(3, 1, 3, false, 3), ExcelOk);
    EXPECT_EQ(excel.SetFont("", 0, true, false, true, false, 700, 0), ExcelFailed);
    EXPECT_EQ(excel.SetBorders(1, xl::Double, xl::Thick, -1), ExcelFailed);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].caption, "Range");
    EXPECT_EQ(ui.shown[0].text, "Unknown Error! ErrorCode=800A03ECH");
    // The two expected boxes are cleared so that the emptiness check after closing speaks for the
    // later calls alone.
    ui.shown.clear();
    excel.GoToSelection(0, 0, 0, false, 0);
    // Most rows have already left the model here, so the fitted widths must also account for texts
    // that can no longer be read from it.
    ASSERT_EQ(excel.AutoFit(0), ExcelOk);
    excel.GoToSelection(1, 1, 0, false, 0);
    ASSERT_EQ(excel.CloseExcel(), ExcelOk);
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;

    const nlohmann::json ws = testing::readWorkbook(dir.file("Kitap1.xlsx"))["sheets"][0];
    EXPECT_EQ(ws["merged"], nlohmann::json::array({"A1:A2", "B1:C1"}));
    const nlohmann::json& cells = ws["cells"];
    EXPECT_EQ(cells["A1"]["value"], "Kod");
    EXPECT_EQ(cells["B1"]["value"], "Başl.");
    EXPECT_EQ(cells["C2"]["value"], "Miktar");
    for (const char* h : {"A1", "B1", "C2"}) {
        EXPECT_TRUE(cells[h]["bold"]) << h;
        EXPECT_EQ(cells[h]["color"], "FF0000") << h;
        EXPECT_EQ(cells[h]["bottom"]["style"], "thin") << h;
    }
    const std::string last = std::to_string(Records + 2);
    // The samples are the first data row, one in the middle and the last, so rows released early
    // and rows still held at closing are both covered.
    for (const std::string& c : {std::string("A3"), std::string("C3"),
                                 "B" + std::to_string(Records / 2), "A" + last, "C" + last}) {
        SCOPED_TRACE(c);
        for (const char* edge : {"left", "top", "bottom", "right"})
            EXPECT_EQ(cells[c][edge]["style"], "thin") << edge;
        EXPECT_FALSE(cells[c]["bold"]);
        EXPECT_EQ(cells[c]["color"], "000000");
    }
    // Records count from 0 and data starts in row 3, so row Records + 2 holds record Records - 1.
    EXPECT_EQ(cells["A" + last]["value"], "K" + std::to_string(Records - 1));
    EXPECT_EQ(cells["C" + last]["value"], Records - 1);
    EXPECT_EQ(cells["C" + last]["format"], "#,##0.00");
    EXPECT_FALSE(cells.contains("A" + std::to_string(Records + 3)));
    // The widest name came in the very last row: 45 letters and the margin.
    EXPECT_NEAR(ws["columns"]["B"]["width"].get<double>(), 46.71, 0.05);
}

TEST_F(ExcelTest, AFileThatCannotBeWrittenOrOpenedIsReportedWithItsPath) {
    excel.AddArg(1.0);
    excel.PutSAVector(1, 1);
    // The file is written but the viewer refuses it. Closing still succeeds, since the workbook is
    // complete, and one box names the path.
    ui.opens = false;
    ASSERT_EQ(excel.CloseExcel(), ExcelOk);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find(dir.file("Kitap1.xlsx")), std::string::npos);

    // The next workbook does not overwrite the first; an unwritable folder is reported.
    ui.folderAnswer = dir.file("gone");
    // The folder "gone" was never created, yet opening and adding a workbook succeed; the failure
    // comes out when CloseExcel finishes the file.
    ASSERT_EQ(excel.OpenExcel(true, false, false, true), ExcelOk);
    ASSERT_EQ(excel.AddWBooks(true), ExcelOk);
    EXPECT_EQ(excel.CloseExcel(), ExcelFailed);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].icon, runtime::Icon::Error);
    EXPECT_NE(ui.shown[1].text.find(dir.file("gone/Kitap1.xlsx")), std::string::npos);
    // The one entry is the refused attempt from the first workbook. The failed write must not add
    // another.
    EXPECT_EQ(ui.openedDocuments.size(), 1u);
}

} // namespace
} // namespace korvelan::runtime
