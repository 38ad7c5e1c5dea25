// The user administration driven through its real windows offscreen: the user list with the
// rights rows and memberships of the highlighted user, "Otomatik Ekle", the user form's
// password and the last master user, linking and unlinking through the membership form and
// its group look-up, the group list, the menu catalogue as a look-up, and the refusal of a
// user who is not master.
#include "access/Password.h"
#include "access/Rights.h"
#include "access/RightsRows.h"
#include "access/windows/KulBGrupList.h"
#include "access/windows/KulFDGrups.h"
#include "access/windows/KulFDUsers.h"
#include "access/windows/KulFGUsers.h"
#include "access/windows/KulFMenuList.h"
#include "access/windows/KulFUser.h"
#include "access/windows/KulGrupList.h"
#include "access/windows/KulMenuList.h"
#include "access/windows/KulUserList.h"
#include "platform/ini/Settings.h"
#include "support/RightsData.h"
#include "ui/UiTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::testing {
namespace {

using dictionary::FileId;
using Rows = std::map<double, RightsRow>;

// Turns a UTF-8 literal into a QString, so that a Turkish letter such as "ş" becomes one QChar.
// typeText sends one key press per QChar and depends on that.
QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The column headings in display order, so one vector comparison checks their number, order and
// wording together.
std::vector<std::string> headers(ui::Browse* browse) {
    std::vector<std::string> out;
    for (const ui::BrowseColumn& c : browse->columns()) {
        out.push_back(c.header);
    }
    return out;
}

// The displayed text of one column over all rows of the model, whether scrolled into view or not.
// Padding is trimmed off, and a list without rows gives an empty vector. Comparing the whole
// vector also catches an extra, missing or misplaced row.
std::vector<std::string> column(ui::Browse* browse, int col) {
    std::vector<std::string> out;
    for (int r = 0; r < browse->model()->rowCount(); ++r) {
        out.push_back(browse->cellText(r, col).trimmed().toStdString());
    }
    return out;
}

// Highlights a row as a user does, by clicking the middle of its first cell. visualRect answers in
// viewport coordinates, so the click has to go to the viewport and not to the table. The row must
// exist and be scrolled into view.
void clickRow(ui::Browse* browse, int row) {
    QTableView* table = browse->table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(browse->model()->index(row, 0)).center());
}

// When the button opens a modal window, this call returns only after that window has closed again.
// An onNextWindow action must therefore be set up before the click, and what the action stored can
// be read right after it.
void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// The common start of the tests: a session of the master user KORVELAN, a second user AHMET
// without the flag, and the menus 1100, 3020 and 3030. The user list sorts by id, so AHMET is row
// 0, highlighted on opening, and KORVELAN is row 1; the row numbers passed to clickRow rely on
// this.
class UserAdministration : public ::testing::Test {
protected:
    // The session is made a master user because the windows refuse to open otherwise, as the
    // refusal test further down shows.
    UserAdministration() {
        application();
        fx.process.GloKullaniciId = "KORVELAN";
        fx.process.GloMasterUser = true;
        addUser(setup, "KORVELAN", "KORVELAN", true);
        addUser(setup, "AHMET", "Ahmet Yılmaz", false);
        addMenu(setup, 1100, "Korvelan Tanımları");
        addMenu(setup, 3020, "Değerleme Oran Ve Düzeltme Kaysayıları");
        addMenu(setup, 3030, "Kullanım Amaç Tanımları");
    }

    // Reads the stored password straight from the users file, through a RecordFile of its own and
    // not through a window, so it shows what was really saved. The look-up ignores case: "AYSE"
    // finds the user entered as "ayse". A failed open is recorded as a test failure, but the
    // function still goes on.
    std::string storedPasswordOf(const std::string& id) {
        runtime::Thread t(fx.process);
        store::RecordFile f(dictionary::layout(FileId::KulUsers));
        EXPECT_EQ(f.open(fx.process.fileName(FileId::KulUsers), store::OpenMode::ReadOnly), 0);
        dictionary::setText(f.buffer(), dictionary::usr::ID, id);
        // A nonzero result means that no such user was found. The caller gets an empty string,
        // which looks the same as an empty stored password.
        if (f.get(dictionary::usr::IdKey) != 0) {
            return {};
        }
        // The value is copied into a string of its own because f and its buffer end with this
        // function.
        return std::string(access::storedPassword(f.buffer()));
    }

    // Must stay declared before setup: setup is constructed from fx.process, and members are
    // destroyed in reverse order, so the process outlives the thread that uses it.
    ProcessFixture fx;
    runtime::Thread setup{fx.process};
};

