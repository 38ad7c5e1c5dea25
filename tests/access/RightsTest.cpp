// Tests of the rights check on real rights files: the letters of a row, the missing row and
// user, the master user who is never looked up, and the change button's "Izle" case.
#include "access/Rights.h"

#include "dictionary/Field.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace korvelan::access {
namespace {

using dictionary::FileId;
namespace dusr = dictionary::dusr;

// Writes rows into the rights file, sets the logged-in user in the process and asks Rights::check
// what that user may do with a menu number. The tests build a new Rights object after each change
// of user. The check has no error result to test: a row, user or file that cannot be found shows
// up as denied rights.
class RightsTest : public ::testing::Test {
protected:
    // Adds the row of a user for a menu number; letters holds GOSTER, IZLE, YENIGIR,
    // DEGISTIR and SIL in that order (a blank for an empty field).
    void addRow(const std::string& user, double menu, const std::string& letters,
                double group = 0) {
        // The relation is opened and closed within the helper, so no test holds the file open
        // through it. An ASSERT that fails here leaves only this helper, and the calling test goes
        // on.
        ASSERT_TRUE(thread.relation(FileId::KulDUsers).open());
        store::RecordFile& f = thread.file(FileId::KulDUsers);
        // Cleared first so that no field keeps a value from the row added before.
        f.clear();
        char* rec = f.buffer();
        dictionary::setText(rec, dusr::ID, user);
        dictionary::setReal(rec, dusr::MENUNO, menu);
        dictionary::setReal(rec, dusr::GRUPNO, group);
        const store::FieldDef* fields[] = {&dusr::GOSTER, &dusr::IZLE, &dusr::YENIGIR,
                                           &dusr::DEGISTIR, &dusr::SIL};
        // letters must have five characters, as each index is read without a check. "EHEHE" puts E
        // in GOSTER, YENIGIR and SIL, and H in the other two.
        for (std::size_t i = 0; i < 5; ++i) {
            rec[fields[i]->offset] = letters[i];
        }
        ASSERT_EQ(f.add(), 0);
        thread.relation(FileId::KulDUsers).close();
    }

    // Sets the process fields directly, so a test needs no user record or password.
    void logIn(const std::string& user, bool master) {
        fx.process.GloKullaniciId = user;
        fx.process.GloMasterUser = master;
    }

    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(RightsTest, OnlyTheLetterEGrantsItsRight) {
    struct Case {
        double menu;
        const char* letters;
        UserRights expected;
    };
    // Each case has its own menu number, so all six rows can be on file for one user at once. A
    // small e grants nothing, just like H or a blank.
    const Case cases[] = {
        {1100, "EEEEE", {true, true, true, true, true}},
        {1200, "HHHHH", {}},
        {1300, "eeeee", {}},
        {1400, "     ", {}},
        {1500, "EHEHE", {true, false, true, false, true}},
        {2010, "HEHEH", {false, true, false, true, false}},
    };
    for (const Case& c : cases) {
        addRow("AHMET", c.menu, c.letters);
    }
    logIn("AHMET", false);
    Rights rights(fx.process);
    for (const Case& c : cases) {
        EXPECT_EQ(rights.check(c.menu), c.expected) << c.menu << " " << c.letters;
    }
}

// 3020 has a row, but it is MEHMET's, and 3030 has none for anybody. Both must look the same to
// AHMET, and an empty user id must not match MEHMET's row either.
TEST_F(RightsTest, MissingRowMissingUserAndAnotherUsersRowDenyEverything) {
    addRow("MEHMET", 3020, "EEEEE");
    logIn("AHMET", false);
    Rights ahmet(fx.process);
    EXPECT_EQ(ahmet.check(3020), UserRights{});
    EXPECT_EQ(ahmet.check(3030), UserRights{});

    logIn("", false);
    Rights nobody(fx.process);
    EXPECT_EQ(nobody.check(3020), UserRights{});
}

// The group number only records where a row came from, so a row marked 7 counts like one of the
// user's own.
TEST_F(RightsTest, RowIsFoundWhateverTheCaseOfTheUserIdAndWhateverItsGroup) {
    addRow("AHMET", 3020, "EEHHH", 7);
    logIn("Ahmet", false);
    Rights rights(fx.process);
    EXPECT_EQ(rights.check(3020), (UserRights{true, true, false, false, false}));
}

TEST_F(RightsTest, MasterUserIsGrantedEverythingWithoutAnyRowBeingRead) {
    // An empty rights file.
    ASSERT_TRUE(thread.relation(FileId::KulDUsers).open());
    thread.relation(FileId::KulDUsers).close();
    logIn("KORVELAN", true);
    {
        Rights rights(fx.process);
        EXPECT_EQ(rights.check(3900), UserRights::all());
    }

    // A rights file that is no record file at all: still everything for a master user,
    // nothing for anyone else, and no message either way.
    std::filesystem::remove(fx.dataFile("KLDUsers.Db"));
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // Rights object is built.
    std::ofstream(fx.dataFile("KLDUsers.Db")) << "not a record file";
    {
        Rights rights(fx.process);
        EXPECT_EQ(rights.check(1100), UserRights::all());
    }
    logIn("AHMET", false);
    {
        Rights rights(fx.process);
        EXPECT_EQ(rights.check(1100), UserRights{});
    }
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(RightsTest, MissingRightsFileDeniesWithoutCreatingIt) {
    logIn("AHMET", false);
    Rights rights(fx.process);
    EXPECT_EQ(rights.check(1100), UserRights{});
    // Asking for rights must not leave an empty rights file behind.
    EXPECT_FALSE(std::filesystem::exists(fx.dataFile("KLDUsers.Db")));
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(RightsTest, CheckLeavesTheThreadsRightsBufferAlone) {
    addRow("AHMET", 1100, "EEEEE");
    logIn("AHMET", false);
    char* buffer = thread.file(FileId::KulDUsers).buffer();
    dictionary::setText(buffer, dusr::ID, "EDITING");
    Rights rights(fx.process);
    // The granted right proves that a row really was read, so the unchanged buffer below cannot be
    // explained by a lookup that never took place.
    EXPECT_TRUE(rights.check(1100).show);
    EXPECT_EQ(dictionary::getText(buffer, dusr::ID), "EDITING");
}

TEST(ChangeButtonFor, ViewWithoutChangeOpensForViewingOnlyWhereViewingIsOffered) {
    struct Case {
        UserRights rights;
        bool offersView;
        ChangeButton expected;
    };
    const UserRights viewOnly{true, true, false, false, false};
    const UserRights changeOnly{true, false, false, true, false};
    const UserRights neither{true, false, false, false, false};
    // Change takes precedence over View and needs no view right. The view right alone gives View
    // only where offersView is true, and otherwise the button is hidden.
    const Case cases[] = {
        {viewOnly, true, ChangeButton::View},     {viewOnly, false, ChangeButton::Hidden},
        {changeOnly, true, ChangeButton::Change}, {UserRights::all(), true, ChangeButton::Change},
        {neither, true, ChangeButton::Hidden},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(changeButtonFor(c.rights, c.offersView), c.expected);
    }
    EXPECT_EQ(IzleCaption, "Izle");
}

} // namespace
} // namespace korvelan::access
