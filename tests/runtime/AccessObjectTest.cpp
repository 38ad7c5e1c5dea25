// Access and relation objects on real record files: lazy opening of related files, the
// plain statements' refusal on unopened files, fetch and insert with their messages, the
// changed-by-another-station check, and the cascades with their all-or-nothing writes.
#include "runtime/AccessObject.h"
#include "dictionary/Field.h"
#include "runtime/Thread.h"
#include "support/ProcessFixture.h"
#include "support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace korvelan::dictionary {
namespace {

using testing::ProcessFixture;

class AccessObjects : public ::testing::Test {
protected:
    ProcessFixture fx;
    Thread thread{fx.process};

    char* buf(FileId id) { return thread.file(id).buffer(); }

    void addGroup(const char* code, const char* purpose) {
        store::RecordFile& f = thread.file(FileId::Grub);
        f.clear();
        setText(f.buffer(), grb::GRUBKODU, code);
        setText(f.buffer(), grb::AMACKODU, purpose);
        ASSERT_EQ(f.add(), 0);
    }
    void addAsset(const char* code, const char* group) {
        store::RecordFile& f = thread.file(FileId::Korvelan);
        f.clear();
        setText(f.buffer(), kvl::KORVELANKODU, code);
        setText(f.buffer(), kvl::KORVELANGRUBU, group);
        ASSERT_EQ(f.add(), 0);
    }
    std::int64_t count(FileId id) { return thread.file(id).records(); }
};

TEST_F(AccessObjects, RelatedFilesAreUsableAfterOpeningTheParentsRelationObject) {
    ASSERT_TRUE(thread.relation(FileId::Korvelan).open());
    // Tahakkuk is counted but opened lazily: plain statements fail until its first use.
    EXPECT_EQ(thread.file(FileId::Tahakkuk).records(), -1);
    EXPECT_EQ(thread.file(FileId::Tahakkuk).error(), store::err::FileNotOpen);

    for (FileId related : {FileId::Tahakkuk, FileId::OTahakkuk, FileId::Grub}) {
        AccessObject& a = thread.access(related);
        a.file().clear();
        EXPECT_EQ(a.tryFetch(0), outcome::Notice) << layout(related).label;
        EXPECT_EQ(a.file().error(), store::err::RecordNotFound);
        EXPECT_TRUE(a.file().isOpen());
    }
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_TRUE(std::filesystem::exists(fx.dataFile("Tahakkuk.Db")));
}

TEST_F(AccessObjects, UserFileWithRelatedOfRelatedReachesGroupsAndTheirRights) {
    ASSERT_TRUE(thread.relation(FileId::KulUsers).open(true));
    for (FileId f : {FileId::KulGUsers, FileId::KulDUsers, FileId::KulGrups, FileId::KulDGrups}) {
        EXPECT_EQ(thread.access(f).openCount(), 1) << layout(f).label;
        EXPECT_EQ(thread.access(f).tryFetch(0), outcome::Notice);
    }
    EXPECT_TRUE(fx.ui.shown.empty());
    thread.relation(FileId::KulUsers).close();
    for (FileId f : {FileId::KulUsers, FileId::KulGUsers, FileId::KulGrups, FileId::KulDGrups}) {
        EXPECT_EQ(thread.access(f).openCount(), 0);
        EXPECT_FALSE(thread.file(f).isOpen());
    }
}

TEST_F(AccessObjects, PlainStatementsOnAFileNothingOpenedFailAndWriteNothing) {
    store::RecordFile& f = thread.file(FileId::Grub);
    setText(f.buffer(), grb::GRUBKODU, "G1");
    EXPECT_EQ(f.add(), store::err::FileNotOpen);
    EXPECT_EQ(f.get(grb::KeyKod), store::err::FileNotOpen);
    EXPECT_EQ(f.set(), store::err::FileNotOpen);
    EXPECT_FALSE(std::filesystem::exists(fx.dataFile("Grub.Db")));
}

TEST_F(AccessObjects, UsingAFileNotOpenedThroughItsRelationObjectRaisesMessage45) {
    EXPECT_EQ(thread.access(FileId::Amac).tryFetch(0), outcome::EndsOperation);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "File Usage Error");
    EXPECT_EQ(fx.ui.shown[0].text, "Attempt to use file (Amac) before it was opened");
}

