// Access and relation objects on real record files: lazy opening of related files, the
// plain statements' refusal on unopened files, fetch and insert with their messages, the
// changed-by-another-station check, and the cascades with their all-or-nothing writes.
#include "runtime/AccessObject.h"
#include "dictionary/Field.h"
#include "runtime/Thread.h"
#include "support/AssetSeed.h"
#include "support/ProcessFixture.h"
#include "support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace korvelan::runtime {
namespace {

using testing::ProcessFixture;

// The thread is built from the process inside fx, so fx has to be declared first; it is then also
// destroyed last, after the thread has let go of its files.
class AccessObjects : public ::testing::Test {
protected:
    ProcessFixture fx;
    runtime::Thread thread{fx.process};

    char* buf(dictionary::FileId id) { return thread.file(id).buffer(); }

    void addGroup(const char* code, const char* purpose) {
        // This is a plain add on the thread's own buffer, so Grub must be open already and
        // whatever record the buffer held is replaced. A failed ASSERT leaves this helper but not
        // the test that called it.
        store::RecordFile& f = thread.file(dictionary::FileId::Grub);
        f.clear();
        dictionary::setText(f.buffer(), dictionary::grb::GRUBKODU, code);
        dictionary::setText(f.buffer(), dictionary::grb::AMACKODU, purpose);
        ASSERT_EQ(f.add(), 0);
    }
    void addAsset(const char* code, const char* group) {
        // The callback receives the record being built and puts the group code into it, so the
        // group is part of the record from its first write.
        testing::addAsset(thread, code, [&](char* r) {
            dictionary::setText(r, dictionary::kvl::KORVELANGRUBU, group);
        });
    }
    // An unopened file counts as -1, not 0, so the relation has to be open for a meaningful
    // number.
    std::int64_t count(dictionary::FileId id) { return thread.file(id).records(); }
};

// Opening the parent's relation object entitles its related files to be used, but a related file
// is not opened until an access object needs it. Until then plain calls on it fail.
TEST_F(AccessObjects, RelatedFilesAreUsableAfterOpeningTheParentsRelationObject) {
    ASSERT_TRUE(thread.relation(dictionary::FileId::Korvelan).open());
    // Tahakkuk is counted but opened lazily: plain statements fail until its first use.
    EXPECT_EQ(thread.file(dictionary::FileId::Tahakkuk).records(), -1);
    EXPECT_EQ(thread.file(dictionary::FileId::Tahakkuk).error(), store::err::FileNotOpen);

    for (dictionary::FileId related :
         {dictionary::FileId::Tahakkuk, dictionary::FileId::OTahakkuk, dictionary::FileId::Grub}) {
        runtime::AccessObject& a = thread.access(related);
        a.file().clear();
        // The buffer is cleared, so the fetch finds no record. The attempt matters for its side
        // effect: it opens the file, and creates it on disk if it was not there.
        EXPECT_EQ(a.tryFetch(0), runtime::outcome::Notice) << dictionary::layout(related).label;
        EXPECT_EQ(a.file().error(), store::err::RecordNotFound);
        EXPECT_TRUE(a.file().isOpen());
    }
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_TRUE(std::filesystem::exists(fx.dataFile("Tahakkuk.Db")));
}

// Passing true carries the opening one step further, from the user's own related files to theirs.
// One close of the top relation must release the whole set again.
TEST_F(AccessObjects, UserFileWithRelatedOfRelatedReachesGroupsAndTheirRights) {
    ASSERT_TRUE(thread.relation(dictionary::FileId::KulUsers).open(true));
    for (dictionary::FileId f : {dictionary::FileId::KulGUsers, dictionary::FileId::KulDUsers,
                                 dictionary::FileId::KulGrups, dictionary::FileId::KulDGrups}) {
        // The count is 1 before a file has been touched, because it records the claim made by the
        // relation and not an open file. It must be exactly 1 even for a file that could be
        // reached by more than one path.
        EXPECT_EQ(thread.access(f).openCount(), 1) << dictionary::layout(f).label;
        EXPECT_EQ(thread.access(f).tryFetch(0), runtime::outcome::Notice);
    }
    EXPECT_TRUE(fx.ui.shown.empty());
    thread.relation(dictionary::FileId::KulUsers).close();
    for (dictionary::FileId f : {dictionary::FileId::KulUsers, dictionary::FileId::KulGUsers,
                                 dictionary::FileId::KulGrups, dictionary::FileId::KulDGrups}) {
        EXPECT_EQ(thread.access(f).openCount(), 0);
        EXPECT_FALSE(thread.file(f).isOpen());
    }
}

// Plain statements neither open a file on demand nor show a message. They return FileNotOpen, and
// nothing appears on disk.
TEST_F(AccessObjects, PlainStatementsOnAFileNothingOpenedFailAndWriteNothing) {
    store::RecordFile& f = thread.file(dictionary::FileId::Grub);
    dictionary::setText(f.buffer(), dictionary::grb::GRUBKODU, "G1");
    EXPECT_EQ(f.add(), store::err::FileNotOpen);
    EXPECT_EQ(f.get(dictionary::grb::KeyKod), store::err::FileNotOpen);
    EXPECT_EQ(f.set(), store::err::FileNotOpen);
    EXPECT_FALSE(std::filesystem::exists(fx.dataFile("Grub.Db")));
}

// The access object is stricter than the plain statements. Where those return an error code, it
// shows a message and answers EndsOperation, since no relation has claimed the file.
TEST_F(AccessObjects, UsingAFileNotOpenedThroughItsRelationObjectRaisesMessage45) {
    EXPECT_EQ(thread.access(dictionary::FileId::Amac).tryFetch(0), runtime::outcome::EndsOperation);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "File Usage Error");
    EXPECT_EQ(fx.ui.shown[0].text, "Attempt to use file (Amac) before it was opened");
}

