// The asset list and the asset select list driven offscreen through their real widgets:
// captions and columns, the held-assets filter and the red rows, the locators of the three
// orders, the rights of the register's menu numbers, the delete guard with its messages
// and what it leaves in the accrual files, copy-insert, and the select mode.
#include "register/windows/KorvelanListesi.h"
#include "engine/windows/AmortismanHesabiWindow.h"
#include "engine/windows/VKorvelanWindow.h"
#include "platform/calendar/Calendar.h"
#include "register/windows/FKorvelan.h"
#include "register/windows/KorvelanSatisiWindow.h"
#include "register/windows/KorvelanTransferWindow.h"
#include "register/windows/SecKorvelanListesi.h"
#include "support/AssetSeed.h"
#include "support/XlsxReader.h"
#include "ui/UiTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace korvelan::testing {
namespace {

using dictionary::FileId;
using registry::KorvelanListesi;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace otah = dictionary::otah;
namespace sde = dictionary::sde;
namespace yas = dictionary::yas;
namespace deg = dictionary::deg;

// An aggregate, so tests name just the leading values and let the rest default. For example {"B1",
// "100", 5, 2020, 3, 15, 5} is code B1, group 100, 5 units still held, bought on 15.03.2020, 5
// units bought. The order of the members is therefore part of every test's data and must not
// change.
struct AssetRow {
    std::string code;
    std::string group = "100";
    double held = 1;
    int year = 2020;
    int month = 3;
    int day = 15;
    double quantity = 1;
};

// Fills one asset through the helper of the enclosing namespace. The call is qualified because an
// unqualified one would also consider this overload. Price, total, useful life and rate are the
// same for every asset, so the tests can check their formatting against fixed texts.
void addAsset(runtime::Thread& t, const AssetRow& a) {
    testing::addAsset(t, a.code, [&](char* r) {
        dictionary::setText(r, kvl::KORVELANGRUBU, a.group);
        dictionary::setText(r, kvl::KORVELANADI, "Korvelan " + a.code);
        dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(a.year, a.month, a.day));
        // The fiscal year is a text field of its own and simply repeats the purchase year. The
        // accruals test relies on it: an asset bought in 2017 must show 2017 as its first year.
        dictionary::setText(r, kvl::DONEMYILI, std::to_string(a.year));
        dictionary::setReal(r, kvl::MIKTAR, a.quantity);
        // The quantity bought and the quantity left are stored separately. The list's filter and
        // the red rows depend on this one, so a held value of 0 or below makes an asset that is no
        // longer held without touching the quantity bought.
        dictionary::setReal(r, kvl::KALANMIKTAR, a.held);
        dictionary::setReal(r, kvl::BIRIMTUTAR, 1234567.5);
        dictionary::setReal(r, kvl::TUTAR, 1234567.5);
        dictionary::setText(r, kvl::HESAPSEKLI, "N");
        dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "D");
        dictionary::setReal(r, kvl::AMORTISMANERITMEYILI, 5);
        // The last argument picks an element of an array field, counted from 1. The rate is
        // written to the first element, which the list shows as 20.00.
        dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 20, 1);
    });
}

// An accrual record with a value in one year (0 for none), and a previous-period record.
void addAccruals(runtime::Thread& t, const std::string& code, int year, double value) {
    // The year is a position in the array counted from 1, not a calendar year. With year 2 and
    // value 700 the second element gets 700 and the first stays unset; with year 0 the record
    // exists but carries no value. The delete guard tells these cases apart by the first element.
    addRecord(t, FileId::Tahakkuk, [&](char* r) {
        dictionary::setText(r, tah::KORVELANKODU, code);
        if (year > 0) {
            dictionary::setReal(r, tah::KALANNETDEGER, value, year);
        }
    });
    addRecord(t, FileId::OTahakkuk,
              [&](char* r) { dictionary::setText(r, otah::KORVELANKODU, code); });
}

// Reads the first column from top to bottom, so the result checks both which assets are listed and
// their order. The cells are trimmed because the tests compare bare codes.
std::vector<std::string> codes(ui::Browse* browse) {
    std::vector<std::string> out;
    for (int r = 0; r < browse->model()->rowCount(); ++r) {
        out.push_back(browse->cellText(r, 0).trimmed().toStdString());
    }
    return out;
}

class KorvelanListesiTest : public ::testing::Test {
protected:
    // The members are already built when this body runs. The user is a master by default, so
    // rights do not get in the way of the other tests; a test about rights clears the flag before
    // it opens the list.
    KorvelanListesiTest() {
        application();
        fx.process.GloKullaniciId = "AHMET";
        fx.process.GloMasterUser = true;
    }

