// Tests of the login's rules on a real user file: the proposed user, the version line, the
// user id check, plain and hashed passwords, the change of password and the failure count.
#include "access/UserLogin.h"

#include "access/Password.h"
#include "dictionary/Field.h"
#include "platform/store/DiskFault.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace korvelan::access {
namespace {

using dictionary::FileId;
namespace usr = dictionary::usr;
using Control = UserLogin::Control;

// Each test gets its own process and user file, filled through the helpers and then driven through
// UserLogin as its window would drive it: setUp, userAccepted, alertF9, confirm. The helpers open
// a Thread of their own and close the relation again, so a row is built and read back apart from
// the record buffer the login works on.
class UserLoginTest : public ::testing::Test {
protected:
    // A user row written by plain statements: password "plain" in the clear, or hashed.
    void addUser(const std::string& id, const std::string& password, bool hashedForm,
                 bool master = false) {
        runtime::Thread t(fx.process);
        // An ASSERT in a void helper leaves the helper, not the test that called it; the test then
        // goes on without the row.
        ASSERT_TRUE(t.relation(FileId::KulUsers).open());
        store::RecordFile& f = t.file(FileId::KulUsers);
        // The buffer is cleared first because just the id, name, master flag and password are set
        // below; whatever else it held would go into the row.
        f.clear();
        dictionary::setText(f.buffer(), usr::ID, id);
        dictionary::setText(f.buffer(), usr::NAME, id + " name");
        dictionary::setByte(f.buffer(), usr::MASTERUSER, master ? 1 : 0);
        if (hashedForm) {
            // The hash goes straight into the record buffer, so it has to be there before add()
            // writes the row.
            ASSERT_TRUE(storeUserPassword(f.buffer(), password));
        } else {
            // The text keeps its case: "gizli" lies in the file in small letters, which the tests
            // of plain passwords rely on.
            dictionary::setText(f.buffer(), usr::PASSWORD, password);
        }
        ASSERT_EQ(f.add(), 0);
        t.relation(FileId::KulUsers).close();
    }

    // The stored 20 bytes of a user's password, read afresh from the file.
    std::string stored(const std::string& id) {
        // A helper that returns a value cannot use ASSERT, so the checks here are EXPECT and the
        // read goes on after a failure.
        runtime::Thread t(fx.process);
        EXPECT_TRUE(t.relation(FileId::KulUsers).open());
        store::RecordFile& f = t.file(FileId::KulUsers);
        // The key is set in the buffer first, then get() looks the row up by IdKey and fills the
        // rest of the buffer.
        dictionary::setText(f.buffer(), usr::ID, id);
        EXPECT_EQ(f.get(usr::IdKey), 0);
        // The bytes are copied into a string of their own before the relation closes and the
        // Thread with its buffer ends.
        std::string out(storedPassword(f.buffer()));
        t.relation(FileId::KulUsers).close();
        return out;
    }

    // Adds a version record rather than changing one, and has to run before setUp(), which reads
    // the record for the version line.
    void setVersion(const std::string& version) {
        runtime::Thread t(fx.process);
        ASSERT_TRUE(t.relation(FileId::PVersion).open());
        store::RecordFile& f = t.file(FileId::PVersion);
        f.clear();
        dictionary::setText(f.buffer(), dictionary::pver::VERSION, version);
        ASSERT_EQ(f.add(), 0);
        t.relation(FileId::PVersion).close();
    }

    // Writes the same settings entry that an accepted user id is kept in, so a test can play the
    // part of an earlier login. Call it before setUp().
    void lastUser(const std::string& id) {
        ASSERT_TRUE(fx.process.settings().set(UserSection, UserNameKey, id));
    }

    // The last two entries stay empty for an ordinary login; they matter once F9 has switched the
    // login to changing the password.
    static UserLogin::Entries typed(std::string id, std::string password,
                                    std::string newPassword = {}, std::string repeat = {}) {
        return {std::move(id), std::move(password), std::move(newPassword), std::move(repeat)};
    }