TEST_F(AccessObjects, FailedFetchClearsTheBufferAndFailedTryFetchDoesNot) {
    ASSERT_TRUE(thread.relation(FileId::Korvelan).open());
    addAsset("A1", "G1");

    store::RecordFile& f = thread.file(FileId::Korvelan);
    setText(f.buffer(), kvl::KORVELANKODU, "NOPE");
    setText(f.buffer(), kvl::KORVELANADI, "kept?");
    EXPECT_EQ(thread.access(FileId::Korvelan).tryFetch(kvl::keykod), outcome::Notice);
    EXPECT_EQ(getText(f.buffer(), kvl::KORVELANADI), "kept?");

    EXPECT_EQ(thread.access(FileId::Korvelan).fetch(kvl::keykod), outcome::Notice);
    EXPECT_EQ(getText(f.buffer(), kvl::KORVELANKODU), "");
    EXPECT_EQ(getText(f.buffer(), kvl::KORVELANADI), "");

    setText(f.buffer(), kvl::KORVELANKODU, "a1");
    EXPECT_EQ(thread.access(FileId::Korvelan).fetch(kvl::keykod), outcome::Done);
    EXPECT_EQ(getText(f.buffer(), kvl::KORVELANGRUBU), "G1");
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(AccessObjects, AnExitReasonOutsideItsListIsRefusedWithMessage19) {
    ASSERT_TRUE(thread.relation(FileId::SatKvl).open());
    char* r = buf(FileId::SatKvl);
    thread.file(FileId::SatKvl).clear();
    setText(r, sde::KORVELANKODU, "A1");
    setText(r, sde::CIKISSEBEBI, "X");
    EXPECT_EQ(thread.access(FileId::SatKvl).insert(), outcome::Notice);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Value Error");
    EXPECT_EQ(fx.ui.shown[0].text,
              "The value of SDE:CikisSebebi must be in the list : 'Satış','İmha','Kayıp'.");
    EXPECT_EQ(count(FileId::SatKvl), 0);

    setText(r, sde::CIKISSEBEBI, "S");
    EXPECT_EQ(thread.access(FileId::SatKvl).insert(), outcome::Done);
    EXPECT_EQ(count(FileId::SatKvl), 1);
}

TEST_F(AccessObjects, DuplicateKeysNameTheKeyOrStaySilentOnTryInsert) {
    ASSERT_TRUE(thread.relation(FileId::KulUsers).open());
    char* r = buf(FileId::KulUsers);
    thread.file(FileId::KulUsers).clear();
    setText(r, usr::ID, "AYŞE");
    ASSERT_EQ(thread.access(FileId::KulUsers).insert(), outcome::Done);

    setText(r, usr::ID, "ayşe");
    EXPECT_EQ(thread.access(FileId::KulUsers).tryInsert(), outcome::Notice);
    EXPECT_TRUE(fx.ui.shown.empty());

    EXPECT_EQ(thread.access(FileId::KulUsers).insert(), outcome::Notice);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Duplicate Key Error");
    EXPECT_EQ(fx.ui.shown[0].text,
              "Adding this record creates a duplicate entry for the key: USR:IdKey");
    EXPECT_EQ(count(FileId::KulUsers), 1);
}

TEST_F(AccessObjects, ChangedByAnotherStationIsRefusedAndTheStoredRecordStays) {
    Thread other(fx.process);
    for (Thread* t : {&thread, &other}) {
        ASSERT_TRUE(t->relation(FileId::Amac).open());
    }
    store::RecordFile& mine = thread.file(FileId::Amac);
    mine.clear();
    setText(mine.buffer(), ama::AMACKODU, "01");
    setText(mine.buffer(), ama::AMACADI, "Üretim");
    ASSERT_EQ(mine.add(), 0);

    for (Thread* t : {&thread, &other}) {
        setText(t->file(FileId::Amac).buffer(), ama::AMACKODU, "01");
        ASSERT_EQ(t->access(FileId::Amac).fetch(ama::KeyKod), outcome::Done);
    }
    // Each thread holds its own copy of the record.
    setText(other.file(FileId::Amac).buffer(), ama::AMACADI, "Yönetim");
    EXPECT_EQ(getText(mine.buffer(), ama::AMACADI), "Üretim");
    ASSERT_EQ(other.relation(FileId::Amac).update(), outcome::Done);

    setText(mine.buffer(), ama::AMACADI, "Satış");
    EXPECT_EQ(thread.relation(FileId::Amac).update(), outcome::Notice);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, app::ErrorManager::caption(7));

    setText(mine.buffer(), ama::AMACKODU, "01");
    ASSERT_EQ(thread.access(FileId::Amac).fetch(ama::KeyKod), outcome::Done);
    EXPECT_EQ(getText(mine.buffer(), ama::AMACADI), "Yönetim");
}