    // The value that the lookup returns is ignored and just the found flag counts. The record is
    // searched in the data files and not in the list, so a row missing from the screen cannot be
    // mistaken for a deleted record.
    bool exists(FileId file, int key, const store::FieldDef& field, const std::string& code) {
        bool found = false;
        fieldOf(fx.process, file, key, field, code, field, &found);
        return found;
    }
    // Uses a thread of its own, so the record buffer and position of the list under test stay as
    // they are. A missing asset gives -999, which cannot be confused with the quantities the tests
    // expect, such as 0, 3 or -2.
    double remaining(const std::string& code) {
        runtime::Thread reader(fx.process);
        reader.relation(FileId::Korvelan).open();
        store::RecordFile& f = reader.file(FileId::Korvelan);
        // The buffer is cleared before the key is filled, so the read depends on the code alone. A
        // result of 0 from the read means the record was found.
        f.clear();
        dictionary::setText(f.buffer(), kvl::KORVELANKODU, code);
        const double r =
            f.get(kvl::keykod) == 0 ? dictionary::getReal(f.buffer(), kvl::KALANMIKTAR) : -999;
        reader.relation(FileId::Korvelan).close();
        return r;
    }
    // The company's fiscal year from January to December.
    void addCompany(const char* workingYear) {
        addRecord(setup, FileId::Yasal, [&](char* r) {
            dictionary::setText(r, yas::DONEMBASIAY, "1");
            dictionary::setText(r, yas::DONEMSONUAY, "12");
            // The working year is the part that differs between tests: 2020 for the depreciation
            // run, and 2021 for the exit dated 10.05.2021, so both fall inside the company's open
            // year.
            dictionary::setText(r, yas::CALISILANYIL, workingYear);
        });
    }
    bool assetExists(const std::string& code) {
        return exists(FileId::Korvelan, kvl::keykod, kvl::KORVELANKODU, code);
    }
    bool accrualsExist(const std::string& code) {
        return exists(FileId::Tahakkuk, tah::keykod, tah::KORVELANKODU, code);
    }
    bool previousExist(const std::string& code) {
        return exists(FileId::OTahakkuk, otah::keykod, otah::KORVELANKODU, code);
    }

    // Picks the row with a real mouse click, as a user would. It returns void because the ASSERT
    // macro needs that; a failed assertion leaves this helper but not the calling test. The row
    // has to be in view, since the click goes to the cell's place in the viewport, so this suits
    // short lists.
    static void highlight(ui::Browse* browse, const std::string& code) {
        const auto all = codes(browse);
        // The codes come back in row order, so the position found here is also the model row to
        // click.
        const auto at = std::find(all.begin(), all.end(), code);
        ASSERT_NE(at, all.end()) << code;
        QTableView* table = browse->table();
        QTest::mouseClick(
            table->viewport(), Qt::LeftButton, {},
            table->visualRect(browse->model()->index(static_cast<int>(at - all.begin()), 0))
                .center());
    }

    // Must stay declared before the seeding thread, which is built from its process and has to be
    // destroyed before it.
    ProcessFixture fx;
    runtime::Thread setup{fx.process};
};

TEST_F(KorvelanListesiTest, ShowsItsCaptionColumnsTabsAndButtons) {
    addAsset(setup, {"K1"});
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    ASSERT_TRUE(list.opened());
    EXPECT_EQ(list->windowTitle().toStdString(), "Korvelan Listesi");
    std::vector<std::string> headers;
    for (const auto& c : list->browse()->columns()) {
        // A column inside a group is written as header/group and a column without one as the bare
        // header, so a single comparison checks the texts, the grouping and the order.
        headers.push_back(c.header + (c.group.empty() ? "" : "/" + c.group));
    }
    // The positions here are the column numbers used throughout these tests: 0 is the code, 4 the
    // purchase date, 6 the quantity left, 11 the useful life and 12 the rate. Moving a column
    // means changing those checks too.
    const std::vector<std::string> expected{
        "Kodu",        "Grub",         "Yılı/Başl.",  "Korvelan Adı", "Alım Tarihi",
        "Alım/Miktar", "Kalan/Miktar", "Birim Tutar", "Tutar",        "HS/Amor.",
        "AT/Amor.",    "F.Ö/Amor.",    "%/Amor."};
    EXPECT_EQ(headers, expected);
    ui::Browse* b = list->browse();
    EXPECT_EQ(b->cellText(0, 0).trimmed(), "K1");
    EXPECT_EQ(b->cellText(0, 4).trimmed(), "15.03.2020");
    // The stored 1234567.5 is shown with grouped thousands and two decimals, while the useful life
    // below has no decimals.
    EXPECT_EQ(b->cellText(0, 7).trimmed(), "1,234,567.50");
    EXPECT_EQ(b->cellText(0, 11).trimmed(), "5");
    EXPECT_EQ(b->cellText(0, 12).trimmed(), "20.00");
    QTabWidget* tabs = b->tabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Korvelan Kodu");
    EXPECT_EQ(tabs->tabText(1), "Grubu");
    EXPECT_EQ(tabs->tabText(2), "Alım Tarihi");
    QStringList prompts;
    for (QLabel* label : list->findChildren<QLabel*>()) {
        prompts << label->text();
    }
    EXPECT_TRUE(prompts.contains("Korvelan Kodu :"));
    EXPECT_TRUE(prompts.contains("Korvelan Grubu :"));
    const std::pair<QPushButton*, const char*> buttons[] = {
        {list->insertButton(), "&YeniGir"},
        {list->changeButton(), "&Değiştir"},
        {list->deleteButton(), "&Sil"},
        {list->copyButton(), "Kopyala"},
        {list->excelButton(), "Excel"},
        {list->closeButton(), "&Kapat"},
        {list->labelButton(), "Barkod Yaz"},
        {list->depreciationButton(), "Amortisman Hesabı"},
        {list->accrualsButton(), "Amortisman Değerleri"},
        {list->transferButton(), "Transfer"},
        {list->exitButton(), "Korvelan Cıkışı"},
        {list->selectButton(), "S&eçim"}};
    for (const auto& [button, text] : buttons) {
        EXPECT_EQ(button->text().toStdString(), text);
        // Opened without a request, the list shows every button in this table except the select
        // button. Visibility is asked relative to the list, so the answer does not depend on the
        // window's own state.
        EXPECT_EQ(button->isVisibleTo(list.get()), button != list->selectButton()) << text;
    }
    EXPECT_EQ(list->showAllCheck()->text(), "Hepsini Göster");
    EXPECT_FALSE(list->showAllCheck()->isChecked());
}

