// The accrual view as a user meets it: the first block with its years, rates and pictures,
// the blocks a typed or stepped year shows, an edit saved into the element it came from at
// full precision with every untouched value kept bit for bit, and the views that store
// nothing; a previous-period edit of an asset without a copy adds one.
#include "engine/windows/VKorvelanWindow.h"

#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "ui/UiTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <regex>

namespace korvelan::engine {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace otah = dictionary::otah;
namespace deg = dictionary::deg;

// Runs the accrual window over stored records, works its controls as a user would, and compares
// what the store holds before and after. SetUp seeds asset A1, inWindow opens it, runs a case's
// action and closes it, and stored() gives the record image to compare. A block shows five years,
// while the record's elements count from 1 at the first year: for A1 2003 is element 1, 2005
// element 3 and 2016 element 14. Answers to message boxes are queued with fx.ui.answer before the
// window runs, and the texts shown are read from fx.ui afterwards.
constexpr std::size_t ChargeRow = 9; // "Bu Yıl Ayrılan Amortisman"

// Records are added through the same thread that later runs the window, and that thread is built
// from fx.process, so fx has to stay declared first.
class AccrualViewWindow : public ::testing::Test {
protected:
    // The amounts have more decimals than their columns show, so a value written back from its
    // displayed text would differ from the stored one. Element 14 lies outside the first block and
    // proves that a later block reads its own elements.
    void SetUp() override {
        testing::application();
        testing::addRecord(thread, FileId::Korvelan, [](char* r) {
            dictionary::setText(r, kvl::KORVELANKODU, "A1");
            dictionary::setText(r, kvl::DONEMYILI, "2003");
            dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "D");
            dictionary::setText(r, kvl::HESAPSEKLI, "N");
        });
        testing::addRecord(thread, FileId::Tahakkuk, [](char* r) {
            dictionary::setText(r, tah::KORVELANKODU, "A1");
            dictionary::setReal(r, tah::BUYILAYRILANAMORTISMAN, 1234.56, 1);
            dictionary::setReal(r, tah::BUYILAYRILANAMORTISMAN, 999.4, 2);
            dictionary::setReal(r, tah::BUYILAYRILANAMORTISMAN, 1000.25, 3);
            dictionary::setReal(r, tah::BUYILAYRILANAMORTISMAN, 7.77, 14);
            dictionary::setReal(r, tah::DUZELTMEYEESASTUTAR, 5000.123456);
        });
        // The 2003 rate of 5 is there to be ignored: the window must show zero for the first
        // fiscal year even though a rate exists. The 2004 rate uses the seven decimals of its
        // picture.
        for (const auto& [year, rate] : {std::pair{"2003", 5.0}, std::pair{"2004", 12.3456789}}) {
            testing::addRecord(thread, FileId::Degerleme, [&](char* r) {
                dictionary::setText(r, deg::DEGERLEMEYILI, year);
                dictionary::setText(r, deg::HESAPSEKLI, "D");
                dictionary::setReal(r, deg::DEGERLEMEORANI, rate);
            });
        }
    }

    // Returns the whole record of A1 as bytes, or an empty vector when the file has none, which is
    // how a case tells that no previous-period copy exists. It serves the two accrual files: an id
    // other than Tahakkuk is read with the key field of OTahakkuk.
    std::vector<char> stored(FileId id) {
        thread.relation(id).open();
        store::RecordFile& f = thread.file(id);
        // Clearing the buffer keeps values of an earlier record out of the key before the code is
        // set.
        f.clear();
        dictionary::setText(f.buffer(), id == FileId::Tahakkuk ? tah::KORVELANKODU : otah::KORVELANKODU,
                            "A1");
        std::vector<char> image;
        if (f.get(0) == 0) {
            // Copied before the file is closed, so the image does not depend on the buffer
            // afterwards.
            image.assign(f.buffer(), f.buffer() + f.length());
        }
        thread.relation(id).close();
        return image;
    }

    // The action is registered first, because runVKorvelan returns only after the window has
    // ended. This opens A1; cases about another asset register their own callback.
    void inWindow(const std::function<void(VKorvelanWindow*)>& act) {
        testing::onNextWindow<VKorvelanWindow>([&](VKorvelanWindow* w) {
            act(w);
            // A completed save ends the window by itself, so the close button is pressed only when
            // the window is still running after a refusal, a "no" or a plain look.
            if (w->running()) {
                QTest::mouseClick(w->closeButton(), Qt::LeftButton);
            }
        });
        runVKorvelan(thread, "A1");
    }

