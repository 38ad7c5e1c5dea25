// The lists' "Excel" button as a user meets it: the question, every row of the list's view
// in its order (also those not on screen), the headings and the formats of each list read
// back from the workbook, and a cancelled or declined export that writes nothing.
#include "access/windows/KulMenuList.h"
#include "platform/calendar/Calendar.h"
#include "register/windows/DegerlemeListesi.h"
#include "register/windows/KorvelanListesi.h"
#include "register/windows/SatilanKorvelanListesi.h"
#include "runtime/EXCLASSA.h"
#include "support/AssetSeed.h"
#include "support/RightsData.h"
#include "support/XlsxReader.h"
#include "ui/UiTestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace korvelan::testing {
namespace {

using dictionary::FileId;
namespace deg = dictionary::deg;
namespace sde = dictionary::sde;
namespace kvl = dictionary::kvl;
using nlohmann::json;

// Seeds records, opens a list, presses its "Excel" button and compares the workbook that was
// written with what was stored. The constructor creates an "excel" folder in the fixture's
// directory and gives it as the answer to the folder question, so the tests know where to find the
// book. exportFrom queues the answer before it clicks, and readWorkbook then turns the file into
// JSON, with cells looked up by address. Messages, opened documents and progress are collected in
// fx.ui.
class ListExport : public ::testing::Test {
protected:
    ListExport() {
        application();
        fx.process.GloKullaniciId = "KORVELAN";
        fx.process.GloMasterUser = true;
        // Created up front even for tests that export nothing: the last one calls is_empty on it,
        // which throws if the path does not exist.
        std::filesystem::create_directories(out());
        fx.ui.folderAnswer = out().string();
    }

    std::filesystem::path out() const { return fx.dir.path() / "excel"; }
    std::filesystem::path book() const { return out() / "Kitap1.xlsx"; }

    // Presses the list's "Excel" button and answers its question with "&Evet".
    template <class List> void exportFrom(Shown<List>& list) {
        // Queued before the click, because the question is asked while the click is being handled.
        // Answers count from 1: here 1 accepts, and the last test declines with 2.
        fx.ui.answer({1});
        QTest::mouseClick(list->excelButton(), Qt::LeftButton);
    }

    // Returns the first sheet's cells by value, since the workbook they are taken from is a
    // temporary.
    json cells() { return readWorkbook(book().string())["sheets"][0]["cells"]; }