// The three assets cover the sides of the limit: 2 is held, 0 and -1 are not. The filter and the
// colour must agree, so a negative quantity is hidden and painted just like 0.
TEST_F(KorvelanListesiTest, AssetsNoLongerHeldShowOnlyWithHepsiniGosterAndInRed) {
    addAsset(setup, {"A", "100", 2});
    addAsset(setup, {"B", "100", 0});
    addAsset(setup, {"C", "100", -1});
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    ui::Browse* b = list->browse();
    EXPECT_EQ(codes(b), std::vector<std::string>{"A"});
    list->showAllCheck()->click();
    EXPECT_EQ(codes(b), (std::vector<std::string>{"A", "B", "C"}));
    const QColor red(255, 0, 0);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < static_cast<int>(b->columns().size()); ++column) {
            const QModelIndex at = b->model()->index(row, column);
            // Row 0 is A with 2 left and stays uncoloured. In the other two rows each column is
            // red except F.Ö, which this condition leaves out.
            const bool redRow =
                row > 0 && b->columns()[static_cast<std::size_t>(column)].header != "F.Ö";
            EXPECT_EQ(b->model()->data(at, Qt::ForegroundRole).value<QColor>() == red, redRow)
                << row << " " << column;
            // The highlighted row takes its background from this role, so the red remains
            // recognisable when the cursor stands on the row.
            EXPECT_EQ(
                b->model()->data(at, ui::BrowseModel::SelectedBackgroundRole).value<QColor>() ==
                    red,
                redRow)
                << row << " " << column;
            // The normal background and the selected text colour have to stay unset, so that the
            // view's defaults apply. A valid colour in either role would change how the row looks.
            EXPECT_FALSE(b->model()->data(at, Qt::BackgroundRole).isValid());
            EXPECT_FALSE(b->model()->data(at, ui::BrowseModel::SelectedTextRole).isValid());
        }
    }
    list->showAllCheck()->click();
    EXPECT_EQ(codes(b), std::vector<std::string>{"A"});
}

TEST_F(KorvelanListesiTest, EachTabOrdersTheListAndItsEntryFindsAsTyped) {
    // Codes, groups and dates are chosen to tell the orders apart. By code the three run K100,
    // K200, K300; by group and by date they run K300, K200, K100. A tab that kept the code order
    // would fail.
    addAsset(setup, {"K300", "100", 1, 2019});
    addAsset(setup, {"K100", "300", 1, 2021});
    addAsset(setup, {"K200", "200", 1, 2020});
    for (int i = 0; i < 40; ++i) {
        // Forty more rows make the list long enough for the search to matter. The remainder
        // spreads them over the years 2000 to 2019, two assets for each year, so the oldest date
        // is 15.03.2000 and none is newer than K100 of 2021.
        addAsset(setup, {"M" + std::to_string(100 + i), "900", 1, 2000 + i % 20});
    }
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    ui::Browse* b = list->browse();
    typeText(list->codeEntry(), "K2");
    EXPECT_EQ(b->cellText(b->highlightedRow(), 0).trimmed(), "K200");
    // The typed characters add up: K2 becomes K200, which is still the same asset.
    typeText(list->codeEntry(), "00");
    EXPECT_EQ(b->cellText(b->highlightedRow(), 0).trimmed(), "K200");
    // The entry now holds K2009, which no asset has. The highlight moves to the next code in
    // order, K300, instead of staying on the last match.
    typeText(list->codeEntry(), "9");
    EXPECT_EQ(b->cellText(b->highlightedRow(), 0).trimmed(), "K300");

    b->tabs()->setCurrentIndex(1);
    // Each order has an entry of its own. Typing 3 finds group 300, which belongs to K100 alone.
    typeText(list->groupEntry(), "3");
    EXPECT_EQ(b->cellText(b->highlightedRow(), 0).trimmed(), "K100");
    EXPECT_EQ(b->cellText(b->highlightedRow(), 1).trimmed(), "300");

    b->tabs()->setCurrentIndex(2);
    // The date order has no entry to type in here, so its two ends are checked instead.
    b->home();
    EXPECT_EQ(b->cellText(0, 4).trimmed(), "15.03.2000");
    b->end();
    EXPECT_EQ(b->cellText(b->highlightedRow(), 0).trimmed(), "K100"); // bought in 2021
}

// One row of the rights table: what is stored for the user, and what the list must then offer. The
// caption of the change button is checked even where the button is hidden.
struct RightsCase {
    const char* what;
    bool master;
    std::vector<std::pair<double, const char*>> rows;
    bool insert, change, remove;
    const char* changeText;
    std::vector<bool> procedures; // excel, depreciation, accruals, transfer, exit, label
};

