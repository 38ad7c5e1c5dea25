// The bulk windows as a user meets them: the bulk depreciation window's controls reach the
// runs' parameters and its buttons run them; a range code typed that is not stored opens
// the register's list; the bulk deletion and the copy to the previous period from their
// buttons, with what their lines show and when they close.
#include "engine/windows/TahakkukOTahakkukAktarWindow.h"
#include "engine/windows/TopluKorvelanFiltreEkraniWindow.h"
#include "engine/windows/TopluSilKorvelanFiltreEkraniWindow.h"

#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "register/windows/AmacListesi.h"
#include "register/windows/KorvelanListesi.h"
#include "register/windows/SecKorvelanListesi.h"
#include "support/AssetSeed.h"
#include "ui/Browse.h"
#include "ui/UiTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::engine {
namespace {

using dictionary::FileId;
namespace deg = dictionary::deg;
namespace kvl = dictionary::kvl;
namespace otah = dictionary::otah;
namespace tah = dictionary::tah;
namespace yas = dictionary::yas;

// Gives each test fresh files: the year 2006 with its marks for the last calculated and the
// previous period, the purposes 01 and 05, and the assets A1 and A2. The codes in between, such as
// 02, 09 and A11, are left out so that typing them opens a list.
class BulkWindows : public ::testing::Test {
protected:
    void SetUp() override {
        testing::application();
        testing::addRecord(thread, FileId::Yasal, [](char* r) {
            dictionary::setText(r, yas::DONEMBASIAY, "1");
            dictionary::setText(r, yas::DONEMSONUAY, "12");
            dictionary::setText(r, yas::CALISILANYIL, "2006");
        });
        testing::addRecord(thread, FileId::Degerleme, [](char* r) {
            dictionary::setText(r, deg::DEGERLEMEYILI, "2006");
            dictionary::setText(r, deg::HESAPSEKLI, "E");
            // The two pairs of marks differ, 2006 with month 12 and 2005 with month 6, so a window
            // that shows the wrong pair is noticed.
            dictionary::setText(r, deg::HESAPLANANYIL, "2006");
            dictionary::setShort(r, deg::HESAPLANANAY, 12);
            dictionary::setText(r, deg::ONCEKIDONEMHESAPLANANYIL, "2005");
            dictionary::setShort(r, deg::ONCEKIDONEMHESAPLANANAY, 6);
        });
        testing::addPurpose(thread, "01", "Üretim");
        testing::addPurpose(thread, "05", "Yönetim");
        for (const char* code : {"A1", "A2"}) {
            testing::addRecord(thread, FileId::Korvelan, [&](char* r) {
                dictionary::setText(r, kvl::KORVELANKODU, code);
                dictionary::setText(r, kvl::KORVELANADI, "Masa");
                testing::fillStraightLineAssetOf2006(r);
                dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 20, 1);
            });
        }
    }

    // Returns a copy of the record with the given code, or an empty string when there is none.
    // Tests therefore use empty() to see whether a record exists, and pass data() to the field
    // readers for its values.
    std::string stored(FileId id, int key, const store::FieldDef& codeField,
                       const std::string& code) {
        thread.relation(id).open();
        store::RecordFile& f = thread.file(id);
        f.clear();
        dictionary::setText(f.buffer(), codeField, code);
        std::string image;
        if (f.get(key) == 0) {
            // Copied by length, as a record may hold null bytes, and before the relation is
            // closed.
            image.assign(f.buffer(), f.length());
        }
        thread.relation(id).close();
        return image;
    }

