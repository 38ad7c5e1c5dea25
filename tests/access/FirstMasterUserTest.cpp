// Tests of the user file at start-up: the first master user's password window rules, the
// empty user file, a user file of another layout, and plain passwords hashed before login.
#include "access/FirstMasterUser.h"

#include "access/Password.h"
#include "dictionary/Field.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace korvelan::access {
namespace {

using dictionary::FileId;
namespace usr = dictionary::usr;
using Entry = FirstMasterUser::Entry;

// Runs the password window's logic and prepareUserFile against a fresh process fixture, with
// messages collected in fx.ui instead of shown. Most tests put a user file in some state, let the
// code under test act on it, then check the answer, the messages and the records left behind. The
// callback given to prepareUserFile stands for the window: its result says whether a user was
// written, and a counter in it shows whether it was asked at all. Records are counted through a
// separate Thread, and the relation is closed after use. The fixture must be declared before the
// thread built from its process.
class FirstMasterUserTest : public ::testing::Test {
protected:
    std::int64_t userCount() {
        runtime::Thread t(fx.process);
        EXPECT_TRUE(t.relation(FileId::KulUsers).open());
        const std::int64_t n = t.file(FileId::KulUsers).records();
        t.relation(FileId::KulUsers).close();
        return n;
    }

    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

// Each case must leave the window open and the file empty. One window serves all the cases, so a
// refused entry must not keep the next from being judged afresh.
TEST_F(FirstMasterUserTest, TamamChecksTheTwoEntriesBeforeWriting) {
    struct Case {
        const char* newPassword;
        const char* repeat;
        Entry focus;
        bool clearBoth;
        bool message;
    };
    // Blanks count as no entry, and a missing entry only moves the focus. The last pair differs in
    // its final letter, dotted against dotless i, which stay different in Turkish upper case, so
    // it is a wrong repeat: message, both entries cleared.
    const Case cases[] = {
        {"", "gizli", Entry::NewPassword, false, false},
        {"   ", "gizli", Entry::NewPassword, false, false},
        {"gizli", "", Entry::Repeat, false, false},
        {"gizli", "gizlı", Entry::NewPassword, true, true},
    };
    FirstMasterUser window(thread);
    for (const Case& c : cases) {
        // Drops the message of an earlier case, so that each case is judged by its own.
        fx.ui.shown.clear();
        const auto r = window.confirm(c.newPassword, c.repeat);
        EXPECT_EQ(r.focus, c.focus) << c.newPassword << "/" << c.repeat;
        EXPECT_EQ(r.clearBoth, c.clearBoth);
        EXPECT_FALSE(r.closes);
        if (c.message) {
            // The assertion stops the test unless there is exactly one message, so shown[0] below
            // exists.
            ASSERT_EQ(fx.ui.texts(),
                      std::vector<std::string>{"Yeni Girilen Şifre Yanlış Tekrar Edildi"});
            EXPECT_EQ(fx.ui.shown[0].buttons, "&Tamam");
        } else {
            EXPECT_TRUE(fx.ui.shown.empty());
        }
    }
    EXPECT_FALSE(window.finished());
    EXPECT_EQ(userCount(), 0);
}

// The pair has letters outside ASCII and the dotless i, so it matches only if upper-casing follows
// Turkish letters.
TEST_F(FirstMasterUserTest, PasswordAndItsRepeatAreComparedUpperCased) {
    FirstMasterUser window(thread);
    const auto r = window.confirm("çalış", "ÇALIŞ");
    EXPECT_TRUE(r.closes);
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_TRUE(window.written());
    EXPECT_EQ(userCount(), 1);
}

TEST_F(FirstMasterUserTest, EmptyUserFileGetsTheMasterUserWithTheHashedPassword) {
    int asked = 0;
    const bool goOn = prepareUserFile(thread, [&] {
        ++asked;
        FirstMasterUser window(thread);
        const auto r = window.confirm("gizli", "gizli");
        EXPECT_TRUE(r.closes);
        // Answers by written, not by closes: a window can close without having added a user.
        return window.written();
    });
    EXPECT_TRUE(goOn);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(userCount(), 1);

    // Reads the record back from the file. As userCount has found one record, the first one in the
    // sequence must be the new user.
    ASSERT_TRUE(thread.relation(FileId::KulUsers).open());
    store::RecordFile& f = thread.file(FileId::KulUsers);
    ASSERT_EQ(f.set(), 0);
    ASSERT_EQ(f.next(), 0);
    EXPECT_EQ(dictionary::getText(f.buffer(), usr::ID), "KORVELAN");
    EXPECT_EQ(dictionary::getText(f.buffer(), usr::NAME), "KORVELAN");
    EXPECT_EQ(dictionary::getByte(f.buffer(), usr::MASTERUSER), 1);
    EXPECT_TRUE(isHashed(storedPassword(f.buffer())));
    // The password was entered as "gizli", so the match shows that the hash does not depend on the
    // case typed.
    EXPECT_TRUE(userPasswordMatches(f.buffer(), "GİZLİ"));
    thread.relation(FileId::KulUsers).close();
}

// A cancelled window answers false, and prepareUserFile must pass that on without adding a user.
TEST_F(FirstMasterUserTest, CikisLeavesTheUserFileEmptyAndEndsTheProgram) {
    const bool goOn = prepareUserFile(thread, [&] {
        FirstMasterUser window(thread);
        window.cancel();
        return window.written();
    });
    EXPECT_FALSE(goOn);
    EXPECT_EQ(userCount(), 0);
}

TEST_F(FirstMasterUserTest, UserFileOfAnotherLayoutIsKeptAsEskAndANewOneStarted) {
    // A user file written by a layout one byte shorter.
    store::FieldDef id{"USR:ID", store::FieldType::String, 0, 10};
    // One key over a 10-byte ID in a 60-byte record is all the old layout needs; the test reads
    // nothing else from it.
    const store::FileLayout old{"KulUsers", "USR", "KLUsers.Db",
                                60,         {id},  {{"USR:IdKey", {id}, true, true, false}}};
    // The assertions leave only this lambda when they fail. user must hold at least 10 bytes,
    // which the padded names below do.
    const auto writeOldUserFile = [&](const char* user) {
        store::RecordFile f(old);
        ASSERT_EQ(f.create(fx.dataFile("KLUsers.Db")), 0);
        ASSERT_EQ(f.open(fx.dataFile("KLUsers.Db")), 0);
        std::memcpy(f.buffer(), user, 10);
        ASSERT_EQ(f.add(), 0);
    };
    // Opens the kept file with the old layout, so a pass also shows that it was set aside as it
    // was and not converted. It returns a value, so it can only use EXPECT, not ASSERT.
    const auto keptUser = [&](const char* kept) {
        store::RecordFile f(old);
        EXPECT_EQ(f.open(fx.dataFile(kept)), 0) << kept;
        EXPECT_EQ(f.records(), 1) << kept;
        EXPECT_EQ(f.set(), 0);
        EXPECT_EQ(f.next(), 0);
        return std::string(f.buffer(), 10);
    };

    // The second time the name "KLUsers.Esk" is taken: the earlier copy stays as it is.
    const char* users[] = {"AHMET     ", "MEHMET    "};
    const char* keptNames[] = {"KLUsers.Esk", "KLUsers1.Esk"};
    for (int round = 0; round < 2; ++round) {
        // The first round finds nothing to remove; the second removes the new file the first one
        // made, so that an old one can be written under its name.
        std::filesystem::remove(fx.dataFile("KLUsers.Db"));
        writeOldUserFile(users[round]);
        int asked = 0;
        EXPECT_TRUE(prepareUserFile(thread, [&] {
            ++asked;
            return addFirstMasterUser(thread, "gizli");
        }));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(userCount(), 1);
        // Round 1 checks both copies, AHMET in the first and MEHMET in the second, so an
        // overwritten earlier copy would show.
        for (int k = 0; k <= round; ++k) {
            EXPECT_EQ(keptUser(keptNames[k]), users[k]);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(fx.dataFile("KLUsers2.Esk")));
    EXPECT_TRUE(fx.ui.shown.empty());
    // Rows of an older layout may hold plain passwords.
    for (const char* kept : keptNames) {
        // The mask leaves the nine read, write and execute bits, of which only the owner's read
        // and write may be set.
        EXPECT_EQ(std::filesystem::status(fx.dataFile(kept)).permissions() &
                      std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << kept;
    }
}

// Reads in binary mode, so the comparison before and after is byte for byte.
std::string fileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(FirstMasterUserTest, UserFileThatIsNoUserFileEndsTheProgramAndChangesNothing) {
    // Emptying the user file, or putting anything else in its place, must not make a new
    // first master user.
    const std::string name = fx.dataFile("KLUsers.Db");
    const auto writeFile = [&](const std::string& bytes) {
        std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
    };
    // A sound SQLite database with a users table of its own: being readable by SQLite must not be
    // enough to pass for the user file.
    const auto writeForeign = [&] {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(name.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE users(id TEXT, password TEXT)", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    };
    const auto writeOtherRecordFile = [&] {
        // One of our record files, of another label, under the user file's name.
        store::FieldDef code{"GRB:GRUBKODU", store::FieldType::String, 0, 3};
        const store::FileLayout group{"Grub", "GRB", "KLUsers.Db", 3, {code}, {}};
        store::RecordFile f(group);
        ASSERT_EQ(f.create(name), 0);
    };
    // An empty file, 4096 equal bytes, another program's database and a record file of another
    // label: each comes closer to a real user file than the one before.
    const std::function<void()> makers[] = {
        [&] { writeFile(""); },
        [&] { writeFile(std::string(4096, '\x5A')); },
        writeForeign,
        writeOtherRecordFile,
    };
    for (std::size_t m = 0; m < std::size(makers); ++m) {
        // SQLite opens a file that exists instead of replacing it, so the bytes of the previous
        // case must be gone first.
        std::filesystem::remove(name);
        makers[m]();
        const std::string before = fileBytes(name);
        fx.ui.shown.clear();
        int asked = 0;
        try {
            prepareUserFile(thread, [&] {
                ++asked;
                return addFirstMasterUser(thread, "gizli");
            });
            // Reached only if no FatalStop was thrown. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "case " << m << ": the program went on";
        } catch (const runtime::FatalStop& stop) {
            EXPECT_EQ(stop.id, 26) << m;
        }
        // The question must not be put at all, since its callback would add a master user.
        EXPECT_EQ(asked, 0) << m;
        EXPECT_EQ(fx.ui.texts(),
                  std::vector<std::string>{"File KulUsers is invalid.  Error: Damaged Or Foreign "
                                           "File (" +
                                           name + ").  Press OK to end this application"})
            << m;
        EXPECT_EQ(fileBytes(name), before) << m;
        EXPECT_FALSE(std::filesystem::exists(fx.dataFile("KLUsers.Esk"))) << m;
        // The stop leaves prepareUserFile midway, so the relation is closed here before the next
        // case replaces the file.
        thread.relation(FileId::KulUsers).close();
    }
}

TEST_F(FirstMasterUserTest, UsersPresentMeansNoQuestionAndPlainPasswordsHashed) {
    // With one user present the file is not empty, which is what keeps the question from being
    // asked.
    ASSERT_TRUE(addFirstMasterUser(thread, "ilk"));
    ASSERT_TRUE(thread.relation(FileId::KulUsers).open());
    store::RecordFile& f = thread.file(FileId::KulUsers);
    f.clear();
    dictionary::setText(f.buffer(), usr::ID, "AHMET");
    // Written straight into the record, past the code that hashes, to get a plain password into
    // the file.
    dictionary::setText(f.buffer(), usr::PASSWORD, "açık");
    ASSERT_EQ(f.add(), 0);
    thread.relation(FileId::KulUsers).close();

    int asked = 0;
    EXPECT_TRUE(prepareUserFile(thread, [&] {
        ++asked;
        return true;
    }));
    EXPECT_EQ(asked, 0);
    // The buffer is left cleared for the login.
    EXPECT_EQ(dictionary::getText(f.buffer(), usr::ID), "");

    ASSERT_TRUE(thread.relation(FileId::KulUsers).open());
    // The buffer was left cleared, so the ID has to be set again before the key is looked up.
    dictionary::setText(f.buffer(), usr::ID, "AHMET");
    ASSERT_EQ(f.get(usr::IdKey), 0);
    EXPECT_TRUE(isHashed(storedPassword(f.buffer())));
    EXPECT_TRUE(userPasswordMatches(f.buffer(), "AÇIK"));
    thread.relation(FileId::KulUsers).close();
}

// The two entries agree, so the window's own checks pass and the refusal comes from adding the
// record. The window closes all the same, with written false and the first user still the only
// one.
TEST_F(FirstMasterUserTest, SecondFirstMasterUserIsRefusedWithTheDuplicateKeyMessage) {
    ASSERT_TRUE(addFirstMasterUser(thread, "bir"));
    FirstMasterUser window(thread);
    const auto r = window.confirm("iki", "iki");
    EXPECT_TRUE(r.closes);
    EXPECT_FALSE(window.written());
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Duplicate Key Error");
    EXPECT_EQ(userCount(), 1);
}

} // namespace
} // namespace korvelan::access
