// The inflation front end, the capital transfer window and the fund rebuild's process
// window as a user meets them: captions, defaults and button texts, what a blank or
// malformed year does, the runs from their buttons with what the windows show after them,
// and when the windows close.
#include "engine/windows/SermayeAktFiltreWindow.h"
#include "engine/windows/TopluEnflasyonFiltreEkraniWindow.h"

#include "dictionary/Field.h"
#include "engine/BulkWork.h"
#include "platform/calendar/Calendar.h"
#include "register/windows/BatchProcessWindow.h"
#include "register/windows/RegisterProcedures.h"
#include "ui/UiTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::engine {
namespace {

using dictionary::FileId;
namespace deg = dictionary::deg;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

// Runs the inflation, capital transfer and fund rebuild windows against a small set of stored
// records. SetUp writes one coefficient year and two assets with their accruals; a test then fills
// in a window, clicks and reads the result back from the files through real(). Questions are
// answered from fx.ui, so an answer has to be queued before the click that asks. Two assets are
// used so that a code range can take in one and must leave the other alone.
class InflationCapitalWindows : public ::testing::Test {
protected:
    void SetUp() override {
        testing::application();
        testing::addRecord(thread, FileId::Degerleme, [](char* r) {
            dictionary::setText(r, deg::DEGERLEMEYILI, "2002");
            dictionary::setText(r, deg::HESAPSEKLI, "E");
            // Each month has the coefficient 1.5, so the adjusted amount does not depend on the
            // month chosen: a unit price of 1000 becomes 1500.
            for (int m = 1; m <= 12; ++m) {
                dictionary::setReal(r, deg::KATSAYIORANI, 1.5, m);
            }
        });
        for (const char* code : {"A1", "A2"}) {
            testing::addRecord(thread, FileId::Korvelan, [&](char* r) {
                dictionary::setText(r, kvl::KORVELANKODU, code);
                dictionary::setText(r, kvl::KORVELANADI, "Masa");
                dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(2002, 5, 1));
                dictionary::setText(r, kvl::DONEMYILI, "2002");
                dictionary::setReal(r, kvl::MIKTAR, 1);
                dictionary::setReal(r, kvl::KALANMIKTAR, 1);
                dictionary::setReal(r, kvl::BIRIMTUTAR, 1000);
                dictionary::setReal(r, kvl::ENFLASYONAESASBIRIMTUTAR, 1000);
                // The fund of 300 equals the two accrual elements written below, 100 and 200. The
                // rebuild test relies on this sum.
                dictionary::setReal(r, kvl::BIRIKMISDEGERLEMEFONU, 300);
            });
            testing::addRecord(thread, FileId::Tahakkuk, [&](char* r) {
                dictionary::setText(r, tah::KORVELANKODU, code);
                dictionary::setReal(r, tah::DEGERLEMEFONU, 100, 1);
                dictionary::setReal(r, tah::DEGERLEMEFONU, 200, 2);
                // A recognisable non-zero value, so that a cleared record, which reads 0, can be
                // told from an untouched one.
                dictionary::setReal(r, tah::DUZELTILMISBIRIKMISAMORTISMAN, 9);
            });
        }
    }

    // The stored record of an asset's file, as a copy of its image (empty when missing).
    std::string stored(FileId id, const std::string& code) {
        // The two files keep the asset code in different fields under different keys, so the field
        // set and the key read must be chosen together.
        const bool asset = id == FileId::Korvelan;
        thread.relation(id).open();
        store::RecordFile& f = thread.file(id);
        // Clearing first keeps leftovers of an earlier record out of the search; only the code is
        // then filled in.
        f.clear();
        dictionary::setText(f.buffer(), asset ? kvl::KORVELANKODU : tah::KORVELANKODU, code);
        std::string image;
        if (f.get(asset ? kvl::keykod : tah::keykod) == 0) {
            // The image is copied by length because a record may contain zero bytes, and before
            // the close, since the buffer belongs to the file.
            image.assign(f.buffer(), f.length());
        }
        thread.relation(id).close();
        return image;
    }
    double real(FileId id, const std::string& code, const store::FieldDef& field) {
        const std::string image = stored(id, code);
        // The check is needed beside the fallback: a missing record gives 0, which several tests
        // expect as a real value and would otherwise accept.
        EXPECT_FALSE(image.empty()) << code;
        return image.empty() ? 0 : dictionary::getReal(image.data(), field);
    }