    // fx stands before thread because thread is built from fx.process; members are destroyed in
    // reverse order, so the thread ends while its process still exists.
    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

// The six digits are cut 1-2-3: "301007" becomes 3.01.007. A stored version equal to the program's
// is shown once, trailing blanks ignored; any other is shown with an arrow to the program's.
TEST(UserLoginVersion, VersionLineShowsStoredAndProgramVersions) {
    EXPECT_EQ(versionLine("301007"), "Version [ 3.01.007 ]");
    EXPECT_EQ(versionLine("301007  "), "Version [ 3.01.007 ]");
    EXPECT_EQ(versionLine("300005"), "Version [ 3.00.005 ] -> [ 3.01.007 ]");
    // No stored version counts as a different one: the first brackets stay empty and the arrow is
    // still there.
    EXPECT_EQ(versionLine(""), "Version [  ] -> [ 3.01.007 ]");
    // Text that is no version number must still give a line of at most 40 characters.
    EXPECT_LE(versionLine("ABCDEF").size(), 40u);
    // Two characters are too few for the 1-2-3 cut, so they come back unchanged.
    EXPECT_EQ(shownVersion("29"), "29");
}

// Both users exist, so the remembered one must win over KORVELAN. The settings hold "ahmet" in
// small letters, while the login proposes the id as AHMET.
TEST_F(UserLoginTest, SetUpProposesLastUserAndReadsTheVersionRecord) {
    addUser("AHMET", "X", true);
    addUser("KORVELAN", "Y", true);
    lastUser("ahmet");
    setVersion("300005");
    UserLogin login(thread);
    ASSERT_TRUE(login.setUp());
    EXPECT_EQ(login.userId(), "AHMET");
    EXPECT_EQ(fx.process.GloKullaniciId, "AHMET");
    EXPECT_EQ(login.versionLine(), "Version [ 3.00.005 ] -> [ 3.01.007 ]");
    // The login puts its name on the thread while it lives;
    // CleanUpClosesTheFilesAndWithdrawsTheName checks that it is taken off again.
    EXPECT_EQ(thread.currentProcedure(), "UserLogin");
}

// The remembered id has no row any more, so the proposal falls back to KORVELAN, and the process's
// user id follows it.
TEST_F(UserLoginTest, ProposesKorvelanWhenTheLastUserIsGone) {
    addUser("KORVELAN", "Y", true);
    lastUser("GONE");
    UserLogin login(thread);
    ASSERT_TRUE(login.setUp());
    EXPECT_EQ(login.userId(), "KORVELAN");
    EXPECT_EQ(fx.process.GloKullaniciId, "KORVELAN");
}

// With no remembered id and no KORVELAN row nothing is proposed. AHMET is in the file, but the
// login does not pick some other row by itself.
TEST_F(UserLoginTest, WithoutLastUserOrKorvelanTamamOnlyMovesToTheUserId) {
    addUser("AHMET", "", false);
    UserLogin login(thread);
    ASSERT_TRUE(login.setUp());
    EXPECT_EQ(login.userId(), "");
    EXPECT_EQ(fx.process.GloKullaniciId, "");
    // Even AHMET's blank password is not compared while no user id was accepted.
    const auto r = login.confirm(typed("", ""));
    EXPECT_EQ(r.focus, Control::UserId);
    EXPECT_FALSE(r.closes);
    // A confirm without an accepted user is no wrong password: it is not counted and shows no
    // message.
    EXPECT_EQ(login.failures(), 0);
    EXPECT_TRUE(fx.ui.shown.empty());
}

// KORVELAN is the proposal here, as nothing is remembered yet; accepting "ahmet" replaces it in
// the login, in the process and in the settings, in capitals in all three.
TEST_F(UserLoginTest, AcceptedUserIdIsRememberedInTheSettingsFile) {
    addUser("AHMET", "X", true);
    addUser("KORVELAN", "Y", true);
    UserLogin login(thread);
    ASSERT_TRUE(login.setUp());
    const auto r = login.userAccepted("ahmet");
    EXPECT_EQ(r.focus, Control::Password) << "the password comes next";
    EXPECT_EQ(login.userId(), "AHMET");
    EXPECT_EQ(fx.process.GloKullaniciId, "AHMET");
    EXPECT_EQ(fx.process.settings().get(UserSection, UserNameKey), "AHMET");
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(UserLoginTest, OnlyAFoundIdSendsTheFocusOnToThePassword) {
    addUser("AHMET", "X", true);
    struct Case {
        const char* id;
        Control focus;
        std::vector<std::string> messages;
    } cases[] = {
        {"AHMET", Control::Password, {}},
        {"ahmet  ", Control::Password, {}},
        {"", Control::UserId, {}},
        {"   ", Control::UserId, {}},
        {"AHMETX", Control::UserId, {"Geçersiz Kullanıcı"}},
    };
    // Every case runs on a new login with the message list emptied, so a message or focus from one
    // case cannot pass for that of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.id + "'");
        fx.ui.shown.clear();
        UserLogin login(thread);
        // The first case leaves AHMET in the settings, so the later logins start with AHMET
        // proposed. A blank id must still hold the focus at the user id, and without a message; an
        // unknown one does so with a message.
        ASSERT_TRUE(login.setUp());
        EXPECT_EQ(login.userAccepted(c.id).focus, c.focus);
        EXPECT_EQ(fx.ui.texts(), c.messages);
    }
}

TEST_F(UserLoginTest, UnknownUserIdIsRefusedAndNoPasswordIsCompared) {
    // KORVELAN's password is blank on purpose: if the proposed row still counted after the
    // refusal, an empty entry would match it.
    addUser("KORVELAN", "", false);
    UserLogin login(thread);
    ASSERT_TRUE(login.setUp());
    const auto r = login.userAccepted("NOBODY");
    EXPECT_EQ(r.focus, Control::UserId);
    // ASSERT, because the lines below index the first message and would read past an empty list.
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].text, "Geçersiz Kullanıcı");
    EXPECT_EQ(fx.ui.shown[0].caption, "");
    EXPECT_EQ(fx.ui.shown[0].icon, runtime::Icon::None);
    EXPECT_EQ(fx.ui.shown[0].buttons, "&Tamam");
    // UnknownValue is what the settings give for a missing key, so the refused id was not
    // remembered.
    EXPECT_EQ(fx.process.settings().get(UserSection, UserNameKey), ini::UnknownValue);
    // KORVELAN's blank password must not open the door for an unknown id.
    const auto t = login.confirm(typed("", ""));
    EXPECT_EQ(t.focus, Control::UserId);
    EXPECT_FALSE(login.finished());
    // F9 compares a password too, and must refuse the blank one for the same reason as Tamam.
    EXPECT_FALSE(login.alertF9(""));
}

