// The in-memory worksheet (formats accumulating as in a spreadsheet) and the .xlsx written
// from it, read back with openpyxl.
#include "platform/workbook/Sheet.h"
#include "platform/workbook/Xlsx.h"

#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/XlsxReader.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace korvelan::workbook {
namespace {

Style numberFormat(const std::string& f) {
    Style s;
    s.numberFormat = f;
    return s;
}
Style bold() {
    Style s;
    s.bold = true;
    return s;
}
const Border Thin{BorderStyle::Thin, std::nullopt};

TEST(Sheet, FormatsAccumulateOverColumnsRowsAndCells) {
    Sheet sheet;
    sheet.format(Range::sheet(), numberFormat("@"));
    sheet.setValue(1, 1, std::string("before"));
    sheet.format(Range::columns(2, 2), numberFormat("#,##0.00"));
    sheet.format(Range::rows(1, 1), bold());
    sheet.setValue(1, 2, 12.5); // a bold row crossing the number column
    sheet.setValue(3, 2, 7.0);  // written after the column was formatted
    sheet.setValue(3, 3, std::string("x"));

    struct Case {
        int row, column;
        std::string format;
        bool bold;
    } cases[] = {
        {1, 1, "@", true},         // written before: the sheet's text, then the row's bold
        {1, 2, "#,##0.00", true},  // row and column both
        {3, 2, "#,##0.00", false}, // the column's format taken when written
        {3, 3, "@", false},        // the sheet's
        {2, 2, "#,##0.00", false}, // never written: what it would take
        {1, 9, "@", true},         // a bold row's empty cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.row << "," << c.column);
        const Style s = sheet.styleAt(c.row, c.column);
        EXPECT_EQ(s.numberFormat.value_or(""), c.format);
        EXPECT_EQ(s.bold.value_or(false), c.bold);
    }
    // A format laid over a cell keeps what the cell had.
    Style italic;
    italic.italic = true;
    sheet.format(Range::cell(3, 2), italic);
    EXPECT_EQ(sheet.styleAt(3, 2).numberFormat, "#,##0.00");
    EXPECT_EQ(sheet.styleAt(3, 2).italic, true);
    EXPECT_EQ(sheet.styleAt(4, 2).italic, std::nullopt);
}

TEST(Sheet, BordersOfARangeAndBetweenItsCells) {
    Sheet sheet;
    const Range r{2, 2, 3, 4};
    for (Edge e : {Edge::Left, Edge::Top, Edge::Bottom, Edge::Right, Edge::InsideVertical,
                   Edge::InsideHorizontal})
        sheet.setBorder(r, e, Thin);
    for (int row = 2; row <= 3; ++row)
        for (int column = 2; column <= 4; ++column) {
            const Style s = sheet.styleAt(row, column);
            for (Edge e : {Edge::Left, Edge::Top, Edge::Bottom, Edge::Right})
                EXPECT_EQ(s.border(e), Thin)
                    << row << "," << column << " edge " << static_cast<int>(e);
        }
    EXPECT_EQ(sheet.cell(1, 2), nullptr);
    EXPECT_EQ(sheet.cell(2, 5), nullptr);

    // One row has no line between rows, one column none between columns.
    Sheet line;
    line.setBorder({1, 1, 1, 3}, Edge::InsideHorizontal, Thin);
    line.setBorder({1, 5, 4, 5}, Edge::InsideVertical, Thin);
    EXPECT_TRUE(line.cells().empty());
}

TEST(Sheet, MergesAndUsedRange) {
    Sheet sheet;
    EXPECT_EQ(sheet.usedRange(), std::nullopt);
    sheet.setValue(2, 2, std::string("Başl."));
    sheet.setValue(2, 3, std::string("lost"));
    EXPECT_TRUE(sheet.merge({2, 2, 2, 3}));
    EXPECT_FALSE(sheet.merge({2, 3, 3, 3})) << "overlaps the first merge";
    EXPECT_FALSE(sheet.merge(Range::cell(5, 5))) << "one cell is no merge";
    EXPECT_EQ(std::get<std::string>(sheet.cell(2, 2)->value), "Başl.");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(sheet.cell(2, 3)->value));
    sheet.format(Range::cell(6, 1), bold());
    EXPECT_EQ(sheet.usedRange(), (Range{2, 1, 6, 3}));
}