    void addYear(const std::string& year, double rate) {
        addRecord(thread, FileId::Degerleme, [&](char* r) {
            dictionary::setText(r, deg::DEGERLEMEYILI, year);
            dictionary::setText(r, deg::HESAPSEKLI, "D");
            dictionary::setReal(r, deg::DEGERLEMEORANI, rate);
            // Has more decimals than a two-place format shows, so a value rounded on its way to
            // the workbook would be noticed.
            dictionary::setReal(r, deg::TEFEORANI, 123.45678, 1);
        });
    }

    ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(ListExport, TheAssetListUnderItsGroupHeadingsWithItsDatesAndNumbersFormatted) {
    const auto addAsset = [&](const char* code, std::int32_t bought, double left) {
        // Qualified because the lambda has the same name and hides the shared function.
        testing::addAsset(thread, code, [&](char* r) {
            dictionary::setText(r, kvl::KORVELANADI, "Çalışma Masası");
            dictionary::setText(r, kvl::DONEMYILI, "2004");
            dictionary::setDate(r, kvl::ALIMTARIH, bought);
            dictionary::setReal(r, kvl::MIKTAR, 2);
            dictionary::setReal(r, kvl::KALANMIKTAR, left);
            dictionary::setReal(r, kvl::BIRIMTUTAR, 550);
            dictionary::setReal(r, kvl::TUTAR, 1100);
            dictionary::setText(r, kvl::HESAPSEKLI, "N");
            dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "D");
            dictionary::setReal(r, kvl::AMORTISMANERITMEYILI, 5);
        });
    };
    addAsset("00123", 38353 + runtime::ExcelDateBase, 2); // serial 38353: 1 January 2005
    addAsset("00124", 0, 1);
    // The remaining quantity is 0, which keeps the asset out of the list until every asset is
    // shown.
    addAsset("00125", calendar::dayNumber(2004, 6, 30), 0); // no longer held
    Shown<registry::KorvelanListesi> list(thread);
    exportFrom(list);
    // One press, one question, one workbook.
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{"Liste Excele Aktarılsın Mı?"});
    EXPECT_EQ(fx.ui.openedDocuments.size(), 1u);
    json ws = readWorkbook(book().string())["sheets"][0];
    json c = ws["cells"];
    // Two heading rows: the groups merged over their columns, the others over both rows.
    EXPECT_EQ(c["C1"]["value"], "Başl.");
    EXPECT_EQ(c["F1"]["value"], "Miktar");
    EXPECT_EQ(c["J1"]["value"], "Amor.");
    EXPECT_EQ(c["A1"]["value"], "Kodu");
    EXPECT_EQ(c["F2"]["value"], "Alım");
    for (const char* merged : {"A1:A2", "F1:G1", "J1:M1"}) {
        // Searched for by value, so the order in which the workbook stores its merged ranges does
        // not matter.
        EXPECT_NE(std::find(ws["merged"].begin(), ws["merged"].end(), merged), ws["merged"].end())
            << merged << " " << ws["merged"];
    }
    // The sample takes in both heading rows, as a style set on the first alone would miss F2 and
    // M2.
    for (const char* heading : {"A1", "C1", "F2", "M2"}) {
        EXPECT_TRUE(c[heading]["bold"]) << heading;
        EXPECT_EQ(c[heading]["color"], "FF0000") << heading;
    }
    EXPECT_EQ(c["A3"]["type"], "s");
    // Written as text: as a number the code would lose its leading zeros and read 123.
    EXPECT_EQ(c["A3"]["value"], "00123");
    EXPECT_EQ(c["C3"]["type"], "s");
    EXPECT_EQ(c["C3"]["value"], "2004");
    EXPECT_EQ(c["D3"]["value"], "Çalışma Masası");
    EXPECT_EQ(c["E3"]["value"], "2005-01-01T00:00:00");
    EXPECT_EQ(c["E3"]["format"], R"(dd\.mm\.yyyy)");
    EXPECT_EQ(c["I3"]["value"], 1100);
    EXPECT_EQ(c["I3"]["format"], "#,##0.00");
    EXPECT_EQ(c["L3"]["format"], "#,##0.00");
    EXPECT_FALSE(c["A3"]["bold"]);
    // No purchase date: an empty cell with its borders.
    ASSERT_TRUE(c.contains("E4"));
    // Read only after contains has been asked: on a json that is not const, operator[] adds a
    // missing key, so in the reverse order the check for the cell could not fail.
    EXPECT_TRUE(c["E4"]["value"].is_null());
    EXPECT_EQ(c["E4"]["left"]["style"], "thin");
    EXPECT_EQ(c["E4"]["bottom"]["style"], "thin");
    // The asset no longer held is not in the list, so not in the workbook...
    EXPECT_FALSE(c.contains("A5"));
    // ...until "Hepsini Göster" shows every asset.
    list->showAllCheck()->setChecked(true);
    // With the first book gone, the cells read below can only come from the second export.
    std::filesystem::remove(book());
    exportFrom(list);
    c = cells();
    // Two heading rows and two assets come first, so the third asset lands in row 5 and row 6 must
    // be absent.
    EXPECT_EQ(c["A5"]["value"], "00125");
    EXPECT_FALSE(c.contains("A6"));
}