    // Works through key presses because QLineEdit reports typed changes by textEdited, which
    // setText does not send. Selecting and deleting first makes the new text replace the shown
    // value.
    static void edit(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        testing::typeText(e, text);
    }

    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

// One record shows both pictures: 1234.56 in 2003 becomes 1,235 and 999.4 in 2004 becomes 999,
// while 1000.25 in 2005 keeps its decimals. The single value 5000.123456 is cut to two decimals on
// screen only.
TEST_F(AccrualViewWindow, TheFirstBlockShowsItsYearsRatesAndPictures) {
    inWindow([&](VKorvelanWindow* w) {
        EXPECT_EQ(w->windowTitle(), "Amortisman Değerleri");
        EXPECT_EQ(w->findChild<QLabel*>("kind")->text(), "Normal Korvelan");
        EXPECT_EQ(w->yearLabel(0)->text(), "2003");
        EXPECT_EQ(w->yearLabel(4)->text(), "2007");
        EXPECT_EQ(w->rateLabel(0)->text(), "0.0000000"); // the first fiscal year
        EXPECT_EQ(w->rateLabel(1)->text(), "12.3456789");
        EXPECT_EQ(w->cell(ChargeRow, 0)->text(), "1,235"); // whole numbers up to 2004
        EXPECT_EQ(w->cell(ChargeRow, 1)->text(), "999");
        EXPECT_EQ(w->cell(ChargeRow, 2)->text(), "1,000.25"); // two decimals after
        EXPECT_EQ(w->single(0)->text(), "5,000.12");
    });
}

// Uses an asset of its own, bought in 2024 and entered with method "T", so the heading, the funds
// and the vehicle amount are filled with values that can be told apart.
TEST_F(AccrualViewWindow, TheWindowNamesItsAssetWithItsAmountsAndFunds) {
    testing::addRecord(thread, FileId::Korvelan, [](char* r) {
        dictionary::setText(r, kvl::KORVELANKODU, "TST001");
        dictionary::setText(r, kvl::KORVELANADI, "Şoför Aracı Ünlü Ç");
        dictionary::setText(r, kvl::DONEMYILI, "2024");
        dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(2024, 7, 1));
        dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "T");
        dictionary::setText(r, kvl::HESAPSEKLI, "N");
        dictionary::setReal(r, kvl::TUTAR, 850000.5);
        dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 20, 1);
        dictionary::setReal(r, kvl::DOVIZTUTAR, 1234.5);
        dictionary::setReal(r, kvl::BIRIKMISDEGERLEMEFONU, 300.25);
        dictionary::setReal(r, kvl::SERMAYEAKTARILANFON, 100.5);
        dictionary::setText(r, kvl::SERMAYEAKTARIMTARIHI, "2025");
    });
    testing::addRecord(thread, FileId::Tahakkuk, [](char* r) {
        dictionary::setText(r, tah::KORVELANKODU, "TST001");
        dictionary::setReal(r, tah::BUYILAYRILANAMORTISMAN, 85000.05, 1);
        dictionary::setReal(r, tah::DUZKISTSONYILGIDEREATILAN, 42.5);
    });
    struct Shown {
        const char* name;
        const char* text;
    };
    testing::onNextWindow<VKorvelanWindow>([&](VKorvelanWindow* w) {
        // The fund total is not stored but worked out: 300.25 accumulated plus 100.50 moved to
        // capital gives 400.75.
        for (const Shown c : {Shown{"assetCode", "TST001"}, Shown{"assetFirstYear", "2024"},
                              Shown{"assetName", "Şoför Aracı Ünlü Ç"},
                              Shown{"assetBought", "01.07.2024"},
                              Shown{"assetAmount", "850,000.50"}, Shown{"assetRate", "20.00"},
                              Shown{"assetCurrencyAmount", "1,234.50"},
                              Shown{"fundAccumulated", "300.25"}, Shown{"fundTotal", "400.75"},
                              Shown{"fundToCapital", "100.50"},
                              Shown{"fundToCapitalYear", "2025"}}) {
            // Stops before a null label is used and names the one that is missing.
            ASSERT_NE(w->assetValue(c.name), nullptr) << c.name;
            EXPECT_EQ(w->assetValue(c.name)->text(), QString::fromUtf8(c.text)) << c.name;
        }
        // Both words of the kind come from the record: "N" gives Normal, and "T" gives Taşıt where
        // A1 with its "D" gives Korvelan.
        EXPECT_EQ(w->findChild<QLabel*>("kind")->text(), "Normal Taşıt");
        EXPECT_TRUE(w->vehicleEntry()->isVisible());
        EXPECT_EQ(w->vehicleEntry()->text(), "42.50");
        QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    });
    runVKorvelan(thread, "TST001");
}