TEST_F(UserAdministration, UserListShowsTheHighlightedUsersRightsAndGroups) {
    // The rows are added with 3020 before 1100, while the list is expected to show 1100 first, so
    // the order comes from the menu number and not from the order of entry. The row of KORVELAN
    // must not appear while AHMET is highlighted.
    addUserRow(setup, "AHMET", 3020, "Değerleme", "EHEHE");
    addUserRow(setup, "AHMET", 1100, "Korvelan Tanımları", "EEEEE", 5);
    addUserRow(setup, "KORVELAN", 3030, "Amaç", "HHHHH");
    // This test calls no addGroup; the name expected in the group list below is the one given here
    // with the membership.
    addMembership(setup, "AHMET", 5, "MUHASEBE");

    runtime::Thread t(fx.process);
    Shown<access::KulUserList> list(t);
    ASSERT_TRUE(list.opened());
    EXPECT_EQ(list->windowTitle(), q("Kullanıcı Tanımları"));
    ui::Browse* users = list->browse();
    EXPECT_EQ(users->tabs()->tabText(0), q("Kullanıcı Listesi"));
    EXPECT_EQ(headers(users), (std::vector<std::string>{"Kod", "İsim", "A"}));
    EXPECT_EQ(column(users, 0), (std::vector<std::string>{"AHMET", "KORVELAN"}));
    // Column "A" is a check box and not text, so it is read through CheckStateRole. It shows the
    // master flag: off for AHMET in row 0, on for KORVELAN in row 1.
    EXPECT_EQ(users->model()->data(users->model()->index(0, 2), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_EQ(users->model()->data(users->model()->index(1, 2), Qt::CheckStateRole), Qt::Checked);

    ui::Browse* rights = list->rightsList();
    EXPECT_EQ(qobject_cast<QGroupBox*>(rights->parentWidget())->title(),
              q("Kullanıcıya Bağlı Menüler"));
    EXPECT_EQ(headers(rights), (std::vector<std::string>{"No", "Adı", "G", "I", "Y", "D", "S"}));
    EXPECT_EQ(rights->columns()[0].group, "Menü  Tanımları");
    EXPECT_EQ(rights->columns()[1].group, "Menü  Tanımları");
    EXPECT_EQ(column(rights, 0), (std::vector<std::string>{"1100", "3020"}));
    // Column 3 is "I", the second of the five letters. Menu 1100 has "EEEEE" and gives E, menu
    // 3020 has "EHEHE" and gives H.
    EXPECT_EQ(column(rights, 3), (std::vector<std::string>{"E", "H"}));
    ui::Browse* groups = list->groupsList();
    EXPECT_EQ(qobject_cast<QGroupBox*>(groups->parentWidget())->title(),
              q("Kullanıcıya Bağlı Gruplar"));
    EXPECT_EQ(headers(groups), (std::vector<std::string>{"Grup No", "Grup Adı"}));
    EXPECT_EQ(column(groups, 1), (std::vector<std::string>{"MUHASEBE"}));
    EXPECT_EQ(list->addAllButton()->text(), q("Otomatik Ekle"));

    // Moving the highlight has to refill both dependent lists: KORVELAN has the one row "Amaç" and
    // no membership, so the group list becomes empty.
    clickRow(users, 1);
    EXPECT_EQ(column(rights, 1), (std::vector<std::string>{"Amaç"}));
    EXPECT_TRUE(column(groups, 0).empty());
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(UserAdministration, AddAllMenusFromTheUserListAddsTheMissingRowsAndShowsThem) {
    // A row AHMET already holds through group 5, with a name and letters unlike those a new row
    // would get, so that overwriting it would show. The menu numbered -1 must be passed over.
    addUserRow(setup, "AHMET", 3020, "Eski", "HHHHH", 5);
    addMenu(setup, -1, "Eksi");
    runtime::Thread t(fx.process);
    Shown<access::KulUserList> list(t);
    click(list->addAllButton());
    EXPECT_EQ(column(list->rightsList(), 0), (std::vector<std::string>{"1100", "3020", "3030"}));
    // Each value is the group number, the menu name and the five letters. The added rows 1100 and
    // 3030 carry group 0, the catalogue's name and every right; 3020 keeps its group 5, its old
    // name and its refusals.
    const Rows expected{{1100, {0, "Korvelan Tanımları", "EEEEE"}},
                        {3020, {5, "Eski", "HHHHH"}},
                        {3030, {0, "Kullanım Amaç Tanımları", "EEEEE"}}};
    EXPECT_EQ(userRows(setup, "AHMET"), expected);
    // Only the highlighted user receives rows.
    EXPECT_TRUE(userRows(setup, "KORVELAN").empty());
}

TEST_F(UserAdministration, UserFormStoresThePasswordHashedAndKeepsItWhenNothingIsTyped) {
    runtime::Thread t(fx.process);
    Shown<access::KulUserList> list(t);
    // These variables are filled inside the form's action and checked after the click has
    // returned, when the form is already closed.
    bool masked = false;
    QString insertCaption;
    onNextWindow<access::KulFUser>([&](access::KulFUser* form) {
        insertCaption = form->windowTitle();
        masked = form->passwordEntry()->echoMode() == QLineEdit::Password;
        typeText(form->entry("idEntry"), "ayse");
        typeText(form->passwordEntry(), q("şifre1"));
        typeText(form->entry("nameEntry"), q("Ayşe Işık"));
        click(form->okButton());
    });
    click(list->insertButton());
    EXPECT_EQ(insertCaption, q("Kullanıcı ...Yeni Giriş..."));
    EXPECT_TRUE(masked);
    const std::string first = storedPasswordOf("AYSE");
    // The assertion stops the test here if no user was saved, since storedPasswordOf then returns
    // an empty string.
    ASSERT_TRUE(access::isHashed(first));
    // The password was typed as "şifre1" and must match "ŞİFRE1", so letter case is folded the
    // Turkish way, with i becoming İ.
    EXPECT_TRUE(access::passwordMatches(first, "ŞİFRE1"));

    // A change without a password keeps it, and the id cannot be typed.
    bool idLocked = false;
    // Starts with a text the form would not show, so the later comparison with "" also proves that
    // the action ran.
    QString passwordShown = "unset";
    onNextWindow<access::KulFUser>([&](access::KulFUser* form) {
        idLocked = form->entry("idEntry")->isReadOnly();
        passwordShown = form->passwordEntry()->text();
        // Selecting the old name first makes the typed text replace it; otherwise the new name
        // would be added to the old one.
        form->entry("nameEntry")->selectAll();
        typeText(form->entry("nameEntry"), q("Ayşe Kaya"));
        click(form->okButton());
    });
    // The list now reads AHMET, ayse, KORVELAN, so the new user is row 1. The next line makes sure
    // of it before the record is changed.
    clickRow(list->browse(), 1);
    ASSERT_EQ(list->browse()->cellText(1, 0).trimmed(), "ayse");
    click(list->changeButton());
    EXPECT_TRUE(idLocked);
    EXPECT_EQ(passwordShown, "");
    // The stored text itself must be the same as before, not merely one that still matches the
    // password.
    EXPECT_EQ(storedPasswordOf("AYSE"), first);
    EXPECT_EQ(list->browse()->cellText(1, 1).trimmed(), q("Ayşe Kaya"));

    // A typed password replaces it.
    onNextWindow<access::KulFUser>([&](access::KulFUser* form) {
        typeText(form->passwordEntry(), "yeni");
        click(form->okButton());
    });
    click(list->changeButton());
    EXPECT_TRUE(access::passwordMatches(storedPasswordOf("AYSE"), "YENİ"));
    EXPECT_FALSE(access::passwordMatches(storedPasswordOf("AYSE"), q("şifre1").toStdString()));
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(UserAdministration, LeavingWithOnlyANewPasswordTypedAsksWhetherToSaveIt) {
    runtime::Thread t(fx.process);
    Shown<access::KulUserList> list(t);
    const std::string before = storedPasswordOf("AHMET");
    // Discarding comes first because it leaves the record as it was, so before is still the right
    // value to compare with in the second round. The stored password may equal before only when
    // the answer was 2.
    for (const int answer : {2, 1}) { // "&Hayır" discards it, "&Evet" saves it
        onNextWindow<access::KulFUser>([&](access::KulFUser* form) {
            typeText(form->passwordEntry(), "yeni");
            // The answer has to be ready before the cancel click, because the question comes up
            // while that click is being handled.
            fx.ui.answer({answer});
            click(form->cancelButton());
        });
        click(list->changeButton()); // AHMET
        EXPECT_EQ(storedPasswordOf("AHMET") == before, answer == 2) << answer;
    }
    ASSERT_EQ(fx.ui.shown.size(), 2u);
    EXPECT_EQ(fx.ui.shown[0].text, "Do you want to save the changes to this record?");
    EXPECT_NE(storedPasswordOf("AHMET"), before);
    EXPECT_TRUE(access::passwordMatches(storedPasswordOf("AHMET"), "YENİ"));
}

TEST_F(UserAdministration, LastMasterUserIsNeitherDeletedNorStrippedOfTheFlag) {
    runtime::Thread t(fx.process);
    Shown<access::KulUserList> list(t);
    ui::Browse* users = list->browse();
    clickRow(users, 1); // KORVELAN, the only master user
    // The refusal comes without a question whether to delete: the next check allows exactly one
    // message, and it is LastMasterNotDeleted.
    fx.ui.answer({1});
    click(list->deleteButton());
    ASSERT_EQ(fx.ui.texts(), (std::vector<std::string>{std::string(access::LastMasterNotDeleted)}));
    EXPECT_EQ(column(users, 0), (std::vector<std::string>{"AHMET", "KORVELAN"}));

    bool stayedOpen = false;
    onNextWindow<access::KulFUser>([&](access::KulFUser* form) {
        qobject_cast<QCheckBox*>(form->control("masterCheck"))->setChecked(false);
        click(form->okButton());
        // OK was refused, so the form must still be open. It is then left through Cancel, which
        // asks whether to save because the check box was changed.
        stayedOpen = form->isVisible();
        fx.ui.answer({2}); // leave without saving
        click(form->cancelButton());
    });
    click(list->changeButton());
    EXPECT_TRUE(stayedOpen);
    // Three messages in all: the refused deletion, the refused removal of the flag at index 1, and
    // the question on leaving the form.
    ASSERT_EQ(fx.ui.shown.size(), 3u);
    EXPECT_EQ(fx.ui.shown[1].text, access::LastMasterKeepsFlag);
    EXPECT_EQ(users->model()->data(users->model()->index(1, 2), Qt::CheckStateRole), Qt::Checked);

    // With a second master user both are allowed.
    onNextWindow<access::KulFUser>([&](access::KulFUser* form) {
        qobject_cast<QCheckBox*>(form->control("masterCheck"))->setChecked(true);
        click(form->okButton());
    });
    // AHMET in row 0 is given the flag first; only then is KORVELAN in row 1 no longer the last
    // master user and can be deleted.
    clickRow(users, 0);
    click(list->changeButton());
    clickRow(users, 1);
    fx.ui.answer({1});
    click(list->deleteButton());
    EXPECT_EQ(column(users, 0), (std::vector<std::string>{"AHMET"}));
}

TEST_F(UserAdministration, RowsOfADeletedUserApplyAgainToANewUserWithTheSameId) {
    addUserRow(setup, "AHMET", 3020, "Değerleme", "EEHHH");
    runtime::Thread t(fx.process);
    Shown<access::KulUserList> list(t);
    fx.ui.answer({1});
    click(list->deleteButton()); // AHMET, highlighted first
    EXPECT_EQ(column(list->browse(), 0), (std::vector<std::string>{"KORVELAN"}));
    // Rights rows hang on the user's id alone, and deleting the user leaves them in the file. That
    // is why a new user with the same id finds them again.
    EXPECT_EQ(userRows(setup, "AHMET").size(), 1u);

    onNextWindow<access::KulFUser>([&](access::KulFUser* form) {
        typeText(form->entry("idEntry"), "AHMET");
        typeText(form->passwordEntry(), "x");
        click(form->okButton());
    });
    click(list->insertButton());
    // The session becomes that of AHMET, without the master flag, before the rights are asked for.
    fx.process.GloKullaniciId = "AHMET";
    fx.process.GloMasterUser = false;
    access::Rights rights(fx.process);
    // The letters "EEHHH" read as show and view allowed, and insert, change and delete refused.
    EXPECT_EQ(rights.check(3020), (access::UserRights{true, true, false, false, false}));
}

TEST_F(UserAdministration, RightsRowFormStartsWithTheUserAndEveryRightAndCopiesTheMenuName) {
    runtime::Thread t(fx.process);
    Shown<access::KulUserList> list(t);
    QString user;
    QString group;
    bool allYes = true;
    QString nameShown;
    bool nameLocked = false;
    onNextWindow<access::KulFDUsers>([&](access::KulFDUsers* form) {
        user = form->entry("userEntry")->text();
        group = form->entry("groupEntry")->text();
        // allYes starts true and stays so only if each of the five Yes buttons is checked. The
        // buttons are found by object name, and a name that does not exist would give a null
        // pointer here.
        for (const char* name : {"showYes", "viewYes", "insertYes", "changeYes", "deleteYes"}) {
            allYes = allYes && form->findChild<QAbstractButton*>(name)->isChecked();
        }
        typeText(form->entry("menuEntry"), "3030");
        // Return completes the entry, and the look-up in the menu catalogue runs within this key
        // press, so the name can be read on the next line.
        QTest::keyClick(form->entry("menuEntry"), Qt::Key_Return);
        nameShown = form->entry("menuNameEntry")->text();
        nameLocked = form->entry("menuNameEntry")->isReadOnly();
        // Only the fourth right is switched off, which is why the stored letters are expected to
        // be "EEEHE".
        click(form->findChild<QAbstractButton*>("changeNo"));
        click(form->okButton());
    });
    click(list->rightInsertButton());
    EXPECT_EQ(user, "AHMET");
    EXPECT_EQ(group.trimmed(), "0");
    EXPECT_TRUE(allYes);
    EXPECT_EQ(nameShown, q("Kullanım Amaç Tanımları"));
    EXPECT_TRUE(nameLocked);
    const Rows expected{{3030, {0, "Kullanım Amaç Tanımları", "EEEHE"}}};
    EXPECT_EQ(userRows(setup, "AHMET"), expected);
    EXPECT_EQ(column(list->rightsList(), 0), (std::vector<std::string>{"3030"}));
}

// The form is run directly here, without the user list. Two actions wait at once, each for its own
// window type: the one for the menu list is set up first but gets its turn only when the form's
// action enters an unknown number.
TEST_F(UserAdministration, MenuNumberNotInTheCatalogueIsChosenFromTheMenuListOrClearsTheName) {
    runtime::Thread t(fx.process);
    access::KulFDUsers form(t, "AHMET");
    bool selecting = false;
    QString highlighted;
    onNextWindow<access::KulMenuList>([&](access::KulMenuList* menus) {
        selecting = menus->selectButton()->isVisible();
        EXPECT_EQ(menus->windowTitle(), q("Menü Listesi"));
        EXPECT_EQ(headers(menus->browse()), (std::vector<std::string>{"M.No", "Menu Adı"}));
        // Reads the number the list stands on before anything is chosen, to show where the unknown
        // number 2000 led.
        highlighted = menus->browse()->cellText(menus->browse()->highlightedRow(), 0).trimmed();
        click(menus->selectButton());
    });
    QString chosenName;
    QString chosenNumber;
    bool focusBack = false;
    QString clearedName = "unset";
    onNextWindow<access::KulFDUsers>([&](access::KulFDUsers* f) {
        // The place of the focus is checked below, so the form is made the active window before
        // any key is sent.
        f->activateWindow();
        typeText(f->entry("menuEntry"), "2000");
        // The menu list opens and closes inside this key press. When it returns, 2000 has been
        // replaced by the chosen 3020 and the name is filled in.
        QTest::keyClick(f->entry("menuEntry"), Qt::Key_Return);
        chosenNumber = f->entry("menuEntry")->text().trimmed();
        chosenName = f->entry("menuNameEntry")->text();
        // Another unknown number, and the list closed without a choice.
        onNextWindow<access::KulMenuList>(
            [](access::KulMenuList* menus) { click(menus->closeButton()); });
        // The field still holds the chosen 3020, which the new number has to replace and not
        // extend.
        f->entry("menuEntry")->selectAll();
        typeText(f->entry("menuEntry"), "9999");
        QTest::keyClick(f->entry("menuEntry"), Qt::Key_Return);
        // After a list closed without a choice, the focus must be in the number field again, and
        // the name of the earlier choice must be gone.
        focusBack = f->focusWidget() == f->entry("menuEntry");
        clearedName = f->entry("menuNameEntry")->text();
        fx.ui.answer({2});
        click(f->cancelButton());
    });
    // The form takes what it is to do from the thread's request, so this is set before run. run
    // returns only when the form is closed, after both actions have done their work.
    t.request = runtime::request::Insert;
    EXPECT_EQ(form.run(), runtime::response::Cancelled);
    EXPECT_TRUE(selecting);
    EXPECT_EQ(highlighted, "3020"); // the first entry not below 2000
    EXPECT_EQ(chosenNumber, "3020");
    EXPECT_EQ(chosenName, q("Değerleme Oran Ve Düzeltme Kaysayıları"));
    EXPECT_TRUE(focusBack);
    EXPECT_EQ(clearedName, "");
    EXPECT_TRUE(userRows(setup, "AHMET").empty());
}

// Adds two groups to the common start: 5 with the menus 1100 and 3020, and 8 with 3030. AHMET
// already has a row of his own for 3020, so linking him to group 5 meets one free number and one
// that is taken.
class Memberships : public UserAdministration {
protected:
    Memberships() {
        addGroup(setup, 5, "MUHASEBE");
        addGroup(setup, 8, "DEPO");
        addGroupRow(setup, 5, 1100, "Korvelan Tanımları", "EHEHE");
        addGroupRow(setup, 5, 3020, "Değerleme", "HEHEH");
        addGroupRow(setup, 8, 3030, "Amaç", "EEEEE");
        addUserRow(setup, "AHMET", 3020, "Kendi", "HHHHH");
    }
};

TEST_F(Memberships, MembershipFormLinksTheGroupAndRemovingItUnlinks) {
    runtime::Thread t(fx.process);
    Shown<access::KulUserList> list(t);
    QString user;
    bool userLocked = false;
    QString groupName;
    QString caption;
    onNextWindow<access::KulFGUsers>([&](access::KulFGUsers* form) {
        caption = form->windowTitle();
        user = form->entry("userEntry")->text();
        userLocked = form->entry("userEntry")->isReadOnly();
        typeText(form->entry("groupEntry"), "5");
        QTest::keyClick(form->entry("groupEntry"), Qt::Key_Return);
        groupName = form->entry("groupNameEntry")->text();
        click(form->okButton());
    });
    click(list->groupInsertButton());
    EXPECT_EQ(caption, q("Kullanıcı Grup ...Yeni Giriş..."));
    EXPECT_EQ(user, "AHMET");
    EXPECT_TRUE(userLocked);
    EXPECT_EQ(groupName, "MUHASEBE");
    // Linking copied row 1100 from the group and marked it with group 5. Number 3020 was already
    // taken by AHMET's own row, which keeps group 0 and its letters.
    const Rows linked{{1100, {5, "Korvelan Tanımları", "EHEHE"}}, {3020, {0, "Kendi", "HHHHH"}}};
    EXPECT_EQ(userRows(setup, "AHMET"), linked);
    EXPECT_EQ(column(list->rightsList(), 0), (std::vector<std::string>{"1100", "3020"}));
    EXPECT_EQ(column(list->groupsList(), 1), (std::vector<std::string>{"MUHASEBE"}));

    // The group deleted meanwhile: removing the membership still takes its rows away.
    {
        // The inner block ends the use of the group file before the window deletes the membership.
        runtime::OpenedFiles files(setup);
        ASSERT_TRUE(files.open(FileId::KulGrups));
        store::RecordFile& g = setup.file(FileId::KulGrups);
        // The key field is set in the buffer first, get then finds the record by it, and remove
        // deletes the record just read. Each step is asserted because the next one relies on it.
        dictionary::setReal(g.buffer(), dictionary::grp::GRUPNO, 5);
        ASSERT_EQ(g.get(dictionary::grp::KyGrup), 0);
        ASSERT_EQ(g.remove(), 0);
    }
    fx.ui.answer({1});
    click(list->groupDeleteButton());
    // Only the row marked with group 5 goes. The user's own row 3020 stays, although the group had
    // the same number.
    const Rows own{{3020, {0, "Kendi", "HHHHH"}}};
    EXPECT_EQ(userRows(setup, "AHMET"), own);
    EXPECT_EQ(column(list->rightsList(), 0), (std::vector<std::string>{"3020"}));
    EXPECT_TRUE(column(list->groupsList(), 0).empty());
    EXPECT_EQ(fx.ui.texts(), (std::vector<std::string>{
                                 "Are you sure you want to delete the highlighted record?"}));
}

TEST_F(Memberships, UnknownGroupNumberOpensTheGroupListAndItsCancelClearsTheName) {
    runtime::Thread t(fx.process);
    access::KulFGUsers form(t, "AHMET");
    bool listShowsRights = false;
    onNextWindow<access::KulBGrupList>([&](access::KulBGrupList* groups) {
        EXPECT_EQ(groups->windowTitle(), q("Grup Tanımları Listesi"));
        EXPECT_TRUE(groups->selectButton()->isVisible());
        // The menu 3030 belongs to group 8 alone, so seeing it in the rights list proves that the
        // list opened at 8, the first group not below 7.
        listShowsRights = column(groups->rightsList(), 0) == std::vector<std::string>{"3030"};
        click(groups->closeButton());
    });
    QString before;
    QString after = "unset";
    bool focusBack = false;
    onNextWindow<access::KulFGUsers>([&](access::KulFGUsers* f) {
        f->activateWindow();
        // Group 5 exists, so no list opens and the name is filled in at once. This gives the later
        // check a name that can be cleared.
        typeText(f->entry("groupEntry"), "5");
        QTest::keyClick(f->entry("groupEntry"), Qt::Key_Return);
        before = f->entry("groupNameEntry")->text();
        f->entry("groupEntry")->selectAll();
        typeText(f->entry("groupEntry"), "7"); // no such group: the list opens at 8
        QTest::keyClick(f->entry("groupEntry"), Qt::Key_Return);
        after = f->entry("groupNameEntry")->text();
        focusBack = f->focusWidget() == f->entry("groupEntry");
        fx.ui.answer({2});
        click(f->cancelButton());
    });
    t.request = runtime::request::Insert;
    EXPECT_EQ(form.run(), runtime::response::Cancelled);
    EXPECT_EQ(before, "MUHASEBE");
    EXPECT_TRUE(listShowsRights);
    EXPECT_EQ(after, "");
    EXPECT_TRUE(focusBack);
    // Leaving the form without saving must not write a membership.
    EXPECT_EQ(recordCount(fx.process, FileId::KulGUsers), 0);
}

TEST_F(Memberships, ALinkThatCouldNotBeWrittenIsReportedAndSavesNoMembership) {
    // Makes adding to the file of the users' rights rows fail, so that the link to group 5 cannot
    // be completed. The checks at the end expect all or nothing: no membership, no row 1100 from
    // the group, and AHMET's own row as it was.
    failAddsFrom(fx.dataFile("KLDUsers.Db"), 2);
    runtime::Thread t(fx.process);
    Shown<access::KulUserList> list(t);
    bool stayedOpen = false;
    onNextWindow<access::KulFGUsers>([&](access::KulFGUsers* form) {
        typeText(form->entry("groupEntry"), "5");
        QTest::keyClick(form->entry("groupEntry"), Qt::Key_Return);
        click(form->okButton());
        stayedOpen = form->isVisible();
        // The form is still open after the failed save, so the question about saving is answered
        // with 2 to leave it.
        fx.ui.answer({2});
        click(form->cancelButton());
    });
    click(list->groupInsertButton());
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(fx.ui.shown.empty());
    EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with LinkFailed and allows further text after it.
    EXPECT_EQ(fx.ui.shown[0].text.rfind(std::string(access::LinkFailed), 0), 0u);
    EXPECT_EQ(recordCount(fx.process, FileId::KulGUsers), 0);
    const Rows own{{3020, {0, "Kendi", "HHHHH"}}};
    EXPECT_EQ(userRows(setup, "AHMET"), own);
}

TEST_F(Memberships, GroupListShowsRightsWithoutTheViewLetterAndTheMembersNames) {
    addMembership(setup, "AHMET", 5, "MUHASEBE");
    // GONE has no record in the users file. The member must still be listed, with an empty name
    // beside the id.
    addMembership(setup, "GONE", 5, "MUHASEBE");
    runtime::Thread t(fx.process);
    Shown<access::KulGrupList> list(t);
    ASSERT_TRUE(list.opened());
    EXPECT_EQ(list->windowTitle(), q("Grup Tanımları"));
    EXPECT_EQ(list->browse()->tabs()->tabText(0), q("Grup No"));
    EXPECT_EQ(headers(list->browse()), (std::vector<std::string>{"Grup No", "Grup Adı"}));
    // The column "I" found in the user window's rights list is absent here, so four of the five
    // letters are shown.
    EXPECT_EQ(headers(list->rightsList()),
              (std::vector<std::string>{"No", "Adı", "G", "Y", "D", "S"}));
    EXPECT_EQ(column(list->rightsList(), 0), (std::vector<std::string>{"1100", "3020"}));
    EXPECT_EQ(headers(list->usersList()), (std::vector<std::string>{"Kullanıcı", "Kullanıcı Adı"}));
    EXPECT_EQ(column(list->usersList(), 0), (std::vector<std::string>{"AHMET", "GONE"}));
    EXPECT_EQ(column(list->usersList(), 1), (std::vector<std::string>{"Ahmet Yılmaz", ""}));

    // "Otomatik Ekle" gives the group the missing numbers; its members get nothing new.
    click(list->addAllButton());
    EXPECT_EQ(column(list->rightsList(), 0), (std::vector<std::string>{"1100", "3020", "3030"}));
    EXPECT_TRUE(userRows(setup, "AHMET").count(3030) == 0);

    // A new group row starts with the group's number and every letter.
    QString group;
    onNextWindow<access::KulFDGrups>([&](access::KulFDGrups* form) {
        group = form->entry("groupEntry")->text().trimmed();
        click(form->cancelButton());
    });
    click(list->rightInsertButton());
    EXPECT_EQ(group, "5");

    // Row 1 is group 8, with its single menu 3030 and no members.
    clickRow(list->browse(), 1);
    EXPECT_EQ(column(list->rightsList(), 0), (std::vector<std::string>{"3030"}));
    EXPECT_TRUE(column(list->usersList(), 0).empty());
    // No message at all, so cancelling the untouched row form did not ask whether to save.
    EXPECT_TRUE(fx.ui.shown.empty());
}

// At their first size in the frame's area (1020 x 650 at the frame's first size), the rights
// lists of both windows show every column whole, the longest menu names included.
TEST_F(Memberships, RightsListsShowEveryColumnAtTheirFirstSize) {
    // Menu number 1000 sorts before 1100 and the others, so this name stands in row 0 of both
    // lists, where the checks below look for it.
    const std::string longest = "=Korvelan İşlemleri=================";
    addUserRow(setup, "AHMET", 1000, longest, "EEEEE");
    addGroupRow(setup, 5, 1000, longest, "EEEEE");
    // Checks one rights list. An ASSERT that fails in here leaves only the lambda, so the other
    // window is still examined; the trace text tells which window a failure belongs to.
    const auto expectWhole = [&](ui::Browse* rights, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(column(rights, 1).front(), "=Korvelan İşlemleri=================");
        QTableView* table = rights->table();
        // The viewport's width leaves out frame and scroll bar. A column is whole when its left
        // position plus its width does not go beyond it.
        const int room = table->viewport()->width();
        for (int c = 0; c < rights->model()->columnCount(); ++c) {
            EXPECT_LE(table->columnViewportPosition(c) + table->columnWidth(c), room)
                << rights->columns()[static_cast<std::size_t>(c)].header;
            // A column is as wide as its widest text.
            EXPECT_GE(table->columnWidth(c),
                      table->fontMetrics().horizontalAdvance(rights->cellText(0, c)))
                << rights->columns()[static_cast<std::size_t>(c)].header;
        }
    };
    // Shown makes an area of its own for one window at 900 x 700, so the two windows are opened by
    // hand in an area of the size wanted here.
    QMdiArea area;
    area.resize(1020, 650);
    area.show();
    runtime::Thread users(fx.process);
    runtime::Thread groups(fx.process);
    auto* userList = new access::KulUserList(users);
    ASSERT_TRUE(userList->open(&area));
    auto* groupList = new access::KulGrupList(groups);
    ASSERT_TRUE(groupList->open(&area));
    // Lets the frame lay out both windows, so that the widths measured are the final ones.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    expectWhole(userList->rightsList(), "Kullanıcı Tanımları");
    expectWhole(groupList->rightsList(), "Grup Tanımları");
    // The area is declared before the two threads and so is destroyed after them. The windows use
    // those threads and must be gone earlier: they are closed here, and the last line delivers
    // their deferred deletion, which processEvents alone would leave waiting.
    area.closeAllSubWindows();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(UserAdministration, MenuListLocatesTheNumberTypedSoFar) {
    // With these two the catalogue reads -5, 302, 1100, 3020, 3030. The number 302 shows that "30"
    // is taken as the number thirty and not as the beginning of 3020.
    addMenu(setup, -5, "Eksi");
    addMenu(setup, 302, "Üç yüz iki");
    runtime::Thread t(fx.process);
    Shown<access::KulMenuList> list(t);
    ui::Browse* menus = list->browse();
    const auto highlighted = [&] {
        return menus->cellText(menus->highlightedRow(), 0).trimmed().toStdString();
    };
    struct Case {
        const char* typed;
        const char* highlighted;
    };
    // Each text is the number typed so far: the first entry not below it is highlighted.
    for (const Case& c : {Case{"3", "302"}, Case{"30", "302"}, Case{"3025", "3030"},
                          Case{"1100", "1100"}, Case{"-", "-5"}, Case{"99999", "3030"}}) {
        // For example, 3025 lies past 3020 and leads to 3030, while a lone "-" leads to -5. 99999
        // is above every entry, and the highlight then rests on the last one, 3030.
        menus->locate(c.typed);
        EXPECT_EQ(highlighted(), c.highlighted) << c.typed;
    }
    // Now the digits go through the table's own key handling. The highlight stood on 3030 after
    // the last case, so arriving at 3020 is the work of the typing.
    typeText(menus->table(), "3020");
    EXPECT_EQ(highlighted(), "3020");
}

TEST_F(UserAdministration, WindowsRefuseAUserWhoIsNotMaster) {
    fx.process.GloKullaniciId = "AHMET";
    fx.process.GloMasterUser = false;
    runtime::Thread t(fx.process);
    // Each entry tries to open one window and tells whether it succeeded. A Shown made here lives
    // until opened() has been read and is then closed, so the entries can share one thread. The
    // user form is no MDI child; it is run with an insert request, and anything but Completed
    // counts as refused.
    const std::vector<std::function<bool()>> opens{
        [&] { return Shown<access::KulUserList>(t).opened(); },
        [&] { return Shown<access::KulGrupList>(t).opened(); },
        [&] { return Shown<access::KulMenuList>(t).opened(); },
        [&] { return Shown<access::KulBGrupList>(t).opened(); },
        [&] {
            access::KulFUser form(t);
            t.request = runtime::request::Insert;
            return form.run() == runtime::response::Completed;
        },
    };
    for (const auto& open : opens) {
        // Messages are cleared each time, so the check sees exactly one refusal for this window.
        fx.ui.shown.clear();
        EXPECT_FALSE(open());
        EXPECT_EQ(fx.ui.texts(), (std::vector<std::string>{std::string(access::MasterOnly)}));
    }
    // Still the two users of the common start: the refused form added none.
    EXPECT_EQ(recordCount(fx.process, FileId::KulUsers), 2);
}

TEST_F(UserAdministration, ListsKeepTheirZoomUnderTheirOwnSections) {
    {
        // Window and thread end with this block, so the settings are read only after the list has
        // been closed.
        runtime::Thread t(fx.process);
        Shown<access::KulUserList> list(t);
        // Three different values, so a zoom stored under the wrong list's name would be noticed.
        list->browse()->setZoom(1);
        list->rightsList()->setZoom(2);
        list->groupsList()->setZoom(3);
    }
    const ini::Settings& s = fx.process.settings();
    // The window's name is the section, and each list has its own key within it; the second
    // dependent list is told apart by ":2".
    EXPECT_EQ(s.get("KulUserList", "sz::Browse:1_Zoom"), "1");
    EXPECT_EQ(s.get("KulUserList", "sz::List_Zoom"), "2");
    EXPECT_EQ(s.get("KulUserList", "sz::List:2_Zoom"), "3");
}

} // namespace
} // namespace korvelan::testing
