// The asset label printed for real: one raw job on "BARKOD" holding exactly the label's
// bytes, the job closed afterwards, the printer's absence said in the program's words, and
// the asset list's "Barkod Yaz" printing the label of the asset the user highlighted.
#include "PrivateCupsd.h"

#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "register/BarkodYaz.h"
#include "register/windows/KorvelanListesi.h"
#include "runtime/RawPrinter.h"
#include "support/ProcessFixture.h"
#include "ui/UiTestSupport.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace korvelan::registry {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
using testing::PrivateCupsd;

// The scheduler is shared by the suite, while the process, its thread and the stored asset are new
// for each test. Job numbers therefore run on from test to test, and a test compares them with the
// newest number it read beforehand.
class LabelPrinting : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        cupsd_ = new PrivateCupsd;
        // A scheduler that did not start is not reported here. SetUp asserts on it, so each test
        // fails with the scheduler's own error text.
        if (!cupsd_->running()) {
            return;
        }
        cupsd_->serveThisProcess();
        cupsd_->addRawQueue("BARKOD", "BARKOD");
    }
    static void TearDownTestSuite() {
        delete cupsd_;
        cupsd_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(cupsd_->running()) << cupsd_->error();
        ASSERT_TRUE(thread.relation(FileId::Korvelan).open());
        store::RecordFile& f = thread.file(FileId::Korvelan);
        f.clear();
        dictionary::setText(f.buffer(), kvl::KORVELANKODU, "DMR-0000000015");
        dictionary::setText(f.buffer(), kvl::OZELSAHA3, "Şık Çalışma Masası");
        dictionary::setDate(f.buffer(), kvl::ALIMTARIH, calendar::dayNumber(2004, 3, 5));
        ASSERT_EQ(f.add(), 0);
        // Copied after the add and before the close, so the expected label is built from the same
        // record that BarkodYaz has to find by its code.
        record_.assign(f.buffer(), f.buffer() + f.length());
        thread.relation(FileId::Korvelan).close();
    }

    static PrivateCupsd* cupsd_;
    // Members are built in this order and destroyed in reverse: the thread refers to fx.process,
    // so fx has to come first.
    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
    std::vector<char> record_;
};

PrivateCupsd* LabelPrinting::cupsd_ = nullptr;

TEST_F(LabelPrinting, OneJobOnBarkodHoldsExactlyTheLabelsBytes) {
    const int before = cupsd_->newestJob();
    // The code is given in small letters although the record holds "DMR-0000000015", so the search
    // must not depend on case.
    EXPECT_EQ(BarkodYaz(thread, "dmr-0000000015", fx.ui), LabelOutcome::Printed);
    EXPECT_EQ(fx.process.rawPrinter().YaziciTutamaci(thread), 0); // closed
    const int job = cupsd_->newestJob();
    ASSERT_EQ(job, before + 1);
    std::string expected;
    // The label is sent in chunks, and the spooled document must be those chunks joined with
    // nothing between them, not even a line end.
    for (const std::string& chunk : labelChunks(record_.data(), korvelanLogo())) {
        expected += chunk;
    }
    EXPECT_EQ(cupsd_->spooledDocument(job), expected);
    // The name in the printer's code page.
    EXPECT_NE(expected.find("A85,128,0,2,1,2,N,\"\x9E\x8Dk \x80\x61l\x8D\x9Fma Masas\x8D\"\r\n"),
              std::string::npos);
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(LabelPrinting, AnUnknownCodeOpensAndClosesAnEmptyJob) {
    // Only the return value tells of the unknown code; the user sees no message. The handle must
    // be back at 0, because a job left open would keep other threads from printing.
    EXPECT_EQ(BarkodYaz(thread, "YOK", fx.ui), LabelOutcome::NotFound);
    EXPECT_EQ(fx.process.rawPrinter().YaziciTutamaci(thread), 0);
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(LabelPrinting, WithoutTheBarkodQueueNothingIsSentAndTheUserIsTold) {
    ASSERT_EQ(cupsd_->run({"/usr/sbin/lpadmin", "-x", "BARKOD"}), 0);
    const int before = cupsd_->newestJob();
    EXPECT_EQ(BarkodYaz(thread, "DMR-0000000015", fx.ui), LabelOutcome::NoPrinter);
    EXPECT_EQ(cupsd_->newestJob(), before);
    ASSERT_EQ(fx.ui.texts().size(), 1u);
    EXPECT_EQ(fx.ui.texts()[0], "BARKOD Yazıcısı Tanımlanmamıştır.!");
    // The scheduler outlives this test, so the queue removed above is put back for the tests that
    // follow.
    cupsd_->addRawQueue("BARKOD", "BARKOD");
}

TEST_F(LabelPrinting, TheAssetListsBarkodYazPrintsTheHighlightedAssetsLabel) {
    std::vector<std::vector<char>> labels;
    for (const char* code : {"L1", "L2"}) {
        testing::addRecord(thread, FileId::Korvelan, [&](char* r) {
            dictionary::setText(r, kvl::KORVELANKODU, code);
            dictionary::setText(r, kvl::OZELSAHA3, std::string("Ürün ") + code);
            dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(2020, 3, 15));
            // The list leaves out assets with nothing remaining, so both new ones need a remaining
            // quantity to appear.
            dictionary::setReal(r, kvl::MIKTAR, 1);
            dictionary::setReal(r, kvl::KALANMIKTAR, 1);
            labels.emplace_back(r, r + dictionary::layout(FileId::Korvelan).length);
        });
    }
    // Qt needs its application object before the first widget is made.
    testing::application();
    fx.process.GloKullaniciId = "KORVELAN";
    fx.process.GloMasterUser = true;
    testing::Shown<KorvelanListesi> list(thread);
    // The first asset has nothing left, so the list shows L1 and L2.
    QTableView* table = list->browse()->table();
    // The second row is clicked, so a label taken from the first row would not pass. visualRect()
    // answers in the viewport's coordinates, which is why the click goes to the viewport and not
    // to the table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(list->browse()->model()->index(1, 0)).center());
    // Ties the row to the label compared below: row 1 must be L2, the record kept in labels[1].
    ASSERT_EQ(list->browse()->cellText(1, 0).trimmed(), "L2");
    const int before = cupsd_->newestJob();
    QTest::mouseClick(list->labelButton(), Qt::LeftButton);
    const int job = cupsd_->newestJob();
    // If no job came, the failure prints the messages shown to the user, which may name the
    // reason.
    ASSERT_GT(job, before) << ::testing::PrintToString(fx.ui.texts());
    std::string expected;
    for (const std::string& chunk : labelChunks(labels[1].data(), korvelanLogo())) {
        expected += chunk;
    }
    EXPECT_EQ(cupsd_->spooledDocument(job), expected);
    EXPECT_EQ(fx.process.rawPrinter().YaziciTutamaci(thread), 0);
    EXPECT_TRUE(fx.ui.shown.empty());
    // Printing must leave the highlight on the asset the user chose.
    EXPECT_EQ(list->browse()->highlightedRow(), 1);
}

} // namespace
} // namespace korvelan::registry
