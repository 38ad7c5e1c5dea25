// Tests of the login window and the first master user's window, driven offscreen as a user
// would: what they show, F9, masked entries, the messages and the result they leave.
#include "access/Password.h"
#include "access/windows/FirstMasterUserWindow.h"
#include "access/windows/UserLoginWindow.h"
#include "ui/UiTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::access {
namespace {

using dictionary::FileId;
namespace usr = dictionary::usr;

// Drives the two login windows and checks them from both sides. A case seeds its users through the
// fixture, hands onNextWindow a callback that works the widgets, and then calls runUserLogin or
// runFirstMasterUser, which runs that callback while the window is open, so the callback has to be
// registered before the run. Checks inside the callback see the live widgets; checks after the run
// see the return value, the process globals and the stored record. Widgets are found by object
// name, and messages gather in fx.ui, which a whole case shares.
QLineEdit* entry(QWidget* window, const char* name) {
    return window->findChild<QLineEdit*>(name);
}

QPushButton* button(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(name);
}

// Clears the entry first, so the text replaces a proposed id or an earlier try instead of being
// added to it. A missing entry ends this helper alone; the calling callback goes on.
void typeInto(QWidget* window, const char* name, const QString& text) {
    QLineEdit* e = entry(window, name);
    ASSERT_NE(e, nullptr) << name;
    e->clear();
    testing::typeText(e, text);
}

// The thread is built from fx.process, so fx has to stay declared before it; destruction then runs
// in the reverse order.
class UserLoginWindowTest : public ::testing::Test {
protected:
    void SetUp() override { testing::application(); }

    // Users added here are master users, which is why a login leaves GloMasterUser set. The
    // password goes through storeUserPassword, so the login reads it in the form the program
    // itself stores.
    void addUser(const std::string& id, const std::string& password) {
        testing::addRecord(thread, FileId::KulUsers, [&](char* rec) {
            dictionary::setText(rec, usr::ID, id);
            dictionary::setByte(rec, usr::MASTERUSER, 1);
            ASSERT_TRUE(storeUserPassword(rec, password));
        });
    }