// tryFetch has to be tried first: it leaves the buffer as it was, so the code "NOPE" is still
// there for fetch. A failed fetch then empties the key and the other fields alike, and whatever
// the caller had typed is gone. Neither one shows a message for a record that is not found.
TEST_F(AccessObjects, FailedFetchClearsTheBufferAndFailedTryFetchDoesNot) {
    ASSERT_TRUE(thread.relation(dictionary::FileId::Korvelan).open());
    addAsset("A1", "G1");

    store::RecordFile& f = thread.file(dictionary::FileId::Korvelan);
    dictionary::setText(f.buffer(), dictionary::kvl::KORVELANKODU, "NOPE");
    dictionary::setText(f.buffer(), dictionary::kvl::KORVELANADI, "kept?");
    EXPECT_EQ(thread.access(dictionary::FileId::Korvelan).tryFetch(dictionary::kvl::keykod),
              runtime::outcome::Notice);
    EXPECT_EQ(dictionary::getText(f.buffer(), dictionary::kvl::KORVELANADI), "kept?");

    EXPECT_EQ(thread.access(dictionary::FileId::Korvelan).fetch(dictionary::kvl::keykod),
              runtime::outcome::Notice);
    EXPECT_EQ(dictionary::getText(f.buffer(), dictionary::kvl::KORVELANKODU), "");
    EXPECT_EQ(dictionary::getText(f.buffer(), dictionary::kvl::KORVELANADI), "");

    // The stored code is "A1"; finding it with "a1" shows that this key ignores letter case.
    dictionary::setText(f.buffer(), dictionary::kvl::KORVELANKODU, "a1");
    EXPECT_EQ(thread.access(dictionary::FileId::Korvelan).fetch(dictionary::kvl::keykod),
              runtime::outcome::Done);
    EXPECT_EQ(dictionary::getText(f.buffer(), dictionary::kvl::KORVELANGRUBU), "G1");
    EXPECT_TRUE(fx.ui.shown.empty());
}

// The value is checked before the write, so the refused record never reaches the file. The record
// holds a single letter such as "S", while the message lists the words the user knows.
TEST_F(AccessObjects, AnExitReasonOutsideItsListIsRefusedWithMessage19) {
    ASSERT_TRUE(thread.relation(dictionary::FileId::SatKvl).open());
    char* r = buf(dictionary::FileId::SatKvl);
    thread.file(dictionary::FileId::SatKvl).clear();
    dictionary::setText(r, dictionary::sde::KORVELANKODU, "A1");
    dictionary::setText(r, dictionary::sde::CIKISSEBEBI, "X");
    EXPECT_EQ(thread.access(dictionary::FileId::SatKvl).insert(), runtime::outcome::Notice);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Value Error");
    EXPECT_EQ(fx.ui.shown[0].text,
              "The value of SDE:CikisSebebi must be in the list : 'Satış','İmha','Kayıp'.");
    EXPECT_EQ(count(dictionary::FileId::SatKvl), 0);

    // The refused insert left the buffer intact, so correcting the one field is enough to insert
    // the same record.
    dictionary::setText(r, dictionary::sde::CIKISSEBEBI, "S");
    EXPECT_EQ(thread.access(dictionary::FileId::SatKvl).insert(), runtime::outcome::Done);
    EXPECT_EQ(count(dictionary::FileId::SatKvl), 1);
}

