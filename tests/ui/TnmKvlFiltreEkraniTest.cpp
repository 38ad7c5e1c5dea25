// The filter window of the master reports as a user meets it: its defaults, a first code
// that does not fill the last one, the asset list opened for a code not stored, the values
// it passes with the definition of the list, a run whose pages reach the preview with the
// window still open, and the Excel button.
#include "reports/windows/TnmKvlFiltreEkrani.h"

#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "platform/evaluator/Picture.h"
#include "register/windows/KorvelanListesi.h"
#include "reports/AssetReportFrame.h"
#include "ui/UiTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::reports {
namespace {

using dictionary::FileId;
namespace drp = dictionary::drp;
namespace kvl = dictionary::kvl;
namespace rap = dictionary::rap;
namespace yas = dictionary::yas;

// Fills a small register and one report definition, then works the filter window through its
// entries and buttons. The stored data and the window share one thread, because the window takes
// the chosen definition from that thread's Rapor buffer. Tests look at the options gathered, at
// the pages handed to a callback or at the workbook name.
class MasterFilterWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testing::application();
        fx.process.setPrinterName("PDF");
        testing::addRecord(thread, FileId::Yasal, [](char* r) {
            dictionary::setText(r, yas::SIRKETUNVANI, "ÖRNEK A.Ş.");
        });
        // The two assets differ in code alone, so a code range decides which of them is printed.
        for (const char* code : {"A1", "B1"}) {
            testing::addRecord(thread, FileId::Korvelan, [code](char* r) {
                dictionary::setText(r, kvl::KORVELANKODU, code);
                dictionary::setText(r, kvl::KORVELANADI, "Masa");
                dictionary::setText(r, kvl::KORVELANGRUBU, "G1");
                dictionary::setReal(r, kvl::TUTAR, 1000);
                dictionary::setReal(r, kvl::MIKTAR, 1);
                dictionary::setReal(r, kvl::KALANMIKTAR, 1);
            });
        }
        testing::addPurpose(thread, "01", "Üretim");
        testing::addGroup(thread, "G1", "Demirbaşlar", "01");
        // No asset belongs to G2; it serves as a second stored code for the last group entry.
        testing::addGroup(thread, "G2", "Taşıtlar", "01");
        testing::addRecord(thread, FileId::Rapor, [](char* r) {
            dictionary::setText(r, rap::RAPKOD, "10");
            dictionary::setShort(r, rap::RAPNO, 7);
            dictionary::setText(r, rap::RAPORTEXT, "DEMİRBAŞLAR");
            // The line width fits the two columns below: 10 for the code, 1 space and 12 for the
            // amount make 23.
            dictionary::setShort(r, rap::UZUNLUK, 23);
        });
        const char* fields[] = {"Kvl:KorvelanKodu", "Kvl:Tutar"};
        for (std::int16_t k = 0; k < 2; ++k) {
            testing::addRecord(thread, FileId::DRapor, [&](char* r) {
                dictionary::setText(r, drp::RAPKOD, "10");
                // The column lines hold the report number as text, while the header holds it as a
                // short; both must say 7 to belong together.
                dictionary::setText(r, drp::RAPNO, "7");
                // Column lines are numbered from 1, the loop from 0.
                dictionary::setShort(r, drp::SIRANO, static_cast<std::int16_t>(k + 1));
                dictionary::setText(r, drp::FIELDKOD, fields[k]);
                dictionary::setText(r, drp::NTLK, k == 0 ? "S" : "D");
                dictionary::setShort(r, drp::UZUNLUK, k == 0 ? 10 : 12);
                dictionary::setText(r, drp::AD, k == 0 ? "Kod" : "Tutar", 1);
                dictionary::setText(r, drp::FRML, k == 0 ? "@s10" : "@n12.2");
                dictionary::setText(r, drp::YAZ, "E");
                // Only the amount column is totalled, which is why the expected page has a figure
                // under it and none under the code.
                dictionary::setText(r, drp::TOPLA, k == 0 ? "H" : "E");
                dictionary::setText(r, drp::SONYILYAZ, "H");
            });
        }
        // The definition list's highlighted definition.
        store::RecordFile& definition = thread.file(FileId::Rapor);
        // Puts just the code and number into the buffer without reading a record. The window picks
        // them up from there, as gather shows with "10" and 7.
        definition.clear();
        dictionary::setText(definition.buffer(), rap::RAPKOD, "10");
        dictionary::setShort(definition.buffer(), rap::RAPNO, 7);
    }

    // Replaces the content and presses Return, which makes the window accept the value and do
    // whatever follows from it, such as opening a list for an unknown code.
    static void accept(QLineEdit* entry, const QString& text) {
        entry->setFocus();
        entry->clear();
        testing::typeText(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }

    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(MasterFilterWindow, OpensOnTodayWithOpenRangesAndThePrintButton) {
    testing::Shown<TnmKvlFiltreEkrani> w(thread);
    ASSERT_TRUE(w.opened());
    EXPECT_EQ(w->windowTitle(), "Korvelan Rapor Filtre Ekranı");
    // The expected text is formatted from the current day, so the test holds on whatever date it
    // runs.
    EXPECT_EQ(w->dateEntry("RTARIH")->text().toStdString(),
              evaluator::formatPicture(static_cast<double>(systemToday()), "@d6"));
    // An empty entry means that the range is open on that side.
    for (const char* name : {"BKOD", "SKOD", "BGRP", "SGRP", "OZ1", "OZ2", "OZ3"})
        EXPECT_EQ(w->code(name)->entry()->text(), "") << name;
    EXPECT_EQ(w->dateEntry("BOTRH")->text(), "");
    EXPECT_EQ(w->dateEntry("SOTRH")->text(), "");
    EXPECT_FALSE(w->excelBox()->isChecked());
    EXPECT_EQ(w->printButton()->text(), "Yaz");
}

TEST_F(MasterFilterWindow, AFirstCodeAcceptedLeavesTheLastCodeAsItWas) {
    testing::Shown<TnmKvlFiltreEkrani> w(thread);
    accept(w->code("BKOD")->entry(), "A1");
    accept(w->code("BGRP")->entry(), "G1");
    EXPECT_EQ(w->code("SKOD")->entry()->text(), "");
    EXPECT_EQ(w->code("SGRP")->entry()->text(), "");
    // The last group changes only when it is entered itself.
    accept(w->code("SGRP")->entry(), "G2");
    // Two-digit years are typed; 07 must come out as 2007 in the options below.
    accept(w->dateEntry("RTARIH"), "31.12.07");
    accept(w->dateEntry("BOTRH"), "01.01.06");
    EXPECT_EQ(w->dateEntry("SOTRH")->text(), "");

    MasterReportOptions o;
    // The test ends here if the window refuses its values, before any option is read.
    ASSERT_TRUE(w->gather(o));
    EXPECT_EQ(o.family, "10");
    EXPECT_EQ(o.number, 7);
    EXPECT_EQ(o.codeFrom, "A1");
    EXPECT_EQ(o.codeTo, "");
    EXPECT_EQ(o.groupFrom, "G1");
    EXPECT_EQ(o.groupTo, "G2");
    EXPECT_EQ(o.reportDate, calendar::dayNumber(2007, 12, 31));
    EXPECT_EQ(o.specialDateFrom, calendar::dayNumber(2006, 1, 1));
    // An open date is passed as day number 0, an open code as empty text.
    EXPECT_EQ(o.specialDateTo, 0);
    EXPECT_FALSE(o.excel);
}

TEST_F(MasterFilterWindow, AnAssetCodeNotStoredOpensTheAssetListAndTheChosenCodeComesBack) {
    testing::Shown<TnmKvlFiltreEkrani> w(thread);
    bool opened = false;
    // Registered before the code is typed, because the list opens while accept is still running.
    // The handler has to close the list by choosing, so that accept can return.
    testing::onNextWindow<registry::KorvelanListesi>([&](registry::KorvelanListesi* list) {
        opened = true;
        // No row is picked first, so the one highlighted on opening is taken. In code order A1
        // comes before A5 and B1 after it, so that row is B1.
        QTest::mouseClick(list->selectButton(), Qt::LeftButton);
    });
    accept(w->code("SKOD")->entry(), "A5");
    EXPECT_TRUE(opened);
    EXPECT_EQ(w->code("SKOD")->entry()->text(), "B1") << "the first asset not below A5";
    EXPECT_EQ(w->code("BKOD")->entry()->text(), "");
}

TEST_F(MasterFilterWindow, YazRunsTheDefinitionAndShowsItsPagesWithTheWindowStillOpen) {
    testing::Shown<TnmKvlFiltreEkrani> w(thread);
    std::vector<PageDocument> shown;
    // Keeps a copy of each document, so the pages can be compared after the run.
    w->setPagesShown([&](const PageDocument& d, QWidget*) { shown.push_back(d); });
    // A fixed date, since it is printed in the page heading compared below.
    accept(w->dateEntry("RTARIH"), "31.12.07");
    // Leaves A1 out of the range, so the total must be 1,000.00; with both assets it would be
    // 2,000.00.
    accept(w->code("BKOD")->entry(), "B1");
    QTest::mouseClick(w->printButton(), Qt::LeftButton);
    EXPECT_EQ(w->lastResult().outcome, ReportOutcome::Completed);
    ASSERT_EQ(shown.size(), 1u);
    // Checked before indexing, as the comparison below reads the first page.
    ASSERT_EQ(shown[0].pages.size(), 1u);
    // The whole page line by line, with blank lines and padding. The open group range prints as
    // "Baştan -> Sona", and the code range names B1 on its first side only.
    const std::vector<std::string> expected = {
        "", "", "", "ÖRNEK A.Ş.",
        "     Korvelan Raporları                 Rapor Tarihi 31/12/2007", "DEMİRBAŞLAR",
        "Korvelan Grup : Baştan -> Sona", "Korvelan Kod  : B1              -> Sona", "",
        "Kod               Tutar", "", "========== ============",
        "B1             1,000.00", "           ============",
        "GENEL TOPLAM   1,000.00", ""};
    EXPECT_EQ(shown[0].pages[0], expected);
    EXPECT_FALSE(w.closed());
    // Compared before the second run, so these lists hold what a single run left.
    EXPECT_EQ(fx.ui.progressCaptions, std::vector<std::string>{"Progress..."});
    EXPECT_EQ(fx.ui.cancelLabels, std::vector<std::string>{"Cancel"});
    // The same report again, from the window left open.
    QTest::mouseClick(w->printButton(), Qt::LeftButton);
    ASSERT_EQ(shown.size(), 2u);
    // Equal pages show that nothing is carried over from the first run, such as its total.
    EXPECT_EQ(shown[1].pages, shown[0].pages);
}

TEST_F(MasterFilterWindow, TickingExcelTurnsTheButtonIntoExcelWhichRunsIntoAWorkbook) {
    // The answer to the folder question, given in advance so that the run does not wait for a
    // user; the workbook name below lies in this folder.
    fx.ui.folderAnswer = fx.dir.path().string();
    testing::Shown<TnmKvlFiltreEkrani> w(thread);
    std::vector<PageDocument> shown;
    w->setPagesShown([&](const PageDocument& d, QWidget*) { shown.push_back(d); });
    // A click toggles the box as a user would, so the caption change that hangs on it runs too.
    w->excelBox()->click();
    EXPECT_EQ(w->printButton()->text(), "Excel");
    QTest::mouseClick(w->printButton(), Qt::LeftButton);
    EXPECT_TRUE(w->lastOptions().excel);
    EXPECT_EQ(w->lastResult().workbookFile, fx.dir.file("Kitap1.xlsx"));
    // With Excel ticked the result goes to the workbook alone and no page reaches the callback.
    EXPECT_TRUE(shown.empty());
    w->excelBox()->click();
    EXPECT_EQ(w->printButton()->text(), "Yaz");
}

} // namespace
} // namespace korvelan::reports
