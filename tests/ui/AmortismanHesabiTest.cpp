// The per-asset depreciation window as a user meets it: golden cases calculated through its
// controls give the values the runs give; the years it proposes; its refusals; the deletion
// of the last calculated year with its questions, its order, the capital-transfer guard.
#include "engine/windows/AmortismanHesabiWindow.h"

#include "dictionary/Field.h"
#include "golden/GoldenCase.h"
#include "support/AssetSeed.h"
#include "ui/UiTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <regex>

namespace korvelan::engine {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace deg = dictionary::deg;

// A step of a golden case typed into the window and calculated with its button.
void calculateThroughWindow(runtime::Thread& thread, const golden::WindowStep& step) {
    // The callback is registered before runAmortismanHesabi opens the window. It ends with the
    // close button, so no user is needed for the run to come back.
    testing::onNextWindow<AmortismanHesabiWindow>([&](AmortismanHesabiWindow* w) {
        w->yearEntry()->setText(QString::number(step.year));
        // The list counts from 0: month 12 of a step selects index 11.
        w->monthList()->setCurrentIndex(step.month - 1);
        (step.revaluation == "E" ? w->revaluationYes() : w->revaluationNo())->setChecked(true);
        w->currencyYearEntry()->setText(QString::fromStdString(step.currencyYear));
        w->option("GIDEREATILMAYAN")->setChecked(step.notExpensed);
        w->option("BINASONYILYOK")->setChecked(step.buildingContinue);
        w->option("TASMORA")->setChecked(step.TASMORA);
        w->option("ODNMHSPL")->setChecked(step.previousPeriod);
        w->option("RUVEL")->setChecked(step.RUVEL);
        QTest::mouseClick(w->calculateButton(), Qt::LeftButton);
        QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    });
    runAmortismanHesabi(thread, step.code);
}

// calculateThroughWindow is handed over as the way to carry out a step, so the expected values of
// the case files are checked against what the window's controls produce. ADD_FAILURE does not stop
// the test: the mismatches of all four files are listed, with the file name added by the trace.
TEST(AmortismanHesabiWindow, GoldenCasesCalculatedThroughTheWindowGiveTheSameValues) {
    testing::application();
    // The cases whose every calculated year has a coefficient kind, as the window asks.
    for (const char* name : {"06-revaluation-kind-D-2004.json", "07-inflation-kind-E-2004.json",
                             "24-vehicles-calendar-year-modes.json",
                             "37-vehicle-mode-O-first-year-with-exits.json"}) {
        SCOPED_TRACE(name);
        const golden::CaseResult r = golden::runCaseFile(
            std::filesystem::path(KORVELAN_GOLDEN_DIR) / name, calculateThroughWindow);
        for (const golden::Failure& f : r.failures) {
            ADD_FAILURE() << golden::failureLine(r, f);
        }
    }
}

// Gives each test its own process fixture and thread, with the working year 2004 and the year
// records 2003 to 2005. The assets it adds begin in 2003, so element 1 of the accrual arrays is
// 2003, element 2 is 2004 and element 3 is 2005.
class DepreciationWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testing::application();
        testing::addRecord(thread, FileId::Yasal, [](char* r) {
            dictionary::setText(r, dictionary::yas::DONEMBASIAY, "1");
            dictionary::setText(r, dictionary::yas::DONEMSONUAY, "12");
            dictionary::setText(r, dictionary::yas::CALISILANYIL, "2004");
        });
        // 2003 and 2004 get the kind D, 2005 a blank one. The refusal of a year without a kind
        // rests on that blank.
        for (const char* year : {"2003", "2004", "2005"}) {
            testing::addRecord(thread, FileId::Degerleme, [&](char* r) {
                dictionary::setText(r, deg::DEGERLEMEYILI, year);
                dictionary::setText(r, deg::HESAPSEKLI, std::string(year) == "2005" ? " " : "D");
            });
        }
    }

    // One asset, A1, with first year 2003 and a life of 5 years. Without an argument the transfer
    // year is written as an empty text; only the capital-transfer test passes one.
    void addAsset(const std::string& transferYear = {}) {
        testing::addAsset(thread, "A1", [&](char* r) {
            dictionary::setText(r, kvl::KORVELANADI, "Kompresör");
            dictionary::setText(r, kvl::DONEMYILI, "2003");
            dictionary::setText(r, kvl::SERMAYEAKTARIMTARIHI, transferYear);
            dictionary::setReal(r, kvl::AMORTISMANERITMEYILI, 5);
        });
    }

    // Accrual values in the first `years` elements, in the asset's accrual record (which
    // the window adds empty when there is none).
    void addAccruals(int years) {
        thread.relation(FileId::Tahakkuk).open();
        store::RecordFile& f = thread.file(FileId::Tahakkuk);
        f.clear();
        dictionary::setText(f.buffer(), tah::KORVELANKODU, "A1");
        // Remembers whether the record was found, as that decides between put and add below. When
        // it was not, add relies on the asset code set in the buffer before the read.
        const bool stored = f.get(tah::keykod) == 0;
        char* r = f.buffer();
        {
            for (int i = 1; i <= years; ++i) {
                dictionary::setReal(r, tah::BUYILAYRILANAMORTISMAN, 100, i);
                // The years differ so that a wrong element shows: year 1 leaves 800 and year 2
                // leaves 700, with yearly funds of 10 and 20.
                dictionary::setReal(r, tah::KALANNETDEGER, 900 - 100 * i, i);
                dictionary::setReal(r, tah::YDSSABITKIYMETDEGERI, 1000, i);
                dictionary::setReal(r, tah::MIKTAR, 1, i);
                dictionary::setReal(r, tah::DEGERLEMEFONU, 10 * i, i);
            }
        }
        EXPECT_EQ(stored ? f.put() : f.add(), 0);
        thread.relation(FileId::Tahakkuk).close();
    }

    // Reads one array element of A1's accrual record as stored, after the window is done with it.
    // Gives -1 when there is no record, which keeps that case apart from an element that was
    // cleared to 0.
    double accrual(const store::FieldDef& field, int index) {
        thread.relation(FileId::Tahakkuk).open();
        store::RecordFile& f = thread.file(FileId::Tahakkuk);
        f.clear();
        dictionary::setText(f.buffer(), tah::KORVELANKODU, "A1");
        const double v = f.get(tah::keykod) == 0 ? dictionary::getReal(f.buffer(), field, index) : -1;
        thread.relation(FileId::Tahakkuk).close();
        return v;
    }

    // Opens the window, runs `act` in it, closes it.
    void inWindow(const std::function<void(AmortismanHesabiWindow*)>& act) {
        // The close click comes after the test's own steps, so a value that act reads from a
        // control is read while the window is still open. Tests copy such values into locals to
        // check them afterwards.
        testing::onNextWindow<AmortismanHesabiWindow>([&](AmortismanHesabiWindow* w) {
            act(w);
            QTest::mouseClick(w->closeButton(), Qt::LeftButton);
        });
        runAmortismanHesabi(thread, "A1");
    }

    // Declared before thread, which is built from its process and must be destroyed first.
    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