// "AYŞE" and "ayşe" are one key, the Turkish letter included. tryInsert and insert both refuse the
// second with Notice; the difference is that insert also names the key to the user.
TEST_F(AccessObjects, DuplicateKeysNameTheKeyOrStaySilentOnTryInsert) {
    ASSERT_TRUE(thread.relation(dictionary::FileId::KulUsers).open());
    char* r = buf(dictionary::FileId::KulUsers);
    thread.file(dictionary::FileId::KulUsers).clear();
    dictionary::setText(r, dictionary::usr::ID, "AYŞE");
    ASSERT_EQ(thread.access(dictionary::FileId::KulUsers).insert(), runtime::outcome::Done);

    dictionary::setText(r, dictionary::usr::ID, "ayşe");
    EXPECT_EQ(thread.access(dictionary::FileId::KulUsers).tryInsert(), runtime::outcome::Notice);
    EXPECT_TRUE(fx.ui.shown.empty());

    EXPECT_EQ(thread.access(dictionary::FileId::KulUsers).insert(), runtime::outcome::Notice);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Duplicate Key Error");
    EXPECT_EQ(fx.ui.shown[0].text,
              "Adding this record creates a duplicate entry for the key: USR:IdKey");
    EXPECT_EQ(count(dictionary::FileId::KulUsers), 1);
}

// Both threads read the same record, and the other one saves first. The later save is refused
// because the stored record is no longer the one this thread fetched, so the first change is not
// overwritten.
TEST_F(AccessObjects, ChangedByAnotherStationIsRefusedAndTheStoredRecordStays) {
    runtime::Thread other(fx.process);
    for (runtime::Thread* t : {&thread, &other}) {
        ASSERT_TRUE(t->relation(dictionary::FileId::Amac).open());
    }
    store::RecordFile& mine = thread.file(dictionary::FileId::Amac);
    mine.clear();
    dictionary::setText(mine.buffer(), dictionary::ama::AMACKODU, "01");
    dictionary::setText(mine.buffer(), dictionary::ama::AMACADI, "Üretim");
    ASSERT_EQ(mine.add(), 0);

    for (runtime::Thread* t : {&thread, &other}) {
        // Both fetches have to come before the first change. The copy read here is what a later
        // update is measured against.
        dictionary::setText(t->file(dictionary::FileId::Amac).buffer(), dictionary::ama::AMACKODU,
                            "01");
        ASSERT_EQ(t->access(dictionary::FileId::Amac).fetch(dictionary::ama::KeyKod),
                  runtime::outcome::Done);
    }
    // Each thread holds its own copy of the record.
    dictionary::setText(other.file(dictionary::FileId::Amac).buffer(), dictionary::ama::AMACADI,
                        "Yönetim");
    EXPECT_EQ(dictionary::getText(mine.buffer(), dictionary::ama::AMACADI), "Üretim");
    ASSERT_EQ(other.relation(dictionary::FileId::Amac).update(), runtime::outcome::Done);

    dictionary::setText(mine.buffer(), dictionary::ama::AMACADI, "Satış");
    EXPECT_EQ(thread.relation(dictionary::FileId::Amac).update(), runtime::outcome::Notice);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, runtime::ErrorManager::caption(7));

    // The refused update does not count as a fresh read. The code is set again and the record
    // fetched to see what is stored now.
    dictionary::setText(mine.buffer(), dictionary::ama::AMACKODU, "01");
    ASSERT_EQ(thread.access(dictionary::FileId::Amac).fetch(dictionary::ama::KeyKod),
              runtime::outcome::Done);
    EXPECT_EQ(dictionary::getText(mine.buffer(), dictionary::ama::AMACADI), "Yönetim");
}