TEST_F(KorvelanListesiTest, RightsOfTheRegisterHideWhatIsDenied) {
    addAsset(setup, {"K1"});
    const std::vector<bool> none(6, false);
    const std::vector<bool> all(6, true);
    // As the expectations show, in the letters of 1100 the third goes with insert and copy, and
    // the last two with change and delete. EEHHH, with the second but not the fourth, keeps the
    // change button and renames it Izle. For the numbers 1110 to 1160 a leading E is enough to
    // show the button.
    const RightsCase cases[] = {
        {"no row", false, {}, false, false, false, "&Değiştir", none},
        {"everything",
         false,
         {{1100, "EEEEE"},
          {1110, "EHHHH"},
          {1120, "EHHHH"},
          {1130, "EHHHH"},
          {1140, "EHHHH"},
          {1150, "EHHHH"},
          {1160, "EHHHH"}},
         true,
         true,
         true,
         "&Değiştir",
         all},
        {"view without change", false, {{1100, "EEHHH"}}, false, true, false, "Izle", none},
        {"change without insert", false, {{1100, "EHHEE"}}, false, true, true, "&Değiştir", none},
        {"insert only, label only",
         false,
         {{1100, "EHEHH"}, {1160, "EHHHH"}},
         true,
         false,
         false,
         "&Değiştir",
         {false, false, false, false, false, true}},
        {"a shown row of another number grants nothing here",
         false,
         {{1120, "HEEEE"}},
         false,
         false,
         false,
         "&Değiştir",
         none},
        {"master", true, {}, true, true, true, "&Değiştir", all},
    };
    for (const RightsCase& c : cases) {
        // Each case gets its own process and data, so rights rows stored for one case cannot count
        // in the next.
        ProcessFixture local;
        local.process.GloKullaniciId = "AHMET";
        local.process.GloMasterUser = c.master;
        runtime::Thread s(local.process);
        addAsset(s, {"K1"});
        for (const auto& [menu, letters] : c.rows) {
            addRights(s, "AHMET", menu, letters);
        }
        runtime::Thread t(local.process);
        Shown<KorvelanListesi> list(t);
        QWidget* w = list.get();
        EXPECT_EQ(list->insertButton()->isVisibleTo(w), c.insert) << c.what;
        EXPECT_EQ(list->copyButton()->isVisibleTo(w), c.insert) << c.what;
        EXPECT_EQ(list->changeButton()->isVisibleTo(w), c.change) << c.what;
        EXPECT_EQ(list->deleteButton()->isVisibleTo(w), c.remove) << c.what;
        EXPECT_EQ(list->changeButton()->text().toStdString(), c.changeText) << c.what;
        QPushButton* procedures[] = {list->excelButton(),    list->depreciationButton(),
                                     list->accrualsButton(), list->transferButton(),
                                     list->exitButton(),     list->labelButton()};
        // The buttons above stand in the same order as the procedures of the case; the two lists
        // are matched by position alone.
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(procedures[i]->isVisibleTo(w), c.procedures[i]) << c.what << " " << i;
        }
        // Denied keys do nothing either: no form opens, no question is asked.
        QTest::keyClick(list->browse()->table(), Qt::Key_Delete);
        // Where delete is granted the key does bring up the question, so an empty message record
        // can be required in the denied cases only.
        if (!c.remove) {
            EXPECT_TRUE(local.ui.shown.empty()) << c.what;
        }
    }
}