TEST_F(AccrualViewWindow, TheVehiclesAdjustedAmountIsSavedWithTheAccrualRecord) {
    testing::addRecord(thread, FileId::Korvelan, [](char* r) {
        dictionary::setText(r, kvl::KORVELANKODU, "T1");
        dictionary::setText(r, kvl::DONEMYILI, "2024");
        dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "T");
    });
    testing::addRecord(thread, FileId::Tahakkuk, [](char* r) {
        dictionary::setText(r, tah::KORVELANKODU, "T1");
    });
    // Queues button 1, the "yes" to the question the save asks.
    fx.ui.answer({1});
    testing::onNextWindow<VKorvelanWindow>([&](VKorvelanWindow* w) {
        // Typed the Turkish way, with a dot between thousands and a comma before the decimals:
        // 1.234,56 has to be stored as 1234.56, although the window itself shows amounts as
        // 1,234.56.
        edit(w->vehicleEntry(), "1.234,56");
        // No close click follows; the run below returns because the save ended the window.
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
    });
    runVKorvelan(thread, "T1");
    thread.relation(FileId::Tahakkuk).open();
    store::RecordFile& f = thread.file(FileId::Tahakkuk);
    f.clear();
    dictionary::setText(f.buffer(), tah::KORVELANKODU, "T1");
    ASSERT_EQ(f.get(tah::keykod), 0);
    EXPECT_EQ(dictionary::getReal(f.buffer(), tah::DUZKISTSONYILGIDEREATILAN), 1234.56);
    thread.relation(FileId::Tahakkuk).close();

    // Any other asset has no such amount to show.
    inWindow([&](VKorvelanWindow* w) { EXPECT_FALSE(w->vehicleEntry()->isVisible()); });
}

TEST_F(AccrualViewWindow, TypedAndSteppedYearsMoveTheBlockWithinItsBounds) {
    struct Case {
        int typed;
        int start;
    };
    inWindow([&](VKorvelanWindow* w) {
        // A typed year goes to the start of its five-year block counted from 2003: 2016 is 13
        // years on, 13 less its remainder 3 is 10, so the block starts at 2013. 2077 is 74 years
        // on and gives 2073. The year 2000 follows while 2073 is shown, so an out-of-range year
        // leads back to the first block instead of leaving the current one in place.
        for (const Case c : {Case{2016, 2013}, Case{2077, 2073}, Case{2000, 2003},
                             Case{2078, 2003}, Case{2004, 2003}}) {
            w->typeYear(c.typed);
            EXPECT_EQ(w->yearLabel(0)->text(), QString::number(c.start)) << c.typed;
        }
        // Stepping moves the block by one year, not by five, so a block can also start between the
        // typed starts.
        w->yearBox()->stepUp();
        EXPECT_EQ(w->yearLabel(0)->text(), "2004");
        // The first step goes from 2004 back to 2003 and the second has to be held there.
        w->yearBox()->stepDown();
        w->yearBox()->stepDown();
        EXPECT_EQ(w->yearLabel(0)->text(), "2003"); // not before the first year
        w->typeYear(2073);
        w->yearBox()->stepUp();
        EXPECT_EQ(w->yearLabel(0)->text(), "2073"); // not past the last block
        EXPECT_EQ(w->yearLabel(4)->text(), "2077"); // the 75th year
    });
}

TEST_F(AccrualViewWindow, AnEditLandsInItsElementAtFullPrecisionAndNothingElseMoves) {
    const std::vector<char> before = stored(FileId::Tahakkuk);
    fx.ui.answer({1});
    inWindow([&](VKorvelanWindow* w) {
        // The column shows whole numbers, so 2500.75 survives only if the typed text is kept and
        // not the redisplayed one.
        edit(w->cell(ChargeRow, 1), "2500,75"); // 2004, a whole-number column
        w->typeYear(2013);                     // the block moves: the edit is taken back
        EXPECT_EQ(w->cell(ChargeRow, 3)->text(), "7.77"); // 2016, element 14
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
    });
    const std::vector<char> after = stored(FileId::Tahakkuk);
    // The comparison below is byte by byte, so the two images must have one length first.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(dictionary::getReal(after.data(), tah::BUYILAYRILANAMORTISMAN, 2), 2500.75);
    // Every other byte as it was: 1,234.56 shown as 1,235 was not rounded on the way back.
    std::vector<char> expected = before;
    // Puts the single intended change into the old image; equality then proves that the new value
    // is there and that nothing else in the record moved.
    dictionary::setReal(expected.data(), tah::BUYILAYRILANAMORTISMAN, 2500.75, 2);
    EXPECT_TRUE(after == expected);
    EXPECT_EQ(fx.ui.texts(),
              std::vector<std::string>{"Tahakkuk Değerlerini Değiştiriyorsunuz. Eminmisiniz?"});
}

