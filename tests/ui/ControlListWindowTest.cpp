// The control list's filter window as a user meets it: its caption and defaults, the
// button that follows the Excel switch, a run to a workbook that leaves the window open,
// and a typed date that is none.
#include "reports/windows/KorvelanFiltreEkrani.h"

#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "platform/evaluator/Picture.h"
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
namespace kvl = dictionary::kvl;

// Each test starts with one Yasal record and three Korvelan records coded A1, A2 and B1, so a code
// range can be checked by what it leaves out.
class ControlListWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testing::application();
        testing::addRecord(thread, FileId::Yasal, [](char* r) {
            dictionary::setText(r, dictionary::yas::SIRKETUNVANI, "ÖRNEK A.Ş.");
        });
        for (const char* code : {"A1", "A2", "B1"}) {
            testing::addRecord(thread, FileId::Korvelan, [&](char* r) {
                dictionary::setText(r, kvl::KORVELANKODU, code);
                dictionary::setText(r, kvl::KORVELANADI, "Masa");
                dictionary::setReal(r, kvl::TUTAR, 100);
            });
        }
    }
    // Declared before the thread, which is built from its process; members are built in this order
    // and destroyed in reverse, so the process outlives the thread.
    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(ControlListWindow, CaptionTodayAndTheButtonFollowingTheExcelSwitch) {
    testing::Shown<KorvelanFiltreEkrani> w(thread);
    ASSERT_TRUE(w.opened());
    EXPECT_EQ(w->windowTitle(), "Korvelan Rapor Filtre Ekranı");
    EXPECT_EQ(w->name(), "KorvelanFiltreEkrani");
    EXPECT_TRUE(w->codeFrom()->entry()->text().isEmpty());
    EXPECT_TRUE(w->codeTo()->entry()->text().isEmpty());
    // The expected text is formatted from today's date while the test runs, so the default is
    // checked without a fixed date in the test.
    EXPECT_EQ(w->dateEntry()->text().toStdString(),
              evaluator::formatPicture(static_cast<double>(systemToday()), "@d6"));
    EXPECT_FALSE(w->excelBox()->isChecked());
    EXPECT_EQ(w->excelBox()->text(), " Excel");
    EXPECT_EQ(w->printButton()->text(), "Yaz");
    w->excelBox()->setChecked(true);
    EXPECT_EQ(w->printButton()->text(), "Excel");
    // Switching back shows that the caption follows the box both ways and not just the first time.
    w->excelBox()->setChecked(false);
    EXPECT_EQ(w->printButton()->text(), "Yaz");
    EXPECT_EQ(w->closeButton()->text(), "Çıkış");
}

TEST_F(ControlListWindow, ExcelRunsTheListOfTheRangeAndTheWindowStaysOpen) {
    // The folder answer has to be in place before the click, because the run is over by the time
    // the click returns.
    fx.ui.folderAnswer = fx.dir.path().string();
    testing::Shown<KorvelanFiltreEkrani> w(thread);
    ASSERT_TRUE(w.opened());
    w->codeFrom()->entry()->setText("A1");
    w->codeTo()->entry()->setText("A2");
    w->dateEntry()->setText("20.12.2026");
    w->excelBox()->setChecked(true);
    QTest::mouseClick(w->printButton(), Qt::LeftButton);
    EXPECT_EQ(w->lastResult().outcome, ReportOutcome::Completed);
    // The range includes both its ends: A1 and A2 are listed and B1 falls outside, which leaves 2
    // of the 3 records.
    EXPECT_EQ(w->lastResult().listed, 2);
    EXPECT_FALSE(w->lastResult().workbookFile.empty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(ControlListWindow, ADateThatIsNoneIsRefusedAndNothingRuns) {
    testing::Shown<KorvelanFiltreEkrani> w(thread);
    ASSERT_TRUE(w.opened());
    // Neither a day nor a month can be 99, so this text has the shape of a date but names none.
    w->dateEntry()->setText("99.99.99");
    w->excelBox()->setChecked(true);
    QTest::mouseClick(w->printButton(), Qt::LeftButton);
    // Exactly one message is shown, and the refusal comes before the folder is asked for.
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(w->lastResult().listed, 0);
    EXPECT_TRUE(fx.ui.folderCaptions.empty()) << "no workbook was begun";
}

} // namespace
} // namespace korvelan::reports