TEST_F(KorvelanListesiTest, WithoutARightsRowNoKeyClickOrPopupEntryOpensTheForm) {
    // A master user needs no rights rows, so the flag is cleared before the list is opened to make
    // the missing row count.
    fx.process.GloMasterUser = false;
    addAsset(setup, {"K1"});
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    // Set up before the keys are sent, so that a form opened by any of the three ways below is
    // noticed.
    noWindow<registry::FKorvelan>();
    QTableView* table = list->browse()->table();
    QTest::keyClick(table, Qt::Key_Insert);
    QTest::keyClick(table, Qt::Key_Return);
    doubleClick(table->viewport(),
                table->visualRect(list->browse()->model()->index(0, 0)).center());
    // Runs the events still waiting, so a form whose opening was merely queued would appear before
    // the test ends.
    deliverQueuedEvents();
    EXPECT_TRUE(list->browse()->popupMenu()->actions().isEmpty());
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(KorvelanListesiTest, IzleIsAlsoWhatEnterADoubleClickAndThePopupDo) {
    fx.process.GloMasterUser = false;
    addAsset(setup, {"K1"});
    addRights(setup, "AHMET", 1100, "EEHHH");
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    QStringList popup;
    const auto menu = list->browse()->popupMenu();
    for (QAction* a : menu->actions()) {
        popup << a->text();
    }
    EXPECT_EQ(popup, QStringList{"Izle"});
    QStringList captions;
    // The first round presses Enter and the second double-clicks the first row. Both have to end
    // in the same viewing form as the Izle entry of the popup.
    for (int way = 0; way < 2; ++way) {
        // Registered anew in each round and before the action, because the form has to be closed
        // from inside this callback. The caption is collected here, while the form is still open.
        onNextWindow<registry::FKorvelan>([&](registry::FKorvelan* form) {
            captions << form->windowTitle();
            EXPECT_FALSE(form->okButton()->isVisible());
            form->close();
        });
        QTableView* table = list->browse()->table();
        if (way == 0) {
            QTest::keyClick(table, Qt::Key_Return);
        } else {
            doubleClick(table->viewport(),
                        table->visualRect(list->browse()->model()->index(0, 0)).center());
        }
    }
    EXPECT_EQ(captions, (QStringList{"View Record", "View Record"}));
}

TEST_F(KorvelanListesiTest, IzleOpensTheAssetForViewingOnly) {
    fx.process.GloMasterUser = false;
    addAsset(setup, {"K1"});
    addRights(setup, "AHMET", 1100, "EEHHH");
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    // Starts with a value that is no expected request, so the test also fails if no form opens at
    // all.
    int request = -1;
    QString caption;
    onNextWindow<registry::FKorvelan>([&](registry::FKorvelan* form) {
        request = form->request();
        caption = form->windowTitle();
        form->close();
    });
    // The button is pressed under its Izle caption. The rights row lacks the change letter, so the
    // form must receive the View request and not a change.
    list->changeButton()->click();
    EXPECT_EQ(request, runtime::request::View);
    EXPECT_EQ(caption, "View Record");
}

TEST_F(KorvelanListesiTest, KopyalaIsDisabledOnAnEmptyList) {
    runtime::Thread t(fx.process);
    {
        // The inner block closes this list before an asset is added, so the second list starts
        // from the new content of the file.
        Shown<KorvelanListesi> list(t);
        EXPECT_FALSE(list->copyButton()->isEnabled());
        // Qt ignores a click on a disabled button; the check below confirms that nothing was
        // asked.
        list->copyButton()->click();
        QApplication::processEvents();
        EXPECT_TRUE(fx.ui.shown.empty());
    }
    addAsset(setup, {"K1", "100", 0}); // not held: the list is still empty
    Shown<KorvelanListesi> list(t);
    EXPECT_FALSE(list->copyButton()->isEnabled());
    // Showing all assets brings K1 into the list, and the button has to follow the visible rows,
    // not the number of records in the file.
    list->showAllCheck()->click();
    EXPECT_TRUE(list->copyButton()->isEnabled());
}

TEST_F(KorvelanListesiTest, DeclinedDeleteQuestionLeavesEverything) {
    addAsset(setup, {"K1"});
    // Both accrual files get a record without any value, so the guard has no reason to object and
    // the declined question alone must protect the data.
    addAccruals(setup, "K1", 0, 0);
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    fx.ui.answer({2}); // "&Hayır"
    list->deleteButton()->click();
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Onay Ekranı");
    EXPECT_EQ(fx.ui.shown[0].text, "Korvelan Tanımı Silinsin mi ?");
    EXPECT_EQ(fx.ui.shown[0].buttons, "&Evet|&Hayır");
    EXPECT_TRUE(assetExists("K1"));
    EXPECT_TRUE(accrualsExist("K1"));
    EXPECT_TRUE(previousExist("K1"));
}

TEST_F(KorvelanListesiTest, AnAssetWithCalculatedFirstYearIsNotDeleted) {
    addAsset(setup, {"K1"});
    // A value in the first year is what blocks the delete; compare the test below, where a value
    // in the second year does not.
    addAccruals(setup, "K1", 1, 1500);
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    fx.ui.answer({1});
    list->deleteButton()->click();
    // The question comes first and the guard speaks after it was accepted, so two messages are
    // expected: the question and the warning. The framework's own confirmation is not reached.
    ASSERT_EQ(fx.ui.shown.size(), 2u);
    EXPECT_EQ(fx.ui.shown[1].caption, "Uyarı Ekranı");
    EXPECT_EQ(fx.ui.shown[1].text, "Tahakkuk Hesaplanmış, Silemezsiniz!");
    EXPECT_EQ(fx.ui.shown[1].buttons, "&Tamam");
    EXPECT_TRUE(assetExists("K1"));
    EXPECT_TRUE(accrualsExist("K1"));
    EXPECT_EQ(codes(list->browse()), std::vector<std::string>{"K1"});
}

TEST_F(KorvelanListesiTest, DeleteTakesTheAccrualRecordsOnlyWithTheAsset) {
    // Accruals in a later year only: the first year was never calculated, so it may go.
    addAsset(setup, {"K1"});
    addAccruals(setup, "K1", 2, 700);
    addAsset(setup, {"K2"});
    addAccruals(setup, "K2", 0, 0);
    addAsset(setup, {"K3"}); // no accrual record at all
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);

    // The framework's own confirmation declined: nothing is lost.
    highlight(list->browse(), "K1");
    // Two questions follow each other: the register's own is accepted with 1, the framework's is
    // declined with 2. The accrual records must therefore not be removed between the two, or a
    // declined delete would leave an asset without them.
    fx.ui.answer({1, 2});
    list->deleteButton()->click();
    ASSERT_EQ(fx.ui.shown.size(), 2u);
    EXPECT_EQ(fx.ui.shown[1].text, "Are you sure you want to delete the highlighted record?");
    EXPECT_TRUE(assetExists("K1"));
    EXPECT_TRUE(accrualsExist("K1"));
    EXPECT_TRUE(previousExist("K1"));

    fx.ui.answer({1, 1});
    list->deleteButton()->click();
    EXPECT_FALSE(assetExists("K1"));
    EXPECT_FALSE(accrualsExist("K1"));
    EXPECT_FALSE(previousExist("K1"));
    // K2 has accrual records of its own, so this shows that the removal is limited to the code of
    // the deleted asset.
    EXPECT_TRUE(accrualsExist("K2"));

    highlight(list->browse(), "K3");
    fx.ui.answer({1, 1});
    // The Delete key has to take the same way as the button, with both questions, and must cope
    // with an asset that has no accrual records to remove.
    QTest::keyClick(list->browse()->table(), Qt::Key_Delete);
    EXPECT_FALSE(assetExists("K3"));
    EXPECT_TRUE(accrualsExist("K2"));
    EXPECT_EQ(codes(list->browse()), std::vector<std::string>{"K2"});
    EXPECT_EQ(fx.ui.shown.size(), 6u); // two questions for each delete, no warning
}

TEST_F(KorvelanListesiTest, TheExitButtonRefusesAnAssetWithNothingLeft) {
    addAsset(setup, {"K0", "100", 0});
    addAsset(setup, {"KN", "100", -2});
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    list->showAllCheck()->click();
    // The first exit window that opens, and for which asset.
    QString firstOpenedFor;
    // Registered before the first click on purpose. If the exit of K0 opened a window, it would be
    // taken by this callback and the name kept would be Korvelan K0 instead of Korvelan KN.
    onNextWindow<registry::KorvelanSatisiWindow>([&](registry::KorvelanSatisiWindow* w) {
        firstOpenedFor = w->findChild<QLabel*>("assetName")->text();
        QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
    });
    highlight(list->browse(), "K0");
    list->exitButton()->click();
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].text, "Kalan Miktar 0 Satış Yapılamaz!");
    // Only exactly 0 is refused: a negative quantity left is not.
    highlight(list->browse(), "KN");
    list->exitButton()->click();
    EXPECT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(firstOpenedFor, "Korvelan KN");
    EXPECT_EQ(remaining("KN"), -2); // cancelled: nothing written
}