// Passing true to update is the form's way of saving. On a conflict it shows a different message
// and also replaces the buffer with the stored record, so the user sees "Başka" and the typed
// "Benim" is lost.
TEST_F(AccessObjects, FormSaveOfAChangedRecordShowsMessage8AndTheStoredRecord) {
    runtime::Thread other(fx.process);
    for (runtime::Thread* t : {&thread, &other}) {
        ASSERT_TRUE(t->relation(dictionary::FileId::Amac).open());
    }
    store::RecordFile& mine = thread.file(dictionary::FileId::Amac);
    mine.clear();
    dictionary::setText(mine.buffer(), dictionary::ama::AMACKODU, "02");
    ASSERT_EQ(mine.add(), 0);
    for (runtime::Thread* t : {&thread, &other}) {
        dictionary::setText(t->file(dictionary::FileId::Amac).buffer(), dictionary::ama::AMACKODU,
                            "02");
        ASSERT_EQ(t->access(dictionary::FileId::Amac).fetch(dictionary::ama::KeyKod),
                  runtime::outcome::Done);
    }
    dictionary::setText(other.file(dictionary::FileId::Amac).buffer(), dictionary::ama::AMACADI,
                        "Başka");
    ASSERT_EQ(other.relation(dictionary::FileId::Amac).update(), runtime::outcome::Done);

    dictionary::setText(mine.buffer(), dictionary::ama::AMACADI, "Benim");
    EXPECT_EQ(thread.relation(dictionary::FileId::Amac).update(true), runtime::outcome::Notice);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Record Was Not Updated");
    EXPECT_EQ(dictionary::getText(mine.buffer(), dictionary::ama::AMACADI), "Başka");
}

// Asset groups are matched without regard to case: A2 was stored with "g1" and still moves to G9
// along with A1, while A3 in G2 is untouched. Deleting the group afterwards has no such effect on
// the assets, whose number stays at 3.
TEST_F(AccessObjects, ChangingAGroupCodeRewritesItsAssetsAndDeletingItLeavesThem) {
    ASSERT_TRUE(thread.relation(dictionary::FileId::Grub).open());
    ASSERT_TRUE(thread.relation(dictionary::FileId::Korvelan).open());
    addGroup("G1", "01");
    addGroup("G2", "01");
    addAsset("A1", "G1");
    addAsset("A2", "g1");
    addAsset("A3", "G2");

    store::RecordFile& g = thread.file(dictionary::FileId::Grub);
    dictionary::setText(g.buffer(), dictionary::grb::GRUBKODU, "G1");
    // The group has to be fetched under its old code before the code is changed. The update needs
    // the old value to find the assets that carry it.
    ASSERT_EQ(thread.access(dictionary::FileId::Grub).fetch(dictionary::grb::KeyKod),
              runtime::outcome::Done);
    dictionary::setText(g.buffer(), dictionary::grb::GRUBKODU, "G9");
    ASSERT_EQ(thread.relation(dictionary::FileId::Grub).update(), runtime::outcome::Done);

    store::RecordFile& k = thread.file(dictionary::FileId::Korvelan);
    for (auto [code, group] : {std::pair{"A1", "G9"}, {"A2", "G9"}, {"A3", "G2"}}) {
        dictionary::setText(k.buffer(), dictionary::kvl::KORVELANKODU, code);
        // A plain get reads the asset from the file, so the comparison sees what was stored and
        // not an old buffer.
        ASSERT_EQ(k.get(dictionary::kvl::keykod), 0);
        EXPECT_EQ(dictionary::getText(k.buffer(), dictionary::kvl::KORVELANGRUBU), group) << code;
    }

    dictionary::setText(g.buffer(), dictionary::grb::GRUBKODU, "G9");
    ASSERT_EQ(thread.access(dictionary::FileId::Grub).fetch(dictionary::grb::KeyKod),
              runtime::outcome::Done);
    // remove() asks for confirmation here, so the answer has to be queued before the call. Of the
    // two groups only G2 is left afterwards.
    fx.ui.answer({1});
    ASSERT_EQ(thread.relation(dictionary::FileId::Grub).remove(), runtime::outcome::Done);
    EXPECT_EQ(fx.ui.shown.back().caption, "Confirm Delete");
    EXPECT_EQ(count(dictionary::FileId::Grub), 1);
    EXPECT_EQ(count(dictionary::FileId::Korvelan), 3);
}