// With no accruals the proposal is the asset's first year, 2003; with one year filled in it moves
// on to 2004.
TEST_F(DepreciationWindow, ProposesTheFirstYearNotCalculated) {
    addAsset();
    QString proposed;
    inWindow([&](AmortismanHesabiWindow* w) { proposed = w->yearEntry()->text(); });
    EXPECT_EQ(proposed, "2003");
    // The first opening has already left an empty accrual record, so the values go into it through
    // put rather than add.
    addAccruals(1);
    inWindow([&](AmortismanHesabiWindow* w) {
        proposed = w->yearEntry()->text();
        EXPECT_EQ(w->findChild<QLabel*>("name")->text(), "Kompresör");
        EXPECT_EQ(w->monthList()->currentText(), "12");
        EXPECT_TRUE(w->revaluationYes()->isChecked());
        EXPECT_EQ(w->currencyYearEntry()->text(), "2005");
    });
    EXPECT_EQ(proposed, "2004");
    EXPECT_TRUE(fx.ui.texts().empty());
}

// Two refusals in one opening. 2002 lies before the asset's first year 2003, and 2005 has a year
// record with a blank kind. The texts are compared as one list, so their order and the absence of
// further messages are checked too.
TEST_F(DepreciationWindow, RefusesAYearBeforeTheFirstAndAYearWithoutAKind) {
    addAsset();
    addAccruals(2);
    QString afterEarly;
    inWindow([&](AmortismanHesabiWindow* w) {
        w->yearEntry()->setText("2002");
        QTest::mouseClick(w->calculateButton(), Qt::LeftButton);
        // Read before the next year is typed over it. The entry goes back to 2003, the asset's
        // first year, and not to 2005, the first year without accruals.
        afterEarly = w->yearEntry()->text();
        w->yearEntry()->setText("2005");
        QTest::mouseClick(w->calculateButton(), Qt::LeftButton);
    });
    EXPECT_EQ(afterEarly, "2003");
    EXPECT_EQ(fx.ui.texts(), (std::vector<std::string>{
                                 "Hesaplama Yılı Alım Tarihinden Küçük Olamaz",
                                 "2005 için Degerleme Veya Enflasyon Şeçimi Yapınız."}));
    EXPECT_EQ(accrual(tah::BUYILAYRILANAMORTISMAN, 3), 0); // nothing calculated
}

