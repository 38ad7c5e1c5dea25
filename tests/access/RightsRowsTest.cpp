// Tests of the rights rows from the catalogue and from groups on real record files: linking
// and unlinking (the first supplier of a row wins, only the group's own rows go), "Otomatik
// Ekle" for a user and a group, failed writes that leave nothing half-written, and the rules
// on the last master user and the typed password.
#include "access/RightsRows.h"

#include "access/Password.h"
#include "access/Rights.h"
#include "support/ProcessFixture.h"
#include "support/RightsData.h"

#include <gtest/gtest.h>

namespace korvelan::access {
namespace {

using dictionary::FileId;
using testing::RightsRow;
using Rows = std::map<double, RightsRow>;

// Runs the linking, unlinking and add-all functions against real record files, seeded through the
// testing helpers and read back as maps from menu number to group, name and letters. GoogleTest
// builds a new fixture for each test, and the tests count on starting without rows. The returned
// counts and the rows on file are checked separately, since a right count does not prove that the
// right rows were written.
class RightsRowsTest : public ::testing::Test {
protected:
    // Group 5 "MUHASEBE" with three rows whose letters all differ, the view letter included.
    void groupOfThree() {
        testing::addGroup(thread, 5, "MUHASEBE");
        testing::addGroupRow(thread, 5, 1100, "Korvelan Tanımları", "EHEHE");
        testing::addGroupRow(thread, 5, 3020, "Değerleme", "HEHEH");
        testing::addGroupRow(thread, 5, 3030, "Kullanım Amaç", "EEHHE");
    }

