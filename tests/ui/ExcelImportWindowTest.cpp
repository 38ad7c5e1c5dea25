// The take-over import windows driven offscreen: what they show, the workbook proposed in
// the data folder, an import run from "Excel Oku" up to its closing count, a chooser left
// without a file, a workbook that is not there, and "Çıkış".
#include "exchange/windows/ExcelImportWindow.h"

#include "exchange/ExcelKvlAlimTarihOku.h"
#include "exchange/ExcelTahOku.h"
#include "ui/UiTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::testing {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;

// Builds the path under the source tree's test folder, so a test reads a prepared workbook there
// and not one in the process's data folder.
QString workbook(const char* name) {
    return QString::fromUtf8(KORVELAN_TESTS_DIR) + "/workbooks/" + name;
}

class ExcelImportWindowTest : public ::testing::Test {
protected:
    // The body runs after fx and thread are built but before the test body, so the application
    // object exists by the time a test creates its window.
    ExcelImportWindowTest() { application(); }

    ProcessFixture fx;
    // Has to stay declared after fx: members are built in declaration order and destroyed in
    // reverse, and this one is made from fx.process.
    runtime::Thread thread{fx.process};
};

TEST_F(ExcelImportWindowTest, ShowsItsCaptionLinesAndButtons) {
    Shown<exchange::ExcelTahOku> window(thread);
    ASSERT_TRUE(window.opened());
    EXPECT_EQ(window->windowTitle(), "Exel Sicil Bilgisi Transfer Ekranı");
    EXPECT_EQ(window->readButton()->text(), "Excel Oku");
    EXPECT_EQ(window->exitButton()->text(), "Çı&kış");
    EXPECT_TRUE(window->firstLine()->text().isEmpty());
    EXPECT_TRUE(window->secondLine()->text().isEmpty());
    // Leaving by the exit button closes the window without a message, hence the empty list of
    // shown boxes below.
    QTest::mouseClick(window->exitButton(), Qt::LeftButton);
    EXPECT_TRUE(window.closed());
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(ExcelImportWindowTest, ExcelOkuReadsTheChosenWorkbookShowsTheCountAndCloses) {
    Shown<exchange::ExcelKvlAlimTarihOku> window(thread);
    QString proposed;
    // The chooser takes the place of the file dialog. It keeps the path the window proposes, which
    // is checked against the data folder, and hands back another one, so the import reads the test
    // workbook whatever was proposed.
    window->setChooser([&](QWidget*, const QString& p) {
        proposed = p;
        return workbook("OMaliyet.xls");
    });
    QTest::mouseClick(window->readButton(), Qt::LeftButton);
    EXPECT_EQ(proposed.toStdString(), fx.dataFile("OMaliyet.xls"));
    EXPECT_EQ(window->lastImport().taken, 5);
    EXPECT_EQ(window->firstLine()->text(), "Özel Maliyet Excel Korvelan Bilgileri Aktarılıyor");
    EXPECT_EQ(window->secondLine()->text(), "2004/Sayı kodlu");
    EXPECT_TRUE(window.closed());
    // Compares the file itself with the count the window reports: 5 rows taken means 5 asset
    // records.
    EXPECT_EQ(recordCount(fx.process, FileId::Korvelan), 5);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    // rfind with position 0 matches at the start of the text and nowhere else, so this is a prefix
    // test: 5 rows taken and 4 skipped must come first, and whatever follows is left open.
    EXPECT_EQ(fx.ui.shown[0].text.rfind("Aktarılan satır: 5\nAtlanan satır: 4\n", 0), 0u);
    EXPECT_EQ(fx.ui.progressCloses, 1);
}

TEST_F(ExcelImportWindowTest, NoFileChosenChangesNothing) {
    Shown<exchange::ExcelTahOku> window(thread);
    // A null QString stands for a chooser closed without a choice. The window must then stay open
    // with its lines empty and no progress shown, so the user can press the button again.
    window->setChooser([](QWidget*, const QString&) { return QString(); });
    QTest::mouseClick(window->readButton(), Qt::LeftButton);
    EXPECT_FALSE(window.closed());
    EXPECT_TRUE(window->firstLine()->text().isEmpty());
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_TRUE(fx.ui.progressCaptions.empty());
}

TEST_F(ExcelImportWindowTest, AWorkbookThatIsNotThereIsNamedAndTheWindowCloses) {
    Shown<exchange::ExcelTahOku> window(thread);
    // Nothing in this test creates this file, so the path points into the data folder but leads
    // nowhere. The same string is reused below, because the message must begin with the full path.
    const std::string missing = fx.dataFile("Tahakkuk.xls");
    window->setChooser([&](QWidget*, const QString&) { return QString::fromStdString(missing); });
    QTest::mouseClick(window->readButton(), Qt::LeftButton);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].text, missing + "\nDosyası Bulunamıyor.!");
    EXPECT_FALSE(window->lastImport().opened);
    EXPECT_TRUE(window.closed());
}

} // namespace
} // namespace korvelan::testing