// Years can only be taken off from the end. With 2003 and 2004 filled in, deleting 2003 is
// answered by naming 2004 as the year to delete first, and only the second click, on 2004, gets as
// far as the question.
TEST_F(DepreciationWindow, DeletesOnlyTheLastCalculatedYear) {
    addAsset();
    addAccruals(2);
    // The answers are listed in the order in which the two messages come up.
    fx.ui.answer({1, 1}); // the warning's button, then "&Evet"
    QString afterOrder;
    inWindow([&](AmortismanHesabiWindow* w) {
        w->yearEntry()->setText("2003");
        QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
        afterOrder = w->yearEntry()->text();
        w->yearEntry()->setText("2004");
        QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    });
    EXPECT_EQ(fx.ui.texts(), (std::vector<std::string>{
                                 "Öncelikle 2004 Yılını silmelisiniz....",
                                 "2004 Yılı Tahakkuk Bilgileri Siliniyor. Eminmisiniz?."}));
    EXPECT_EQ(afterOrder, "2003");
    // Element 2 is 2004: its depreciation and remaining value go to 0, while 2003 in element 1
    // keeps its 100.
    EXPECT_EQ(accrual(tah::BUYILAYRILANAMORTISMAN, 2), 0);
    EXPECT_EQ(accrual(tah::KALANNETDEGER, 2), 0);
    EXPECT_EQ(accrual(tah::MIKTAR, 2), 1); // the quantity of the year stays
    EXPECT_EQ(accrual(tah::BUYILAYRILANAMORTISMAN, 1), 100);
    // The fund is the yearly funds left.
    thread.relation(FileId::Korvelan).open();
    // The fund stands in the asset's own record, so that file is read here and not the accrual
    // file.
    store::RecordFile& f = thread.file(FileId::Korvelan);
    f.clear();
    dictionary::setText(f.buffer(), kvl::KORVELANKODU, "A1");
    ASSERT_EQ(f.get(kvl::keykod), 0);
    // The yearly funds were 10 for 2003 and 20 for 2004. With 2004 deleted the asset must show 10,
    // not 30.
    EXPECT_EQ(dictionary::getReal(f.buffer(), kvl::BIRIKMISDEGERLEMEFONU), 10);
    thread.relation(FileId::Korvelan).close();
}

// The asset's transfer year is 2004, the same year that is to be deleted. The guard comes before
// the confirmation: its message is the only one, no answer is prepared, and the 100 in element 2
// stays.
TEST_F(DepreciationWindow, ACapitalTransferYearAndNothingCalculatedAreSaid) {
    addAsset("2004");
    addAccruals(2);
    inWindow([&](AmortismanHesabiWindow* w) {
        w->yearEntry()->setText("2004");
        QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    });
    // Stops the test here if there is no message, since the next check reads element 0.
    ASSERT_EQ(fx.ui.texts().size(), 1u);
    EXPECT_EQ(fx.ui.texts()[0],
              "2004 Yılı İtibariyle Fon Sermayeye Aktarılmıştır\nÖnce Aktarım İşlemini İptal Ediniz..");
    EXPECT_EQ(accrual(tah::BUYILAYRILANAMORTISMAN, 2), 100);
}

// The asset has no accruals at all. 2005 passes without a message, while 2002, the year just
// before the first one, is told that all years are deleted.
TEST_F(DepreciationWindow, WithNothingCalculatedOnlyTheYearBeforeTheFirstIsAnswered) {
    addAsset();
    inWindow([&](AmortismanHesabiWindow* w) {
        w->yearEntry()->setText("2005");
        QTest::mouseClick(w->deleteButton(), Qt::LeftButton); // nothing, and no word
        w->yearEntry()->setText("2002");
        QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    });
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{"Bütün Yıllar Silinmiştir"});
}

