// The filter window of the year-based reports as a user meets it: its defaults, the layouts
// an empty group or purpose file leaves, the ranges each layout takes, a first code or date
// copied into the last, the font size only for page printers, the Excel button, and a run
// whose pages reach the preview with the window still open.
#include "reports/windows/TnmKvlRaporFiltre.h"

#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "register/windows/SecKorvelanListesi.h"
#include "reports/StandardReports.h"
#include "ui/UiTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::reports {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace rap = dictionary::rap;
namespace tah = dictionary::tah;
namespace yas = dictionary::yas;

// Each test starts with a company, the asset A1 with its accrual, and definition 4 of family "1",
// but with no groups or purposes. A test that needs those calls withGroups or adds its own before
// it opens the window.
class FilterWindow : public ::testing::Test {
protected:
    // The QApplication has to exist before a widget is made, so it is asked for first. The printer
    // name "PDF" stands for a page printer here: the tests that keep it see the font size entry,
    // and the raw printer test replaces it before opening its window.
    void SetUp() override {
        testing::application();
        fx.process.setPrinterName("PDF");
        testing::addRecord(thread, FileId::Yasal, [](char* r) {
            dictionary::setText(r, yas::SIRKETUNVANI, "ÖRNEK A.Ş.");
            dictionary::setText(r, yas::CALISILANYIL, "2005");
        });
        testing::addRecord(thread, FileId::Korvelan, [](char* r) {
            dictionary::setText(r, kvl::KORVELANKODU, "A1");
            dictionary::setText(r, kvl::KORVELANADI, "Masa");
            dictionary::setText(r, kvl::KORVELANGRUBU, "G1");
            dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(2005, 3, 1));
            dictionary::setText(r, kvl::DONEMYILI, "2005");
            dictionary::setReal(r, kvl::MIKTAR, 1);
            dictionary::setReal(r, kvl::KALANMIKTAR, 1);
            dictionary::setReal(r, kvl::TUTAR, 1000);
            dictionary::setText(r, kvl::HESAPSEKLI, "N");
        });
        testing::addRecord(thread, FileId::Tahakkuk, [](char* r) {
            dictionary::setText(r, tah::KORVELANKODU, "A1");
            dictionary::setReal(r, tah::YDOSABITKIYMETDEGERI, 1000, 1);
        });
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against a definition that was not written.
        ASSERT_EQ(writeStandardReport(thread, "1", 4, StandardReport::KorvelanDefteri),
                  WriteOutcome::Written);
        // The definition list's highlighted definition.
        store::RecordFile& definition = thread.file(FileId::Rapor);
        // These lines fill only the record buffer and store nothing. The family and number must
        // match the definition written just above, because gather is expected to hand back "1" and
        // 4 from it.
        definition.clear();
        dictionary::setText(definition.buffer(), rap::RAPKOD, "1");
        dictionary::setShort(definition.buffer(), rap::RAPNO, 4);
    }

    // Both groups name the one purpose "01", which is enough to open all four layouts. Two groups
    // are needed so that a range can have different ends, as G1 to G2 in the copy test.
    void withGroups() {
        testing::addPurpose(thread, "01", "Üretim");
        testing::addGroup(thread, "G1", "Makineler", "01");
        testing::addGroup(thread, "G2", "Demirbaşlar", "01");
    }

    // Enters a value as a user does, ending with Return, which is the step that accepts it. The
    // clear matters when the entry was already filled by a copy: typing "G2" after a copied "G1"
    // would otherwise leave both in the entry.
    static void accept(QLineEdit* entry, const QString& text) {
        entry->setFocus();
        entry->clear();
        testing::typeText(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }

    // The order of these two members counts: the thread is built from fx.process, so the fixture
    // has to be constructed first and destroyed last.
    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

// The groups and the purpose are added before the window opens so that the four layouts can be
// clicked. One window is used throughout, so each click is checked against the state the previous
// layout left.
TEST_F(FilterWindow, OpensOnTheWorkingYearWithThePerAssetLayoutAndItsDefaults) {
    withGroups();
    testing::Shown<TnmKvlRaporFiltre> w(thread);
    ASSERT_TRUE(w.opened());
    EXPECT_EQ(w->windowTitle(), "Tanımlanabilir Rapor Filtre Ekranı");
    EXPECT_EQ(w->yearEntry()->text(), "2005");
    EXPECT_TRUE(w->layout('D')->isChecked());
    EXPECT_TRUE(w->method('T')->isChecked());
    EXPECT_TRUE(w->exits('E')->isChecked());
    EXPECT_TRUE(w->detailsBox()->isChecked());
    EXPECT_FALSE(w->endedBox()->isChecked());
    EXPECT_FALSE(w->excelBox()->isChecked());
    EXPECT_EQ(w->printButton()->text(), "Yaz");
    EXPECT_TRUE(w->fontSizeEntry()->isVisible());
    EXPECT_EQ(w->fontSizeEntry()->text(), "5");
    // The opening layout 'D' takes neither purposes nor groups, so both ends of the two ranges are
    // closed together with their lookup buttons. The streamed name tells which of the four failed.
    for (const char* name : {"BAMC", "SAMC", "BGRP", "SGRP"}) {
        EXPECT_FALSE(w->code(name)->entry()->isEnabled()) << name;
        EXPECT_FALSE(w->code(name)->button()->isEnabled()) << name;
    }
    EXPECT_TRUE(w->code("BKOD")->entry()->isEnabled());
    // Each layout takes its ranges.
    QTest::mouseClick(w->layout('A'), Qt::LeftButton);
    // Layout 'A' opens both the purpose and the group range. The clicks that follow narrow this
    // step by step: 'G' has to close the purposes again but keep the groups, and 'T' has to close
    // the groups too.
    for (const char* name : {"BAMC", "SAMC", "BGRP", "SGRP"})
        EXPECT_TRUE(w->code(name)->entry()->isEnabled()) << name;
    QTest::mouseClick(w->layout('G'), Qt::LeftButton);
    EXPECT_FALSE(w->code("BAMC")->entry()->isEnabled());
    EXPECT_TRUE(w->code("BGRP")->entry()->isEnabled());
    QTest::mouseClick(w->layout('T'), Qt::LeftButton);
    EXPECT_FALSE(w->code("BGRP")->entry()->isEnabled());
}

TEST_F(FilterWindow, WithoutGroupsOnlyThePerAssetAndDateLayoutsCanBeChosen) {
    testing::Shown<TnmKvlRaporFiltre> w(thread);
    EXPECT_FALSE(w->layout('A')->isEnabled());
    EXPECT_FALSE(w->layout('G')->isEnabled());
    EXPECT_TRUE(w->layout('D')->isEnabled());
    EXPECT_TRUE(w->layout('T')->isEnabled());
}

// The group refers to purpose "01", but no purpose record is added, so the code inside the group
// is not enough to open layout 'A'. Layout 'G' needs only the group.
TEST_F(FilterWindow, GroupsWithoutPurposesLeaveOutOnlyThePurposeLayout) {
    testing::addGroup(thread, "G1", "Makineler", "01");
    testing::Shown<TnmKvlRaporFiltre> w(thread);
    EXPECT_FALSE(w->layout('A')->isEnabled());
    EXPECT_TRUE(w->layout('G')->isEnabled());
}

TEST_F(FilterWindow, AFirstCodeOrPurchaseDateAcceptedFillsTheLastOneWhichKeepsItsOwnChange) {
    withGroups();
    testing::Shown<TnmKvlRaporFiltre> w(thread);
    // The window opens on layout 'D', where the group entries are disabled and would not take the
    // keys, so 'G' has to be chosen before a group is typed.
    QTest::mouseClick(w->layout('G'), Qt::LeftButton);
    accept(w->code("BGRP")->entry(), "G1");
    EXPECT_EQ(w->code("SGRP")->entry()->text(), "G1");
    // The copy goes one way. Accepting G1 as the first code filled the last one, but accepting G2
    // as the last leaves the first at G1, so a user can widen the range afterwards.
    accept(w->code("SGRP")->entry(), "G2");
    EXPECT_EQ(w->code("BGRP")->entry()->text(), "G1");
    EXPECT_EQ(w->code("SGRP")->entry()->text(), "G2");
    accept(w->code("BKOD")->entry(), "A1");
    EXPECT_EQ(w->code("SKOD")->entry()->text(), "A1");
    accept(w->dateEntry("BTRH"), "01.01.05");
    EXPECT_EQ(w->dateEntry("STRH")->text(), "01.01.05");
    // The special dates are not copied.
    accept(w->dateEntry("BOTRH"), "01.01.05");
    EXPECT_EQ(w->dateEntry("SOTRH")->text(), "");

    AssetReportOptions o;
    // What was typed and what was copied both have to reach the options: "01.01.05" is read as 1
    // January 2005, the copied last purchase date gives the same day number, and the special date
    // left empty becomes 0.
    ASSERT_TRUE(w->gather(o));
    EXPECT_EQ(o.layout, 'G');
    EXPECT_EQ(o.groupFrom, "G1");
    EXPECT_EQ(o.groupTo, "G2");
    EXPECT_EQ(o.codeFrom, "A1");
    EXPECT_EQ(o.dateFrom, calendar::dayNumber(2005, 1, 1));
    EXPECT_EQ(o.dateTo, calendar::dayNumber(2005, 1, 1));
    EXPECT_EQ(o.specialDateFrom, calendar::dayNumber(2005, 1, 1));
    EXPECT_EQ(o.specialDateTo, 0);
    EXPECT_EQ(o.year, 2005);
    EXPECT_EQ(o.number, 4);
    EXPECT_EQ(o.family, "1");
    EXPECT_EQ(o.fontSize, 5);
}

TEST_F(FilterWindow, AnAssetCodeNotStoredOpensTheSelectListAndTheChosenCodeFillsBothEnds) {
    testing::Shown<TnmKvlRaporFiltre> w(thread);
    bool opened = false;
    // The action is registered before the code is typed, because the list opens while Return is
    // being handled. It presses the list's select button without moving the highlight, so the row
    // the list opened on is the one taken.
    testing::onNextWindow<registry::SecKorvelanListesi>([&](registry::SecKorvelanListesi* list) {
        opened = true;
        QTest::mouseClick(list->selectButton(), Qt::LeftButton);
    });
    // A1 is the one asset stored, so A0 has no record of its own and the list stands on A1. The
    // chosen code is copied to the last entry just as a typed one would be.
    accept(w->code("BKOD")->entry(), "A0");
    EXPECT_TRUE(opened);
    EXPECT_EQ(w->code("BKOD")->entry()->text(), "A1") << "the first asset not below A0";
    EXPECT_EQ(w->code("SKOD")->entry()->text(), "A1");
}

TEST_F(FilterWindow, OnARawPrinterTheFontSizeIsHiddenAndPassedAsZero) {
    // This replaces the "PDF" set in SetUp and has to come before the window is made. With the
    // entry hidden, gather passes 0 and not the default 5 a page printer gets.
    fx.process.setPrinterName("NPQ-2");
    testing::Shown<TnmKvlRaporFiltre> w(thread);
    EXPECT_FALSE(w->fontSizeEntry()->isVisible());
    EXPECT_FALSE(w->fontSizePrompt()->isVisible());
    AssetReportOptions o;
    ASSERT_TRUE(w->gather(o));
    EXPECT_EQ(o.fontSize, 0);
}

TEST_F(FilterWindow, TheFontSizeTakesTwoDigitsOnly) {
    testing::Shown<TnmKvlRaporFiltre> w(thread);
    QLineEdit* size = w->fontSizeEntry();
    struct Case {
        const char* typed;
        const char* shown; // what the entry holds afterwards
        std::int16_t passed;
    };
    // Characters that are not digits are dropped while typing, and so is a third digit: "1a2"
    // loses its letter and gives 12, "123" stops at 12, and "-3" loses its sign and gives 3. With
    // "ab" nothing remains, and the empty entry counts as 0.
    const Case cases[] = {
        {"ab", "", 0}, {"1a2", "12", 12}, {"9", "9", 9}, {"123", "12", 12}, {"-3", "3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        size->setFocus();
        size->clear();
        // The text goes in key by key because the entry filters what is typed. The setText further
        // down gets round that filter on purpose, to reach the check made at the button.
        testing::typeText(size, QString::fromUtf8(c.typed));
        EXPECT_EQ(size->text(), QString::fromUtf8(c.shown));
        AssetReportOptions o;
        ASSERT_TRUE(w->gather(o));
        EXPECT_EQ(o.fontSize, c.passed);
    }
    // Dropped characters and an empty size raise no message. The message list has to be empty at
    // this point, or the single refusal expected below could not be compared as a whole.
    EXPECT_TRUE(fx.ui.shown.empty());

    // A text set past the entry's check is refused by name at "Yaz"; nothing runs.
    size->setText(QStringLiteral("ab"));
    std::vector<PageDocument> shown;
    w->setPagesShown([&](const PageDocument& d, QWidget*) { shown.push_back(d); });
    QTest::mouseClick(w->printButton(), Qt::LeftButton);
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{"Font Size: 'ab' is not a number."});
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(fx.ui.progressCaptions.empty());
    // The refusal puts the focus back on the entry at fault, so the user can correct it at once.
    EXPECT_EQ(QApplication::focusWidget(), size);
}

TEST_F(FilterWindow, YazRunsTheReportAndShowsItsPagesWithTheWindowStillOpen) {
    testing::Shown<TnmKvlRaporFiltre> w(thread);
    std::vector<PageDocument> shown;
    w->setPagesShown([&](const PageDocument& d, QWidget*) { shown.push_back(d); });
    QTest::mouseClick(w->printButton(), Qt::LeftButton);
    EXPECT_EQ(w->lastResult().outcome, ReportOutcome::Completed);
    // The size is asserted fatally because the lines below index into the document. The fourth
    // line of the first page is the title, and the ninth is the row of the one asset, which starts
    // with its code.
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_FALSE(shown[0].pages.empty());
    EXPECT_EQ(shown[0].pages[0][3], "KORVELAN DEFTERİ");
    EXPECT_EQ(shown[0].pages[0][8].substr(0, 2), "A1");
    EXPECT_FALSE(w.closed());
    EXPECT_EQ(fx.ui.progressCaptions, std::vector<std::string>{"Çalışıyor..."});
}

TEST_F(FilterWindow, TickingExcelTurnsTheButtonIntoExcelWhichRunsTheSameLayoutIntoAWorkbook) {
    // The folder question is answered with the test's own temporary folder, so the answer has to
    // be in place before the button is pressed. The workbook is then expected there under the name
    // Kitap1.xlsx.
    fx.ui.folderAnswer = fx.dir.path().string();
    testing::Shown<TnmKvlRaporFiltre> w(thread);
    std::vector<PageDocument> shown;
    w->setPagesShown([&](const PageDocument& d, QWidget*) { shown.push_back(d); });
    w->excelBox()->click();
    EXPECT_EQ(w->printButton()->text(), "Excel");
    QTest::mouseClick(w->printButton(), Qt::LeftButton);
    EXPECT_TRUE(w->lastOptions().excel);
    EXPECT_EQ(w->lastOptions().layout, 'D');
    EXPECT_EQ(w->lastResult().workbookFile, fx.dir.file("Kitap1.xlsx"));
    // A workbook run hands no pages to the preview. Unticking the box afterwards gives the button
    // its first text back, so the choice can be undone in the same window.
    EXPECT_TRUE(shown.empty());
    w->excelBox()->click();
    EXPECT_EQ(w->printButton()->text(), "Yaz");
}

} // namespace
} // namespace korvelan::reports