// Two headers with three columns each give the cascade something to change and something to leave
// alone. Plain adds are used, so the set-up itself does not pass through the relation rules under
// test.
class ReportRelation : public AccessObjects {
protected:
    void SetUp() override {
        ASSERT_TRUE(thread.relation(dictionary::FileId::Rapor).open());
        ASSERT_TRUE(thread.relation(dictionary::FileId::DRapor).open());
        for (int no : {12, 13}) {
            store::RecordFile& h = thread.file(dictionary::FileId::Rapor);
            h.clear();
            dictionary::setText(h.buffer(), dictionary::rap::RAPKOD, "1");
            dictionary::setShort(h.buffer(), dictionary::rap::RAPNO, static_cast<std::int16_t>(no));
            ASSERT_EQ(h.add(), 0);
            for (int col = 1; col <= 3; ++col) {
                store::RecordFile& d = thread.file(dictionary::FileId::DRapor);
                d.clear();
                dictionary::setText(d.buffer(), dictionary::drp::RAPKOD, "1");
                // The column records hold the report number as text, while the header holds it as
                // a short. A cascade between them has to convert: header 12 belongs to columns
                // with "12".
                dictionary::setText(d.buffer(), dictionary::drp::RAPNO, std::to_string(no));
                dictionary::setShort(d.buffer(), dictionary::drp::SIRANO,
                                     static_cast<std::int16_t>(col));
                dictionary::setText(d.buffer(), dictionary::drp::SONYILYAZ, "H");
                dictionary::setText(d.buffer(), dictionary::drp::TOPLA, "H");
                ASSERT_EQ(d.add(), 0);
            }
        }
    }
    // Fetching through the access object makes the header the current record, which the following
    // remove or update then works on.
    void fetchHeader(int no) {
        store::RecordFile& h = thread.file(dictionary::FileId::Rapor);
        dictionary::setText(h.buffer(), dictionary::rap::RAPKOD, "1");
        dictionary::setShort(h.buffer(), dictionary::rap::RAPNO, static_cast<std::int16_t>(no));
        ASSERT_EQ(thread.access(dictionary::FileId::Rapor).fetch(dictionary::rap::RapKodKey),
                  runtime::outcome::Done);
    }
    // set() without a key puts the position before the first record, and next() walks the file
    // until it returns an error. The scan counts by text and leaves the DRapor buffer changed, so
    // a caller must not expect its record to survive.
    int columnsOf(const std::string& no) {
        store::RecordFile& d = thread.file(dictionary::FileId::DRapor);
        int n = 0;
        d.set();
        while (d.next() == 0) {
            n += dictionary::getText(d.buffer(), dictionary::drp::RAPNO) == no ? 1 : 0;
        }
        return n;
    }
};

// Passing false deletes without asking, so no answer is queued. Both sides are counted: the 3
// columns of 12 are gone, the 3 of 13 remain, and one header is left.
TEST_F(ReportRelation, DeletingAHeaderThroughItsRelationRemovesItsColumnsOnly) {
    fetchHeader(12);
    ASSERT_EQ(thread.relation(dictionary::FileId::Rapor).remove(false), runtime::outcome::Done);
    EXPECT_EQ(columnsOf("12"), 0);
    EXPECT_EQ(columnsOf("13"), 3);
    EXPECT_EQ(count(dictionary::FileId::Rapor), 1);
}

// The cascade belongs to the relation object. Calling remove on the record file itself deletes the
// header and leaves its columns without one.
TEST_F(ReportRelation, APlainDeleteOfAHeaderLeavesItsColumns) {
    fetchHeader(12);
    ASSERT_EQ(thread.file(dictionary::FileId::Rapor).remove(), 0);
    EXPECT_EQ(columnsOf("12"), 3);
}

// The columns must carry "7" afterwards, with no padding, because columnsOf compares the texts
// exactly.
TEST_F(ReportRelation, RenumberingAHeaderRenumbersItsColumnsAsText) {
    fetchHeader(13);
    dictionary::setShort(thread.file(dictionary::FileId::Rapor).buffer(), dictionary::rap::RAPNO,
                         7);
    ASSERT_EQ(thread.relation(dictionary::FileId::Rapor).update(), runtime::outcome::Done);
    EXPECT_EQ(columnsOf("13"), 0);
    EXPECT_EQ(columnsOf("7"), 3);
    EXPECT_EQ(columnsOf("12"), 3);
}