// A year far past the life, with write-offs going on, asks its own question; its element
// lies outside the 75 years, so nothing is written for it.
TEST_F(DepreciationWindow, AYearPastTheArraysChangesNothing) {
    // Counted from 2003 as element 1, the year 2100 would be element 2100 - 2003 + 1 = 98, beyond
    // the 75 there are. It needs its own year record, as the fixture has none for it.
    testing::addRecord(thread, FileId::Degerleme, [](char* r) {
        dictionary::setText(r, deg::DEGERLEMEYILI, "2100");
        dictionary::setText(r, deg::HESAPSEKLI, "D");
        dictionary::setByte(r, deg::KALANSIFIRENFDEVAM, 1);
    });
    addAsset();
    addAccruals(2);
    thread.relation(FileId::Tahakkuk).open();
    store::RecordFile& f = thread.file(FileId::Tahakkuk);
    f.clear();
    dictionary::setText(f.buffer(), tah::KORVELANKODU, "A1");
    ASSERT_EQ(f.get(tah::keykod), 0);
    // A copy of the bytes, because the file's buffer is filled again by the read after the
    // deletion.
    const std::vector<char> before(f.buffer(), f.buffer() + f.length());
    thread.relation(FileId::Tahakkuk).close();
    fx.ui.answer({1});
    inWindow([&](AmortismanHesabiWindow* w) {
        w->yearEntry()->setText("2100");
        QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    });
    // This question ends in a plain question mark, whereas the one for an ordinary year has a full
    // stop after it. The exact text therefore shows which of the two was asked.
    EXPECT_EQ(fx.ui.texts(),
              std::vector<std::string>{"2100 Yılı Tahakkuk Bilgileri Siliniyor. Eminmisiniz?"});
    thread.relation(FileId::Tahakkuk).open();
    f.clear();
    dictionary::setText(f.buffer(), tah::KORVELANKODU, "A1");
    ASSERT_EQ(f.get(tah::keykod), 0);
    // Compares the whole record byte for byte, so a write to any field or element would be
    // noticed, not only one to the fields that addAccruals fills.
    EXPECT_EQ(std::vector<char>(f.buffer(), f.buffer() + f.length()), before);
    thread.relation(FileId::Tahakkuk).close();
}

// Deleting a year touches two files, the accruals and the asset with its fund. Here updates of the
// asset file are refused, and the accruals must then still hold the year.
TEST_F(DepreciationWindow, ADeletionWhoseAssetWriteIsRefusedKeepsTheYear) {
    addAsset();
    addAccruals(2);
    fx.refuseUpdates("Korvelan.Db");
    // The user agrees to the deletion first, and the refused write is reported after that.
    fx.ui.answer({1, 1}); // "&Evet", then the failure's button
    inWindow([&](AmortismanHesabiWindow* w) {
        w->yearEntry()->setText("2004");
        QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    });
    ASSERT_EQ(fx.ui.texts().size(), 2u);
    EXPECT_EQ(fx.ui.texts()[0], "2004 Yılı Tahakkuk Bilgileri Siliniyor. Eminmisiniz?.");
    // The store's code and text of the refused write.
    EXPECT_TRUE(std::regex_match(fx.ui.texts()[1], std::regex("[0-9]+ .+"))) << fx.ui.texts()[1];
    // The year and the fund that counts it stay together.
    EXPECT_EQ(accrual(tah::BUYILAYRILANAMORTISMAN, 2), 100);
    // 20 is the value addAccruals gave to 2004. A 0 here would mean that the year was lost
    // although the asset's fund was not updated.
    EXPECT_EQ(accrual(tah::DEGERLEMEFONU, 2), 20);
}

// No callback is registered, because the unknown code must be refused before a window appears. The
// caller learns of it from the Cancelled response.
TEST_F(DepreciationWindow, AnUnknownAssetIsSaidAndTheWindowDoesNotOpen) {
    EXPECT_EQ(runAmortismanHesabi(thread, "YOK"), runtime::response::Cancelled);
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{"YOK Bulunamıyor!."});
}

} // namespace
} // namespace korvelan::engine
