// Changes over several record files, cut short: the recoding of an asset, an exit with its
// quantity, the cancellation of one, a deleted year with the fund rebuilt without it and the
// copy of a report definition, run in a child process that a seam ends after each
// commit in turn and before each write in turn (the journal's own included). Once the data
// folder is opened again, every record of the change holds its image before or every one its
// image after; and a full disk at every point of a recoding says "nothing changed" only when
// nothing did.
#include "engine/AmortismanHesabi.h"
#include "register/KorvelanSatisi.h"
#include "register/KorvelanTransfer.h"
#include "reports/ReportDesign.h"

#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "platform/store/DiskFault.h"
#include "platform/store/Journal.h"
#include "platform/text/Text.h"
#include "runtime/Journal.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korvelan::registry {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace otah = dictionary::otah;
namespace sde = dictionary::sde;
namespace faults = store::faults;

// The files the changes tested here write.
constexpr FileId Written[] = {FileId::Korvelan, FileId::Tahakkuk, FileId::OTahakkuk,
                              FileId::SatKvl,   FileId::Rapor,    FileId::DRapor};

// What the files hold: the codes of a few (with how many records carry each), and every
// record of each file, by position, byte for byte.
struct State {
    std::map<std::string, int> assets, accruals, previous, exits;
    double remaining = 0; // the first asset's quantity
    std::map<std::string, std::map<std::int64_t, std::vector<char>>> records;
    bool operator==(const State&) const = default;
};

class Folder {
public:
    Folder() {
        addFullAsset();
        addReport();
    }

    // Report 12 of family 1 with two lines.
    void addReport() {
        add(FileId::Rapor, dictionary::rap::RAPKOD, "1",
            [](char* r) { dictionary::setShort(r, dictionary::rap::RAPNO, 12); });
        for (const std::int16_t line : {1, 2}) {
            add(FileId::DRapor, dictionary::drp::RAPKOD, "1", [&](char* r) {
                dictionary::setText(r, dictionary::drp::RAPNO, "12");
                dictionary::setShort(r, dictionary::drp::SIRANO, line);
            });
        }
    }

    void add(FileId id, const store::FieldDef& codeField, const std::string& code,
             const std::function<void(char*)>& more = {}) {
        ASSERT_TRUE(thread.relation(id).open());
        store::RecordFile& f = thread.file(id);
        f.clear();
        dictionary::setText(f.buffer(), codeField, code);
        if (more) {
            more(f.buffer());
        }
        ASSERT_EQ(f.add(), 0);
        thread.relation(id).close();
    }

    // An asset with a remaining quantity of 10, its accrual record, its previous-period
    // copy and two exits.
    void addFullAsset() {
        add(FileId::Korvelan, kvl::KORVELANKODU, "A1", [](char* r) {
            dictionary::setText(r, kvl::DONEMYILI, "2004");
            dictionary::setReal(r, kvl::KALANMIKTAR, 10);
            dictionary::setReal(r, kvl::BIRIKMISDEGERLEMEFONU, 30);
        });
        // Two years calculated, with a fund of 10 and 20: the asset's fund is 30.
        add(FileId::Tahakkuk, tah::KORVELANKODU, "A1", [](char* r) {
            for (const int year : {1, 2}) {
                dictionary::setReal(r, tah::KALANNETDEGER, 600 - 100 * year, year);
                dictionary::setReal(r, tah::BUYILAYRILANAMORTISMAN, 100, year);
                dictionary::setReal(r, tah::DEGERLEMEFONU, 10 * year, year);
            }
        });
        add(FileId::OTahakkuk, otah::KORVELANKODU, "A1");
        for (const char* year : {"2004", "2005"}) {
            add(FileId::SatKvl, sde::KORVELANKODU, "A1", [&](char* r) {
                dictionary::setText(r, sde::SATISYIL, year);
                dictionary::setReal(r, sde::SATISMIKTAR, 1);
            });
        }
    }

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