TEST(Sheet, FittedWidthsFollowTheWidestShownValue) {
    Sheet sheet;
    sheet.format(Range::columns(2, 2), numberFormat("#,##0.00"));
    sheet.setValue(1, 1, std::string("Kısa"));
    sheet.setValue(2, 1, std::string("Daha uzun bir ad"));
    sheet.setValue(1, 2, 1234567.5); // shows 1,234,567.50
    sheet.setValue(3, 3, std::string("a heading merged across two columns"));
    sheet.merge({3, 3, 3, 4});
    sheet.setColumnWidth(3, 5);
    sheet.fitColumns(Range::sheet());
    EXPECT_DOUBLE_EQ(sheet.columnWidth(1), 17); // 16 letters and the margin
    EXPECT_DOUBLE_EQ(sheet.columnWidth(2), 13);
    EXPECT_DOUBLE_EQ(sheet.columnWidth(3), 5) << "a merged value does not widen its column";

    EXPECT_EQ(displayText(38353.0, "dd\\.mm\\.yyyy"), "01.01.2005");
    EXPECT_EQ(displayText(-1234.5, "#,##0"), "-1,235");
    EXPECT_EQ(displayText(2004.0, "@"), "2004");
}

// Lines and fonts given over rows before the rows are written come out as when they are
// given after: each case is run both ways and every cell around its block compared.
TEST(Sheet, FormatsGivenBeforeTheirRowsEqualThoseGivenAfter) {
    const auto fill = [](Sheet& s) {
        for (int row = 2; row <= 4; ++row)
            for (int column = 1; column <= 3; ++column)
                s.setValue(row, column, column == 2 ? Value(row * 1.5) : Value(std::string("t")));
    };
    Style italic;
    italic.italic = true;
    Style hash = numberFormat("#,##0");
    const Border Medium{BorderStyle::Medium, 0x00FF00};
    struct Case {
        const char* name;
        std::function<void(Sheet&)> formats;
    } cases[] = {
        {"every line of a block and a font",
         [&](Sheet& s) {
             for (Edge e : {Edge::Left, Edge::Top, Edge::Bottom, Edge::Right, Edge::InsideVertical,
                            Edge::InsideHorizontal})
                 s.setBorder({2, 1, 4, 3}, e, Thin);
             s.format({2, 1, 4, 3}, bold());
         }},
        {"an outline over part of a block, then another line over its middle",
         [&](Sheet& s) {
             for (Edge e : {Edge::Left, Edge::Top, Edge::Bottom, Edge::Right})
                 s.setBorder({3, 2, 5, 3}, e, Thin);
             s.setBorder({3, 2, 5, 3}, Edge::InsideHorizontal, Medium);
         }},
        {"a whole column's format after a block's: the later one lies over it",
         [&](Sheet& s) {
             s.format({2, 1, 4, 2}, numberFormat("0.0"));
             s.format({2, 1, 4, 2}, italic);
             s.format(Range::columns(2, 2), hash);
         }},
        {"a row's format after a block's",
         [&](Sheet& s) {
             s.format({3, 1, 4, 3}, numberFormat("0.0"));
             s.format(Range::rows(3, 3), hash);
             s.format(Range::rows(3, 3), bold());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet after;
        fill(after);
        c.formats(after);
        Sheet before;
        c.formats(before);
        fill(before);
        for (int row = 1; row <= 6; ++row)
            for (int column = 1; column <= 4; ++column) {
                SCOPED_TRACE(::testing::Message() << row << "," << column);
                EXPECT_EQ(before.styleAt(row, column), after.styleAt(row, column));
                EXPECT_EQ(before.cell(row, column) != nullptr, after.cell(row, column) != nullptr);
            }
        // Handed over, the rows carry the same cells, in order, rows 5 and 6 included where
        // a format made their blank cells.
        std::vector<std::pair<int, std::vector<Style>>> passed[2];
        int k = 0;
        for (Sheet* s : {&before, &after}) {
            ASSERT_TRUE(s->releaseRows(MaxRow, [&](const SheetRow& r) {
                std::vector<Style> styles;
                if (r.cells)
                    for (const Cell& cell : *r.cells)
                        styles.push_back(cell ? cell.style() : Style{});
                passed[k].emplace_back(r.row, styles);
                return true;
            }));
            ++k;
        }
        EXPECT_EQ(passed[0], passed[1]);
    }
}

// A row handed over to the file cannot change any more: every change of it is refused, the
// rows after it still take theirs, and widths over it come from what was measured.
TEST(Sheet, ARowHandedOverNoLongerChanges) {
    Sheet sheet;
    for (int row = 1; row <= 5; ++row)
        sheet.setValue(row, 1, std::string(static_cast<std::size_t>(row) * 3, 'a'));
    EXPECT_TRUE(sheet.measureFrom(2));
    std::vector<int> rows;
    ASSERT_TRUE(sheet.releaseRows(3, [&](const SheetRow& r) {
        rows.push_back(r.row);
        return true;
    }));
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sheet.releasedThrough(), 3);
    EXPECT_EQ(sheet.cell(3, 1), nullptr);
    EXPECT_FALSE(sheet.setValue(3, 2, 1.0));
    EXPECT_FALSE(sheet.format({3, 1, 4, 1}, bold()));
    EXPECT_FALSE(sheet.format(Range::columns(1, 1), bold()));
    EXPECT_FALSE(sheet.setBorder({2, 1, 5, 1}, Edge::Left, Thin));
    EXPECT_FALSE(sheet.merge({3, 1, 4, 1}));
    EXPECT_FALSE(sheet.measureFrom(3));
    EXPECT_TRUE(sheet.format({4, 1, 5, 1}, bold()));
    EXPECT_TRUE(sheet.setValue(6, 1, std::string("b")));
    EXPECT_EQ(sheet.usedRange(), (Range{1, 1, 6, 1})) << "the rows handed over still count";
    EXPECT_FALSE(sheet.fitColumns({3, 1, 6, 1})) << "no measure from row 3";
    EXPECT_FALSE(sheet.fitColumns({2, 1, 2, 1})) << "ends before the last row handed over";
    // From row 2: rows 2 and 3 measured (9 letters), rows 4 to 6 held (15 bold letters).
    ASSERT_TRUE(sheet.fitColumns({2, 1, 6, 1}));
    EXPECT_DOUBLE_EQ(sheet.columnWidth(1), 17.5);
    ASSERT_TRUE(sheet.releaseRows(6, [](const SheetRow&) { return true; }));
    sheet.setColumnWidth(1, 1);
    ASSERT_TRUE(sheet.fitColumns(Range::columns(1, 1)));
    EXPECT_DOUBLE_EQ(sheet.columnWidth(1), 17.5) << "every row measured as it went";
}

// Reading a workbook back finds a part cut short and a sheet missing rows, whatever the
// zip's own checksums say.
TEST(Xlsx, ReadingBackFindsAPartCutShortOrRowsMissing) {
    testing::TempDir dir;
    Sheet sheet("Sayfa1");
    for (int row = 1; row <= 5; ++row)
        sheet.setValue(row, 1, std::string("satır ") + std::to_string(row));
    const std::string path = dir.file("k.xlsx");
    ASSERT_EQ(writeXlsx({&sheet}, path), "");
    EXPECT_EQ(verifyXlsx(path, {5}), "");
    EXPECT_NE(verifyXlsx(path, {6}), "") << "a row missing";
    EXPECT_NE(verifyXlsx(path, {5, 5}), "") << "a sheet missing";

    // The sheet's part replaced by its first half, stored with a right checksum.
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), 0, &error);
    ASSERT_NE(zip, nullptr);
    const zip_int64_t at = zip_name_locate(zip, "xl/worksheets/sheet1.xml", 0);
    ASSERT_GE(at, 0);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(zip, static_cast<zip_uint64_t>(at), 0, &st), 0);
    std::string part(st.size, '\0');
    zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(at), 0);
    ASSERT_EQ(zip_fread(f, part.data(), st.size), static_cast<zip_int64_t>(st.size));
    zip_fclose(f);
    part.resize(part.size() / 2);
    zip_source_t* cut = zip_source_buffer(zip, part.data(), part.size(), 0);
    ASSERT_EQ(zip_file_replace(zip, static_cast<zip_uint64_t>(at), cut, 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
    const std::string why = verifyXlsx(path, {5});
    EXPECT_NE(why.find("xl/worksheets/sheet1.xml"), std::string::npos) << why;

    std::ofstream(dir.file("not.xlsx")) << "PK not a zip";
    EXPECT_NE(verifyXlsx(dir.file("not.xlsx"), {1}), "");
}

// A full disk stops the library's unchecked writes of the sheet: the file is not left at the
// path asked for, nor its temporary folder.
TEST(Xlsx, AFileCutShortByAFullDiskIsNotLeft) {
    testing::TempDir dir;
    Sheet sheet("Sayfa1");
    for (int row = 1; row <= 40000; ++row) {
        sheet.setValue(row, 1, std::string("Demirbaş ") + std::to_string(row * 7919 % 100003));
        sheet.setValue(row, 2, row * 0.5);
    }
    const std::string path = dir.file("k.xlsx");
    std::string why;
    {
        testing::FileSizeLimit fullDisk(1 << 20);
        why = writeXlsx({&sheet}, path);
    }
    EXPECT_NE(why, "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_EQ(writeXlsx({&sheet}, path), "") << "whole with room again";
    EXPECT_EQ(sheet.cells().size(), 40000u) << "the caller's sheet keeps its rows";
}

TEST(Xlsx, CellsFormatsMergesAndWidthsReadBack) {
    testing::TempDir dir;
    Sheet sheet("Sayfa1");
    sheet.format(Range::sheet(), numberFormat("@"));
    sheet.format(Range::columns(2, 2), numberFormat("#,##0.00"));
    sheet.format(Range::columns(3, 3), numberFormat("dd\\.mm\\.yyyy"));
    Style red = bold();
    red.fontColor = 0xFF0000;
    sheet.format(Range::rows(1, 1), red);
    sheet.setValue(1, 1, std::string("Başlık"));
    sheet.merge({1, 1, 1, 3});
    sheet.setValue(2, 1, std::string("00123"));
    sheet.setValue(2, 2, 1100.0);
    sheet.setValue(2, 3, 38353.0);
    sheet.setValue(3, 1, std::string("2004"));
    sheet.setBorder({2, 1, 3, 3}, Edge::Left, Thin);
    sheet.setBorder({2, 1, 3, 3}, Edge::InsideVertical, Thin);
    sheet.setColumnWidth(1, 20);
    sheet.setZoom(75);
    ASSERT_EQ(writeXlsx({&sheet}, dir.file("k.xlsx")), "");

    const nlohmann::json book = testing::readWorkbook(dir.file("k.xlsx"));
    const nlohmann::json& ws = book["sheets"][0];
    EXPECT_EQ(ws["name"], "Sayfa1");
    EXPECT_EQ(ws["zoom"], 75);
    EXPECT_EQ(ws["merged"], nlohmann::json::array({"A1:C1"}));
    const nlohmann::json& cells = ws["cells"];
    EXPECT_EQ(cells["A1"]["value"], "Başlık");
    EXPECT_TRUE(cells["A1"]["bold"]);
    EXPECT_EQ(cells["A1"]["color"], "FF0000");
    EXPECT_EQ(cells["A2"]["type"], "s");
    EXPECT_EQ(cells["A2"]["value"], "00123");
    EXPECT_EQ(cells["A3"]["value"], "2004");
    EXPECT_EQ(cells["A2"]["format"], "@");
    EXPECT_EQ(cells["B2"]["type"], "n");
    EXPECT_EQ(cells["B2"]["value"], 1100);
    EXPECT_EQ(cells["B2"]["format"], "#,##0.00");
    EXPECT_EQ(cells["C2"]["format"], "dd\\.mm\\.yyyy");
    EXPECT_EQ(cells["C2"]["value"], "2005-01-01T00:00:00");
    // A cell's own format replaces its column's in the file: the border did not lose the
    // column's number format.
    EXPECT_EQ(cells["B3"]["format"], "#,##0.00");
    EXPECT_EQ(cells["B3"]["value"], nullptr);
    EXPECT_EQ(cells["B3"]["left"]["style"], "thin");
    EXPECT_EQ(cells["B3"]["right"]["style"], "thin");
    EXPECT_EQ(cells["C3"]["right"], nullptr);
    EXPECT_EQ(cells["A3"]["left"]["style"], "thin");
    // The file keeps the width with the cell margin libxlsxwriter adds.
    EXPECT_NEAR(ws["columns"]["A"]["width"].get<double>(), 20.7, 0.05);
    EXPECT_EQ(ws["columns"]["B"]["format"], "#,##0.00");
    EXPECT_EQ(ws["columns"]["D"]["format"], "@") << "the sheet's text format beyond";
}

TEST(Xlsx, AFileThatCannotBeWrittenIsReported) {
    testing::TempDir dir;
    Sheet sheet;
    sheet.setValue(1, 1, 1.0);
    const std::string path = dir.file("missing/k.xlsx");
    EXPECT_NE(writeXlsx({&sheet}, path), "");
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace korvelan::workbook