// The question is answered with yes, so the refusal comes from the store and not from the user.
// The window must stay open with the typed text, or the user would lose the edit.
TEST_F(AccrualViewWindow, ARefusedSaveIsSaidAndTheWindowStaysWithTheEdit) {
    const std::vector<char> before = stored(FileId::Tahakkuk);
    fx.refuseUpdates("Tahakkuk.Db");
    fx.ui.answer({1, 1}); // "&Evet", then the failure's button
    bool stayed = false;
    QString shown;
    inWindow([&](VKorvelanWindow* w) {
        edit(w->cell(ChargeRow, 2), "1500");
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        // Read inside the action, because inWindow closes the window as soon as the action
        // returns.
        stayed = w->running();
        shown = w->cell(ChargeRow, 2)->text();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(shown, "1500");
    // Two texts are expected, the question and then the failure; the check also guards the index
    // used next.
    ASSERT_EQ(fx.ui.texts().size(), 2u);
    // The store's code and text of the refused write.
    EXPECT_TRUE(std::regex_match(fx.ui.texts()[1], std::regex("[0-9]+ .+"))) << fx.ui.texts()[1];
    EXPECT_TRUE(stored(FileId::Tahakkuk) == before);
}

TEST_F(AccrualViewWindow, NoAndTheDifferenceViewStoreNothing) {
    const std::vector<char> before = stored(FileId::Tahakkuk);
    // Button 2 declines the question, so the edit is dropped.
    fx.ui.answer({2});
    inWindow([&](VKorvelanWindow* w) {
        edit(w->cell(ChargeRow, 0), "1");
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(stored(FileId::Tahakkuk) == before);
    // Yes is queued this time, so if the difference view did ask and save, the change would go
    // through and be seen below.
    fx.ui.answer({1});
    inWindow([&](VKorvelanWindow* w) {
        QTest::mouseClick(w->differenceButton(), Qt::LeftButton);
        EXPECT_EQ(w->windowTitle(), "Fark Amortisman Değerleri");
        // No previous-period copy: the difference is the current value.
        EXPECT_EQ(w->cell(ChargeRow, 0)->text(), "1,235");
        edit(w->cell(ChargeRow, 0), "1");
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(stored(FileId::Tahakkuk) == before);
    // The difference view must not create a previous-period copy either.
    EXPECT_TRUE(stored(FileId::OTahakkuk).empty());
}

TEST_F(AccrualViewWindow, APreviousPeriodEditOfAnAssetWithoutACopyAddsOne) {
    fx.ui.answer({1});
    inWindow([&](VKorvelanWindow* w) {
        QTest::mouseClick(w->previousButton(), Qt::LeftButton);
        EXPECT_EQ(w->windowTitle(), "Önceki Amortisman Değerleri");
        // With no copy stored, the previous period shows zero and not the current 1,235.
        EXPECT_EQ(w->cell(ChargeRow, 0)->text(), "0");
        edit(w->cell(ChargeRow, 2), "321,5");
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
    });
    const std::vector<char> copy = stored(FileId::OTahakkuk);
    ASSERT_FALSE(copy.empty());
    // The third column is 2005, so 321.5 belongs in element 3 of the new copy.
    EXPECT_EQ(dictionary::getReal(copy.data(), otah::BUYILAYRILANAMORTISMAN, 3), 321.5);
    // The new copy starts from zeros: it does not take over the 1234.56 of the current record.
    EXPECT_EQ(dictionary::getReal(copy.data(), otah::BUYILAYRILANAMORTISMAN, 1), 0);
    // The same element of the current record keeps its value, so the edit went to the copy alone.
    EXPECT_EQ(dictionary::getReal(stored(FileId::Tahakkuk).data(), tah::BUYILAYRILANAMORTISMAN, 3),
              1000.25);
}

// The request decides both the caption and whether a save is possible. The image is taken again
// for each row, because rows that store change the record for the rows after them.
TEST_F(AccrualViewWindow, ViewAndChangeRequestsNameTheWindowAndAViewStoresNothing) {
    struct Case {
        int request;
        const char* caption;
        bool stores;
    };
    const Case cases[] = {
        {runtime::request::View, "View Record", false},
        {runtime::request::Change, "Değiştir  (A1)", true},
        {0, "Amortisman Değerleri", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const std::vector<char> before = stored(FileId::Tahakkuk);
        fx.ui.shown.clear();
        fx.ui.answer({1});
        // Set before the run, since the window takes its request from the thread.
        thread.request = c.request;
        QString caption;
        QString afterViewButton;
        inWindow([&](VKorvelanWindow* w) {
            caption = w->windowTitle();
            // Going to the previous period and back must restore the caption of the request, not
            // the plain title.
            QTest::mouseClick(w->previousButton(), Qt::LeftButton);
            QTest::mouseClick(w->currentButton(), Qt::LeftButton);
            afterViewButton = w->windowTitle();
            edit(w->cell(ChargeRow, 2), "1500");
            QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        });
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(afterViewButton, QString::fromUtf8(c.caption));
        const double charge =
            dictionary::getReal(stored(FileId::Tahakkuk).data(), tah::BUYILAYRILANAMORTISMAN, 3);
        if (c.stores) {
            EXPECT_EQ(charge, 1500);
            EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{
                                         "Tahakkuk Değerlerini Değiştiriyorsunuz. Eminmisiniz?"});
        } else {
            EXPECT_TRUE(stored(FileId::Tahakkuk) == before);
            EXPECT_TRUE(fx.ui.texts().empty()) << "a view asks nothing";
            // A view reports itself as cancelled, so the caller does not take it for a change.
            EXPECT_EQ(thread.response, runtime::response::Cancelled);
        }
    }
}

// These requests are answered with one message and a cancelled response before a window appears,
// and the record stays as it was.
TEST_F(AccrualViewWindow, InsertAndDeleteRequestsAreRefusedAndTheWindowDoesNotRun) {
    struct Case {
        int request;
        const char* text;
    };
    const Case cases[] = {
        {runtime::request::Insert, "This form cannot be used to insert a record"},
        {runtime::request::Delete, "This form cannot be used to delete a record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fx.ui.shown.clear();
        const std::vector<char> before = stored(FileId::Tahakkuk);
        thread.request = c.request;
        // Registered before the run in place of a callback, because here no window may open.
        testing::noWindow<VKorvelanWindow>();
        EXPECT_EQ(runVKorvelan(thread, "A1"), runtime::response::Cancelled);
        ASSERT_EQ(fx.ui.shown.size(), 1u);
        EXPECT_EQ(fx.ui.shown[0].caption, "Invalid Request");
        EXPECT_EQ(fx.ui.shown[0].text, c.text);
        EXPECT_TRUE(stored(FileId::Tahakkuk) == before);
    }
}

TEST_F(AccrualViewWindow, AValueThatCannotBeReadIsRefusedByNameAndNothingIsStored) {
    struct Case {
        // The entry is found by a function, because the widgets exist only while the window does.
        // The message names the row and, for a cell, the year: the third column of the first block
        // is 2005.
        const char* name;
        std::function<QLineEdit*(VKorvelanWindow*)> entry;
        std::string message;
    };
    const Case cases[] = {
        {"a cell", [](VKorvelanWindow* w) { return w->cell(ChargeRow, 2); },
         "Bu Yıl Ayrılan Amortisman 2005: 'abc' is not a number."},
        {"a single value", [](VKorvelanWindow* w) { return w->single(1); },
         "Düzeltilmiş Birikmiş Amortisman: 'abc' is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<char> before = stored(FileId::Tahakkuk);
        fx.ui.shown.clear();
        // The flags start at the failing values, so a callback that did not run cannot pass the
        // checks.
        bool stayed = false;
        bool focused = false;
        bool movedOn = true;
        inWindow([&](VKorvelanWindow* w) {
            // The save has to be all or nothing: this 2500 must not be stored while its neighbour
            // cannot be read.
            edit(w->cell(ChargeRow, 1), "2500"); // a readable edit beside it
            edit(c.entry(w), "abc");
            QTest::mouseClick(w->saveButton(), Qt::LeftButton);
            stayed = w->running();
            // The focus goes to the refused entry, so the user lands on the value to correct.
            focused = w->focusWidget() == c.entry(w);
            // A change of years is refused too: the block stays with the value to correct.
            w->typeYear(2013);
            movedOn = w->yearLabel(0)->text() != "2003";
        });
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(focused);
        EXPECT_FALSE(movedOn);
        // One message comes from the save and one from the change of year. The usual save question
        // is missing, so the values are checked before the user is asked.
        EXPECT_EQ(fx.ui.texts(), (std::vector<std::string>{c.message, c.message}));
        EXPECT_EQ(fx.ui.shown[0].caption, "Invalid Value");
        EXPECT_TRUE(stored(FileId::Tahakkuk) == before);
    }
}

} // namespace
} // namespace korvelan::engine