TEST_F(ListExport, TheMenuCatalogueHasOneHeadingRowAndItsNumbersFormatted) {
    addMenu(thread, 1100, "Korvelan Tanımları");
    addMenu(thread, 3020, "Değerleme Oran Ve Düzeltme Kaysayıları");
    Shown<access::KulMenuList> list(thread);
    exportFrom(list);
    ASSERT_TRUE(std::filesystem::exists(book()));
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{"Liste Excele Aktarılsın Mı?"});
    EXPECT_EQ(fx.ui.shown.front().caption, "ExcelQ Aktarımı");
    EXPECT_EQ(fx.ui.openedDocuments, std::vector<std::string>{book().string()});
    const json c = cells();
    EXPECT_EQ(c["A1"]["value"], "M.No");
    EXPECT_EQ(c["B1"]["value"], "Menu Adı");
    EXPECT_TRUE(c["A1"]["bold"]);
    EXPECT_EQ(c["A1"]["color"], "FF0000");
    // Menu numbers are real numbers, unlike the asset codes and years of the other lists, so they
    // also carry a number format.
    EXPECT_EQ(c["A2"]["type"], "n");
    EXPECT_EQ(c["A2"]["value"], 1100);
    EXPECT_EQ(c["A2"]["format"], "#,##0.00");
    EXPECT_FALSE(c["A2"]["bold"]);
    EXPECT_EQ(c["A2"]["left"]["style"], "thin");
    // One heading row puts the first entry in row 2 and the second in row 3, and row 4 must not
    // exist.
    EXPECT_EQ(c["B3"]["value"], "Değerleme Oran Ve Düzeltme Kaysayıları");
    EXPECT_EQ(c["B3"]["format"], "General");
    EXPECT_FALSE(c.contains("A4"));
}

TEST_F(ListExport, TheCoefficientListHasTwoHeadingRowsAndItsYearsStayText) {
    addYear("2004", 11.5);
    addYear("2005", 0);
    Shown<registry::DegerlemeListesi> list(thread);
    exportFrom(list);
    const json ws = readWorkbook(book().string())["sheets"][0];
    // A reference is enough because ws outlives it; bound to a part of an unnamed workbook it
    // would dangle.
    const json& c = ws["cells"];
    // The group heading over its twelve columns, each other column's heading over both rows.
    EXPECT_EQ(c["D1"]["value"], "Değerleme");
    EXPECT_TRUE(c["D1"]["bold"]);
    EXPECT_EQ(c["A1"]["value"], "Yil");
    EXPECT_EQ(c["D2"]["value"], "Ocak");
    EXPECT_NE(std::find(ws["merged"].begin(), ws["merged"].end(), "D1:O1"), ws["merged"].end())
        << ws["merged"];
    EXPECT_EQ(c["A3"]["type"], "s");
    EXPECT_EQ(c["A3"]["value"], "2004");
    EXPECT_EQ(c["C3"]["value"], 11.5);
    EXPECT_EQ(c["C3"]["format"], "#,##0.00");
    EXPECT_EQ(c["D3"]["value"], 123.45678); // default format, the value whole
    EXPECT_EQ(c["A4"]["value"], "2005");
    EXPECT_FALSE(c["A3"]["bold"]);
    EXPECT_TRUE(c["D2"]["bold"]);
}

TEST_F(ListExport, TheDisposalListsDatesAreDatesAndANoDateCellIsEmptyButBordered) {
    const auto addExit = [&](const char* code, std::int32_t day) {
        addRecord(thread, FileId::SatKvl, [&](char* r) {
            dictionary::setText(r, sde::KORVELANKODU, code);
            dictionary::setDate(r, sde::SATISTARIH, day);
            dictionary::setText(r, sde::SATISYIL, "2005");
            dictionary::setText(r, sde::CIKISSEBEBI, "S");
            dictionary::setReal(r, sde::SATISMIKTAR, 2);
            dictionary::setReal(r, sde::BIRIMTUTAR, 1234.5);
            dictionary::setReal(r, sde::TUTAR, 2469);
        });
    };
    addExit("00123", calendar::dayNumber(2005, 1, 1));
    // Day 0 stands for no date: its cell must still be written, with borders but no value.
    addExit("00124", 0);
    Shown<registry::SatilanKorvelanListesi> list(thread);
    exportFrom(list);
    // Fatal, since the cells cannot be read without the book. The messages are printed to show
    // what the export reported instead.
    ASSERT_TRUE(std::filesystem::exists(book())) << ::testing::PrintToString(fx.ui.texts());
    const json c = cells();
    EXPECT_EQ(c["A1"]["value"], "Korvelan Kodu");
    EXPECT_EQ(c["A2"]["type"], "s");
    EXPECT_EQ(c["A2"]["value"], "00123");
    EXPECT_EQ(c["B2"]["value"], "2005-01-01T00:00:00");
    EXPECT_EQ(c["B2"]["format"], R"(dd\.mm\.yyyy)"); // the points taken as they stand
    EXPECT_EQ(c["D2"]["format"], "#,##0.00");
    EXPECT_EQ(c["E2"]["value"], 1234.5);
    EXPECT_EQ(c["F2"]["format"], "#,##0.00");
    // c is const here, and operator[] on a const json must not be given a missing key, so the
    // cell's presence is asserted first.
    ASSERT_TRUE(c.contains("B3"));
    EXPECT_TRUE(c["B3"]["value"].is_null());
    EXPECT_EQ(c["B3"]["top"]["style"], "thin");
}