// Children and parent go together or not at all. If the columns were deleted first and kept
// deleted when the header failed, this count would be 0.
TEST_F(ReportRelation, AParentDeleteThatFailsLeavesItsChildrenInPlace) {
    fetchHeader(12);
    // Another station removes the header itself (a plain delete, no cascade) after this
    // thread read it: the delete here fails, and the columns it had scheduled must stay.
    runtime::Thread other(fx.process);
    ASSERT_TRUE(other.relation(dictionary::FileId::Rapor).open());
    store::RecordFile& h = other.file(dictionary::FileId::Rapor);
    dictionary::setText(h.buffer(), dictionary::rap::RAPKOD, "1");
    dictionary::setShort(h.buffer(), dictionary::rap::RAPNO, 12);
    ASSERT_EQ(h.get(dictionary::rap::RapKodKey), 0);
    ASSERT_EQ(h.remove(), 0);

    // The exact outcome is left open; what matters is that the failure is reported and the columns
    // survive it.
    EXPECT_NE(thread.relation(dictionary::FileId::Rapor).remove(false), runtime::outcome::Done);
    EXPECT_EQ(columnsOf("12"), 3);
}

// The creation happens at the relation's open, with no record written. The file on disk is
// KulAmac.Db although the file id is Amac.
TEST_F(AccessObjects, AMissingFileIsCreatedEmptyOnFirstUse) {
    ASSERT_FALSE(std::filesystem::exists(fx.dataFile("KulAmac.Db")));
    ASSERT_TRUE(thread.relation(dictionary::FileId::Amac).open());
    EXPECT_TRUE(std::filesystem::exists(fx.dataFile("KulAmac.Db")));
    EXPECT_EQ(count(dictionary::FileId::Amac), 0);
}

// Buffers exist before a file is opened, and they belong to the thread, not to the process. Text
// set in one is not seen through the other.
TEST_F(AccessObjects, TwoThreadsHaveIndependentBuffers) {
    runtime::Thread other(fx.process);
    dictionary::setText(thread.file(dictionary::FileId::Amac).buffer(), dictionary::ama::AMACADI,
                        "bir");
    dictionary::setText(other.file(dictionary::FileId::Amac).buffer(), dictionary::ama::AMACADI,
                        "iki");
    EXPECT_EQ(dictionary::getText(thread.file(dictionary::FileId::Amac).buffer(),
                                  dictionary::ama::AMACADI),
              "bir");
    EXPECT_NE(thread.file(dictionary::FileId::Amac).buffer(),
              other.file(dictionary::FileId::Amac).buffer());
}

// The thread is destroyed without closing its relation. An exclusive open would be refused while
// another handle still held the file, so its success shows that the thread closed it.
TEST_F(AccessObjects, EndingAThreadClosesItsOpenFiles) {
    {
        runtime::Thread t(fx.process);
        ASSERT_TRUE(t.relation(dictionary::FileId::Amac).open());
    }
    store::RecordFile alone(dictionary::layout(dictionary::FileId::Amac));
    EXPECT_EQ(alone.open(fx.dataFile("KulAmac.Db"), store::OpenMode::Exclusive), 0);
}

TEST_F(AccessObjects, AfterTheReadOnlyFallbackAWriteFailsWithItsErrorReported) {
    ASSERT_TRUE(thread.relation(dictionary::FileId::Amac).open());
    // The first open is there to create the file. It must be closed again before the holder can
    // open it and deny writing to others.
    thread.relation(dictionary::FileId::Amac).close();
    store::RecordFile holder(dictionary::layout(dictionary::FileId::Amac));
    ASSERT_EQ(holder.open(fx.dataFile("KulAmac.Db"), store::OpenMode::DenyWrite), 0);

    runtime::Thread t(fx.process);
    // The open still succeeds, in read-only mode, after telling the user. The trouble comes with
    // the first write: the insert fails, adds a message of its own and leaves the error on the
    // file.
    ASSERT_TRUE(t.relation(dictionary::FileId::Amac).open());
    ASSERT_FALSE(fx.ui.shown.empty());
    EXPECT_EQ(fx.ui.shown[0].caption, "Access Denied");
    EXPECT_EQ(fx.ui.shown[0].text, "Could not get write access to Amac so trying read-only.");

    dictionary::setText(t.file(dictionary::FileId::Amac).buffer(), dictionary::ama::AMACKODU, "05");
    EXPECT_NE(t.access(dictionary::FileId::Amac).insert(), runtime::outcome::Done);
    EXPECT_GE(fx.ui.shown.size(), 2u);
    EXPECT_NE(t.file(dictionary::FileId::Amac).error(), 0);
    // The count is taken through the holder's own handle, which confirms that nothing was written.
    EXPECT_EQ(holder.records(), 0);
}