TEST_F(AccessObjects, FormSaveOfAChangedRecordShowsMessage8AndTheStoredRecord) {
    Thread other(fx.process);
    for (Thread* t : {&thread, &other}) {
        ASSERT_TRUE(t->relation(FileId::Amac).open());
    }
    store::RecordFile& mine = thread.file(FileId::Amac);
    mine.clear();
    setText(mine.buffer(), ama::AMACKODU, "02");
    ASSERT_EQ(mine.add(), 0);
    for (Thread* t : {&thread, &other}) {
        setText(t->file(FileId::Amac).buffer(), ama::AMACKODU, "02");
        ASSERT_EQ(t->access(FileId::Amac).fetch(ama::KeyKod), outcome::Done);
    }
    setText(other.file(FileId::Amac).buffer(), ama::AMACADI, "Başka");
    ASSERT_EQ(other.relation(FileId::Amac).update(), outcome::Done);

    setText(mine.buffer(), ama::AMACADI, "Benim");
    EXPECT_EQ(thread.relation(FileId::Amac).update(true), outcome::Notice);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Record Was Not Updated");
    EXPECT_EQ(getText(mine.buffer(), ama::AMACADI), "Başka");
}

TEST_F(AccessObjects, ChangingAGroupCodeRewritesItsAssetsAndDeletingItLeavesThem) {
    ASSERT_TRUE(thread.relation(FileId::Grub).open());
    ASSERT_TRUE(thread.relation(FileId::Korvelan).open());
    addGroup("G1", "01");
    addGroup("G2", "01");
    addAsset("A1", "G1");
    addAsset("A2", "g1");
    addAsset("A3", "G2");

    store::RecordFile& g = thread.file(FileId::Grub);
    setText(g.buffer(), grb::GRUBKODU, "G1");
    ASSERT_EQ(thread.access(FileId::Grub).fetch(grb::KeyKod), outcome::Done);
    setText(g.buffer(), grb::GRUBKODU, "G9");
    ASSERT_EQ(thread.relation(FileId::Grub).update(), outcome::Done);

    store::RecordFile& k = thread.file(FileId::Korvelan);
    for (auto [code, group] : {std::pair{"A1", "G9"}, {"A2", "G9"}, {"A3", "G2"}}) {
        setText(k.buffer(), kvl::KORVELANKODU, code);
        ASSERT_EQ(k.get(kvl::keykod), 0);
        EXPECT_EQ(getText(k.buffer(), kvl::KORVELANGRUBU), group) << code;
    }

    setText(g.buffer(), grb::GRUBKODU, "G9");
    ASSERT_EQ(thread.access(FileId::Grub).fetch(grb::KeyKod), outcome::Done);
    fx.ui.answer({1});
    ASSERT_EQ(thread.relation(FileId::Grub).remove(), outcome::Done);
    EXPECT_EQ(fx.ui.shown.back().caption, "Confirm Delete");
    EXPECT_EQ(count(FileId::Grub), 1);
    EXPECT_EQ(count(FileId::Korvelan), 3);
}