    // The order matters: the Thread is built from the fixture's process, so fx must come first and
    // is destroyed last.
    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(InflationCapitalWindows, TheInflationFrontEndShowsItsCaptionDefaultsAndButtons) {
    testing::Shown<TopluEnflasyonFiltreEkraniWindow> w(thread);
    ASSERT_TRUE(w.opened());
    EXPECT_EQ(w->windowTitle(), "Toplu Enflasyon Düzeltmesi Hesaplama Ekranı");
    EXPECT_EQ(w->yearEntry()->text(), "2003");
    EXPECT_EQ(w->monthList()->count(), 12);
    EXPECT_EQ(w->monthList()->currentText(), "12");
    EXPECT_EQ(w->codeFrom()->entry()->text(), "");
    EXPECT_EQ(w->codeTo()->entry()->text(), "");
    EXPECT_EQ(w->calculateButton()->text(), "Toplu Hesapla");
    EXPECT_EQ(w->clearButton()->text(), "Enflasyon Sil ");
    EXPECT_EQ(w->closeButton()->text(), "Çıkış");
}

TEST_F(InflationCapitalWindows, TopluHesaplaRefusesABlankOrMalformedYearThenAdjustsAndCloses) {
    testing::Shown<TopluEnflasyonFiltreEkraniWindow> w(thread);
    w->activateWindow();
    w->yearEntry()->clear();
    // The focus is first moved away from the year, so finding it there after the click shows that
    // the refusal brought it back.
    w->codeFrom()->entry()->setFocus();
    QTest::mouseClick(w->calculateButton(), Qt::LeftButton);
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_TRUE(w->yearEntry()->hasFocus());
    EXPECT_FALSE(w.closed());

    // The third character is the letter O, not a zero: four characters long, yet not four digits.
    w->yearEntry()->setText("20O3");
    QTest::mouseClick(w->calculateButton(), Qt::LeftButton);
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{std::string(YearNotFourDigits)});
    EXPECT_FALSE(w.closed());
    // The refused click must not have calculated anything.
    EXPECT_DOUBLE_EQ(real(FileId::Tahakkuk, "A1", tah::DUZELTMEYEESASTUTAR), 0);

    w->yearEntry()->setText("2003");
    // Only the upper end is given. The blank lower end leaves the range open, so A1 is taken in
    // and A2 lies beyond it.
    w->codeTo()->entry()->setText("A1");
    QTest::mouseClick(w->calculateButton(), Qt::LeftButton);
    EXPECT_TRUE(w.closed());
    // 1000 times the coefficient 1.5; A2, outside the range, keeps 0.
    EXPECT_DOUBLE_EQ(real(FileId::Tahakkuk, "A1", tah::DUZELTMEYEESASTUTAR), 1500);
    EXPECT_DOUBLE_EQ(real(FileId::Tahakkuk, "A2", tah::DUZELTMEYEESASTUTAR), 0);
    EXPECT_EQ(fx.ui.progressCaptions, std::vector<std::string>{"Enflasyon Korvelan Hesap Ekranı"});
}