TEST_F(UserLoginTest, IdTypedButNotAcceptedIsAcceptedByTamam) {
    addUser("KORVELAN", "K", true);
    addUser("AHMET", "A", true);
    UserLogin login(thread);
    // KORVELAN is proposed here, and userAccepted is never called: confirm has to notice that the
    // typed id differs and accept it itself. Were "a" compared with KORVELAN's "K" first, the
    // login would fail.
    ASSERT_TRUE(login.setUp());
    // AHMET's password under KORVELAN's proposal: AHMET is read first, then checked.
    const auto r = login.confirm(typed("AHMET", "a"));
    EXPECT_TRUE(r.closes);
    EXPECT_EQ(login.result(), 1);
    EXPECT_EQ(fx.process.GloKullaniciId, "AHMET");
}

TEST_F(UserLoginTest, RightPasswordLogsInAndSetsTheMasterFlag) {
    // Each round builds a process and a user file of its own, since both rounds add a row with the
    // same id.
    for (bool master : {true, false}) {
        testing::ProcessFixture local;
        runtime::Thread t(local.process);
        {
            ASSERT_TRUE(t.relation(FileId::KulUsers).open());
            store::RecordFile& f = t.file(FileId::KulUsers);
            f.clear();
            dictionary::setText(f.buffer(), usr::ID, "KORVELAN");
            dictionary::setByte(f.buffer(), usr::MASTERUSER, master ? 1 : 0);
            ASSERT_TRUE(storeUserPassword(f.buffer(), "gizli"));
            ASSERT_EQ(f.add(), 0);
            t.relation(FileId::KulUsers).close();
        }
        // The flag starts as the opposite of what the row says, so the check below passes just
        // when the login has really written it, to true in one round and to false in the other.
        local.process.GloMasterUser = !master;
        UserLogin login(t);
        ASSERT_TRUE(login.setUp());
        // Case is folded the Turkish way: the capital of "i" is "İ", so "gizli" and "GİZLİ" are
        // the same password.
        const auto r = login.confirm(typed("KORVELAN", "GİZLİ"));
        EXPECT_TRUE(r.closes);
        EXPECT_EQ(login.result(), 1);
        EXPECT_EQ(local.process.GloMasterUser, master);
        EXPECT_TRUE(local.ui.shown.empty());
    }
}