class ReportRelation : public AccessObjects {
protected:
    void SetUp() override {
        ASSERT_TRUE(thread.relation(FileId::Rapor).open());
        ASSERT_TRUE(thread.relation(FileId::DRapor).open());
        for (int no : {12, 13}) {
            store::RecordFile& h = thread.file(FileId::Rapor);
            h.clear();
            setText(h.buffer(), rap::RAPKOD, "1");
            setShort(h.buffer(), rap::RAPNO, static_cast<std::int16_t>(no));
            ASSERT_EQ(h.add(), 0);
            for (int col = 1; col <= 3; ++col) {
                store::RecordFile& d = thread.file(FileId::DRapor);
                d.clear();
                setText(d.buffer(), drp::RAPKOD, "1");
                setText(d.buffer(), drp::RAPNO, std::to_string(no));
                setShort(d.buffer(), drp::SIRANO, static_cast<std::int16_t>(col));
                setText(d.buffer(), drp::SONYILYAZ, "H");
                setText(d.buffer(), drp::TOPLA, "H");
                ASSERT_EQ(d.add(), 0);
            }
        }
    }
    void fetchHeader(int no) {
        store::RecordFile& h = thread.file(FileId::Rapor);
        setText(h.buffer(), rap::RAPKOD, "1");
        setShort(h.buffer(), rap::RAPNO, static_cast<std::int16_t>(no));
        ASSERT_EQ(thread.access(FileId::Rapor).fetch(rap::RapKodKey), outcome::Done);
    }
    int columnsOf(const std::string& no) {
        store::RecordFile& d = thread.file(FileId::DRapor);
        int n = 0;
        d.set();
        while (d.next() == 0) {
            n += getText(d.buffer(), drp::RAPNO) == no ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ReportRelation, DeletingAHeaderThroughItsRelationRemovesItsColumnsOnly) {
    fetchHeader(12);
    ASSERT_EQ(thread.relation(FileId::Rapor).remove(false), outcome::Done);
    EXPECT_EQ(columnsOf("12"), 0);
    EXPECT_EQ(columnsOf("13"), 3);
    EXPECT_EQ(count(FileId::Rapor), 1);
}

TEST_F(ReportRelation, APlainDeleteOfAHeaderLeavesItsColumns) {
    fetchHeader(12);
    ASSERT_EQ(thread.file(FileId::Rapor).remove(), 0);
    EXPECT_EQ(columnsOf("12"), 3);
}

TEST_F(ReportRelation, RenumberingAHeaderRenumbersItsColumnsAsText) {
    fetchHeader(13);
    setShort(thread.file(FileId::Rapor).buffer(), rap::RAPNO, 7);
    ASSERT_EQ(thread.relation(FileId::Rapor).update(), outcome::Done);
    EXPECT_EQ(columnsOf("13"), 0);
    EXPECT_EQ(columnsOf("7"), 3);
    EXPECT_EQ(columnsOf("12"), 3);
}

TEST_F(ReportRelation, AParentDeleteThatFailsLeavesItsChildrenInPlace) {
    fetchHeader(12);
    // Another station removes the header itself (a plain delete, no cascade) after this
    // thread read it: the delete here fails, and the columns it had scheduled must stay.
    Thread other(fx.process);
    ASSERT_TRUE(other.relation(FileId::Rapor).open());
    store::RecordFile& h = other.file(FileId::Rapor);
    setText(h.buffer(), rap::RAPKOD, "1");
    setShort(h.buffer(), rap::RAPNO, 12);
    ASSERT_EQ(h.get(rap::RapKodKey), 0);
    ASSERT_EQ(h.remove(), 0);

    EXPECT_NE(thread.relation(FileId::Rapor).remove(false), outcome::Done);
    EXPECT_EQ(columnsOf("12"), 3);
}

TEST_F(AccessObjects, AMissingFileIsCreatedEmptyOnFirstUse) {
    ASSERT_FALSE(std::filesystem::exists(fx.dataFile("KulAmac.Db")));
    ASSERT_TRUE(thread.relation(FileId::Amac).open());
    EXPECT_TRUE(std::filesystem::exists(fx.dataFile("KulAmac.Db")));
    EXPECT_EQ(count(FileId::Amac), 0);
}

TEST_F(AccessObjects, TwoThreadsHaveIndependentBuffers) {
    Thread other(fx.process);
    setText(thread.file(FileId::Amac).buffer(), ama::AMACADI, "bir");
    setText(other.file(FileId::Amac).buffer(), ama::AMACADI, "iki");
    EXPECT_EQ(getText(thread.file(FileId::Amac).buffer(), ama::AMACADI), "bir");
    EXPECT_NE(thread.file(FileId::Amac).buffer(), other.file(FileId::Amac).buffer());
}

TEST_F(AccessObjects, EndingAThreadClosesItsOpenFiles) {
    {
        Thread t(fx.process);
        ASSERT_TRUE(t.relation(FileId::Amac).open());
    }
    store::RecordFile alone(layout(FileId::Amac));
    EXPECT_EQ(alone.open(fx.dataFile("KulAmac.Db"), store::OpenMode::Exclusive), 0);
}

TEST_F(AccessObjects, AfterTheReadOnlyFallbackAWriteFailsWithItsErrorReported) {
    ASSERT_TRUE(thread.relation(FileId::Amac).open());
    thread.relation(FileId::Amac).close();
    store::RecordFile holder(layout(FileId::Amac));
    ASSERT_EQ(holder.open(fx.dataFile("KulAmac.Db"), store::OpenMode::DenyWrite), 0);

    Thread t(fx.process);
    ASSERT_TRUE(t.relation(FileId::Amac).open());
    ASSERT_FALSE(fx.ui.shown.empty());
    EXPECT_EQ(fx.ui.shown[0].caption, "Access Denied");
    EXPECT_EQ(fx.ui.shown[0].text, "Could not get write access to Amac so trying read-only.");

    setText(t.file(FileId::Amac).buffer(), ama::AMACKODU, "05");
    EXPECT_NE(t.access(FileId::Amac).insert(), outcome::Done);
    EXPECT_GE(fx.ui.shown.size(), 2u);
    EXPECT_NE(t.file(FileId::Amac).error(), 0);
    EXPECT_EQ(holder.records(), 0);
}

TEST_F(AccessObjects, AStoredRecordLengthThatDiffersIsFatal) {
    // A group file written with the purpose layout: its records are 22 bytes, not 25.
    store::RecordFile wrong(layout(FileId::Amac));
    ASSERT_EQ(wrong.create(fx.dataFile("Grub.Db")), 0);
    try {
        thread.relation(FileId::Grub).open();
        FAIL() << "a wrong record length must end the program";
    } catch (const app::FatalStop& stop) {
        EXPECT_EQ(stop.id, 26);
    }
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Invalid File");
    EXPECT_NE(fx.ui.shown[0].text.find("  Press OK to end this application"), std::string::npos);
}

TEST(DataFolder, AFileThatCannotBeCreatedIsFatal) {
    ProcessFixture fx;
    fx.process.setDataFolder((fx.dir.path() / "no such folder").string());
    Thread t(fx.process);
    try {
        t.relation(FileId::Amac).open();
        FAIL() << "a file that can be neither opened nor created must end the program";
    } catch (const app::FatalStop& stop) {
        EXPECT_EQ(stop.id, 12);
    }
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "File Creation Error");
    EXPECT_EQ(fx.ui.shown[0].text.rfind("Error: (", 0), 0u);
}

TEST(DataFolder, NamesTooLongForTheSystemEndTheProgramSayingSo) {
    // One folder name longer than a file system takes, and a path longer than the system's.
    ProcessFixture fx;
    const std::string part(60, 'k');
    std::string deep = fx.dir.path().string();
    while (deep.size() < 4200) {
        deep += "/" + part;
    }
    for (const std::string& folder : {fx.dir.path().string() + "/" + std::string(300, 'k'), deep}) {
        fx.ui.shown.clear();
        fx.process.setDataFolder(folder);
        Thread t(fx.process);
        try {
            t.relation(FileId::Amac).open();
            ADD_FAILURE() << "a data folder that cannot be named must end the program";
        } catch (const app::FatalStop& stop) {
            EXPECT_EQ(stop.id, 29);
        }
        ASSERT_EQ(fx.ui.shown.size(), 1u);
        EXPECT_EQ(fx.ui.shown[0].text,
                  "File Amac could not be opened.  Error: File Name Too Long (" +
                      fx.process.fileName(FileId::Amac) + ").  Press OK to end this application");
    }
}

TEST(DataFolder, AReadOnlyFolderIsOpenedForViewingAfterSayingSo) {
    ProcessFixture fx;
    {
        Thread writer(fx.process);
        ASSERT_TRUE(writer.relation(FileId::Amac).open());
        store::RecordFile& f = writer.file(FileId::Amac);
        for (const char* code : {"01", "02"}) {
            f.clear();
            setText(f.buffer(), ama::AMACKODU, code);
            ASSERT_EQ(writer.access(FileId::Amac).insert(), outcome::Done);
        }
        writer.relation(FileId::Amac).close();
    }
    testing::ReadOnlyFolder readOnly(fx.dataFile(""));
    if (!readOnly.ready()) {
        GTEST_SKIP() << readOnly.why();
    }
    Thread t(fx.process);
    ASSERT_TRUE(t.relation(FileId::Amac).open());
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Access Denied");
    EXPECT_EQ(fx.ui.shown[0].text, "Could not get write access to Amac so trying read-only.");
    store::RecordFile& f = t.file(FileId::Amac);
    EXPECT_EQ(f.mode(), store::OpenMode::ReadOnly);
    EXPECT_EQ(f.records(), 2);
    setText(f.buffer(), ama::AMACKODU, "02");
    EXPECT_EQ(t.access(FileId::Amac).fetch(ama::KeyKod), outcome::Done);
    EXPECT_EQ(getText(f.buffer(), ama::AMACKODU), "02");
    t.relation(FileId::Amac).close();

    // A file missing there cannot be made: the program ends saying why.
    fx.ui.shown.clear();
    try {
        t.relation(FileId::Grub).open();
        ADD_FAILURE() << "a file that can be neither opened nor created must end the program";
    } catch (const app::FatalStop& stop) {
        EXPECT_EQ(stop.id, 12);
    }
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "File Creation Error");
    EXPECT_EQ(fx.ui.shown[0].text,
              "Error: (Access Denied) creating Grub.  Press OK to end this application");
}