TEST_F(KorvelanListesiTest, BarkodYazRunsUnderAProgressWindowThatIsLeftWithCikis) {
    addAsset(setup, {"A1"});
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    highlight(list->browse(), "A1");
    fx.ui.answer({1, 1}); // whatever the printer says
    list->labelButton()->click();
    // The label of the progress window's button is recorded when the window opens, so exactly one
    // entry means one progress window, whatever became of the printing.
    EXPECT_EQ(fx.ui.cancelLabels, std::vector<std::string>{"Çıkış"});
}

TEST_F(KorvelanListesiTest, TransferRecodesTheHighlightedAssetAndTheListShowsItsNewCode) {
    addAsset(setup, {"A1"});
    addAsset(setup, {"B1"});
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    highlight(list->browse(), "B1");
    QString shownCode;
    onNextWindow<registry::KorvelanTransferWindow>([&](registry::KorvelanTransferWindow* w) {
        shownCode = w->findChild<QLabel*>("code")->text();
        auto* entry = w->findChild<QLineEdit*>("newCode");
        // The entry needs the focus first, so the typed keys arrive there.
        entry->setFocus();
        typeText(entry, "C1");
        QTest::mouseClick(w->findChild<QPushButton*>("transfer"), Qt::LeftButton);
    });
    list->transferButton()->click();
    EXPECT_EQ(shownCode, "B1");
    EXPECT_FALSE(assetExists("B1"));
    EXPECT_TRUE(assetExists("C1"));
    // The list has to be read again after the window closes: B1 is gone and C1 takes its place in
    // the code order, with A1 untouched.
    EXPECT_EQ(codes(list->browse()), (std::vector<std::string>{"A1", "C1"}));
}

// The remaining quantity of 5 stored before an exit of 2 was recorded for 2020: the year's
// calculation brings it to 3, and the list shows it.
TEST_F(KorvelanListesiTest, AmortismanHesabiOpensForTheHighlightedAssetAndTheListShowsTheRun) {
    addCompany("2020");
    addRecord(setup, FileId::Degerleme, [](char* r) {
        dictionary::setText(r, deg::DEGERLEMEYILI, "2020");
        dictionary::setText(r, deg::HESAPSEKLI, "D");
        dictionary::setReal(r, deg::DEGERLEMEORANI, 10);
    });
    addAsset(setup, {"A1"});
    // A1 stands before it in the list, so the tests on B1 prove that the highlighted row is used
    // and not simply the first one. Here 5 units were bought and 5 are stored as left.
    addAsset(setup, {"B1", "100", 5, 2020, 3, 15, 5});
    addRecord(setup, FileId::SatKvl, [](char* r) {
        dictionary::setText(r, sde::KORVELANKODU, "B1");
        dictionary::setText(r, sde::SATISYIL, "2020");
        dictionary::setDate(r, sde::SATISTARIH, calendar::dayNumber(2020, 6, 1));
        // The exit of 2 is stored directly as a record, without the exit window, so the asset
        // still says 5. The run then works out 5 - 2 = 3.
        dictionary::setReal(r, sde::SATISMIKTAR, 2);
        dictionary::setText(r, sde::CIKISSEBEBI, "S");
    });
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    highlight(list->browse(), "B1");
    EXPECT_EQ(list->browse()->cellText(1, 6).trimmed(), "5");
    QString shownCode, shownName;
    onNextWindow<engine::AmortismanHesabiWindow>([&](engine::AmortismanHesabiWindow* w) {
        shownCode = w->findChild<QLabel*>("code")->text();
        shownName = w->findChild<QLabel*>("name")->text();
        w->yearEntry()->setText("2020");
        // The index counts from 0, so 11 is the twelfth month, the end of the fiscal year set up
        // above.
        w->monthList()->setCurrentIndex(11);
        w->revaluationYes()->setChecked(true);
        QTest::mouseClick(w->calculateButton(), Qt::LeftButton);
        QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    });
    list->depreciationButton()->click();
    EXPECT_EQ(shownCode, "B1");
    EXPECT_EQ(shownName, "Korvelan B1");
    // Comparing the texts with an empty list makes an unexpected message appear in the failure
    // output.
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{});
    EXPECT_EQ(remaining("B1"), 3);
    ASSERT_EQ(codes(list->browse()), (std::vector<std::string>{"A1", "B1"}));
    EXPECT_EQ(list->browse()->cellText(1, 6).trimmed(), "3");
    // Reading the list again must not move the highlight off the asset the user was working on.
    EXPECT_EQ(list->browse()->highlightedRow(), 1);
}