TEST_F(UserLoginTest, PlainPasswordInLowerCaseIsAcceptedAndRewrittenHashed) {
    addUser("KORVELAN", "gizli", false);
    {
        // The login lives in a block so that it has ended and closed its files before the row is
        // read back.
        UserLogin login(thread);
        ASSERT_TRUE(login.setUp());
        const auto r = login.confirm(typed("KORVELAN", "Gizli"));
        ASSERT_TRUE(r.closes);
        EXPECT_EQ(login.result(), 1);
    }
    const std::string now = stored("KORVELAN");
    EXPECT_TRUE(isHashed(now));
    // After the rewrite any casing that folds to "GİZLİ" must match, trailing blanks ignored.
    for (const char* again : {"gizli", "GİZLİ", "gİzLi  "}) {
        EXPECT_TRUE(passwordMatches(now, again)) << again;
    }
    // "GIZLI" has the dotless capital, which belongs to "ı"; it is another password.
    EXPECT_FALSE(passwordMatches(now, "GIZLI"));
}

TEST_F(UserLoginTest, PasswordHashedWithTheFirstCountIsAcceptedAndRewrittenInTheCurrentForm) {
    // The password "x" is a placeholder: the block below replaces its bytes in the row.
    addUser("AHMET", "x", true);
    {
        // The row as an earlier version left it: hashed with the first, smaller count.
        runtime::Thread t(fx.process);
        ASSERT_TRUE(t.relation(FileId::KulUsers).open());
        store::RecordFile& f = t.file(FileId::KulUsers);
        dictionary::setText(f.buffer(), usr::ID, "AHMET");
        // The row must be read before it is changed: put() further down writes back the record
        // that get() found.
        ASSERT_EQ(f.get(usr::IdKey), 0);
        // A fixed salt is given here, so the bytes that the later comparison starts from are known
        // to the test.
        const auto first = hashedForm("eski şifre", Salt{1, 2, 3, 4}, FirstHashedKind);
        ASSERT_TRUE(first);
        // The stored form is bytes, not text, so it is copied as it is over the whole password
        // field instead of going through setText.
        std::memcpy(f.buffer() + usr::PASSWORD.offset, first->data(), StoredSize);
        ASSERT_EQ(f.put(), 0);
        t.relation(FileId::KulUsers).close();
    }
    const std::string before = stored("AHMET");
    // Without this check the test could pass on a row that was in the current form from the start.
    ASSERT_FALSE(isCurrentForm(before));
    {
        UserLogin login(thread);
        ASSERT_TRUE(login.setUp());
        const auto wrong = login.confirm(typed("AHMET", "ESKI SIFRE"));
        EXPECT_FALSE(wrong.closes);
        EXPECT_EQ(stored("AHMET"), before); // a wrong password rewrites nothing
        const auto r = login.confirm(typed("AHMET", "ESKİ ŞİFRE"));
        ASSERT_TRUE(r.closes);
        EXPECT_EQ(login.result(), 1);
    }
    const std::string now = stored("AHMET");
    EXPECT_TRUE(isCurrentForm(now));
    // The salt begins at the second byte, after the one that precedes it; position 0 is therefore
    // left out of the comparison.
    EXPECT_NE(now.substr(1, SaltSize), before.substr(1, SaltSize)); // a new salt
    EXPECT_TRUE(passwordMatches(now, "eski şifre"));
    EXPECT_FALSE(passwordMatches(now, "eski sifre"));
}

