// Recoding an asset on real files: every record of the old code moves together (asset,
// accruals, previous-period copy, each exit), nothing moves when the code is blank or taken
// (a case-only change included), and a write refused in the middle leaves all under the
// old code.
#include "register/KorvelanTransfer.h"

#include "dictionary/Field.h"
#include "platform/text/Text.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>


#include <map>
#include <string>
#include <vector>

namespace korvelan::registry {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace otah = dictionary::otah;
namespace sde = dictionary::sde;

class Transfer : public ::testing::Test {
protected:
    void add(FileId id, const store::FieldDef& codeField, const std::string& code,
             const std::string& name = {}) {
        ASSERT_TRUE(thread.relation(id).open());
        store::RecordFile& f = thread.file(id);
        f.clear();
        dictionary::setText(f.buffer(), codeField, code);
        if (id == FileId::Korvelan) {
            dictionary::setText(f.buffer(), kvl::KORVELANADI, name);
        }
        if (id == FileId::SatKvl) {
            dictionary::setText(f.buffer(), sde::SATISYIL, name);
        }
        EXPECT_EQ(f.add(), 0);
        thread.relation(id).close();
    }

    // An asset with its accrual record, previous-period copy and two exits in two years.
    void addFullAsset(const std::string& code) {
        add(FileId::Korvelan, kvl::KORVELANKODU, code, "Pres " + code);
        add(FileId::Tahakkuk, tah::KORVELANKODU, code);
        add(FileId::OTahakkuk, otah::KORVELANKODU, code);
        add(FileId::SatKvl, sde::KORVELANKODU, code, "2004");
        add(FileId::SatKvl, sde::KORVELANKODU, code, "2005");
    }

    // The codes each file holds, with how many records carry each.
    std::map<std::string, int> codesOf(FileId id, const store::FieldDef& codeField) {
        std::map<std::string, int> codes;
        EXPECT_TRUE(thread.relation(id).open());
        store::RecordFile& f = thread.file(id);
        EXPECT_EQ(f.set(), 0);
        while (f.next() == 0) {
            ++codes[std::string(text::trimRight(dictionary::getText(f.buffer(), codeField)))];
        }
        thread.relation(id).close();
        return codes;
    }

    struct Snapshot {
        std::map<std::string, int> assets, accruals, previous, exits;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() {
        return {codesOf(FileId::Korvelan, kvl::KORVELANKODU),
                codesOf(FileId::Tahakkuk, tah::KORVELANKODU),
                codesOf(FileId::OTahakkuk, otah::KORVELANKODU),
                codesOf(FileId::SatKvl, sde::KORVELANKODU)};
    }

    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(Transfer, MovesTheAssetItsAccrualsItsPreviousPeriodCopyAndEveryExit) {
    addFullAsset("ab");
    addFullAsset("B1");
    const TransferResult r = KorvelanTransfer(thread, "ab", "C1");
    EXPECT_EQ(r.outcome, TransferOutcome::Done);
    EXPECT_EQ(r.exitsMoved, 2);
    const Snapshot s = snapshot();
    EXPECT_EQ(s.assets, (std::map<std::string, int>{{"B1", 1}, {"C1", 1}}));
    EXPECT_EQ(s.accruals, (std::map<std::string, int>{{"B1", 1}, {"C1", 1}}));
    EXPECT_EQ(s.previous, (std::map<std::string, int>{{"B1", 1}, {"C1", 1}}));
    EXPECT_EQ(s.exits, (std::map<std::string, int>{{"B1", 2}, {"C1", 2}}));
    // The asset keeps everything else it had.
    thread.relation(FileId::Korvelan).open();
    store::RecordFile& f = thread.file(FileId::Korvelan);
    f.clear();
    dictionary::setText(f.buffer(), kvl::KORVELANKODU, "C1");
    ASSERT_EQ(f.get(kvl::keykod), 0);
    EXPECT_EQ(dictionary::getText(f.buffer(), kvl::KORVELANADI), "Pres ab");
    thread.relation(FileId::Korvelan).close();
}

TEST_F(Transfer, RefusedCodesChangeNothing) {
    addFullAsset("ab");
    addFullAsset("B1");
    add(FileId::Tahakkuk, tah::KORVELANKODU, "ORPHAN"); // an accrual record without asset
    // Stray records the transfer would write beside: a previous-period copy and an exit
    // without asset.
    add(FileId::OTahakkuk, otah::KORVELANKODU, "STRAYPREV");
    add(FileId::SatKvl, sde::KORVELANKODU, "STRAYEXIT", "2004");
    struct Case {
        const char* newCode;
        TransferOutcome outcome;
    };
    const Case cases[] = {
        {"B1", TransferOutcome::InUse},        // another asset's code
        {"b1", TransferOutcome::InUse},        // the same code in another case
        {"AB", TransferOutcome::InUse},        // a case-only change of its own code
        {"orphan", TransferOutcome::InUse},    // taken in the accrual file only
        {"straypREV", TransferOutcome::InUse}, // in the previous-period file only
        {"STRAYEXIT", TransferOutcome::InUse}, // in the exit file only
        {"", TransferOutcome::BlankCode},      // nothing typed
        {"   ", TransferOutcome::BlankCode},   // blanks only
        {"B✓", TransferOutcome::Unstorable},   // would be stored as "B?"
    };
    const Snapshot before = snapshot();
    for (const Case& c : cases) {
        EXPECT_EQ(KorvelanTransfer(thread, "ab", c.newCode).outcome, c.outcome) << c.newCode;
        EXPECT_EQ(snapshot(), before) << c.newCode;
    }
}

TEST_F(Transfer, AnAssetWithoutAccrualsMovesWithItsExits) {
    add(FileId::Korvelan, kvl::KORVELANKODU, "A1", "Masa");
    add(FileId::SatKvl, sde::KORVELANKODU, "A1", "2004");
    EXPECT_EQ(KorvelanTransfer(thread, "A1", "A2").outcome, TransferOutcome::Done);
    const Snapshot s = snapshot();
    EXPECT_EQ(s.assets, (std::map<std::string, int>{{"A2", 1}}));
    EXPECT_TRUE(s.accruals.empty());
    EXPECT_EQ(s.exits, (std::map<std::string, int>{{"A2", 1}}));
}

// A write the asset file refuses (a trigger stands in for a full disk) comes after the
// accrual, previous-period and exit writes: they are all undone.
TEST_F(Transfer, AWriteRefusedInTheMiddleLeavesEveryRecordUnderItsOldCode) {
    addFullAsset("A1");
    const Snapshot before = snapshot();
    fx.refuseUpdates("Korvelan.Db");

    const TransferResult r = KorvelanTransfer(thread, "A1", "Z9");
    EXPECT_EQ(r.outcome, TransferOutcome::Failed);
    EXPECT_EQ(r.file, "Korvelan");
    EXPECT_NE(r.error, 0);
    EXPECT_EQ(snapshot(), before);
}

} // namespace
} // namespace korvelan::registry