TEST_F(AccessObjects, AStoredRecordLengthThatDiffersIsFatal) {
    // A group file written with the purpose layout: its records are 22 bytes, not 25.
    store::RecordFile wrong(dictionary::layout(dictionary::FileId::Amac));
    // The data file of one layout is created under the name of another, so the open finds a valid
    // file whose record length does not match.
    ASSERT_EQ(wrong.create(fx.dataFile("Grub.Db")), 0);
    // The stop arrives as an exception after its message has been shown. Reaching FAIL means the
    // open returned normally, and the test then ends at once.
    try {
        thread.relation(dictionary::FileId::Grub).open();
        FAIL() << "a wrong record length must end the program";
    } catch (const runtime::FatalStop& stop) {
        EXPECT_EQ(stop.id, 26);
    }
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Invalid File");
    EXPECT_NE(fx.ui.shown[0].text.find("  Press OK to end this application"), std::string::npos);
}

// The parent folder does not exist, so the file can be neither opened nor created, and the folder
// is not made on the way.
TEST(DataFolder, AFileThatCannotBeCreatedIsFatal) {
    ProcessFixture fx;
    fx.process.setDataFolder((fx.dir.path() / "no such folder").string());
    runtime::Thread t(fx.process);
    try {
        t.relation(dictionary::FileId::Amac).open();
        FAIL() << "a file that can be neither opened nor created must end the program";
    } catch (const runtime::FatalStop& stop) {
        EXPECT_EQ(stop.id, 12);
    }
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "File Creation Error");
    // rfind with position 0 looks at the start of the text alone, so this is a test for the
    // prefix; the reason inside the brackets is left open.
    EXPECT_EQ(fx.ui.shown[0].text.rfind("Error: (", 0), 0u);
}

// The two names fail for different reasons: one has a single part of 300 characters, the other has
// parts of 60 that are fine by themselves but add up to more than 4200. Both must end with the
// same stop and the same wording.
TEST(DataFolder, NamesTooLongForTheSystemEndTheProgramSayingSo) {
    // One folder name longer than a file system takes, and a path longer than the system's.
    ProcessFixture fx;
    const std::string part(60, 'k');
    std::string deep = fx.dir.path().string();
    while (deep.size() < 4200) {
        deep += "/" + part;
    }
    for (const std::string& folder : {fx.dir.path().string() + "/" + std::string(300, 'k'), deep}) {
        // Messages of the first folder would otherwise be counted with those of the second.
        fx.ui.shown.clear();
        fx.process.setDataFolder(folder);
        runtime::Thread t(fx.process);
        try {
            t.relation(dictionary::FileId::Amac).open();
            // ADD_FAILURE lets the loop go on to the second folder, where FAIL would leave the
            // test.
            ADD_FAILURE() << "a data folder that cannot be named must end the program";
        } catch (const runtime::FatalStop& stop) {
            EXPECT_EQ(stop.id, 29);
        }
        ASSERT_EQ(fx.ui.shown.size(), 1u);
        EXPECT_EQ(fx.ui.shown[0].text,
                  "File Amac could not be opened.  Error: File Name Too Long (" +
                      fx.process.fileName(dictionary::FileId::Amac) +
                      ").  Press OK to end this application");
    }
}

