// The "&Yazdır" of the definition lists the menu opens: the family-"1" list's opens the
// year-based filter window, the family-"10" list's the master report's, each for the
// highlighted definition.
#include "app/windows/MenuProcedures.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "reports/windows/ReportDesigner.h"
#include "reports/windows/TnmKvlFiltreEkrani.h"
#include "reports/windows/TnmKvlRaporFiltre.h"
#include "ui/UiTestSupport.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::app {
namespace {

using dictionary::FileId;
namespace rap = dictionary::rap;

// Seeds one report definition for family "1" and one for family "10", opens the definition list of
// one family through the menu, clicks its print button and watches which filter window appears.
// The expectations right after the click rely on the callback having run by then, so onNextWindow
// has to be called before the click. The callback also closes the window it was given.
class ReportPrintMenu : public ::testing::Test {
protected:
    void SetUp() override {
        testing::application();
        fx.process.GloKullaniciId = "KORVELAN";
        fx.process.GloMasterUser = true;
        fx.process.setPrinterName("PDF");
        for (const char* family : {"1", "10"}) {
            // Both definitions carry number 5, so the family alone tells them apart in "10/5".
            testing::addRecord(thread, FileId::Rapor, [family](char* r) {
                dictionary::setText(r, rap::RAPKOD, family);
                dictionary::setShort(r, rap::RAPNO, 5);
                dictionary::setText(r, rap::AD, "Liste");
            });
        }
    }
    // release() gives up p's ownership and the returned pointer takes it over under the concrete
    // type, which the tests need to reach printButton().
    std::unique_ptr<reports::TnmDepRaporlar> list(const char* family) {
        std::unique_ptr<ui::Procedure> p = menuProcedure("TnmDepRaporlar", family)(thread);
        return std::unique_ptr<reports::TnmDepRaporlar>(
            dynamic_cast<reports::TnmDepRaporlar*>(p.release()));
    }

    testing::ProcessFixture fx;
    // Built from fx.process, so it must stay declared after fx; members are destroyed in reverse
    // order, the thread first.
    runtime::Thread thread{fx.process};
};

TEST_F(ReportPrintMenu, TheMasterListOpensTheMasterFilterWindowForItsDefinition) {
    testing::Shown<reports::TnmDepRaporlar> w(list("10"));
    ASSERT_TRUE(w.opened());
    bool opened = false;
    std::string family;
    testing::onNextWindow<reports::TnmKvlFiltreEkrani>([&](reports::TnmKvlFiltreEkrani* f) {
        opened = true;
        reports::MasterReportOptions o;
        // When gather refuses, family stays empty and the comparison below fails.
        if (f->gather(o))
            family = o.family + "/" + std::to_string(o.number);
        QTest::mouseClick(f->closeButton(), Qt::LeftButton);
    });
    QTest::mouseClick(w->printButton(), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(family, "10/5");
}

TEST_F(ReportPrintMenu, TheYearBasedListOpensItsOwnFilterWindow) {
    testing::Shown<reports::TnmDepRaporlar> w(list("1"));
    ASSERT_TRUE(w.opened());
    bool opened = false;
    testing::onNextWindow<reports::TnmKvlRaporFiltre>([&](reports::TnmKvlRaporFiltre* f) {
        opened = true;
        QTest::mouseClick(f->closeButton(), Qt::LeftButton);
    });
    QTest::mouseClick(w->printButton(), Qt::LeftButton);
    EXPECT_TRUE(opened);
}

} // namespace
} // namespace korvelan::app