TEST(DataFolder, TwoThreadsCreatingTheSameMissingFileBothOpenIt) {
    ProcessFixture fx;
    Thread a(fx.process);
    Thread b(fx.process);
    ASSERT_TRUE(a.relation(FileId::Amac).open());
    store::RecordFile& f = a.file(FileId::Amac);
    f.clear();
    setText(f.buffer(), ama::AMACKODU, "01");
    ASSERT_EQ(f.add(), 0);
    // The file exists now: the second thread opens it and never replaces it.
    ASSERT_TRUE(b.relation(FileId::Amac).open());
    EXPECT_EQ(b.file(FileId::Amac).records(), 1);
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST(DataFolder, ALongPathIsKeptWhole) {
    ProcessFixture fx;
    const auto deep = fx.dir.path() / std::string(80, 'k') / "Veri Klasörü";
    std::filesystem::create_directories(deep);
    fx.process.setDataFolder(deep.string());
    Thread t(fx.process);
    ASSERT_TRUE(t.relation(FileId::Amac).open());
    EXPECT_TRUE(std::filesystem::exists(deep / "KulAmac.Db"));
}

TEST(DataFolder, ABlankFolderMeansDatUnderTheWorkingFolder) {
    ProcessFixture fx;
    fx.process.setDataFolder("   ");
    EXPECT_EQ(fx.process.fileName(FileId::Korvelan), "Dat/Korvelan.Db");
    EXPECT_EQ(fx.process.fileName(FileId::Katsayi), "");
}

} // namespace
} // namespace korvelan::dictionary