// Failures 1 to 3 each show a message and return to the password. The fourth closes the login with
// result 0 and without a message, hence three messages for four attempts.
TEST_F(UserLoginTest, FourWrongPasswordsGiveThreeMessagesThenEndTheLogin) {
    addUser("KORVELAN", "gizli", true);
    UserLogin login(thread);
    ASSERT_TRUE(login.setUp());
    for (int i = 1; i <= 3; ++i) {
        const auto r = login.confirm(typed("KORVELAN", "yanlış"));
        EXPECT_FALSE(r.closes);
        EXPECT_EQ(r.focus, Control::Password);
        EXPECT_EQ(login.failures(), i);
    }
    const auto last = login.confirm(typed("KORVELAN", "yanlış"));
    EXPECT_TRUE(last.closes);
    EXPECT_TRUE(login.finished());
    EXPECT_EQ(login.result(), 0);
    ASSERT_EQ(fx.ui.shown.size(), 3u);
    for (const auto& m : fx.ui.shown) {
        EXPECT_EQ(m.text, "  Lütfen Şifreyi Yeniden Giriniz.");
        EXPECT_EQ(m.icon, runtime::Icon::Question);
        EXPECT_EQ(m.caption, "");
        EXPECT_EQ(m.buttons, "&Tamam");
    }
}

// The count belongs to the login, not to a user: two wrong passwords for KORVELAN and two for
// AHMET make four, and the fourth closes. Changing the user must not start it again.
TEST_F(UserLoginTest, WrongPasswordsCountAcrossUsers) {
    addUser("KORVELAN", "k", true);
    addUser("AHMET", "a", true);
    UserLogin login(thread);
    ASSERT_TRUE(login.setUp());
    login.confirm(typed("KORVELAN", "x"));
    login.confirm(typed("AHMET", "x"));
    login.confirm(typed("KORVELAN", "x"));
    EXPECT_TRUE(login.confirm(typed("AHMET", "x")).closes);
    EXPECT_EQ(login.result(), 0);
}

// F9 with a wrong password is silent and uncounted, unlike Tamam, which counts it and shows a
// message. The right password then switches the change mode on.
TEST_F(UserLoginTest, F9WithAWrongPasswordDoesNothing) {
    addUser("KORVELAN", "gizli", true);
    UserLogin login(thread);
    ASSERT_TRUE(login.setUp());
    EXPECT_FALSE(login.alertF9("yanlış"));
    EXPECT_FALSE(login.changeMode());
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(login.failures(), 0);
    EXPECT_TRUE(login.alertF9("gizli"));
    EXPECT_TRUE(login.changeMode());
}