// The records are written while the folder can still be changed, and the writer is gone before it
// is locked. Afterwards one message announces the fallback, and counting and fetching work as
// usual.
TEST(DataFolder, AReadOnlyFolderIsOpenedForViewingAfterSayingSo) {
    ProcessFixture fx;
    {
        runtime::Thread writer(fx.process);
        ASSERT_TRUE(writer.relation(dictionary::FileId::Amac).open());
        store::RecordFile& f = writer.file(dictionary::FileId::Amac);
        for (const char* code : {"01", "02"}) {
            f.clear();
            dictionary::setText(f.buffer(), dictionary::ama::AMACKODU, code);
            ASSERT_EQ(writer.access(dictionary::FileId::Amac).insert(), runtime::outcome::Done);
        }
        writer.relation(dictionary::FileId::Amac).close();
    }
    testing::ReadOnlyFolder readOnly(fx.dataFile(""));
    // Where the folder cannot be made read-only there is nothing to test, so the test is skipped
    // with the helper's reason.
    if (!readOnly.ready()) {
        GTEST_SKIP() << readOnly.why();
    }
    runtime::Thread t(fx.process);
    ASSERT_TRUE(t.relation(dictionary::FileId::Amac).open());
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Access Denied");
    EXPECT_EQ(fx.ui.shown[0].text, "Could not get write access to Amac so trying read-only.");
    store::RecordFile& f = t.file(dictionary::FileId::Amac);
    EXPECT_EQ(f.mode(), store::OpenMode::ReadOnly);
    EXPECT_EQ(f.records(), 2);
    dictionary::setText(f.buffer(), dictionary::ama::AMACKODU, "02");
    EXPECT_EQ(t.access(dictionary::FileId::Amac).fetch(dictionary::ama::KeyKod),
              runtime::outcome::Done);
    EXPECT_EQ(dictionary::getText(f.buffer(), dictionary::ama::AMACKODU), "02");
    t.relation(dictionary::FileId::Amac).close();

    // A file missing there cannot be made: the program ends saying why.
    fx.ui.shown.clear();
    try {
        // Falling back to read-only helps with a file that exists. Grub was never created, and
        // creating it needs the write access that is refused here, so the open ends in the fatal
        // stop instead.
        t.relation(dictionary::FileId::Grub).open();
        ADD_FAILURE() << "a file that can be neither opened nor created must end the program";
    } catch (const runtime::FatalStop& stop) {
        EXPECT_EQ(stop.id, 12);
    }
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "File Creation Error");
    EXPECT_EQ(fx.ui.shown[0].text,
              "Error: (Access Denied) creating Grub.  Press OK to end this application");
}

// The two opens follow one another. If the second thread created the file anew, the record added
// by the first would be lost and the count would be 0 instead of 1.
TEST(DataFolder, TwoThreadsCreatingTheSameMissingFileBothOpenIt) {
    ProcessFixture fx;
    runtime::Thread a(fx.process);
    runtime::Thread b(fx.process);
    ASSERT_TRUE(a.relation(dictionary::FileId::Amac).open());
    store::RecordFile& f = a.file(dictionary::FileId::Amac);
    f.clear();
    dictionary::setText(f.buffer(), dictionary::ama::AMACKODU, "01");
    ASSERT_EQ(f.add(), 0);
    // The file exists now: the second thread opens it and never replaces it.
    ASSERT_TRUE(b.relation(dictionary::FileId::Amac).open());
    EXPECT_EQ(b.file(dictionary::FileId::Amac).records(), 1);
    EXPECT_TRUE(fx.ui.shown.empty());
}

// The path joins an 80-character part with a name that has a blank and Turkish letters. The
// folders are made beforehand, since opening a file does not create missing ones.
TEST(DataFolder, ALongPathIsKeptWhole) {
    ProcessFixture fx;
    const auto deep = fx.dir.path() / std::string(80, 'k') / "Veri Klasörü";
    std::filesystem::create_directories(deep);
    fx.process.setDataFolder(deep.string());
    runtime::Thread t(fx.process);
    ASSERT_TRUE(t.relation(dictionary::FileId::Amac).open());
    EXPECT_TRUE(std::filesystem::exists(deep / "KulAmac.Db"));
}

// Three blanks count as no folder at all, and the default is a relative path. No file is opened;
// fileName just builds the name. For Katsayi it returns an empty one.
TEST(DataFolder, ABlankFolderMeansDatUnderTheWorkingFolder) {
    ProcessFixture fx;
    fx.process.setDataFolder("   ");
    EXPECT_EQ(fx.process.fileName(dictionary::FileId::Korvelan), "Dat/Korvelan.Db");
    EXPECT_EQ(fx.process.fileName(dictionary::FileId::Katsayi), "");
}

} // namespace
} // namespace korvelan::runtime