    State state() {
        State s{codesOf(FileId::Korvelan, kvl::KORVELANKODU),
                codesOf(FileId::Tahakkuk, tah::KORVELANKODU),
                codesOf(FileId::OTahakkuk, otah::KORVELANKODU),
                codesOf(FileId::SatKvl, sde::KORVELANKODU),
                0,
                {}};
        thread.relation(FileId::Korvelan).open();
        store::RecordFile& f = thread.file(FileId::Korvelan);
        if (f.set() == 0 && f.next() == 0) {
            s.remaining = dictionary::getReal(f.buffer(), kvl::KALANMIKTAR);
        }
        thread.relation(FileId::Korvelan).close();
        for (const FileId id : Written) {
            const store::FileLayout& layout = dictionary::layout(id);
            store::RecordFile file(layout);
            auto& records = s.records[std::string(layout.label)];
            if (file.open(fx.dataFile(std::string(layout.diskName)), store::OpenMode::ReadOnly) !=
                0) {
                continue;
            }
            file.set();
            while (file.next() == 0) {
                records[file.position()].assign(file.buffer(), file.buffer() + file.length());
            }
        }
        return s;
    }

    // The first exit's position.
    std::int64_t firstExit() {
        thread.relation(FileId::SatKvl).open();
        store::RecordFile& f = thread.file(FileId::SatKvl);
        const std::int64_t position = f.set() == 0 && f.next() == 0 ? f.position() : 0;
        thread.relation(FileId::SatKvl).close();
        return position;
    }