TEST_F(ListExport, EveryRowOfTheViewInTheListsOrderNotOnlyThePageOnScreen) {
    // More entries than a page on screen or one read of the view.
    thread.relation(FileId::KulMenuList).open();
    for (int n = 1; n <= 620; ++n) {
        store::RecordFile& f = thread.file(FileId::KulMenuList);
        f.clear();
        dictionary::setReal(f.buffer(), dictionary::men::MENUNO, n);
        // Adding 1000 gives each name four digits, so text order matches number order. Without it
        // "Menü 99" would sort after "Menü 620" and the expected first and last rows would not
        // hold.
        dictionary::setText(f.buffer(), dictionary::men::MENUADI,
                            "Menü " + std::to_string(1000 + n));
        ASSERT_EQ(thread.access(FileId::KulMenuList).tryInsert(), 0);
    }
    thread.relation(FileId::KulMenuList).close();
    Shown<access::KulMenuList> list(thread);
    // Columns count from 0, so 1 is the name. The first call sorts upwards and the second reverses
    // it.
    list->browse()->sortByColumn(1);
    list->browse()->sortByColumn(1); // by name, descending
    exportFrom(list);
    const json c = cells();
    EXPECT_EQ(c["B2"]["value"], "Menü 1620");
    EXPECT_EQ(c["A2"]["value"], 620);
    // One heading row plus 620 entries end at row 621, which holds n = 1 in descending order.
    // Nothing may follow in row 622.
    EXPECT_EQ(c["B621"]["value"], "Menü 1001");
    EXPECT_FALSE(c.contains("A622"));
    EXPECT_EQ(fx.ui.progressTexts.front(), "Liste Excel e Aktarılıyor...  ");
    // The last progress reported is 99; a value of 100 is not sent after it.
    EXPECT_EQ(fx.ui.percents.back(), 99);
}

TEST_F(ListExport, DeclinedEmptyOrCancelledWritesNothing) {
    {
        // The inner block closes this window before a year is added, so the list opened next
        // starts with the new row.
        Shown<registry::DegerlemeListesi> empty(thread);
        exportFrom(empty); // the question is asked even so
        EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{"Liste Excele Aktarılsın Mı?"});
    }
    addYear("2004", 1);
    Shown<registry::DegerlemeListesi> list(thread);
    fx.ui.answer({2});
    QTest::mouseClick(list->excelButton(), Qt::LeftButton);
    // Set only after the declined export. This time the question is accepted and the export is
    // then cancelled.
    fx.ui.cancel = true;
    exportFrom(list);
    // One question for each of the three attempts: the empty list, the declined export and the
    // cancelled one.
    EXPECT_EQ(fx.ui.texts().size(), 3u);
    EXPECT_TRUE(fx.ui.folderCaptions.empty()); // no workbook was begun
    // Looks at the whole folder and not just at the expected book, so a partial file under another
    // name would also be caught.
    EXPECT_TRUE(std::filesystem::is_empty(out()));
    // The list still shows its row.
    EXPECT_EQ(list->browse()->cellText(0, 0).trimmed(), "2004");
}

} // namespace
} // namespace korvelan::testing