TEST_F(KorvelanListesiTest, AmortismanDegerleriOpensTheAccrualsOfTheHighlightedAsset) {
    addAsset(setup, {"A1", "100", 1, 2020});
    // The years differ, so the first year label tells which asset the window was opened for: 2017
    // for B1, 2020 for A1.
    addAsset(setup, {"B1", "100", 1, 2017});
    addAccruals(setup, "A1", 0, 0);
    addAccruals(setup, "B1", 2, 1500);
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    highlight(list->browse(), "B1");
    QString firstYear, secondYearNet;
    onNextWindow<engine::VKorvelanWindow>([&](engine::VKorvelanWindow* w) {
        firstYear = w->yearLabel(0)->text();
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
            // Accepts either sign for the thousands, since the point of this search is to find the
            // field that holds 1500, not its format.
            if (e->text().contains("1,500") || e->text().contains("1.500")) {
                secondYearNet = e->objectName();
            }
        }
        QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    });
    list->accrualsButton()->click();
    EXPECT_EQ(firstYear, "2017"); // the first fiscal year of B1
    // The entries are numbered from 0, so the value stored in the second element must appear in
    // the one ending in _1.
    EXPECT_TRUE(secondYearNet.endsWith("_1")) << secondYearNet.toStdString(); // its 2nd year
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(list->browse()->highlightedRow(), 1);
}

TEST_F(KorvelanListesiTest, KorvelanCikisiRecordsTheExitOfTheHighlightedAssetAndTheListDropsIt) {
    addCompany("2021");
    addAsset(setup, {"A1"});
    addAsset(setup, {"B1", "100", 1});
    addAsset(setup, {"C1"});
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    highlight(list->browse(), "B1");
    QString shownName;
    onNextWindow<registry::KorvelanSatisiWindow>([&](registry::KorvelanSatisiWindow* w) {
        shownName = w->findChild<QLabel*>("assetName")->text();
        // Fills an entry as a user would: the old content is selected so that typing replaces it,
        // and Enter finishes the entry before the next one is touched.
        const auto type = [w](const char* name, const QString& text) {
            QLineEdit* e = w->entry(name);
            e->setFocus();
            e->selectAll();
            typeText(e, text);
            QTest::keyClick(e, Qt::Key_Return);
        };
        type("dateEntry", "10.05.2021");
        w->findChild<QRadioButton*>("saleOption")->click();
        type("quantityEntry", "1");
        type("priceEntry", "500");
        QTest::mouseClick(w->okButton(), Qt::LeftButton);
    });
    list->exitButton()->click();
    EXPECT_EQ(shownName, "Korvelan B1");
    EXPECT_TRUE(fx.ui.shown.empty()) << ::testing::PrintToString(fx.ui.texts());
    // One unit was held and one was sold, which leaves 0 and puts the asset under the filter of
    // assets no longer held.
    EXPECT_EQ(remaining("B1"), 0);
    // Nothing of it is held any more: it leaves the list, and the next asset is highlighted.
    EXPECT_EQ(codes(list->browse()), (std::vector<std::string>{"A1", "C1"}));
    EXPECT_EQ(list->browse()->cellText(list->browse()->highlightedRow(), 0).trimmed(), "C1");
    list->showAllCheck()->click();
    // The exit keeps the asset record; it is hidden by the filter alone and comes back when all
    // assets are shown.
    EXPECT_EQ(codes(list->browse()), (std::vector<std::string>{"A1", "B1", "C1"}));
}

TEST_F(KorvelanListesiTest, ExcelWritesTheHeldAssetsUnderTwoHeadingRows) {
    const std::filesystem::path out = fx.dir.path() / "excel";
    std::filesystem::create_directories(out);
    // Answers the question for the target folder, so the workbook lands in the fixture's own
    // directory.
    fx.ui.folderAnswer = out.string();
    addAsset(setup, {"K1"});
    addAsset(setup, {"K2", "200", 0}); // no longer held: not listed, not exported
    addAsset(setup, {"K3", "100", 1, 2021, 1, 2});
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    fx.ui.answer({1});
    QTest::mouseClick(list->excelButton(), Qt::LeftButton);
    ASSERT_TRUE(std::filesystem::exists(out / "Kitap1.xlsx"))
        << ::testing::PrintToString(fx.ui.texts());
    const nlohmann::json ws = readWorkbook((out / "Kitap1.xlsx").string())["sheets"][0];
    const nlohmann::json& c = ws["cells"];
    EXPECT_EQ(c["A1"]["value"], "Kodu");
    // The on-screen column Yılı/Başl. is split over the two heading rows, group above and header
    // below. A column without a group, such as Kodu, stands in the first row, and the data begins
    // in row 3.
    EXPECT_EQ(c["C1"]["value"], "Başl.");
    EXPECT_EQ(c["C2"]["value"], "Yılı");
    EXPECT_EQ(c["F1"]["value"], "Miktar");
    EXPECT_EQ(c["G2"]["value"], "Kalan");
    EXPECT_EQ(c["J1"]["value"], "Amor.");
    EXPECT_TRUE(c["A1"]["bold"]);
    EXPECT_EQ(c["A3"]["value"], "K1");
    EXPECT_EQ(c["A4"]["value"], "K3");
    // Rows 3 and 4 are K1 and K3. A fifth row would mean that K2, with 0 left, had slipped through
    // the filter.
    EXPECT_FALSE(c.contains("A5"));
    // The date must arrive as a real date with a cell format, not as text, so that it can still be
    // sorted and calculated with in the sheet.
    EXPECT_EQ(c["E4"]["value"], "2021-01-02T00:00:00");
    EXPECT_EQ(c["E4"]["format"], R"(dd\.mm\.yyyy)");
    for (const char* formatted : {"F3", "G3", "H3", "I3", "L3"}) {
        EXPECT_EQ(c[formatted]["format"], "#,##0.00") << formatted;
    }
    EXPECT_EQ(c["H3"]["value"], 1234567.5);
    EXPECT_EQ(c["M3"]["format"], "General"); // the rate keeps Excel's default
    EXPECT_EQ(c["M3"]["value"], 20);
}