    // The lookups come in a fixed order: the purpose list is first and the asset list third.
    // Places that a test does not need stay empty.
    static BulkLookups purposeList() { return {ui::selectFrom<registry::AmacListesi>, {}, {}}; }

    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(BulkWindows, TheBulkWindowShowsItsCaptionDefaultsAndTheWorkingYearsMarks) {
    testing::Shown<TopluKorvelanFiltreEkraniWindow> w(thread);
    ASSERT_TRUE(w.opened());
    EXPECT_EQ(w->windowTitle(), "Toplu Korvelan Hesaplama Ekranı");
    // Year and month stand apart by two blanks, also when the month has two digits, as in the copy
    // window's "2006  12".
    EXPECT_EQ(w->previousPeriod()->text(), "2005  6");
    EXPECT_EQ(w->monthList()->currentText(), "12");
    EXPECT_TRUE(w->revaluationYes()->isChecked());
    EXPECT_EQ(w->currencyYearEntry()->text(), "2005");
    EXPECT_EQ(w->calculateButton()->text(), "Toplu Hesapla");
    EXPECT_EQ(w->currencyButton()->text(), "Toplu Doviz Hesapla");
    for (const char* name : {"RUVEL", "TASMORA", "BINASONYILYOK", "GIDEREATILMAYAN", "ODNMHSPL"}) {
        ASSERT_NE(w->option(name), nullptr) << name;
        EXPECT_FALSE(w->option(name)->isChecked()) << name;
    }
}

// In each round one box is checked and the other four are cleared, then all five parameters are
// read. This catches a box wired to another one's parameter as well as one that sets two.
TEST_F(BulkWindows, EachCheckBoxOfTheWindowReachesItsOwnParameterOfTheRun) {
    testing::Shown<TopluKorvelanFiltreEkraniWindow> w(thread);
    using Parameter = std::uint8_t KvlHesabiParams::*;
    // Pairs the name of a control with a pointer to the parameter it must set, so one loop can
    // serve all five.
    const std::pair<const char*, Parameter> boxes[] = {
        {"GIDEREATILMAYAN", &KvlHesabiParams::notExpensed},
        {"BINASONYILYOK", &KvlHesabiParams::buildingContinue},
        {"TASMORA", &KvlHesabiParams::TASMORA},
        {"ODNMHSPL", &KvlHesabiParams::previousPeriod},
        {"RUVEL", &KvlHesabiParams::RUVEL},
    };
    for (const auto& [name, parameter] : boxes) {
        for (const auto& [other, ignored] : boxes) {
            // Compared as string_view, since comparing two char pointers would compare addresses
            // and not the names.
            w->option(other)->setChecked(std::string_view(other) == name);
        }
        TopluKorvelan v;
        ASSERT_TRUE(w->gather(v));
        // The same path as a run takes: gather reads the controls into v, and bulkAccrualParams
        // turns v into the parameters.
        const KvlHesabiParams p = bulkAccrualParams(v);
        for (const auto& [other, otherParameter] : boxes) {
            EXPECT_EQ(p.*otherParameter, std::string_view(other) == name ? 1 : 0)
                << name << " -> " << other;
        }
    }
    w->revaluationNo()->setChecked(true);
    // Index 5 is the sixth entry, hence month 6 below.
    w->monthList()->setCurrentIndex(5);
    w->dateEntry("BTRH")->setText("01.02.2006");
    TopluKorvelan v;
    ASSERT_TRUE(w->gather(v));
    const KvlHesabiParams p = bulkAccrualParams(v);
    EXPECT_EQ(p.revaluation, "H");
    EXPECT_EQ(p.month, 6);
    // The entry is read as day, month, year: 01.02.2006 is the first of February, not the second
    // of January.
    EXPECT_EQ(p.dateFrom, calendar::dayNumber(2006, 2, 1));
}

// The date has neither a valid day nor a valid month. The one message names the entry and repeats
// what was typed, and A1 still has no accrual record, which a run over the open range would have
// given it.
TEST_F(BulkWindows, AnInvalidDateIsRefusedAndNothingRuns) {
    testing::Shown<TopluKorvelanFiltreEkraniWindow> w(thread);
    w->yearEntry()->setText("2006");
    w->dateEntry("STRH")->setText("45.45.2006");
    QTest::mouseClick(w->calculateButton(), Qt::LeftButton);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].text, "Alım Tarihi: '45.45.2006' is not a date.");
    EXPECT_TRUE(stored(FileId::Tahakkuk, tah::keykod, tah::KORVELANKODU, "A1").empty());
}

