// The exit window and the disposal list as a user meets them: a date before the purchase
// refused and emptied, the valuation shown as the quantity is typed, "Tamam" without a date
// doing nothing and with one recording the exit; the list's cancellation with its two
// questions, its refusal, and the outright delete.
#include "register/windows/FSatKorveLan.h"
#include "register/windows/KorvelanSatisiWindow.h"
#include "register/windows/SatilanKorvelanListesi.h"

#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "register/KorvelanSatisi.h"
#include "ui/UiTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::registry {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace sde = dictionary::sde;

class ExitWindows : public ::testing::Test {
protected:
    // Leaves one asset, A1, bought on 1 March 2004 with 10 held, under a fiscal year of January to
    // December, and one accrual record with 1000 and 250 in its first element. The figures
    // expected by the tests below rest on these numbers.
    void SetUp() override {
        testing::application();
        testing::addRecord(thread, FileId::Yasal, [](char* r) {
            dictionary::setText(r, dictionary::yas::DONEMBASIAY, "1");
            dictionary::setText(r, dictionary::yas::DONEMSONUAY, "12");
        });
        testing::addRecord(thread, FileId::Korvelan, [](char* r) {
            dictionary::setText(r, kvl::KORVELANKODU, "A1");
            dictionary::setText(r, kvl::KORVELANADI, "Torna Tezgahı");
            dictionary::setText(r, kvl::DONEMYILI, "2004");
            dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(2004, 3, 1));
            dictionary::setReal(r, kvl::KALANMIKTAR, 10);
        });
        testing::addRecord(thread, FileId::Tahakkuk, [](char* r) {
            dictionary::setText(r, tah::KORVELANKODU, "A1");
            dictionary::setReal(r, tah::KALANNETDEGER, 1000, 1);
            dictionary::setReal(r, tah::BUYILAYRILANAMORTISMAN, 250, 1);
        });
    }

    // Reads the quantity held from the file, not from a window. The buffer is cleared before the
    // code is set, so nothing of an earlier record is left in it when the key is read.
    double remaining() {
        thread.relation(FileId::Korvelan).open();
        store::RecordFile& f = thread.file(FileId::Korvelan);
        f.clear();
        dictionary::setText(f.buffer(), kvl::KORVELANKODU, "A1");
        // A record that is not found gives -999, which no test expects as a quantity, so a lost
        // asset fails the comparison. The value is copied out before the relation is closed.
        const double r = f.get(kvl::keykod) == 0 ? dictionary::getReal(f.buffer(), kvl::KALANMIKTAR)
                                                 : -999;
        thread.relation(FileId::Korvelan).close();
        return r;
    }

    // Counts the whole exit file without looking at the asset code. That is enough here because A1
    // is the one asset the fixture adds.
    std::int64_t exitCount() {
        thread.relation(FileId::SatKvl).open();
        const std::int64_t n = thread.file(FileId::SatKvl).records();
        thread.relation(FileId::SatKvl).close();
        return n;
    }

    // Types into an entry and leaves it, as a user does with Tab.
    static void typeAndLeave(ui::Form* w, const char* name, const QString& text) {
        // selectAll makes the typed text replace what the entry shows instead of joining it. The
        // closing Return lets the entry's own rules run, so the callers can read the refused date
        // or the computed value on their next line.
        QLineEdit* e = w->entry(name);
        e->setFocus();
        e->selectAll();
        testing::typeText(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    testing::ProcessFixture fx;
    // Built from fx.process, so it has to stay declared after fx.
    runtime::Thread thread{fx.process};
};

TEST_F(ExitWindows, TheExitWindowRefusesAnEarlyDateValuesTheShareAndRecordsTheExit) {
    QString caption, shownName, dateAfterRefusal, lastNet, amount;
    bool stayedWithoutDate = false;
    // Has to be registered before the run below, which opens the window this handler acts on. The
    // texts are copied into locals because the window is within reach only through w, and the
    // checks come after the run.
    testing::onNextWindow<KorvelanSatisiWindow>([&](KorvelanSatisiWindow* w) {
        caption = w->windowTitle();
        shownName = w->findChild<QLabel*>("assetName")->text();
        QTest::mouseClick(w->okButton(), Qt::LeftButton); // no date yet
        stayedWithoutDate = w->isVisible();
        // One month before the purchase on 1 March 2004, so the date is refused and the entry
        // emptied. The next date typed is a valid one in 2006.
        typeAndLeave(w, "dateEntry", "01.02.2004");
        dateAfterRefusal = w->entry("dateEntry")->text().trimmed();
        typeAndLeave(w, "dateEntry", "10.05.2006");
        w->findChild<QRadioButton*>("saleOption")->click();
        typeAndLeave(w, "quantityEntry", "4");
        // Read before a price is typed, because this value depends on the quantity: 4 of 10 held,
        // and four tenths of 1000 is 400.00.
        lastNet = w->entry("lastNetEntry")->text().trimmed();
        typeAndLeave(w, "priceEntry", "500");
        // The price of 500 times the quantity of 4 gives the 2,000.00 expected below.
        amount = w->entry("amountEntry")->text().trimmed();
        QTest::mouseClick(w->okButton(), Qt::LeftButton);
    });
    runKorvelanSatisi(thread, "A1");
    EXPECT_EQ(caption, "Korvelan Çıkış Ekranı");
    EXPECT_EQ(shownName, "Torna Tezgahı");
    EXPECT_TRUE(stayedWithoutDate);
    // Stops the test before the first text is indexed. It asks for at least one message, not
    // exactly one, so later messages do not fail it.
    ASSERT_GE(fx.ui.texts().size(), 1u);
    EXPECT_EQ(fx.ui.texts()[0], "Çıkış Tarihi Alım Tarihinden Küçük Olamaz.!");
    EXPECT_EQ(fx.ui.shown[0].caption, "Hata Bildirim Ekranı");
    EXPECT_EQ(dateAfterRefusal, "");
    EXPECT_EQ(lastNet, "400.00");
    EXPECT_EQ(amount, "2,000.00");
    // 10 held less the 4 that left.
    EXPECT_DOUBLE_EQ(remaining(), 6);
    ASSERT_EQ(exitCount(), 1);
    thread.relation(FileId::SatKvl).open();
    store::RecordFile& f = thread.file(FileId::SatKvl);
    // set followed by next reads the first record in the file. As the count was just asserted to
    // be 1, that record is the exit the window wrote.
    f.set();
    ASSERT_EQ(f.next(), 0);
    EXPECT_EQ(dictionary::getText(f.buffer(), sde::SATISYIL), "2006");
    // The letter written for the sale option clicked in the window.
    EXPECT_EQ(dictionary::getText(f.buffer(), sde::CIKISSEBEBI), "S");
    EXPECT_DOUBLE_EQ(dictionary::getReal(f.buffer(), sde::SONNETDEGER), 400);
    thread.relation(FileId::SatKvl).close();
}

// An exit of 4 in 2006, the third year; the answers decide the rest.
class DisposalList : public ExitWindows {
protected:
    // Runs the base SetUp first, since the exit is recorded against A1 and needs that asset in
    // place. Each list test then starts from one exit on file and 6 held.
    void SetUp() override {
        ExitWindows::SetUp();
        std::vector<char> exit(dictionary::layout(FileId::SatKvl).length);
        // The record image is taken from a cleared record buffer, so the fields not set below hold
        // what clear gives them instead of the zero bytes of a fresh vector.
        store::RecordFile blank(dictionary::layout(FileId::SatKvl));
        blank.clear();
        std::copy(blank.buffer(), blank.buffer() + blank.length(), exit.begin());
        dictionary::setText(exit.data(), sde::SATISYIL, "2006");
        dictionary::setDate(exit.data(), sde::SATISTARIH, calendar::dayNumber(2006, 5, 10));
        dictionary::setReal(exit.data(), sde::SATISMIKTAR, 4);
        dictionary::setText(exit.data(), sde::CIKISSEBEBI, "S");
        // recordExit is called directly, without a window. If it fails, the assertion ends the
        // setup, as the tests below have no meaning without this exit.
        ASSERT_EQ(recordExit(thread, "A1", exit.data()).outcome, ExitOutcome::Done);
    }
};

TEST_F(DisposalList, CancellingGivesTheQuantityBackOnlyWhenBothQuestionsAreAnsweredYes) {
    testing::Shown<SatilanKorvelanListesi> list(thread);
    ASSERT_TRUE(list.opened());
    EXPECT_EQ(list->windowTitle(), "Satılan Korvelan Listesi");
    // Answers are queued in the order the questions come, 1 for yes and 2 for no. With a no to the
    // second question neither file may change, although the first was answered yes.
    fx.ui.answer({1, 2}); // yes to the first, no to the delete
    QTest::mouseClick(list->cancelSaleButton(), Qt::LeftButton);
    EXPECT_EQ(exitCount(), 1);
    EXPECT_DOUBLE_EQ(remaining(), 6);
    fx.ui.answer({1, 1});
    QTest::mouseClick(list->cancelSaleButton(), Qt::LeftButton);
    EXPECT_EQ(exitCount(), 0);
    EXPECT_DOUBLE_EQ(remaining(), 10);
    const auto texts = fx.ui.texts();
    // Two questions in each of two attempts make four texts, so neither attempt shows anything
    // further.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Korvelan Satışı Silinsin mi ?");
    EXPECT_EQ(texts[1], "Are you sure you want to delete the highlighted record?");
}

TEST_F(DisposalList, AnExitOfACalculatedYearIsNotCancelled) {
    // Marks the year of the exit as calculated. The asset's first year is 2004, so 2006 is element
    // 3 (2006 - 2004 + 1). The record is read by key first, so that put rewrites it with its other
    // values kept.
    thread.relation(FileId::Tahakkuk).open();
    store::RecordFile& t = thread.file(FileId::Tahakkuk);
    t.clear();
    dictionary::setText(t.buffer(), tah::KORVELANKODU, "A1");
    ASSERT_EQ(t.get(tah::keykod), 0);
    dictionary::setReal(t.buffer(), tah::BUYILAYRILANAMORTISMAN, 250, 3);
    ASSERT_EQ(t.put(), 0);
    thread.relation(FileId::Tahakkuk).close();

    testing::Shown<SatilanKorvelanListesi> list(thread);
    fx.ui.answer({1});
    QTest::mouseClick(list->cancelSaleButton(), Qt::LeftButton);
    EXPECT_EQ(exitCount(), 1);
    EXPECT_DOUBLE_EQ(remaining(), 6);
    // One text comes before the refusal and none after it, so the question about deleting the
    // record is not reached.
    ASSERT_EQ(fx.ui.texts().size(), 2u);
    EXPECT_EQ(fx.ui.texts()[1], "Tahakkuk Hesaplanmış, Silemezsiniz!");
}

// The counterpart of the cancellation: the exit record goes, but the quantity held stays at 6
// where cancelling brings it back to 10. One question is asked, not two.
TEST_F(DisposalList, TheButtonWithoutCaptionDeletesTheExitAloneAfterItsQuestion) {
    testing::Shown<SatilanKorvelanListesi> list(thread);
    fx.ui.answer({1});
    QTest::mouseClick(list->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(exitCount(), 0);
    EXPECT_DOUBLE_EQ(remaining(), 6); // nothing given back
    ASSERT_EQ(fx.ui.texts().size(), 1u);
    EXPECT_EQ(fx.ui.texts()[0], "A1 Kodlu Korvelan Silinecektir!");
}

TEST_F(DisposalList, TheFormRefusesABlankReasonAndAChangedQuantityLeavesTheAssetAlone) {
    testing::Shown<SatilanKorvelanListesi> list(thread);
    // Registered before the change button is clicked, because that click opens the form this
    // handler works on.
    testing::onNextWindow<FSatKorveLan>([&](FSatKorveLan* w) {
        typeAndLeave(w, "quantityEntry", "7");
        // No reason letter: the exit file's value list refuses it.
        thread.file(FileId::SatKvl).buffer()[sde::CIKISSEBEBI.offset] = ' ';
        // Qt does not let the checked button of an exclusive group be unchecked by itself, so
        // exclusivity is switched off first. With no option checked, the form has no choice that
        // stands for a reason.
        for (auto* option : w->findChildren<QRadioButton*>()) {
            option->setAutoExclusive(false);
            option->setChecked(false);
        }
        QTest::mouseClick(w->okButton(), Qt::LeftButton);
        // The first OK was refused and left the form open. Choosing an option supplies a reason,
        // and the second OK saves.
        w->findChild<QRadioButton*>("scrapOption")->setChecked(true);
        QTest::mouseClick(w->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(list->changeButton(), Qt::LeftButton);
    ASSERT_EQ(fx.ui.texts().size(), 1u);
    // Looks for the field's name within the message and leaves the rest of the wording open. The
    // text is streamed so that a failure prints what was shown.
    EXPECT_NE(fx.ui.texts()[0].find("SDE:CikisSebebi"), std::string::npos) << fx.ui.texts()[0];
    thread.relation(FileId::SatKvl).open();
    store::RecordFile& f = thread.file(FileId::SatKvl);
    f.set();
    ASSERT_EQ(f.next(), 0);
    // The quantity typed before the refused save has survived it and is stored by the second one,
    // together with the letter of the option chosen in between.
    EXPECT_DOUBLE_EQ(dictionary::getReal(f.buffer(), sde::SATISMIKTAR), 7);
    EXPECT_EQ(dictionary::getText(f.buffer(), sde::CIKISSEBEBI), "I");
    thread.relation(FileId::SatKvl).close();
    EXPECT_DOUBLE_EQ(remaining(), 6); // nothing recomputed, nothing given back
}

} // namespace
} // namespace korvelan::registry