    std::vector<store::JournalEntry> journalEntries() {
        store::Journal journal(runtime::journalFolder(fx.process));
        std::vector<store::JournalEntry> entries;
        EXPECT_EQ(journal.entries(entries), 0);
        return entries;
    }

    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

std::vector<char> exitRecord(double quantity) {
    std::vector<char> r = store::freshRecord(dictionary::layout(FileId::SatKvl));
    dictionary::setDate(r.data(), sde::SATISTARIH, calendar::dayNumber(2006, 5, 10));
    dictionary::setText(r.data(), sde::SATISYIL, "2006");
    dictionary::setReal(r.data(), sde::SATISMIKTAR, quantity);
    return r;
}

// A change and what its folder is prepared with first.
struct Change {
    const char* name;
    std::function<void(Folder&)> prepare;
    std::function<bool(Folder&)> run; // true when the change said it was done
};

const std::vector<Change>& changes() {
    static const std::vector<Change> all = {
        {"recoding", [](Folder&) {},
         [](Folder& f) {
             return KorvelanTransfer(f.thread, "A1", "Z9").outcome == TransferOutcome::Done;
         }},
        {"exit", [](Folder&) {},
         [](Folder& f) {
             return recordExit(f.thread, "A1", exitRecord(4).data()).outcome == ExitOutcome::Done;
         }},
        {"cancellation",
         [](Folder& f) {
             ASSERT_EQ(recordExit(f.thread, "A1", exitRecord(4).data()).outcome, ExitOutcome::Done);
         },
         [](Folder& f) {
             // The exit just recorded is the last one: the cancellation takes it.
             f.thread.relation(FileId::SatKvl).open();
             store::RecordFile& exits = f.thread.file(FileId::SatKvl);
             std::int64_t last = 0;
             exits.set();
             while (exits.next() == 0) {
                 last = exits.position();
             }
             f.thread.relation(FileId::SatKvl).close();
             return cancelExit(f.thread, last).outcome == ExitOutcome::Done;
         }},
        {"deleted year with its fund", [](Folder&) {},
         [](Folder& f) {
             // The per-asset window holds the asset; "&Evet" to the question.
             f.fx.ui.answer({1});
             f.thread.relation(FileId::Korvelan).open();
             store::RecordFile& assets = f.thread.file(FileId::Korvelan);
             assets.clear();
             dictionary::setText(assets.buffer(), kvl::KORVELANKODU, "A1");
             std::string year = "2005";
             const bool deleted =
                 assets.get(kvl::keykod) == 0 &&
                 engine::deleteYear(f.thread, year) == engine::DeleteOutcome::Deleted;
             f.thread.relation(FileId::Korvelan).close();
             return deleted;
         }},
        {"report copy", [](Folder&) {},
         [](Folder& f) {
             f.thread.relation(FileId::Rapor).open();
             f.thread.relation(FileId::DRapor).open();
             const bool copied =
                 reports::copyTo99(f.thread, "1", 12) == reports::DesignOutcome::Done;
             f.thread.relation(FileId::DRapor).close();
             f.thread.relation(FileId::Rapor).close();
             return copied;
         }},
    };
    return all;
}

// Runs the change in a child process armed by arm: true when the seam ended it, false when
// it ran to its end.
bool endedBySeam(Folder& folder, const Change& change, const std::function<void()>& arm) {
    const pid_t child = fork();
    if (child == 0) {
        arm();
        const bool done = change.run(folder);
        _exit(done ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << change.name << ": the change failed on its own";
    return WEXITSTATUS(status) == faults::KilledStatus;
}

// The state before and after the change, made once without any seam.
std::pair<State, State> beforeAndAfter(const Change& change) {
    Folder folder;
    change.prepare(folder);
    const State before = folder.state();
    EXPECT_TRUE(change.run(folder)) << change.name;
    return {before, folder.state()};
}

// Ends the change at every point the seam counts (point 1, 2, ... until the change runs
// through) and checks what the next opening of the folder finds.
void everyPointLeavesTheChangeWholeOrAbsent(const std::function<void(int)>& armAt,
                                            const char* seam) {
    for (const Change& change : changes()) {
        const auto [before, after] = beforeAndAfter(change);
        ASSERT_NE(before, after) << change.name;
        int killed = 0;
        int tornUntilOpened = 0;
        for (int point = 1;; ++point) {
            ASSERT_LT(point, 2000) << change.name << ": the change never ran through";
            Folder folder;
            change.prepare(folder);
            if (!endedBySeam(folder, change, [&] { armAt(point); })) {
                EXPECT_EQ(folder.state(), after) << change.name << " ran through";
                EXPECT_TRUE(folder.journalEntries().empty()) << change.name;
                break;
            }
            ++killed;
            const State cut = folder.state();
            tornUntilOpened += cut != before && cut != after ? 1 : 0;
            // The next opening of the data folder.
            EXPECT_TRUE(runtime::finishLeftChanges(folder.fx.process, folder.fx.ui));
            const State opened = folder.state();
            EXPECT_TRUE(opened == before || opened == after)
                << change.name << " ended at " << seam << " " << point;
            EXPECT_TRUE(folder.journalEntries().empty()) << change.name << " " << point;
            EXPECT_TRUE(folder.fx.ui.shown.empty()) << change.name << " " << point;
        }
        EXPECT_GT(killed, 0) << change.name;
        // The seam did cut the files apart: what the opening mended was really torn.
        if (std::string(seam) == "commit") {
            EXPECT_GT(tornUntilOpened, 0) << change.name;
        }
    }
}

TEST(TornChange, EndedAfterAnyCommitTheChangeIsWholeOrAbsentOnceTheFolderIsOpened) {
    everyPointLeavesTheChangeWholeOrAbsent([](int n) { faults::exitAfterCommit(n); }, "commit");
}

TEST(TornChange, EndedBeforeAnyWriteTheJournalsOwnIncludedTheChangeIsWholeOrAbsent) {
    everyPointLeavesTheChangeWholeOrAbsent([](int n) { faults::exitAtWrite(n); }, "write");
}

// Another station changed a record of the cut change before the folder was opened again:
// that record is left as it is and named, the others are finished.
TEST(TornChange, ARecordChangedSinceIsLeftAloneAndNamed) {
    Folder folder;
    const Change& recoding = changes()[0];
    // After the journal's entry and the accrual file's commit.
    ASSERT_TRUE(endedBySeam(folder, recoding, [] { faults::exitAfterCommit(2); }));
    folder.thread.relation(FileId::OTahakkuk).open();
    store::RecordFile& previous = folder.thread.file(FileId::OTahakkuk);
    ASSERT_EQ(previous.set(), 0);
    ASSERT_EQ(previous.next(), 0);
    const std::int64_t position = previous.position();
    dictionary::setText(previous.buffer(), otah::KORVELANKODU, "ELSE");
    ASSERT_EQ(previous.put(), 0);
    folder.thread.relation(FileId::OTahakkuk).close();

    EXPECT_TRUE(runtime::finishLeftChanges(folder.fx.process, folder.fx.ui));
    const State s = folder.state();
    EXPECT_EQ(s.assets, (std::map<std::string, int>{{"Z9", 1}}));
    EXPECT_EQ(s.accruals, (std::map<std::string, int>{{"Z9", 1}}));
    EXPECT_EQ(s.previous, (std::map<std::string, int>{{"ELSE", 1}}));
    EXPECT_EQ(s.exits, (std::map<std::string, int>{{"Z9", 2}}));
    ASSERT_EQ(folder.fx.ui.shown.size(), 1u);
    EXPECT_EQ(folder.fx.ui.shown[0].text,
              std::string(runtime::texts::ChangeFinishedLeftAlone) +
                  std::string(dictionary::layout(FileId::OTahakkuk).diskName) + " kayıt " +
                  std::to_string(position));
    EXPECT_TRUE(folder.journalEntries().empty());
}

// An entry whose file cannot be written now (another station holds it exclusively) stays
// and is said; once the file is free, the next opening finishes it.
TEST(TornChange, AnEntryThatCannotBeFinishedNowStaysAndIsSaid) {
    Folder folder;
    ASSERT_TRUE(endedBySeam(folder, changes()[0], [] { faults::exitAfterCommit(2); }));
    {
        store::RecordFile held(dictionary::layout(FileId::Korvelan));
        ASSERT_EQ(held.open(folder.fx.dataFile("Korvelan.Db"), store::OpenMode::Exclusive), 0);
        EXPECT_FALSE(runtime::finishLeftChanges(folder.fx.process, folder.fx.ui));
        ASSERT_EQ(folder.fx.ui.shown.size(), 1u);
        EXPECT_EQ(folder.fx.ui.shown[0].text,
                  std::string(runtime::texts::ChangeNotFinished) + "Access Denied, 5");
        EXPECT_EQ(folder.journalEntries().size(), 1u);
    }
    EXPECT_TRUE(runtime::finishLeftChanges(folder.fx.process, folder.fx.ui));
    EXPECT_EQ(folder.fx.ui.shown.size(), 1u);
    const State s = folder.state();
    EXPECT_EQ(s.assets, (std::map<std::string, int>{{"Z9", 1}}));
    EXPECT_EQ(s.accruals, (std::map<std::string, int>{{"Z9", 1}}));
    EXPECT_EQ(s.exits, (std::map<std::string, int>{{"Z9", 2}}));
    EXPECT_TRUE(folder.journalEntries().empty());
}

// The next multi-file change of a station finishes an entry left behind before it reads
// what it changes: the exit finds the asset under its new code.
TEST(TornChange, TheNextChangeFinishesAnEntryLeftBehindFirst) {
    Folder folder;
    ASSERT_TRUE(endedBySeam(folder, changes()[0], [] { faults::exitAfterCommit(2); }));
    ASSERT_EQ(folder.journalEntries().size(), 1u);
    EXPECT_EQ(recordExit(folder.thread, "Z9", exitRecord(4).data()).outcome, ExitOutcome::Done);
    EXPECT_TRUE(folder.fx.ui.shown.empty());
    const State s = folder.state();
    EXPECT_EQ(s.assets, (std::map<std::string, int>{{"Z9", 1}}));
    EXPECT_EQ(s.previous, (std::map<std::string, int>{{"Z9", 1}}));
    EXPECT_EQ(s.exits, (std::map<std::string, int>{{"Z9", 3}}));
    EXPECT_DOUBLE_EQ(s.remaining, 6);
    EXPECT_TRUE(folder.journalEntries().empty());
}

// The disk fills at every point of a recoding: a failure that says the records keep their
// old code leaves them so; one that says the journal completes it is completed at the
// next opening.
TEST(TornChange, AFullDiskAtAnyPointSaysNothingChangedOnlyWhenNothingDid) {
    const auto [before, after] = beforeAndAfter(changes()[0]);
    int failures = 0;
    int unfinished = 0;
    for (std::int64_t budget = 0;; budget += 1024) {
        ASSERT_LT(budget, 4 << 20) << "the recoding never went through";
        faults::freeDisk();
        Folder folder;
        faults::fillDiskAfter(budget);
        const TransferResult r = KorvelanTransfer(folder.thread, "A1", "Z9");
        faults::freeDisk();
        if (r.outcome == TransferOutcome::Done) {
            EXPECT_EQ(folder.state(), after);
            break;
        }
        ASSERT_EQ(r.outcome, TransferOutcome::Failed) << budget;
        ++failures;
        if (!r.unfinished) {
            EXPECT_EQ(folder.state(), before) << "said unchanged at " << budget;
            EXPECT_TRUE(folder.journalEntries().empty()) << budget;
        } else {
            ++unfinished;
            EXPECT_TRUE(runtime::finishLeftChanges(folder.fx.process, folder.fx.ui));
            EXPECT_EQ(folder.state(), after) << "said unfinished at " << budget;
        }
    }
    EXPECT_GT(failures, 0);
    EXPECT_GT(unfinished, 0);
}

} // namespace
} // namespace korvelan::registry