// Only the start of the code range is filled in, with A2. A1 lies before it and must get no
// accrual record; A2 must.
TEST_F(BulkWindows, TopluHesaplaAsksThenCalculatesTheRangeAndStoresTheYear) {
    testing::Shown<TopluKorvelanFiltreEkraniWindow> w(thread);
    w->code("DKODBAS")->entry()->setText("A2");
    w->yearEntry()->setText("2006");
    w->revaluationNo()->setChecked(true);
    // Agrees to the question that comes before the run. It is the only text expected, so a failure
    // message would show up in the comparison.
    fx.ui.answer({1});
    QTest::mouseClick(w->calculateButton(), Qt::LeftButton);
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{std::string(DeletePeriodFirst)});
    EXPECT_TRUE(stored(FileId::Tahakkuk, tah::keykod, tah::KORVELANKODU, "A1").empty());
    const std::string a2 = stored(FileId::Tahakkuk, tah::keykod, tah::KORVELANKODU, "A2");
    ASSERT_FALSE(a2.empty());
    // 2006 is the asset's first year, so its amount stands in element 1.
    EXPECT_DOUBLE_EQ(dictionary::getReal(a2.data(), tah::BUYILAYRILANAMORTISMAN, 1), 200);
    // One click starts two runs, the depreciation and after it the currency calculation, each with
    // a progress caption of its own.
    EXPECT_EQ(fx.ui.progressCaptions,
              std::vector<std::string>({"Korvelan Hesap Ekranı", "Doviz Korvelan Hesap Ekranı"}));
    // The window must be usable again once both runs have ended.
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(BulkWindows, ABlankYearPutsTheFocusOnTheYear) {
    testing::Shown<TopluKorvelanFiltreEkraniWindow> w(thread);
    // A widget has the keyboard focus only in the active window, so hasFocus below could not be
    // true without this.
    w->activateWindow();
    // Puts the focus elsewhere first, so that it can reach the year only through the click.
    w->code("BAMC")->entry()->setFocus();
    QTest::mouseClick(w->currencyButton(), Qt::LeftButton);
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_TRUE(w->yearEntry()->hasFocus());
}

// 02 is not stored, so the list opens on the next code that is, 05, and the select button brings
// that code into the entry. For 01, which is stored, no callback is waiting and the text must stay
// as typed.
TEST_F(BulkWindows, APurposeNotStoredOpensThePurposeListAndTakesTheChoice) {
    testing::Shown<TopluKorvelanFiltreEkraniWindow> w(thread, purposeList());
    QString highlighted;
    // Registered before the Return key is sent, as that key opens the list.
    testing::onNextWindow<registry::AmacListesi>([&](registry::AmacListesi* list) {
        ui::Browse* browse = list->browse();
        highlighted = browse->cellText(browse->highlightedRow(), 0).trimmed();
        QTest::mouseClick(list->selectButton(), Qt::LeftButton);
    });
    CodeEntry* from = w->code("BAMC");
    testing::typeText(from->entry(), "02");
    QTest::keyClick(from->entry(), Qt::Key_Return);
    EXPECT_EQ(highlighted, "05");
    EXPECT_EQ(from->entry()->text(), "05");

    // A stored one stays without the list; a list left without a choice keeps the focus.
    CodeEntry* to = w->code("SAMC");
    testing::typeText(to->entry(), "01");
    QTest::keyClick(to->entry(), Qt::Key_Return);
    EXPECT_EQ(to->entry()->text(), "01");
    // This time the list is closed without a choice, so 09 is not replaced by a stored code.
    testing::onNextWindow<registry::AmacListesi>([](registry::AmacListesi* list) {
        QTest::mouseClick(list->closeButton(), Qt::LeftButton);
    });
    // No Return follows the text, so the check of the code is left to what the click on the button
    // sets off.
    to->entry()->setText("09");
    QTest::mouseClick(w->calculateButton(), Qt::LeftButton);
    EXPECT_TRUE(fx.ui.shown.empty()) << "nothing runs while a code is not taken";
}

TEST_F(BulkWindows, AnAssetCodeNotStoredOpensTheAssetListOfEachWindow) {
    // Only the third place is filled, as this test looks up asset codes.
    const BulkLookups assets{{}, {}, ui::selectFrom<registry::SecKorvelanListesi>};
    testing::Shown<TopluSilKorvelanFiltreEkraniWindow> deletion(thread, assets);
    testing::onNextWindow<registry::SecKorvelanListesi>([](registry::SecKorvelanListesi* list) {
        QTest::mouseClick(list->selectButton(), Qt::LeftButton);
    });
    CodeEntry* last = deletion->code("DKODSON");
    // A11 sorts after A1 and before A2, so the list has to open on A2.
    testing::typeText(last->entry(), "A11");
    QTest::keyClick(last->entry(), Qt::Key_Return);
    EXPECT_EQ(last->entry()->text(), "A2") << "the first asset not below the typed code";

    // This window takes one selector directly, not a set of lookups, as its codes are asset codes.
    testing::Shown<TahakkukOTahakkukAktarWindow> copy(thread,
                                                      ui::selectFrom<registry::KorvelanListesi>);
    // Shows that the callback really ran; the text of the entry alone would not say where it came
    // from.
    bool opened = false;
    testing::onNextWindow<registry::KorvelanListesi>([&](registry::KorvelanListesi* list) {
        opened = true;
        QTest::mouseClick(list->selectButton(), Qt::LeftButton);
    });
    QTest::mouseClick(copy->from()->button(), Qt::LeftButton);
    EXPECT_TRUE(opened) << "the button opens the list at once";
    // With nothing typed the list starts at its first record, which is A1.
    EXPECT_EQ(copy->from()->entry()->text(), "A1");
}