    // Reads through a thread of its own, which leaves the record buffer and open files of the
    // thread under test alone. The password is copied out before the file is closed, and an id
    // that is not found gives an empty string.
    std::string storedOf(const std::string& id) {
        runtime::Thread t(fx.process);
        t.relation(FileId::KulUsers).open();
        store::RecordFile& f = t.file(FileId::KulUsers);
        dictionary::setText(f.buffer(), usr::ID, id);
        std::string out = f.get(usr::IdKey) == 0 ? std::string(storedPassword(f.buffer())) : "";
        t.relation(FileId::KulUsers).close();
        return out;
    }

    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(UserLoginWindowTest, ShowsTitleVersionAndProposedUserWithMaskedPassword) {
    addUser("KORVELAN", "gizli");
    testing::addRecord(thread, FileId::PVersion, [](char* rec) {
        dictionary::setText(rec, dictionary::pver::VERSION, "301007");
    });
    // Checks inside a callback that did not run would fail nothing, so this flag proves that the
    // window opened.
    bool seen = false;
    testing::onNextWindow<UserLoginWindow>([&](UserLoginWindow* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), "Korvelan Paket Programı");
        EXPECT_EQ(w->findChild<QLabel*>("title")->text(), "Korvelan Paket Programı");
        // The stored "301007" is cut into 3, 01 and 007 for the label.
        EXPECT_EQ(w->findChild<QLabel*>("version")->text(), "Version [ 3.01.007 ]");
        EXPECT_EQ(entry(w, "userId")->text(), "KORVELAN");
        EXPECT_EQ(entry(w, "userId")->maxLength(), 10);
        for (const char* name : {"password", "newPassword", "repeat"}) {
            EXPECT_EQ(entry(w, name)->echoMode(), QLineEdit::Password) << name;
            EXPECT_EQ(entry(w, name)->maxLength(), 20) << name;
        }
        EXPECT_TRUE(entry(w, "password")->isVisible());
        EXPECT_FALSE(entry(w, "newPassword")->isVisible());
        EXPECT_FALSE(entry(w, "repeat")->isVisible());
        EXPECT_EQ(button(w, "ok")->text(), "Tamam");
        EXPECT_EQ(button(w, "cancel")->text(), "Çıkış");
        // The stored password is "gizli"; the capitals with dotted İ must match it, so case is
        // ignored by Turkish rules.
        typeInto(w, "password", "GİZLİ");
        button(w, "ok")->click();
    });
    EXPECT_EQ(runUserLogin(thread), 1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(fx.process.GloKullaniciId, "KORVELAN");
    EXPECT_TRUE(fx.process.GloMasterUser);
    // A login that succeeds at the first try shows no message.
    EXPECT_TRUE(fx.ui.shown.empty());
    // Clean-up closed the two files.
    EXPECT_FALSE(thread.file(FileId::KulUsers).isOpen());
    EXPECT_FALSE(thread.file(FileId::PVersion).isOpen());
}

TEST_F(UserLoginWindowTest, F9ShowsTheNewPasswordEntriesOnlyForTheRightPassword) {
    addUser("KORVELAN", "eski");
    testing::onNextWindow<UserLoginWindow>([&](UserLoginWindow* w) {
        typeInto(w, "password", "yanlış");
        // The wrong password makes F9 do nothing, without a message that would tell the user why.
        QTest::keyClick(entry(w, "password"), Qt::Key_F9);
        EXPECT_FALSE(entry(w, "newPassword")->isVisible());
        EXPECT_TRUE(fx.ui.shown.empty());

        typeInto(w, "password", "eski");
        QTest::keyClick(entry(w, "password"), Qt::Key_F9);
        EXPECT_TRUE(entry(w, "newPassword")->isVisible());
        EXPECT_TRUE(entry(w, "repeat")->isVisible());

        typeInto(w, "newPassword", "yeni");
        typeInto(w, "repeat", "yenı");
        button(w, "ok")->click();
        EXPECT_EQ(fx.ui.texts(),
                  std::vector<std::string>{"Yeni Girilen Şifre Yanlış Tekrar Edildi"});
        // Both new entries are emptied after a mismatch but stay in use, so the same window can
        // take the second, equal pair below.
        EXPECT_EQ(entry(w, "newPassword")->text(), "");
        EXPECT_EQ(entry(w, "repeat")->text(), "");
        EXPECT_TRUE(w->isVisible());

        typeInto(w, "newPassword", "yeni");
        typeInto(w, "repeat", "yeni");
        button(w, "ok")->click();
    });
    EXPECT_EQ(runUserLogin(thread), 1);
    // Checked against the stored record after the run: the new password has replaced the old one,
    // again whatever the case of its letters.
    EXPECT_TRUE(passwordMatches(storedOf("KORVELAN"), "YENİ"));
    EXPECT_FALSE(passwordMatches(storedOf("KORVELAN"), "eski"));
}

TEST_F(UserLoginWindowTest, UnknownUserIsRefusedAndTheEntryShowsTheBuffer) {
    addUser("KORVELAN", "gizli");
    testing::onNextWindow<UserLoginWindow>([&](UserLoginWindow* w) {
        typeInto(w, "userId", "KIMSE");
        // Sends the signal Qt gives when an entry is left by Tab or Enter, which is when the id is
        // looked up.
        emit entry(w, "userId")->editingFinished();
        EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{"Geçersiz Kullanıcı"});
        EXPECT_EQ(entry(w, "userId")->text(), "");
        // This password belongs to KORVELAN, but the id is blank by now, so OK must not fall back
        // on the user proposed at the start.
        typeInto(w, "password", "gizli");
        button(w, "ok")->click();
        EXPECT_TRUE(w->isVisible());
        button(w, "cancel")->click();
    });
    EXPECT_EQ(runUserLogin(thread), 0);
}