TEST_F(UserLoginTest, ChangeModeStoresTheNewPasswordHashed) {
    addUser("KORVELAN", "eski", false);
    UserLogin login(thread);
    ASSERT_TRUE(login.setUp());
    ASSERT_TRUE(login.alertF9("eski"));

    // An empty new password, and below a repeat of blanks, send the focus back to the new password
    // without a message. The login stays open in change mode.
    auto r = login.confirm(typed("KORVELAN", "eski", "", "yeni"));
    EXPECT_EQ(r.focus, Control::NewPassword);
    EXPECT_FALSE(r.closes);
    r = login.confirm(typed("KORVELAN", "eski", "yeni", "   "));
    EXPECT_EQ(r.focus, Control::NewPassword);
    EXPECT_TRUE(fx.ui.shown.empty());

    // Folded to capitals these are "YENİ" and "YENI", so the repeat is wrong. This time there is a
    // message, and both new entries are to be cleared.
    r = login.confirm(typed("KORVELAN", "eski", "yeni", "yenı"));
    EXPECT_EQ(r.focus, Control::NewPassword);
    EXPECT_TRUE(r.clearNewPasswords);
    ASSERT_EQ(fx.ui.texts(), std::vector<std::string>{"Yeni Girilen Şifre Yanlış Tekrar Edildi"});
    EXPECT_EQ(fx.ui.shown[0].icon, runtime::Icon::None);
    // The row still holds the plain text: neither F9 nor the refused attempts have written
    // anything.
    EXPECT_FALSE(isHashed(stored("KORVELAN")));

    r = login.confirm(typed("KORVELAN", "eski", "yeni", "yeni"));
    EXPECT_TRUE(r.closes);
    EXPECT_EQ(login.result(), 1);
    const std::string now = stored("KORVELAN");
    EXPECT_TRUE(isHashed(now));
    EXPECT_TRUE(passwordMatches(now, "YENİ"));
    EXPECT_FALSE(passwordMatches(now, "eski"));
}

TEST_F(UserLoginTest, NewPasswordAndItsRepeatAreComparedUpperCased) {
    addUser("KORVELAN", "eski", false);
    UserLogin login(thread);
    ASSERT_TRUE(login.setUp());
    ASSERT_TRUE(login.alertF9("eski"));
    // "ış" becomes "IŞ" in capitals, so both entries fold to "ÇALIŞ" and count as equal though
    // typed differently.
    const auto r = login.confirm(typed("KORVELAN", "eski", "çalış", "ÇALIŞ"));
    EXPECT_TRUE(r.closes);
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_TRUE(passwordMatches(stored("KORVELAN"), "çaLIş"));
}

TEST_F(UserLoginTest, WrongPasswordInChangeModeCountsAsAFailure) {
    addUser("KORVELAN", "eski", true);
    UserLogin login(thread);
    ASSERT_TRUE(login.setUp());
    ASSERT_TRUE(login.alertF9("eski"));
    // The old password is checked again at Tamam, although F9 has already accepted it. A wrong one
    // costs a failure, and the two equal new entries are not stored.
    const auto r = login.confirm(typed("KORVELAN", "başka", "yeni", "yeni"));
    EXPECT_EQ(r.focus, Control::Password);
    EXPECT_EQ(login.failures(), 1);
    EXPECT_TRUE(passwordMatches(stored("KORVELAN"), "eski"));
}

TEST_F(UserLoginTest, UserBAfterF9WithUserAsPasswordChangesNothing) {
    addUser("AHMET", "aaa", true);
    addUser("BEKIR", "bbb", true);
    lastUser("AHMET");
    UserLogin login(thread);
    ASSERT_TRUE(login.setUp());
    ASSERT_TRUE(login.alertF9("aaa"));
    // The change mode was opened with AHMET's password and stays on for BEKIR. What protects
    // BEKIR's row is the second check at Tamam: "aaa" is compared with BEKIR's password and fails.
    login.userAccepted("BEKIR");
    const auto r = login.confirm(typed("BEKIR", "aaa", "yeni", "yeni"));
    EXPECT_FALSE(r.closes);
    EXPECT_EQ(login.failures(), 1);
    EXPECT_TRUE(passwordMatches(stored("AHMET"), "aaa"));
    EXPECT_TRUE(passwordMatches(stored("BEKIR"), "bbb"));

    // With BEKIR's own password the change goes through, to BEKIR only.
    EXPECT_TRUE(login.confirm(typed("BEKIR", "bbb", "yeni", "yeni")).closes);
    EXPECT_TRUE(passwordMatches(stored("BEKIR"), "yeni"));
    EXPECT_TRUE(passwordMatches(stored("AHMET"), "aaa"));
}