// Only A1 has accruals beforehand. The deletion clears its remaining value for 2006 from 800 to 0
// but leaves the quantity at 1, just as the deletion in the single-asset window does.
TEST_F(BulkWindows, TheDeletionWindowDeletesTheYearAndSaysSo) {
    testing::addRecord(thread, FileId::Tahakkuk, [](char* r) {
        dictionary::setText(r, tah::KORVELANKODU, "A1");
        dictionary::setReal(r, tah::KALANNETDEGER, 800, 1);
        dictionary::setReal(r, tah::MIKTAR, 1, 1);
    });
    testing::Shown<TopluSilKorvelanFiltreEkraniWindow> w(thread);
    EXPECT_EQ(w->windowTitle(), "Toplu Korvelan Sil Ekranı");
    QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(fx.ui.shown.empty()) << "a blank year asks nothing";

    w->yearEntry()->setText("2006");
    // Prepared only now, because the click with the blank year must not ask anything.
    fx.ui.answer({1});
    QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(fx.ui.texts(),
              std::vector<std::string>{"2006 Yılı Tahakkuk Bilgileri Siliniyor. Eminmisiniz?."});
    EXPECT_EQ(w->line()->text(), "Silme İşlemi Tamamlandı!");
    const std::string a1 = stored(FileId::Tahakkuk, tah::keykod, tah::KORVELANKODU, "A1");
    EXPECT_EQ(dictionary::getReal(a1.data(), tah::KALANNETDEGER, 1), 0);
    EXPECT_EQ(dictionary::getReal(a1.data(), tah::MIKTAR, 1), 1);
    EXPECT_FALSE(stored(FileId::Tahakkuk, tah::keykod, tah::KORVELANKODU, "A2").empty())
        << "an asset without accruals gets an empty record";
}

// One window is used for both answers. A declined question leaves it open with nothing copied; an
// accepted one copies the accruals and closes it.
TEST_F(BulkWindows, TheCopyWindowShowsTheLastPeriodCopiesAndCloses) {
    testing::addRecord(thread, FileId::Tahakkuk, [](char* r) {
        dictionary::setText(r, tah::KORVELANKODU, "A1");
        dictionary::setReal(r, tah::KALANNETDEGER, 800, 1);
    });
    {
        testing::Shown<TahakkukOTahakkukAktarWindow> w(thread);
        EXPECT_EQ(w->windowTitle(), "Tahakkuk Önceki Dönem Tahakuk Aktar");
        EXPECT_EQ(w->lastPeriod()->text(), "2006  12");
        // 2 declines the question and 1, further down, accepts it.
        fx.ui.answer({2});
        QTest::mouseClick(w->copyButton(), Qt::LeftButton);
        EXPECT_FALSE(w.closed()) << "declined: the window stays";
        EXPECT_TRUE(stored(FileId::OTahakkuk, otah::keykod, otah::KORVELANKODU, "A1").empty());
        fx.ui.answer({1});
        QTest::mouseClick(w->copyButton(), Qt::LeftButton);
        EXPECT_TRUE(w.closed());
    }
    // The value must arrive in the same element of the previous-period file, 800 in element 1.
    const std::string copy = stored(FileId::OTahakkuk, otah::keykod, otah::KORVELANKODU, "A1");
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(dictionary::getReal(copy.data(), otah::KALANNETDEGER, 1), 800);
    // The copy also moves the marks: the previous period, 2005 with month 6 before, becomes the
    // last calculated one, 2006 with month 12.
    const std::string marks = stored(FileId::Degerleme, deg::KeyYil, deg::DEGERLEMEYILI, "2006");
    EXPECT_EQ(dictionary::getText(marks.data(), deg::ONCEKIDONEMHESAPLANANYIL), "2006");
    EXPECT_EQ(dictionary::getShort(marks.data(), deg::ONCEKIDONEMHESAPLANANAY), 12);
}

} // namespace
} // namespace korvelan::engine