    // Declared before thread, which is built from fx.process and so must be destroyed first.
    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(RightsRowsTest, LinkCopiesTheGroupsRowsMarkedWithItsNumberUnlessTheUserHasThePair) {
    struct Case {
        const char* what;
        Rows before;
        Rows after;
        int added;
        int kept;
    };
    // A copied row carries the number of its group, here 5, where a row of the user's own carries
    // 0. That number is what unlinking later goes by.
    const Rows fromGroup{{1100, {5, "Korvelan Tanımları", "EHEHE"}},
                         {3020, {5, "Değerleme", "HEHEH"}},
                         {3030, {5, "Kullanım Amaç", "EEHHE"}}};
    // The kept count is the number of the group's rows that were skipped, not the number of rows
    // the user had. In the last case the user has 1100 and 4000, but only 1100 is also in group 5,
    // so one is kept and two are added.
    const Case cases[] = {
        {"no rows", {}, fromGroup, 3, 0},
        {"an own row",
         {{3020, {0, "Kendi", "HHHHH"}}},
         {{1100, {5, "Korvelan Tanımları", "EHEHE"}},
          {3020, {0, "Kendi", "HHHHH"}},
          {3030, {5, "Kullanım Amaç", "EEHHE"}}},
         2,
         1},
        {"a row of another group",
         {{1100, {9, "Başka", "EEEEE"}}, {4000, {9, "Dördüncü", "EEEEE"}}},
         {{1100, {9, "Başka", "EEEEE"}},
          {3020, {5, "Değerleme", "HEHEH"}},
          {3030, {5, "Kullanım Amaç", "EEHHE"}},
          {4000, {9, "Dördüncü", "EEEEE"}}},
         2,
         1},
    };
    groupOfThree();
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a user of its own, USER1 to USER3, so the rows of one case cannot count
        // as already present in the next.
        const std::string user = "USER" + std::to_string(++n);
        for (const auto& [menu, row] : c.before) {
            testing::addUserRow(thread, user, menu, row.name, row.letters, row.group);
        }
        const RowsWritten w = linkGroup(thread, user, 5);
        EXPECT_TRUE(w.ok()) << c.what;
        EXPECT_EQ(w.added, c.added) << c.what;
        EXPECT_EQ(w.kept, c.kept) << c.what;
        EXPECT_EQ(testing::userRows(thread, user), c.after) << c.what;
    }
    EXPECT_TRUE(fx.ui.shown.empty());
}

// Groups 4 and 6 are the neighbours on both sides of group 5, so a walk that starts too early or
// runs on too far would bring in their rows. Menu number -7 lies below the start at zero and is
// left out, while 0 itself is included, which gives two rows.
TEST_F(RightsRowsTest, LinkWalksTheGroupFromMenuNumberZeroAndNoFurtherThanTheGroup) {
    testing::addGroupRow(thread, 4, 1100, "Önceki grup", "EEEEE");
    testing::addGroupRow(thread, 5, -7, "Eksi", "EEEEE");
    testing::addGroupRow(thread, 5, 0, "Sıfır", "EEEEE");
    testing::addGroupRow(thread, 5, 2010, "Toplu", "EEEEE");
    testing::addGroupRow(thread, 6, 3000, "Sonraki grup", "EEEEE");
    EXPECT_EQ(linkGroup(thread, "AHMET", 5).added, 2);
    const Rows expected{{0, {5, "Sıfır", "EEEEE"}}, {2010, {5, "Toplu", "EEEEE"}}};
    EXPECT_EQ(testing::userRows(thread, "AHMET"), expected);
    // A group without rows, or one that does not exist, gives nothing and is no failure.
    const RowsWritten none = linkGroup(thread, "MEHMET", 77);
    EXPECT_TRUE(none.ok());
    EXPECT_EQ(none.added, 0);
}

// Linking group 5 adds 1100 and 3020 and keeps the user's own 3030. Linking group 8 then adds only
// 1200, because 1100 is already held from group 5. The order of the two links therefore decides
// whose number 1100 carries.
TEST_F(RightsRowsTest, UnlinkRemovesOnlyThatGroupsRowsAlsoAfterTheGroupIsGone) {
    groupOfThree();
    testing::addGroupRow(thread, 8, 1200, "Satılan", "EEEEE");
    testing::addGroupRow(thread, 8, 1100, "Korvelan (8)", "EEEEE");
    testing::addUserRow(thread, "AHMET", 3030, "Kendi", "HHHHH");
    testing::addUserRow(thread, "MEHMET", 1100, "Başkası", "EEEEE", 5);
    ASSERT_TRUE(linkGroup(thread, "AHMET", 5).ok());
    ASSERT_TRUE(linkGroup(thread, "AHMET", 8).ok());

    // The group and its rows deleted: the members' copies stay until they are unlinked.
    {
        runtime::OpenedFiles files(thread);
        ASSERT_TRUE(files.open(FileId::KulDGrups));
        store::RecordFile& f = thread.file(FileId::KulDGrups);
        ASSERT_EQ(f.setKey(dictionary::dgrp::GrpKey), 0);
        // The walk goes through the rows of all groups in key order, so the group number is tested
        // before each removal. The rows of group 8 must stay.
        while (f.next() == 0) {
            if (dictionary::getReal(f.buffer(), dictionary::dgrp::GRUPNO) == 5) {
                ASSERT_EQ(f.remove(), 0);
            }
        }
    }
    // The four rows are 1100 and 3020 from group 5, 1200 from group 8 and the user's own 3030.
    EXPECT_EQ(testing::userRows(thread, "AHMET").size(), 4u);

    // The id is given in lower case although the rows were written for AHMET, so unlinking must
    // find them without regard to case.
    const RowsWritten w = unlinkGroup(thread, "ahmet", 5);
    EXPECT_TRUE(w.ok());
    // For an unlink, added holds the number of rows removed, here 1100 and 3020.
    EXPECT_EQ(w.added, 2);
    // 1100 came from group 5, so unlinking it leaves 1100 without a row although group 8
    // lists it too; the own row and group 8's row stay; another user's row of group 5 too.
    const Rows expected{{1200, {8, "Satılan", "EEEEE"}}, {3030, {0, "Kendi", "HHHHH"}}};
    EXPECT_EQ(testing::userRows(thread, "AHMET"), expected);
    EXPECT_EQ(testing::userRows(thread, "MEHMET").size(), 1u);
    // Unlinking again finds no row marked 5 and reports zero.
    EXPECT_EQ(unlinkGroup(thread, "AHMET", 5).added, 0);
}

// The catalogue offers 100, 1100 and 3020, as -5 is below zero. The user and the group each have
// one of these already, so each run adds two rows. A row that exists keeps its old name and
// letters, even where the catalogue now has another name.
TEST_F(RightsRowsTest, AddAllMenusAddsOnlyMissingNumbersFromZeroUpForAUserAndAGroup) {
    testing::addMenu(thread, -5, "Eksi numara");
    testing::addMenu(thread, 100, "=Tanımlanabilir Raporlar");
    testing::addMenu(thread, 1100, "Korvelan Tanımları");
    testing::addMenu(thread, 3020, "Değerleme Oran Ve Düzeltme Kaysayıları");
    testing::addUserRow(thread, "AHMET", 1100, "Eski ad", "HEHHH", 5);
    testing::addGroupRow(thread, 5, 3020, "Eski ad", "HHHHE");

    const RowsWritten forUser = addAllMenusToUser(thread, "AHMET");
    EXPECT_TRUE(forUser.ok());
    EXPECT_EQ(forUser.added, 2);
    EXPECT_EQ(forUser.kept, 1);
    // New rows for a user get group 0 and all five letters E. The row 1100 keeps its group 5, so a
    // later unlink of that group would still remove it.
    const Rows userExpected{{100, {0, "=Tanımlanabilir Raporlar", "EEEEE"}},
                            {1100, {5, "Eski ad", "HEHHH"}},
                            {3020, {0, "Değerleme Oran Ve Düzeltme Kaysayıları", "EEEEE"}}};
    EXPECT_EQ(testing::userRows(thread, "AHMET"), userExpected);

    const RowsWritten forGroup = addAllMenusToGroup(thread, 5);
    EXPECT_TRUE(forGroup.ok());
    EXPECT_EQ(forGroup.added, 2);
    // The same new rows written for a group carry the group's own number instead of 0.
    const Rows groupExpected{{100, {5, "=Tanımlanabilir Raporlar", "EEEEE"}},
                             {1100, {5, "Korvelan Tanımları", "EEEEE"}},
                             {3020, {5, "Eski ad", "HHHHE"}}};
    EXPECT_EQ(testing::groupRows(thread, 5), groupExpected);
    // Run again, nothing more is added.
    EXPECT_EQ(addAllMenusToUser(thread, "AHMET").added, 0);
    EXPECT_TRUE(fx.ui.shown.empty());
}

// Having nothing to add is a success with a count of zero, so a caller must look at ok() and not
// at the count to detect a failure.
TEST_F(RightsRowsTest, AddAllMenusWithAnEmptyCatalogueAddsNothing) {
    const RowsWritten w = addAllMenusToUser(thread, "AHMET");
    EXPECT_TRUE(w.ok());
    EXPECT_EQ(w.added, 0);
    EXPECT_TRUE(testing::userRows(thread, "AHMET").empty());
}

// The name is copied into the rights row when the row is written, so the two users end up with
// different names for the same menu number.
TEST_F(RightsRowsTest, RenamedCatalogueEntryLeavesRowsMadeBeforeAndNamesRowsMadeAfter) {
    testing::addMenu(thread, 3020, "Değerleme");
    ASSERT_TRUE(addAllMenusToUser(thread, "AHMET").ok());
    {
        runtime::OpenedFiles files(thread);
        ASSERT_TRUE(files.open(FileId::KulMenuList));
        store::RecordFile& f = thread.file(FileId::KulMenuList);
        // The key field is set in the buffer before get, which looks the record up by KyMenu. The
        // name is changed only after that, because get fills the buffer, and put then writes the
        // record back.
        dictionary::setReal(f.buffer(), dictionary::men::MENUNO, 3020);
        ASSERT_EQ(f.get(dictionary::men::KyMenu), 0);
        dictionary::setText(f.buffer(), dictionary::men::MENUADI, "Katsayılar");
        ASSERT_EQ(f.put(), 0);
    }
    ASSERT_TRUE(addAllMenusToUser(thread, "MEHMET").ok());
    EXPECT_EQ(testing::userRows(thread, "AHMET").at(3020).name, "Değerleme");
    EXPECT_EQ(testing::userRows(thread, "MEHMET").at(3020).name, "Katsayılar");
}

TEST_F(RightsRowsTest, AFailedWriteLeavesNothingOfTheSetAndSaysWhy) {
    groupOfThree();
    testing::addMenu(thread, 1100, "Korvelan Tanımları");
    testing::addMenu(thread, 1200, "Satılan");
    testing::addMenu(thread, 1300, "Raporlar");
    testing::addUserRow(thread, "AHMET", 9000, "Kendi", "EEEEE");
    // The rights file refuses any add once it holds two records: the second row of a set
    // fails after the first was written.
    testing::failAddsFrom(fx.dataFile("KLDUsers.Db"), 2);

    // AHMET's own row is the only record, so the first add brings the file to two and the second
    // is refused. The first must then be taken back, which also lets the next call write one row
    // before it fails.
    const RowsWritten link = linkGroup(thread, "AHMET", 5);
    EXPECT_FALSE(link.ok());
    EXPECT_EQ(link.error, store::err::FileSystemError);
    const RowsWritten all = addAllMenusToUser(thread, "AHMET");
    EXPECT_FALSE(all.ok());
    const Rows untouched{{9000, {0, "Kendi", "EEEEE"}}};
    EXPECT_EQ(testing::userRows(thread, "AHMET"), untouched);
    // The message is the given text, a line break and the text of the store error, so the error
    // code has to survive the undoing of the set.
    EXPECT_EQ(failureText(LinkFailed, link),
              std::string(LinkFailed) + "\n" + store::errorText(store::err::FileSystemError));
}

TEST_F(RightsRowsTest, AFailedRemovalLeavesEveryRowOfTheGroup) {
    groupOfThree();
    ASSERT_TRUE(linkGroup(thread, "AHMET", 5).ok());
    // The second delete fails after the first was made.
    testing::failDeletesBelow(fx.dataFile("KLDUsers.Db"), 3);
    // With three rows on file the first delete leaves two, and the next is refused because fewer
    // than three remain. All three rows must be back afterwards.
    const RowsWritten w = unlinkGroup(thread, "AHMET", 5);
    EXPECT_FALSE(w.ok());
    EXPECT_EQ(testing::userRows(thread, "AHMET").size(), 3u);
}

// An ordinary user and an unknown id both give false, so the answer is true only for an existing
// master user with no other master beside it.
TEST_F(RightsRowsTest, LastMasterUserIsTheOnlyMasterWhateverTheCaseOfItsId) {
    struct Case {
        const char* user;
        bool last;
    };
    testing::addUser(thread, "KORVELAN", "KORVELAN", true);
    testing::addUser(thread, "AHMET", "Ahmet", false);
    for (const Case& c : {Case{"KORVELAN", true}, Case{"korvelan", true}, Case{"AHMET", false},
                          Case{"NOBODY", false}}) {
        EXPECT_EQ(isLastMasterUser(thread, c.user), c.last) << c.user;
    }
    // With a second master user neither of the two is the last one any more.
    testing::addUser(thread, "AYSE", "Ayşe", true);
    EXPECT_FALSE(isLastMasterUser(thread, "KORVELAN"));
    EXPECT_FALSE(isLastMasterUser(thread, "AYSE"));
}

TEST_F(RightsRowsTest, LastMasterCheckLeavesTheThreadsUserBufferAlone) {
    testing::addUser(thread, "KORVELAN", "KORVELAN", true);
    char* buffer = thread.file(FileId::KulUsers).buffer();
    // The text is put only into the buffer and not written to the file, so it stands for a record
    // being edited. A check that read through this buffer would overwrite it.
    dictionary::setText(buffer, dictionary::usr::ID, "EDITING");
    EXPECT_TRUE(isLastMasterUser(thread, "KORVELAN"));
    EXPECT_EQ(dictionary::getText(buffer, dictionary::usr::ID), "EDITING");
}

TEST(TakeTypedPassword, InsertHashesWhatIsTypedChangeKeepsTheStoredOneWhenNothingIs) {
    std::array<char, 61> rec{};
    rec.fill(' ');
    ASSERT_TRUE(takeTypedPassword(rec.data(), "gizli", true));
    EXPECT_TRUE(isHashed(storedPassword(rec.data())));
    EXPECT_TRUE(userPasswordMatches(rec.data(), "GİZLİ"));
    const std::string first(storedPassword(rec.data()));

    // With the insert flag false, an empty typed password means no change. The stored bytes are
    // compared, not just matched, because hashing the same password again would draw a new salt
    // and give other bytes.
    ASSERT_TRUE(takeTypedPassword(rec.data(), "", false));
    EXPECT_EQ(std::string(storedPassword(rec.data())), first);

    ASSERT_TRUE(takeTypedPassword(rec.data(), "yeni", false));
    EXPECT_TRUE(userPasswordMatches(rec.data(), "Yeni"));
    EXPECT_FALSE(userPasswordMatches(rec.data(), "gizli"));

    // An empty password typed on insert is stored hashed, and only the empty one matches.
    ASSERT_TRUE(takeTypedPassword(rec.data(), "", true));
    EXPECT_TRUE(isHashed(storedPassword(rec.data())));
    EXPECT_TRUE(userPasswordMatches(rec.data(), ""));
    EXPECT_FALSE(userPasswordMatches(rec.data(), "yeni"));
}

} // namespace
} // namespace korvelan::access