TEST_F(KorvelanListesiTest, DepreciationOnAnEmptyFileDoesNothing) {
    runtime::Thread t(fx.process);
    Shown<KorvelanListesi> list(t);
    list->depreciationButton()->click();
    // Lets anything queued by the click run before the checks. With no highlighted asset there is
    // nothing to open the window for.
    QApplication::processEvents();
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_TRUE(list->browse()->model()->rowCount() == 0);
}

TEST_F(KorvelanListesiTest, SelectModeAnswersCompletedWithTheAssetAndCloseCancelled) {
    addAsset(setup, {"K1"});
    addAsset(setup, {"K2"});
    runtime::Thread t(fx.process);
    {
        // Here the list is not shown by the helper but run as its caller would run it. The call
        // returns when the list closes, so the clicks have to come from the callback registered
        // beforehand.
        KorvelanListesi list(t);
        onNextWindow<KorvelanListesi>([](KorvelanListesi* w) {
            EXPECT_TRUE(w->selectButton()->isVisible());
            // Moves from K1 to K2, so the answer checked below cannot be the first row by chance.
            w->browse()->lineDown();
            w->selectButton()->click();
        });
        // The request is passed through the thread and has to be set before the run.
        t.request = runtime::request::Select;
        EXPECT_EQ(list.run(), runtime::response::Completed);
        // The caller receives its choice through the record buffer that its thread shares with the
        // list, so the chosen record must still be in it after the list has closed.
        EXPECT_EQ(dictionary::getText(t.file(FileId::Korvelan).buffer(), kvl::KORVELANKODU), "K2");
    }
    // Closing without a choice counts as cancelled for a selection and for viewing, but as
    // completed when the list was opened with no request.
    for (const auto& [req, expected] :
         {std::pair{runtime::request::Select, runtime::response::Cancelled},
          std::pair{0, runtime::response::Completed},
          std::pair{runtime::request::View, runtime::response::Cancelled}}) {
        KorvelanListesi list(t);
        onNextWindow<KorvelanListesi>([](KorvelanListesi* w) { w->closeButton()->click(); });
        t.request = req;
        EXPECT_EQ(list.run(), expected) << req;
    }
}

// The fixture's user is a master, so it is the View request and not a missing right that takes the
// buttons away.
TEST_F(KorvelanListesiTest, ViewModeOffersNoUpdate) {
    addAsset(setup, {"K1"});
    runtime::Thread t(fx.process);
    KorvelanListesi list(t);
    onNextWindow<KorvelanListesi>([](KorvelanListesi* w) {
        for (QPushButton* b :
             {w->insertButton(), w->changeButton(), w->deleteButton(), w->copyButton()}) {
            EXPECT_FALSE(b->isVisible()) << b->text().toStdString();
        }
        // Hidden buttons are not enough: the keys for delete and insert must be without effect as
        // well.
        QTest::keyClick(w->browse()->table(), Qt::Key_Delete);
        QTest::keyClick(w->browse()->table(), Qt::Key_Insert);
        w->closeButton()->click();
    });
    t.request = runtime::request::View;
    EXPECT_EQ(list.run(), runtime::response::Cancelled);
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST(SecKorvelanListesiTest, ListsEveryAssetAndAnswersASelection) {
    application();
    ProcessFixture fx;
    runtime::Thread setup(fx.process);
    addAsset(setup, {"K1", "100", 1});
    // Nothing of K0 is left, yet this list has to show it, since it has no filter for held assets.
    // It is added after K1 and must still come first by code.
    addAsset(setup, {"K0", "200", 0});
    runtime::Thread t(fx.process);
    {
        Shown<registry::SecKorvelanListesi> list(t);
        EXPECT_EQ(list->windowTitle(), "Korvelan Listesi");
        EXPECT_EQ(codes(list->browse()), (std::vector<std::string>{"K0", "K1"}));
        std::vector<std::string> headers;
        for (const auto& c : list->browse()->columns()) {
            // The slash is added even without a group, so the ungrouped date column reads as Alım
            // Tarihi followed by a bare slash.
            headers.push_back(c.header + "/" + c.group);
        }
        EXPECT_EQ(headers, (std::vector<std::string>{"Kodu/Korvelan", "Grp/Korvelan",
                                                     "Adı/Korvelan", "Alım Tarihi/"}));
        QTabWidget* tabs = list->browse()->tabs();
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(1), "Korvelan Grubu");
        EXPECT_EQ(list->closeButton()->text(), "Çıkış");
        EXPECT_EQ(list->selectButton()->text(), "&Seçim");
    }
    // The caller keeps its value when "Çıkış" closes the list.
    dictionary::setText(t.file(FileId::Korvelan).buffer(), kvl::KORVELANKODU, "K1");
    {
        registry::SecKorvelanListesi list(t);
        onNextWindow<registry::SecKorvelanListesi>(
            [](registry::SecKorvelanListesi* w) { w->closeButton()->click(); });
        t.request = runtime::request::Select;
        EXPECT_EQ(list.run(), runtime::response::Cancelled);
    }
    {
        registry::SecKorvelanListesi list(t);
        onNextWindow<registry::SecKorvelanListesi>([](registry::SecKorvelanListesi* w) {
            // The buffer still holds K1 from above, so finding K0 in it afterwards proves that the
            // selection replaced the caller's value.
            w->browse()->home();
            w->selectButton()->click();
        });
        t.request = runtime::request::Select;
        EXPECT_EQ(list.run(), runtime::response::Completed);
        EXPECT_EQ(dictionary::getText(t.file(FileId::Korvelan).buffer(), kvl::KORVELANKODU), "K0");
    }
}

} // namespace
} // namespace korvelan::testing