TEST_F(UserLoginTest, CikisEndsTheLoginWithResultZero) {
    addUser("KORVELAN", "gizli", true);
    UserLogin login(thread);
    ASSERT_TRUE(login.setUp());
    // Leaving by cancel gives the same result 0 as four failures; finished() alone does not tell a
    // login from a refusal.
    login.cancel();
    EXPECT_TRUE(login.finished());
    EXPECT_EQ(login.result(), 0);
}

TEST_F(UserLoginTest, CleanUpClosesTheFilesAndWithdrawsTheName) {
    addUser("KORVELAN", "gizli", true);
    {
        // There is no clean-up call: the end of the block destroys the login, and that has to
        // close both files on the shared thread.
        UserLogin login(thread);
        ASSERT_TRUE(login.setUp());
        EXPECT_TRUE(thread.file(FileId::KulUsers).isOpen());
    }
    EXPECT_FALSE(thread.file(FileId::KulUsers).isOpen());
    EXPECT_FALSE(thread.file(FileId::PVersion).isOpen());
    EXPECT_EQ(thread.currentProcedure(), "");
}

TEST_F(UserLoginTest, PasswordsThatCouldNotBeHashedStayAsTheyWereAndAWarningSaysSo) {
    store::faults::freeDisk(); // the user file writes through the seam
    addUser("AHMET", "ahmet", false);
    addUser("BEKIR", "bekir", false);
    const std::string ahmet = stored("AHMET");
    // With zero writes allowed the very first one fails, so neither row can be rewritten.
    store::faults::fillDiskAfter(0);
    EXPECT_EQ(hashPlainPasswords(thread), 0);
    // The disk is freed before the first ASSERT: a failing one would leave the test at once with
    // the fault still switched on for the tests after it.
    store::faults::freeDisk();
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");
    // One box covers both rows; the 2 at its start is the number of rows that could not be
    // written.
    EXPECT_EQ(fx.ui.shown[0].text,
              "2 kayıt yazılamadı (KLUsers.Db: Disk Full, 18). İşlem tamamlanamadı.");
    EXPECT_EQ(stored("AHMET"), ahmet);
    // The next start rewrites them.
    EXPECT_EQ(hashPlainPasswords(thread), 2);
    EXPECT_TRUE(passwordMatches(stored("AHMET"), "AHMET"));
}

TEST_F(UserLoginTest, PlainPasswordsAreHashedBeforeTheLogin) {
    addUser("AHMET", "ahmet", false);
    addUser("BEKIR", "BEKİR", false);
    addUser("CEM", "cem", true);
    const std::string cem = stored("CEM");
    // The result counts the rows rewritten: the two plain ones, not CEM's hashed one.
    EXPECT_EQ(hashPlainPasswords(thread), 2);
    EXPECT_TRUE(isHashed(stored("AHMET")));
    EXPECT_TRUE(isHashed(stored("BEKIR")));
    // Compared byte for byte: hashing CEM's password again would show here, since rewriting takes
    // a new salt.
    EXPECT_EQ(stored("CEM"), cem);
    EXPECT_TRUE(passwordMatches(stored("AHMET"), "AHMET"));
    EXPECT_TRUE(passwordMatches(stored("BEKIR"), "bekir"));
    // The password was "BEKİR" with the dotted capital, and the user id BEKIR is written with the
    // dotless one; the two must not match.
    EXPECT_FALSE(passwordMatches(stored("BEKIR"), "BEKIR"));
    // A second run finds no plain password left, so it can be repeated at each start.
    EXPECT_EQ(hashPlainPasswords(thread), 0);
    EXPECT_FALSE(thread.file(FileId::KulUsers).isOpen());
}

} // namespace
} // namespace korvelan::access
