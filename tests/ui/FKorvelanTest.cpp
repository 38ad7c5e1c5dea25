// The asset form driven offscreen through its real widgets, on its own and from the asset
// list: insert with the first fiscal year from the purchase date, the quantity, price and
// amount rules, the two rate-table buttons and their refusals, the locks of calculated
// years, the type's part-year mode, the rights of its tabs, copy-insert, a look-up, the
// captions by request, the list's rows after a change, and the history key.
#include "register/windows/FKorvelan.h"
#include "platform/calendar/Calendar.h"
#include "register/AssetRules.h"
#include "register/windows/GrubListesi.h"
#include "register/windows/KorvelanListesi.h"
#include "support/AssetSeed.h"
#include "ui/UiTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::testing {
namespace {

using dictionary::FileId;
using registry::FKorvelan;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

// Types into an entry in place of what it shows, and presses Enter, which accepts it.
void enter(ui::Form* form, const char* name, const QString& text) {
    // The assertion works because this helper returns void. When it fails it leaves the helper,
    // not the test that called it, so the name is streamed to tell which entry was missing.
    // selectAll makes the typed text replace the old one.
    QLineEdit* entry = form->entry(name);
    ASSERT_NE(entry, nullptr) << name;
    entry->setFocus();
    entry->selectAll();
    typeText(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
}

// Gives the text exactly as the entry formats it, without trimming, so expectations spell out the
// decimals and separators, such as "50.00".
QString shownIn(ui::Form* form, const char* name) {
    return form->entry(name)->text();
}

// True when both the control and its prompt would show. The prompt is found through the label's
// buddy, so a control that no label is tied to counts as not shown. False means that at least one
// of the two is hidden. Visibility is asked relative to the form, so it does not depend on the
// form itself being on screen.
bool shownAndPrompted(ui::Form* form, const char* name) {
    QWidget* c = form->control(name);
    bool prompt = false;
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (label->buddy() == c) {
            prompt = label->isVisibleTo(form);
        }
    }
    return c->isVisibleTo(form) && prompt;
}

// A copy of a record's bytes that outlives the file buffer it came from, so a test can compare
// fields after the relation is closed. Test found first: the image is filled even when the key was
// not there. The index in real starts at 1 and picks the year in a field that repeats.
struct Stored {
    std::vector<char> image;
    bool found = false;
    double real(const store::FieldDef& f, int i = 1) const {
        return dictionary::getReal(image.data(), f, i);
    }
    std::string text(const store::FieldDef& f) const {
        return dictionary::getText(image.data(), f);
    }
};

class FKorvelanTest : public ::testing::Test {
protected:
    // Sets what the tests share: a user with master rights, so that tabs and save are open unless
    // a test takes the rights away, and two groups under one purpose. The user id is the one the
    // rights rows are added for later. Group 200 comes last in the list, which the group look-up
    // relies on.
    FKorvelanTest() {
        application();
        fx.process.GloKullaniciId = "AHMET";
        fx.process.GloMasterUser = true;
        // A fiscal year from April to March.
        addRecord(setup, FileId::Yasal, [](char* r) {
            dictionary::setText(r, dictionary::yas::DONEMBASIAY, "4");
            dictionary::setText(r, dictionary::yas::DONEMSONUAY, "3");
        });
        addPurpose(setup, "01", "Üretim");
        addGroup(setup, "100", "Demirbaş", "01");
        addGroup(setup, "200", "Taşıtlar", "01");
    }