TEST_F(InflationCapitalWindows, EnflasyonSilClearsTheRangeAtOnceAndTheWindowStays) {
    testing::Shown<TopluEnflasyonFiltreEkraniWindow> w(thread);
    // Here only the lower end is given, so A1 falls outside and keeps its 9 while A2 is cleared.
    w->codeFrom()->entry()->setText("A2");
    QTest::mouseClick(w->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(fx.ui.shown.empty()) << "no question";
    EXPECT_FALSE(w.closed());
    EXPECT_DOUBLE_EQ(real(FileId::Tahakkuk, "A1", tah::DUZELTILMISBIRIKMISAMORTISMAN), 9);
    EXPECT_DOUBLE_EQ(real(FileId::Tahakkuk, "A2", tah::DUZELTILMISBIRIKMISAMORTISMAN), 0);
    // One progress window was opened, and its caption is empty.
    EXPECT_EQ(fx.ui.progressCaptions, std::vector<std::string>{""});
}

TEST_F(InflationCapitalWindows, TheTransferWindowTransfersTheWholeFundAndCancelsIt) {
    testing::Shown<SermayeAktFiltreWindow> w(thread);
    ASSERT_TRUE(w.opened());
    EXPECT_EQ(w->windowTitle(), "Sermayeye Aktarım Ekranı");
    EXPECT_EQ(w->yearEntry()->text(), "");
    EXPECT_EQ(w->amountEntry()->text(), "0.00");
    EXPECT_EQ(w->transferButton()->text(), "Sermayeye Aktar");
    EXPECT_EQ(w->cancelButton()->text(), "Aktarım İptali");

    w->activateWindow();
    QTest::mouseClick(w->transferButton(), Qt::LeftButton);
    EXPECT_TRUE(fx.ui.shown.empty()) << "a blank year asks nothing";
    EXPECT_TRUE(w->yearEntry()->hasFocus());

    w->yearEntry()->setText("2003");
    // The question is asked inside the click, so its answer has to be waiting already.
    fx.ui.answer({1});
    QTest::mouseClick(w->transferButton(), Qt::LeftButton);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Onay Ekranı");
    EXPECT_EQ(fx.ui.shown[0].buttons, "&Evet|&Hayır");
    EXPECT_EQ(fx.ui.shown[0].text,
              " Değer Artış Fonu 2003 Yılı İtibari İle\nSermayeye Aktarılsın MI?...");
    EXPECT_EQ(w->line()->text(), "Sermayeye Aktarım İşlemi Tamamlandı!");
    // The amount was left at 0.00, which stands for the whole fund: 300 for each of the two
    // assets, 600 together.
    EXPECT_EQ(w->amountEntry()->text(), "600.00") << "the whole fund of the range";
    // The fund is moved, not copied: the 300 appears as transferred and the accumulated fund drops
    // to 0.
    EXPECT_DOUBLE_EQ(real(FileId::Korvelan, "A1", kvl::SERMAYEAKTARILANFON), 300);
    EXPECT_DOUBLE_EQ(real(FileId::Korvelan, "A1", kvl::BIRIKMISDEGERLEMEFONU), 0);
    EXPECT_TRUE(w->isEnabled());

    fx.ui.answer({1});
    QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(fx.ui.texts().back(),
              " Sermayeye Aktarılan Fon 2003 Yılı İtibari\nİle Silinsin Mİ?...");
    EXPECT_EQ(w->line()->text(), "Sermayeye Aktarım İptal İşlemi Tamamland");
    // Cancelling reverses the move, here seen on the second asset: nothing transferred and 300
    // back in the fund.
    EXPECT_DOUBLE_EQ(real(FileId::Korvelan, "A2", kvl::SERMAYEAKTARILANFON), 0);
    EXPECT_DOUBLE_EQ(real(FileId::Korvelan, "A2", kvl::BIRIKMISDEGERLEMEFONU), 300);
    EXPECT_FALSE(w.closed());
}

TEST_F(InflationCapitalWindows, TheAmountIsReadTheTurkishWayAndANonNumberIsRefused) {
    testing::Shown<SermayeAktFiltreWindow> w(thread);
    w->yearEntry()->setText("2003");
    w->amountEntry()->setText("abc");
    QTest::mouseClick(w->transferButton(), Qt::LeftButton);
    EXPECT_EQ(fx.ui.texts(),
              std::vector<std::string>{"Sermayeye Aktarılacak Tutar: 'abc' is not a number."});
    // The first message is dropped so that the count below starts from zero.
    fx.ui.shown.clear();
    // The point groups thousands and the comma starts the decimals, so this is 1234.5. The window
    // shows it back as 1,234.50.
    w->amountEntry()->setText("1.234,5");
    fx.ui.answer({1});
    QTest::mouseClick(w->transferButton(), Qt::LeftButton);
    EXPECT_EQ(w->amountEntry()->text(), "1,234.50");
    // The confirmation comes first and the limit second: 1234.5 is more than the 600 available, so
    // even a confirmed transfer moves nothing.
    ASSERT_EQ(fx.ui.shown.size(), 2u);
    EXPECT_EQ(fx.ui.shown[1].text,
              "Sermayeye Aktarılacak Fon Toplamı\n               600 Kadar Olabilir");
    EXPECT_DOUBLE_EQ(real(FileId::Korvelan, "A1", kvl::SERMAYEAKTARILANFON), 0);
}

TEST_F(InflationCapitalWindows, TheFundRebuildRunsInItsProcessWindowFromTheMenu) {
    ASSERT_TRUE(thread.relation(FileId::Korvelan).open());
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    dictionary::setText(assets.buffer(), kvl::KORVELANKODU, "A1");
    // The whole record is read before one field is changed, so that put writes the other fields
    // back as they were.
    ASSERT_EQ(assets.get(kvl::keykod), 0);
    dictionary::setReal(assets.buffer(), kvl::BIRIKMISDEGERLEMEFONU, 5); // gone stale
    ASSERT_EQ(assets.put(), 0);
    thread.relation(FileId::Korvelan).close();
    const ui::ProcedureFactory make = registry::registerProcedure(BrkmsDegFonDuzeltName);
    ASSERT_TRUE(make);
    std::unique_ptr<ui::Procedure> made = make(thread);
    // The cast is tried on the borrowed pointer and checked before release(), so a window of
    // another type would still be deleted by made. Ownership then passes to Shown under the
    // derived type.
    auto* window = dynamic_cast<registry::BatchProcessWindow*>(made.get());
    ASSERT_NE(window, nullptr);
    made.release();
    testing::Shown<registry::BatchProcessWindow> w{
        std::unique_ptr<registry::BatchProcessWindow>(window)};
    // No button is pressed: the window works and closes by itself while qWait handles events. The
    // limit of 1000 waits of 5 milliseconds, about 5 seconds, turns a stuck run into a failure.
    for (int i = 0; i < 1000 && !w.closed(); ++i) {
        QTest::qWait(5);
    }
    EXPECT_TRUE(w.closed());
    // The stale 5 is replaced by the sum of the accruals, 100 and 200.
    EXPECT_DOUBLE_EQ(real(FileId::Korvelan, "A1", kvl::BIRIKMISDEGERLEMEFONU), 300);
    EXPECT_TRUE(fx.ui.shown.empty());
}

} // namespace
} // namespace korvelan::engine
