// The .xls reader on workbooks made by tests/workbooks/make-workbooks.py: each kind of cell
// as a number and as a text, date cells as their serials (29 February 1900 included), the
// first sheet only, and why a file that is no readable workbook cannot be read.
#include "platform/workbook/XlsReader.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace korvelan::workbook {
namespace {

std::string workbook(const std::string& name) {
    return std::string(KORVELAN_TESTS_DIR) + "/workbooks/" + name;
}

// GoogleTest makes a new fixture for each test, so every test here opens the workbook anew. A
// failed assertion in SetUp keeps the test body from running, so the cells are not compared when
// the open itself failed.
class XlsReaderCells : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(reader.open(workbook("cells.xls")), XlsError::None); }
    XlsReader reader;
};

TEST_F(XlsReaderCells, TheFirstSheetsExtent) {
    EXPECT_EQ(reader.rows(), 5u);
    EXPECT_EQ(reader.columns(), 5u);
    // Rows and columns count from 1, so the last cell of a sheet of 5 by 5 is (5, 5). An extent or
    // an index off by one shows up here.
    EXPECT_EQ(reader.text(5, 5), "son");
}

TEST_F(XlsReaderCells, EachCellAsNumberAndAsText) {
    struct Case {
        std::uint32_t row, column;
        XlsCell::Kind kind;
        double number;
        std::string text;
    };
    using K = XlsCell::Kind;
    // The number column is what number() gives for the cell, whatever its kind. A text that reads
    // as a number yields it: " 12.5 " gives 12.5, while text() keeps the blanks around it. Other
    // texts and empty cells give 0. Row 0 is as empty as a row past the end, since indexes start
    // at 1.
    const Case cases[] = {
        {1, 1, K::Text, 0, "Çalışma İğneği şŞıİöÖüÜçÇğĞ"},
        {1, 2, K::Number, 2004, "2004"},
        {1, 3, K::Number, 1234.56, "1234.56"},
        {1, 4, K::Number, -0.5, "-0.5"},
        {2, 1, K::Date, 1, "1"},
        {2, 2, K::Date, 59, "59"},
        {2, 3, K::Date, 60, "60"},
        {2, 4, K::Date, 61, "61"},
        {2, 5, K::Date, 38000, "38000"},
        {3, 1, K::Date, 38000.75, "38000.75"},
        {3, 2, K::Date, 0.25, "0.25"},
        {3, 3, K::Text, 12.5, " 12.5 "},
        {3, 4, K::Text, 0, "on iki"},
        {4, 1, K::Empty, 0, ""},
        {9, 9, K::Empty, 0, ""}, // outside the sheet
        {0, 1, K::Empty, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(reader.cell(c.row, c.column).kind, c.kind);
        EXPECT_DOUBLE_EQ(reader.number(c.row, c.column), c.number);
        EXPECT_EQ(reader.text(c.row, c.column), c.text);
    }
}

TEST(XlsSerial, FromFreexlsDateTexts) {
    EXPECT_DOUBLE_EQ(xlsSerialOf("1900-01-01"), 1);
    EXPECT_DOUBLE_EQ(xlsSerialOf("1900-01-31"), 31);
    // Serial 60 is a day the real calendar lacks. It pushes every later date up by one: 1 March
    // 1900 is day 31 + 28 + 1 = 60 of that year, but serial 61.
    EXPECT_DOUBLE_EQ(xlsSerialOf("1900-02-29"), 60);
    EXPECT_DOUBLE_EQ(xlsSerialOf("1900-03-01"), 61);
    EXPECT_DOUBLE_EQ(xlsSerialOf("2004-12-31"), 38352);
    // The time is the fraction of a day: noon adds 0.5 to 38000. A time without a date, as on the
    // next line, is the fraction alone, 18 / 24 = 0.75.
    EXPECT_DOUBLE_EQ(xlsSerialOf("2004-01-14 12:00:00"), 38000.5);
    EXPECT_DOUBLE_EQ(xlsSerialOf("18:00:00"), 0.75);
    // A day that does not exist is not rolled over into March. It gives 0, the same answer as a
    // text that is no date.
    EXPECT_DOUBLE_EQ(xlsSerialOf("2004-02-30"), 0);
    EXPECT_DOUBLE_EQ(xlsSerialOf("yarın"), 0);
}

TEST(XlsReaderErrors, FilesThatAreNoReadableWorkbook) {
    testing::TempDir dir;
    const std::string truncated = dir.file("truncated.xls");
    {
        std::ifstream in(workbook("Tahakkuk.xls"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The first 1500 bytes keep the start of the file, so it still looks like a workbook and
        // counts as Damaged, not as NotXls. The source must be longer than that for the cut to
        // mean anything.
        std::ofstream(truncated, std::ios::binary).write(bytes.data(), 1500);
    }
    std::ofstream(dir.file("text.xls")) << "Kod;Ad\nD-001;Masa\n";
    std::ofstream(dir.file("empty.xls")).flush();
    // A folder exists under its name but has no contents to read, which sets Unopened apart from
    // Missing.
    std::filesystem::create_directory(dir.file("folder.xls"));

    struct Case {
        std::string path;
        XlsError error;
    };
    const Case cases[] = {
        {dir.file("none.xls"), XlsError::Missing},
        {workbook("Tahakkuk.xlsx"), XlsError::Xlsx},
        {workbook("Parolali.xls"), XlsError::Password},
        {truncated, XlsError::Damaged},
        {dir.file("text.xls"), XlsError::NotXls},
        {dir.file("empty.xls"), XlsError::NotXls},
        {dir.file("folder.xls"), XlsError::Unopened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        XlsReader reader;
        EXPECT_EQ(reader.open(c.path), c.error);
        EXPECT_FALSE(reader.isOpen());
        EXPECT_EQ(reader.rows(), 0u);
        // After a failed open the reader can still be asked for cells and answers as if the sheet
        // were empty.
        EXPECT_EQ(reader.cell(1, 1).kind, XlsCell::Kind::Empty);
    }
}

TEST(XlsReaderErrors, AFailedOpenLeavesNothingOfTheWorkbookBefore) {
    XlsReader reader;
    ASSERT_EQ(reader.open(workbook("cells.xls")), XlsError::None);
    EXPECT_EQ(reader.open(workbook("Tahakkuk.xlsx")), XlsError::Xlsx);
    // Cell (1, 1) of cells.xls holds a text, so an empty answer shows that the first workbook was
    // dropped.
    EXPECT_EQ(reader.text(1, 1), "");
}

} // namespace
} // namespace korvelan::workbook