    // Seeds a consistent asset: bought on 3 May 2010, which is month 2 of fiscal 2010 when the
    // year starts in April, 10 pieces at 5 making 50, and five years at 20 making 100. The
    // quantity held is 4, different from the 10 bought, so a test can see whether it was
    // recomputed.
    void addAsset(const std::string& code, const std::function<void(char*)>& more = {}) {
        // The qualification is needed: this member has the same name as the free function and
        // would hide it. Inside this namespace testing means the project's own helpers, which is
        // why the gtest names are written with a leading ::.
        testing::addAsset(setup, code, [&](char* r) {
            dictionary::setText(r, kvl::KORVELANGRUBU, "100");
            dictionary::setText(r, kvl::KORVELANADI, "Masa");
            dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(2010, 5, 3));
            dictionary::setText(r, kvl::DONEMYILI, "2010");
            dictionary::setShort(r, kvl::DONEMAY, 2);
            dictionary::setReal(r, kvl::MIKTAR, 10);
            dictionary::setReal(r, kvl::KALANMIKTAR, 4);
            dictionary::setReal(r, kvl::BIRIMTUTAR, 5);
            dictionary::setReal(r, kvl::TUTAR, 50);
            dictionary::setText(r, kvl::HESAPSEKLI, "N");
            dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "D");
            dictionary::setReal(r, kvl::AMORTISMANERITMEYILI, 5);
            for (int y = 1; y <= 5; ++y) {
                dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 20, y);
            }
            // Runs last, so a test can override any value set above. It is skipped when no
            // function was given, because calling an empty std::function throws.
            if (more) {
                more(r);
            }
        });
    }

    // Writes one accrual record with an amount in the element of the given year. The lock tests
    // use it to mark that year as calculated.
    void addAccrual(const std::string& code, int year) {
        addRecord(setup, FileId::Tahakkuk, [&](char* r) {
            dictionary::setText(r, tah::KORVELANKODU, code);
            dictionary::setReal(r, tah::BUYILAYRILANAMORTISMAN, 100, year);
        });
    }

    // Reads through a thread of its own, so the result is what the file holds and not what a form
    // or list still has in its buffer.
    Stored stored(const std::string& code) {
        runtime::Thread t(fx.process);
        t.relation(FileId::Korvelan).open();
        store::RecordFile& f = t.file(FileId::Korvelan);
        f.clear();
        dictionary::setText(f.buffer(), kvl::KORVELANKODU, code);
        Stored s;
        s.found = f.get(kvl::keykod) == 0;
        // Copied before the relation is closed, and copied whether or not the key was found.
        s.image.assign(f.buffer(), f.buffer() + f.length());
        t.relation(FileId::Korvelan).close();
        return s;
    }

    // Runs the form by request on the asset of code (none for insert), acting on it once
    // it shows; returns the response.
    int runForm(int request, const std::string& code, const std::function<void(FKorvelan*)>& act) {
        // A new thread for each run keeps buffers and request from one run out of the next.
        runtime::Thread t(fx.process);
        t.relation(FileId::Korvelan).open();
        // Change and view work on the record that is current in the file buffer, so it is read
        // here before the form is built. An empty code skips this for insert. The check is an
        // EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
        if (!code.empty()) {
            store::RecordFile& f = t.file(FileId::Korvelan);
            f.clear();
            dictionary::setText(f.buffer(), kvl::KORVELANKODU, code);
            EXPECT_EQ(f.get(kvl::keykod), 0) << code;
        }
        // Registered before run, which does not return until the form is closed. A form that act
        // has left open is closed here so the test cannot hang. One that act closed by saving is
        // left alone.
        onNextWindow<FKorvelan>([&](FKorvelan* form) {
            act(form);
            if (form->isVisible()) {
                form->close();
            }
        });
        // Set before the form is constructed, so the form finds its request from the start.
        t.request = request;
        FKorvelan form(t);
        const int response = form.run();
        t.relation(FileId::Korvelan).close();
        return response;
    }

    ProcessFixture fx;
    // Used for seeding the files, while the forms run on threads of their own. It is made from
    // fx.process and so has to stay declared after fx.
    runtime::Thread setup{fx.process};
};