// Leaving the id by Tab or Enter: a found id goes on to "Şifre", where the password is typed
// and taken with no try spent; a blank or unknown id keeps the focus on the id.
TEST_F(UserLoginWindowTest, AFoundIdGoesOnToThePasswordABlankOrUnknownOneStays) {
    addUser("KORVELAN", "gizli");
    // A second user, different from the proposed KORVELAN, shows that the typed id is the one
    // taken up.
    addUser("MERVE", "m123");
    struct Case {
        const char* id;
        Qt::Key key;
        const char* focus; // the entry holding the focus afterwards
        std::vector<std::string> messages;
    } cases[] = {
        {"MERVE", Qt::Key_Tab, "password", {}},
        {"merve", Qt::Key_Return, "password", {}},
        {"", Qt::Key_Tab, "userId", {}},
        {"", Qt::Key_Return, "userId", {}},
        {"KIMSE", Qt::Key_Tab, "userId", {"Geçersiz Kullanıcı"}},
        {"KIMSE", Qt::Key_Return, "userId", {"Geçersiz Kullanıcı"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.key == Qt::Key_Tab ? " Tab" : " Enter"));
        // The fixture outlives the row, so messages of the row before would otherwise be counted
        // in this one.
        fx.ui.shown.clear();
        std::string focus;
        testing::onNextWindow<UserLoginWindow>([&](UserLoginWindow* w) {
            w->activateWindow();
            // Qt gives keyboard focus to widgets of the active window, so the focus checks mean
            // nothing until the window is active.
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            entry(w, "userId")->setFocus();
            entry(w, "userId")->clear();
            QTest::keyClicks(entry(w, "userId"), c.id);
            QTest::keyClick(QApplication::focusWidget(), c.key);
            QWidget* now = QApplication::focusWidget();
            // Taken before the cancel click, because closing the window moves the focus.
            focus = now ? now->objectName().toStdString() : "";
            button(w, "cancel")->click();
        });
        EXPECT_EQ(runUserLogin(thread), 0);
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(fx.ui.texts(), c.messages);
    }
    // The whole login from the keyboard: id, Tab, password, Enter.
    fx.ui.shown.clear();
    testing::onNextWindow<UserLoginWindow>([&](UserLoginWindow* w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        entry(w, "userId")->setFocus();
        entry(w, "userId")->clear();
        QTest::keyClicks(entry(w, "userId"), "MERVE");
        QTest::keyClick(entry(w, "userId"), Qt::Key_Tab);
        // Typed into whatever holds the focus rather than into "password" by name, so the login
        // succeeds only if Tab really led there.
        QTest::keyClicks(QApplication::focusWidget(), "m123");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(runUserLogin(thread), 1);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(fx.ui.shown.empty()) << fx.ui.texts().front();
    EXPECT_EQ(fx.process.GloKullaniciId, "MERVE");
}

TEST_F(UserLoginWindowTest, FourthWrongPasswordClosesTheWindowWithResultZero) {
    addUser("KORVELAN", "gizli");
    int closedAfter = 0;
    testing::onNextWindow<UserLoginWindow>([&](UserLoginWindow* w) {
        // Stops early if the window closes before the fourth try, and closedAfter then holds the
        // number of the last try made. Nothing here cancels the window, so the fourth refusal
        // itself has to end the run.
        for (int i = 1; i <= 4 && w->isVisible(); ++i) {
            typeInto(w, "password", "yanlış");
            button(w, "ok")->click();
            closedAfter = i;
        }
    });
    EXPECT_EQ(runUserLogin(thread), 0);
    EXPECT_EQ(closedAfter, 4);
    // Tries one to three each show a message and the fourth closes without one, hence three. The
    // check also guards the index below.
    ASSERT_EQ(fx.ui.shown.size(), 3u);
    EXPECT_EQ(fx.ui.shown[2].text, "  Lütfen Şifreyi Yeniden Giriniz.");
    EXPECT_EQ(fx.ui.shown[2].icon, runtime::Icon::Question);
}

TEST_F(UserLoginWindowTest, EscapeLeavesTheLoginAsCikisDoes) {
    addUser("KORVELAN", "gizli");
    testing::onNextWindow<UserLoginWindow>([&](UserLoginWindow* w) {
        typeInto(w, "password", "gizli");
        QTest::keyClick(entry(w, "password"), Qt::Key_Escape);
    });
    EXPECT_EQ(runUserLogin(thread), 0);
    // The id is left in the global although the login was given up, so a caller has to go by the
    // return value and not by GloKullaniciId.
    EXPECT_EQ(fx.process.GloKullaniciId, "KORVELAN");
}

TEST_F(UserLoginWindowTest, FirstMasterUserWindowWritesTheUserOnlyForTwoEqualEntries) {
    testing::onNextWindow<FirstMasterUserWindow>([&](FirstMasterUserWindow* w) {
        EXPECT_EQ(entry(w, "newPassword")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(entry(w, "repeat")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(button(w, "ok")->text(), "Tamam");
        EXPECT_EQ(button(w, "cancel")->text(), "Çıkış");
        typeInto(w, "newPassword", "gizli");
        // With the repeat still blank, OK neither closes the window nor complains.
        button(w, "ok")->click();
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(fx.ui.shown.empty());
        typeInto(w, "repeat", "gizlı");
        button(w, "ok")->click();
        EXPECT_EQ(fx.ui.texts(),
                  std::vector<std::string>{"Yeni Girilen Şifre Yanlış Tekrar Edildi"});
        EXPECT_EQ(entry(w, "newPassword")->text(), "");
        EXPECT_EQ(entry(w, "repeat")->text(), "");
        typeInto(w, "newPassword", "gizli");
        typeInto(w, "repeat", "gizli");
        button(w, "ok")->click();
    });
    EXPECT_TRUE(runFirstMasterUser(thread));
    // The window asks for no id: the user it writes is KORVELAN.
    EXPECT_TRUE(passwordMatches(storedOf("KORVELAN"), "GİZLİ"));
}

TEST_F(UserLoginWindowTest, FirstMasterUserWindowLeftWithCikisWritesNothing) {
    testing::onNextWindow<FirstMasterUserWindow>([&](FirstMasterUserWindow* w) {
        // The entries are equal and would be accepted by OK, so it is the cancel button that keeps
        // the file empty.
        typeInto(w, "newPassword", "gizli");
        typeInto(w, "repeat", "gizli");
        button(w, "cancel")->click();
    });
    EXPECT_FALSE(runFirstMasterUser(thread));
    EXPECT_EQ(testing::recordCount(fx.process, FileId::KulUsers), 0);
}

} // namespace
} // namespace korvelan::access