TEST_F(FKorvelanTest, InsertDerivesTheFirstFiscalYearAndBuildsTheRates) {
    int response = runForm(runtime::request::Insert, {}, [&](FKorvelan* form) {
        EXPECT_EQ(form->windowTitle(), "YeniGir");
        EXPECT_EQ(form->tabs()->tabText(0), "Korvelan Tanımları");
        EXPECT_EQ(form->tabs()->tabText(1), "Ayırma Oranları");
        EXPECT_EQ(form->tabs()->tabText(2), "Özel Saha");
        // The fiscal year is derived from the purchase date and cannot be typed, while the month
        // stays open to correction.
        EXPECT_FALSE(form->entry("firstYearEntry")->isEnabled());
        EXPECT_TRUE(form->entry("firstMonthEntry")->isEnabled());
        EXPECT_FALSE(form->control("partYearOptions")->isVisibleTo(form));
        EXPECT_TRUE(form->findChild<QRadioButton*>("normalOption")->isChecked());
        EXPECT_TRUE(form->findChild<QRadioButton*>("fixtureOption")->isChecked());
        enter(form, "codeEntry", "D-001");
        enter(form, "groupEntry", "100");
        enter(form, "nameEntry", "Çalışma Masası");
        // February 2020 under an April-to-March year: fiscal 2019, its eleventh month.
        enter(form, "purchaseDateEntry", "10.02.2020");
        EXPECT_EQ(shownIn(form, "firstYearEntry"), "2019");
        EXPECT_EQ(shownIn(form, "firstMonthEntry"), "11");
        // Fiscal 2019 is late enough for the second rate and life to stay hidden. The next test
        // covers both sides of that boundary.
        EXPECT_FALSE(shownAndPrompted(form, "newRateEntry"));
        EXPECT_FALSE(shownAndPrompted(form, "newLifeEntry"));
        // The price is typed first, so that leaving the quantity has both factors and fills the
        // amount: 5 x 10 = 50.00. The quantity held, the inflation base and the second quantity
        // field follow without being typed.
        enter(form, "unitPriceEntry", "5");
        enter(form, "quantityEntry", "10");
        EXPECT_EQ(shownIn(form, "amountEntry"), "50.00");
        EXPECT_EQ(shownIn(form, "remainingEntry"), "10");
        EXPECT_EQ(shownIn(form, "inflationBaseEntry"), "5.00");
        EXPECT_EQ(form->findChild<QLineEdit*>("quantityCopy")->text(), "10");
        enter(form, "rateEntry", "30");
        // The rate is repeated until the years add up to 100. Three years at 30 make 90, so the
        // fourth takes the remaining 10 and the life becomes 4.
        form->ratesFromRateButton()->click();
        EXPECT_EQ(shownIn(form, "lifeEntry"), "4");
        EXPECT_EQ(form->yearRateEntry(1)->text(), "30.00");
        EXPECT_EQ(form->yearRateEntry(4)->text(), "10.00");
        EXPECT_EQ(form->yearRateEntry(5)->text(), ""); // blank when 0
        form->okButton()->click();
    });
    // A form that saved reports Completed, while one that is closed without saving reports
    // Cancelled. The tests below use this difference.
    EXPECT_EQ(response, runtime::response::Completed);
    const Stored s = stored("D-001");
    ASSERT_TRUE(s.found);
    EXPECT_EQ(s.text(kvl::KORVELANADI), "Çalışma Masası");
    EXPECT_EQ(s.text(kvl::DONEMYILI), "2019");
    EXPECT_EQ(dictionary::getShort(s.image.data(), kvl::DONEMAY), 11);
    EXPECT_EQ(s.real(kvl::TUTAR), 50);
    EXPECT_EQ(s.real(kvl::KALANMIKTAR), 10);
    EXPECT_EQ(s.real(kvl::AMORTISMANERITMEYILI), 4);
    // Rates in the record count from 1 and this array from 0, hence y - 1. The fifth rate, blank
    // on the form, is stored as 0.
    const double expected[] = {30, 30, 30, 10, 0};
    for (int y = 1; y <= 5; ++y) {
        EXPECT_EQ(s.real(kvl::AMORTISMANAYIRMAORANI, y), expected[y - 1]) << y;
    }
    // The whole insert went through without a message box.
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(FKorvelanTest, APurchaseBeforeTheLifeTablesShowsTheSecondTable) {
    runForm(runtime::request::Insert, {}, [&](FKorvelan* form) {
        // June is month 3 of a year that starts in April (6 - 4 + 1), and fiscal 2003 shows the
        // second rate and life. The date typed afterwards is the first day of fiscal 2004, where
        // the second rate is hidden again, so the two dates check both sides of the change.
        enter(form, "purchaseDateEntry", "15.06.2003");
        EXPECT_EQ(shownIn(form, "firstYearEntry"), "2003");
        EXPECT_EQ(shownIn(form, "firstMonthEntry"), "3");
        EXPECT_TRUE(shownAndPrompted(form, "newRateEntry"));
        EXPECT_TRUE(shownAndPrompted(form, "newLifeEntry"));
        // March 2004 still belongs to fiscal 2003; April 2004 to 2004.
        enter(form, "purchaseDateEntry", "01.04.2004");
        EXPECT_EQ(shownIn(form, "firstYearEntry"), "2004");
        EXPECT_FALSE(shownAndPrompted(form, "newRateEntry"));
    });
}

TEST_F(FKorvelanTest, ANewAssetNeedsAPurchaseDateAndACode) {
    const int response = runForm(runtime::request::Insert, {}, [&](FKorvelan* form) {
        // The code is given and the purchase date left out, so the date is what the save complains
        // about.
        enter(form, "codeEntry", "D-002");
        form->okButton()->click();
        EXPECT_TRUE(form->isVisible());
        // Inside this lambda a failed ASSERT returns from the lambda alone. runForm still closes
        // the form and the test carries on.
        ASSERT_EQ(fx.ui.shown.size(), 1u);
        EXPECT_EQ(fx.ui.shown[0].text, "A value is required for Alım Tarihi.");
    });
    // The refused save left the form open, so runForm closed it, which counts as a cancel. Nothing
    // may have been written under the code typed.
    EXPECT_EQ(response, runtime::response::Cancelled);
    EXPECT_FALSE(stored("D-002").found);
}

TEST_F(FKorvelanTest, QuantityPriceAndAmountRulesRunOnlyWhenTheirFieldChanges) {
    // The seed has 10 bought and 4 held. If saving recomputed the quantity held without need, the
    // first run would turn the 4 into 10.
    addAsset("K1");
    runForm(runtime::request::Change, "K1", [&](FKorvelan* form) {
        EXPECT_EQ(form->windowTitle(), "Değiştir");
        // The code is the key the record is found by, and it is locked once the asset exists.
        EXPECT_FALSE(form->entry("codeEntry")->isEnabled());
        EXPECT_EQ(shownIn(form, "rateEntry"), "20.00");
        // A save that leaves the quantity alone keeps what exits left of it.
        enter(form, "nameEntry", "Büyük Masa");
        form->okButton()->click();
    });
    Stored s = stored("K1");
    EXPECT_EQ(s.text(kvl::KORVELANADI), "Büyük Masa");
    EXPECT_EQ(s.real(kvl::KALANMIKTAR), 4);

    runForm(runtime::request::Change, "K1", [&](FKorvelan* form) {
        // A quantity changed: the amount is kept, the quantity held follows.
        enter(form, "quantityEntry", "12");
        // At a unit price of 5 a quantity of 12 would make 60, so 50.00 shows that an amount
        // already there is not recomputed.
        EXPECT_EQ(shownIn(form, "amountEntry"), "50.00");
        EXPECT_EQ(shownIn(form, "remainingEntry"), "12");
        // An amount with no unit price: the unit price to whole units.
        enter(form, "unitPriceEntry", "0");
        // The price was set to 0 first, because the amount fills the unit price when there is
        // none. The quantity of 3 is chosen so that the division leaves a remainder.
        enter(form, "quantityEntry", "3");
        enter(form, "amountEntry", "100");
        // 100 / 3 is 33.33, shown as 33.00 because the unit price is kept in whole units.
        EXPECT_EQ(shownIn(form, "unitPriceEntry"), "33.00");
        enter(form, "currencyAmountEntry", "30");
        // The currency amount is divided by the same quantity: 30 / 3 = 10.00.
        EXPECT_EQ(shownIn(form, "currencyUnitPriceEntry"), "10.00");
        // Turkish thousands without a decimal part are thousands, not a fraction.
        enter(form, "inflationBaseEntry", "1.234");
        // Typed with a point as the thousands separator and shown with a comma. Read as a fraction
        // it would be a little over 1. The stored value is checked below as 1234.
        EXPECT_EQ(shownIn(form, "inflationBaseEntry"), "1,234.00");
        form->okButton()->click();
    });
    s = stored("K1");
    EXPECT_EQ(s.real(kvl::BIRIMTUTAR), 33);
    EXPECT_EQ(s.real(kvl::KALANMIKTAR), 3);
    EXPECT_EQ(s.real(kvl::DOVIZBIRIMTUTAR), 10);
    EXPECT_EQ(s.real(kvl::ENFLASYONAESASBIRIMTUTAR), 1234);
}

TEST_F(FKorvelanTest, RatesFromALifeAndTheRefusals) {
    addAsset("K1");
    runForm(runtime::request::Change, "K1", [&](FKorvelan* form) {
        enter(form, "lifeEntry", "7");
        form->ratesFromLifeButton()->click();
        // 100 / 7 is 14.2857, cut to 14.28 and not rounded up to 14.29. Six years at 14.28 make
        // 85.68, and the seventh takes the remaining 14.32, so the table still adds up to 100.
        for (int y = 1; y <= 6; ++y) {
            EXPECT_EQ(form->yearRateEntry(y)->text(), "14.28") << y;
        }
        EXPECT_EQ(form->yearRateEntry(7)->text(), "14.32");
        EXPECT_EQ(form->yearRateEntry(8)->text(), "");
        // The button also puts the yearly rate of the new table into the rate entry.
        EXPECT_EQ(shownIn(form, "rateEntry"), "14.28");
        // A life the table cannot hold, a rate of 0: refused, the table stays.
        enter(form, "lifeEntry", "80");
        form->ratesFromLifeButton()->click();
        enter(form, "rateEntry", "0");
        form->ratesFromRateButton()->click();
        // A rate of 1 would need 100 years to reach 100, so it is refused with the same message as
        // a rate of 0.
        enter(form, "rateEntry", "1");
        form->ratesFromRateButton()->click();
        EXPECT_EQ(form->yearRateEntry(7)->text(), "14.32");
        // One message for each refused press, in the order of the presses: the life, then the rate
        // twice.
        EXPECT_EQ(fx.ui.texts(), (std::vector<std::string>{std::string(registry::LifeRefused),
                                                           std::string(registry::RateRefused),
                                                           std::string(registry::RateRefused)}));
        // Puts back the life that the table was built from before saving, in place of the refused
        // 80.
        enter(form, "lifeEntry", "7");
        form->okButton()->click();
    });
    const Stored s = stored("K1");
    EXPECT_EQ(s.real(kvl::AMORTISMANAYIRMAORANI, 7), 14.32);
    EXPECT_EQ(s.real(kvl::AMORTISMANAYIRMAORANI, 1), 14.28);
}

TEST_F(FKorvelanTest, RatesTypedByHandAreLeftAlone) {
    // With this flag set, the two rate buttons must leave the table as it is. The seed's five
    // years at 20 make an overwrite visible.
    addAsset("K1", [](char* r) { dictionary::setByte(r, kvl::AMORTIMANORANELLEGIR, 1); });
    runForm(runtime::request::Change, "K1", [&](FKorvelan* form) {
        EXPECT_TRUE(form->findChild<QCheckBox*>("byHandCheck")->isChecked());
        enter(form, "lifeEntry", "3");
        form->ratesFromLifeButton()->click();
        enter(form, "rateEntry", "50");
        form->ratesFromRateButton()->click();
        EXPECT_EQ(form->yearRateEntry(1)->text(), "20.00");
        EXPECT_EQ(form->yearRateEntry(5)->text(), "20.00");
        // Still the 3 that was typed. Had the rate button worked, a rate of 50 would have made the
        // life 2.
        EXPECT_EQ(shownIn(form, "lifeEntry"), "3");
    });
    // The buttons do nothing and say nothing here, unlike the refusals in the test above, which
    // show a message.
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(FKorvelanTest, AThirdYearAccrualLocksOnlyTheThirdRate) {
    addAsset("K1");
    // The accrual has an amount in year 3 and none in year 1, which separates the lock on a single
    // rate from the wider locks of a first-year accrual.
    addAccrual("K1", 3);
    runForm(runtime::request::Change, "K1", [&](FKorvelan* form) {
        // Goes through the whole table, so a lock on a wrong neighbour or on all later years would
        // fail too. The year is streamed to name the one that differs.
        for (int y = 1; y <= runtime::RateTableYears; ++y) {
            EXPECT_EQ(form->yearRateEntry(y)->isEnabled(), y != 3) << y;
        }
        for (const char* name : {"purchaseDateEntry", "quantityEntry", "unitPriceEntry",
                                 "amountEntry", "lifeEntry", "rateEntry", "firstMonthEntry"}) {
            EXPECT_TRUE(form->control(name)->isEnabled()) << name;
        }
        EXPECT_TRUE(form->control("typeOptions")->isEnabled());
    });
}

TEST_F(FKorvelanTest, AFirstYearAccrualLocksWhatItRestsOn) {
    // Changes the first fiscal year and leaves the purchase date in 2010. The second life shown
    // below therefore follows the stored year and not the date.
    addAsset("K1", [](char* r) { dictionary::setText(r, kvl::DONEMYILI, "2003"); });
    addAccrual("K1", 1);
    runForm(runtime::request::Change, "K1", [&](FKorvelan* form) {
        // These are the values the first year's calculation rests on. Changing one of them
        // afterwards would no longer agree with the accrual on file.
        for (const char* name :
             {"purchaseDateEntry", "quantityEntry", "unitEntry", "unitPriceEntry", "amountEntry",
              "currencyUnitPriceEntry", "currencyAmountEntry", "methodOptions", "typeOptions",
              "rateEntry", "lifeEntry", "newRateEntry", "newLifeEntry", "firstMonthEntry"}) {
            EXPECT_FALSE(form->control(name)->isEnabled()) << name;
        }
        EXPECT_FALSE(form->yearRateEntry(1)->isEnabled());
        // Rates are locked year by year: the second has no accrual yet and stays open.
        EXPECT_TRUE(form->yearRateEntry(2)->isEnabled());
        // What stays open: the name, the buttons and the by-hand box.
        EXPECT_TRUE(form->entry("nameEntry")->isEnabled());
        EXPECT_TRUE(form->ratesFromRateButton()->isEnabled());
        EXPECT_TRUE(form->findChild<QCheckBox*>("byHandCheck")->isEnabled());
        // A first fiscal year before the life tables shows the second life, locked.
        EXPECT_TRUE(shownAndPrompted(form, "newLifeEntry"));
        // The second rate stays hidden here, although fiscal 2003 showed both it and the second
        // life on a new asset.
        EXPECT_FALSE(shownAndPrompted(form, "newRateEntry"));
    });
}

TEST_F(FKorvelanTest, TheTypeDecidesThePartYearModeAndThe5024Box) {
    addAsset("K1");
    runForm(runtime::request::Change, "K1", [&](FKorvelan* form) {
        // The seed is a fixture, which has neither the part-year choice nor the 5024 box. The
        // first belongs to vehicles, the second to buildings.
        EXPECT_FALSE(form->control("partYearOptions")->isVisibleTo(form));
        EXPECT_FALSE(form->control("building5024Check")->isEnabled());
        form->findChild<QRadioButton*>("vehicleOption")->click();
        EXPECT_TRUE(form->control("partYearOptions")->isVisibleTo(form));
        // Chosen while the type is still vehicle and before it becomes building, so the save has a
        // part-year mode to drop.
        form->findChild<QRadioButton*>("monthlyOption")->click();
        form->findChild<QRadioButton*>("buildingOption")->click();
        EXPECT_FALSE(form->control("partYearOptions")->isVisibleTo(form));
        EXPECT_TRUE(form->control("building5024Check")->isEnabled());
        form->okButton()->click();
    });
    Stored s = stored("K1");
    EXPECT_EQ(s.text(kvl::AMORTISMANAYIRMASEKLI), "B");
    // The mode chosen for the vehicle must not be stored with a building, where the user can no
    // longer see it.
    EXPECT_EQ(s.text(kvl::KISTHESAPSEKLI), "");

    // The opposite case: an asset stored as a vehicle with a mode shows that mode when opened, and
    // keeps it through a save that touches nothing.
    addAsset("K2", [](char* r) {
        dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "T");
        dictionary::setText(r, kvl::KISTHESAPSEKLI, "A");
    });
    runForm(runtime::request::Change, "K2", [&](FKorvelan* form) {
        EXPECT_TRUE(form->control("partYearOptions")->isVisibleTo(form));
        EXPECT_TRUE(form->findChild<QRadioButton*>("monthlyOption")->isChecked());
        form->okButton()->click();
    });
    EXPECT_EQ(stored("K2").text(kvl::KISTHESAPSEKLI), "A");
}

TEST_F(FKorvelanTest, RightsHideTheTabsAndTheSave) {
    // Rights rows count once the master flag is off. The fixture switches it on, so the other
    // tests need no rows.
    fx.process.GloMasterUser = false;
    addAsset("K1");
    runForm(runtime::request::Change, "K1", [&](FKorvelan* form) {
        // No rows at all: nothing may be saved and no tab is shown.
        EXPECT_FALSE(form->okButton()->isVisibleTo(form));
        for (int tab = 0; tab < 3; ++tab) {
            EXPECT_FALSE(form->tabs()->isTabVisible(tab)) << tab;
        }
    });
    // The first letters of rows 1101, 1102 and 1103 are E, H and E, and the three tabs come out
    // shown, hidden and shown. Row 1102 has E in its other four places and its tab is still
    // hidden, so those letters do not open it.
    addRights(setup, "AHMET", 1100, "EEHEH");
    addRights(setup, "AHMET", 1101, "EHHHH");
    addRights(setup, "AHMET", 1102, "HEEEE");
    addRights(setup, "AHMET", 1103, "EHHHH");
    runForm(runtime::request::Change, "K1", [&](FKorvelan* form) {
        EXPECT_TRUE(form->okButton()->isVisibleTo(form));
        EXPECT_TRUE(form->tabs()->isTabVisible(0));
        EXPECT_FALSE(form->tabs()->isTabVisible(1));
        EXPECT_TRUE(form->tabs()->isTabVisible(2));
    });
    // The same rows stay on file, including the one that hid the second tab. The master flag
    // overrides them.
    fx.process.GloMasterUser = true;
    runForm(runtime::request::Change, "K1", [&](FKorvelan* form) {
        EXPECT_TRUE(form->okButton()->isVisibleTo(form));
        EXPECT_TRUE(form->tabs()->isTabVisible(1));
    });
}

TEST_F(FKorvelanTest, ViewModeShowsAndCloses) {
    addAsset("K1");
    const int response = runForm(runtime::request::View, "K1", [&](FKorvelan* form) {
        EXPECT_EQ(form->windowTitle(), "View Record");
        EXPECT_TRUE(form->entry("nameEntry")->isReadOnly());
        EXPECT_FALSE(form->ratesFromRateButton()->isEnabled());
        EXPECT_EQ(shownIn(form, "nameEntry"), "Masa");
        // OK in view mode just closes the form, so the response below is Cancelled although OK was
        // pressed.
        form->okButton()->click();
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(response, runtime::response::Cancelled);
}

TEST_F(FKorvelanTest, AnUnknownGroupIsChosenFromTheGroupList) {
    runForm(runtime::request::Insert, {}, [&](FKorvelan* form) {
        // Registered before the group is typed, because accepting the unknown code 9 opens the
        // list at once. The handler goes to the last row, group 200, and selects it, and the entry
        // then takes that code in place of the 9.
        onNextWindow<registry::GrubListesi>([](registry::GrubListesi* list) {
            list->browse()->end();
            list->selectButton()->click();
        });
        enter(form, "groupEntry", "9");
        EXPECT_EQ(shownIn(form, "groupEntry"), "200");
    });
}

TEST_F(FKorvelanTest, ListInsertCopyAndFindTheCopyByItsCode) {
    // Gives the source asset values that a copy must not take over, along with a method, a type
    // and a part-year mode that differ from those of a new asset.
    addAsset("K1", [](char* r) {
        dictionary::setReal(r, kvl::SERMAYEAKTARILANFON, 75);
        dictionary::setReal(r, kvl::BIRIKMISDEGERLEMEFONU, 300);
        dictionary::setText(r, kvl::SERMAYEAKTARIMTARIHI, "2012");
        dictionary::setText(r, kvl::HESAPSEKLI, "H");
        dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "T");
        dictionary::setText(r, kvl::KISTHESAPSEKLI, "A");
    });
    runtime::Thread t(fx.process);
    Shown<registry::KorvelanListesi> list(t);
    onNextWindow<FKorvelan>([&](FKorvelan* form) {
        EXPECT_EQ(form->windowTitle(), "YeniGir");
        EXPECT_EQ(shownIn(form, "codeEntry"), "K1");
        EXPECT_EQ(shownIn(form, "nameEntry"), "Masa");
        // The copy starts with all 10 pieces held, not the 4 left on the source, because exits of
        // the source are not exits of the copy.
        EXPECT_EQ(shownIn(form, "remainingEntry"), "10");
        // Method and type go back to those of a new asset, although the source holds H and T. The
        // part-year choice is hidden as a result.
        EXPECT_TRUE(form->findChild<QRadioButton*>("normalOption")->isChecked());
        EXPECT_TRUE(form->findChild<QRadioButton*>("fixtureOption")->isChecked());
        EXPECT_FALSE(form->control("partYearOptions")->isVisibleTo(form));
        // The copied code is refused at save; a new one is given.
        form->okButton()->click();
        // K1 is already on file, so the save was refused and the form stayed open for another
        // code.
        EXPECT_TRUE(form->isVisible());
        enter(form, "codeEntry", "K1-KOPYA");
        form->okButton()->click();
    });
    list->copyButton()->click();
    // The copy opens its form after the click is over.
    deliverQueuedEvents();
    const Stored s = stored("K1-KOPYA");
    ASSERT_TRUE(s.found);
    // The fund amounts and the transfer year are cleared in the copy, while the yearly rates,
    // checked below through year 5, are carried over.
    EXPECT_EQ(s.real(kvl::SERMAYEAKTARILANFON), 0);
    EXPECT_EQ(s.real(kvl::BIRIKMISDEGERLEMEFONU), 0);
    EXPECT_EQ(s.text(kvl::SERMAYEAKTARIMTARIHI), "");
    EXPECT_EQ(s.real(kvl::KALANMIKTAR), 10);
    EXPECT_EQ(s.text(kvl::KISTHESAPSEKLI), "");
    EXPECT_EQ(s.real(kvl::AMORTISMANAYIRMAORANI, 5), 20);
    // Clearing the fields in the copy must not reach the source record.
    EXPECT_EQ(stored("K1").real(kvl::SERMAYEAKTARILANFON), 75);
    ASSERT_FALSE(fx.ui.shown.empty());
    EXPECT_EQ(fx.ui.shown[0].caption, "Duplicate Key Error");

    // The copy is found by typing its code, and the next insert starts blank again.
    typeText(list->codeEntry(), "K1-");
    ui::Browse* b = list->browse();
    // The three characters typed already lead past K1 to the first code that begins with them.
    EXPECT_EQ(b->cellText(b->highlightedRow(), 0).trimmed(), "K1-KOPYA");
    onNextWindow<FKorvelan>([&](FKorvelan* form) {
        // The copied values must not stay behind for the next ordinary insert.
        EXPECT_EQ(shownIn(form, "codeEntry"), "");
        form->close();
    });
    list->insertButton()->click();
}

TEST_F(FKorvelanTest, AChangeShowsInTheListAtOnceAndAnotherStationsChangeIsNotOverwritten) {
    addAsset("K1");
    addAsset("K2");
    runtime::Thread t(fx.process);
    Shown<registry::KorvelanListesi> list(t);
    ui::Browse* b = list->browse();
    QTableView* table = b->table();
    // Selects the second asset, so the refresh is checked on a row other than the first.
    // visualRect gives viewport coordinates, which is why the click goes to the viewport and not
    // to the table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(b->model()->index(1, 0)).center());
    onNextWindow<FKorvelan>([&](FKorvelan* form) {
        EXPECT_EQ(form->windowTitle(), "Değiştir");
        enter(form, "nameEntry", "Çalışma Masası");
        enter(form, "amountEntry", "75");
        form->okButton()->click();
    });
    list->changeButton()->click();
    // The row is redrawn in its place with the new name and amount, and the highlight stays on it,
    // so the user does not lose the position.
    EXPECT_EQ(b->cellText(1, 0).trimmed(), "K2");
    EXPECT_EQ(b->cellText(1, 3).trimmed(), "Çalışma Masası");
    EXPECT_EQ(b->cellText(1, 8).trimmed(), "75.00");
    EXPECT_EQ(b->highlightedRow(), 1);

    // Another station renames K2 while the form is open here: the save is refused, and the
    // list shows the other station's name, not this form's.
    onNextWindow<FKorvelan>([&](FKorvelan* form) {
        enter(form, "nameEntry", "Bizim Ad");
        // A second thread with buffers of its own plays the other station. It rewrites K2 after
        // this form has read it and before the form saves, so the stored record no longer matches
        // the one the form started from.
        runtime::Thread other(fx.process);
        other.relation(FileId::Korvelan).open();
        store::RecordFile& f = other.file(FileId::Korvelan);
        f.clear();
        dictionary::setText(f.buffer(), kvl::KORVELANKODU, "K2");
        ASSERT_EQ(f.get(kvl::keykod), 0);
        dictionary::setText(f.buffer(), kvl::KORVELANADI, "Öteki İstasyon");
        ASSERT_EQ(f.put(), 0);
        other.relation(FileId::Korvelan).close();
        form->okButton()->click();
        // The refused save may leave the form open. It has to be cancelled then, or the click that
        // opened it would not return.
        if (form->isVisible()) {
            form->cancelButton()->click();
        }
    });
    list->changeButton()->click();
    ASSERT_FALSE(fx.ui.shown.empty());
    // Looks at the last message shown.
    EXPECT_EQ(fx.ui.shown.back().caption, "Record Was Not Updated");
    EXPECT_EQ(stored("K2").text(kvl::KORVELANADI), "Öteki İstasyon");
    // The list is refreshed from the file after the refusal too, so it agrees with the record
    // checked above and not with the text typed in the form.
    EXPECT_EQ(b->cellText(1, 3).trimmed(), "Öteki İstasyon");
}

TEST_F(FKorvelanTest, TheHistoryKeyRecallsTheLastSavedAssetButNotItsRates) {
    runtime::Thread t(fx.process);
    Shown<registry::KorvelanListesi> list(t);
    onNextWindow<FKorvelan>([&](FKorvelan* form) {
        enter(form, "codeEntry", "H1");
        enter(form, "groupEntry", "100");
        enter(form, "nameEntry", "Torna");
        enter(form, "purchaseDateEntry", "03.05.2010");
        enter(form, "rateEntry", "25");
        // A rate of 25 fills the table, so the saved asset has a first-year rate that could be
        // recalled.
        form->findChild<QPushButton*>("ratesFromRateButton")->click();
        form->okButton()->click();
    });
    list->insertButton()->click();
    // Printing the collected messages tells why the save was refused if the asset is missing.
    ASSERT_TRUE(stored("H1").found) << ::testing::PrintToString(fx.ui.texts());
    // Makes sure the rate really was stored. Without this, the blank rate at the end could also
    // mean that there was nothing to recall.
    ASSERT_EQ(stored("H1").real(kvl::AMORTISMANAYIRMAORANI, 1), 25);
    QString name, firstRate;
    onNextWindow<FKorvelan>([&](FKorvelan* form) {
        // Builds the key event by hand because QTest::keyClick takes no native scan code, and the
        // history key is sent with one from ui::historyScanCode. sendEvent delivers at once, so
        // the entries can be read on the following lines.
        const auto pressHistoryKey = [](QWidget* target) {
            target->setFocus();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::ControlModifier,
                            ui::historyScanCode(), 0, 0, QStringLiteral("'"));
            QApplication::sendEvent(target, &press);
        };
        pressHistoryKey(form->entry("nameEntry"));
        pressHistoryKey(form->yearRateEntry(1));
        // Both texts are taken while the form is still open and compared after the list's click
        // has returned.
        name = form->entry("nameEntry")->text().trimmed();
        firstRate = form->yearRateEntry(1)->text().trimmed();
        form->close();
    });
    list->insertButton()->click();
    EXPECT_EQ(name, "Torna");
    // The same key in a rate entry brings nothing back: the name is recalled from the last saved
    // asset, the yearly rates are not.
    EXPECT_EQ(firstRate, "");
}

} // namespace
} // namespace korvelan::testing
