// "Dönemi Uygula" on real files: the first fiscal year and month of each asset derived again
// under the period, the year kept when accruals exist for it, lives raised to whole years,
// undated assets left alone, what the walk shows, refused months and the Cancel button.
#include "settings/DonemiUygula.h"

#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "platform/store/DiskFault.h"
#include "runtime/Journal.h"
#include "runtime/Thread.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korvelan::settings {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

// The defaults stand for an asset set up earlier: first year 2012, month 0 and a whole life of 5.
// A test that gives only code, name and date can tell a derived year from the kept one, because no
// derived year used here is 2012.
struct Asset {
    std::string code;
    std::string name;
    std::int32_t bought = 0; // day number; 0 for no date
    std::string firstYear = "2012";
    std::int16_t firstMonth = 0;
    double life = 5;
};

// One element of an accrual array set to a value.
struct Accrual {
    const store::FieldDef* array;
    int index;
    double value;
};

// Day number in the form the date fields take. The result for a real date is never the 0 that
// marks an undated asset in these tests.
std::int32_t day(int y, int m, int d) {
    return calendar::dayNumber(y, m, d);
}

// A data folder with a thread, the assets and accruals put in with plain file statements,
// and the walk's reports.
class Register {
public:
    // Adds one asset through the walk's own thread and closes the relation again, so the record is
    // in the file before the walk opens it.
    void add(const Asset& a) {
        thread.relation(FileId::Korvelan).open();
        store::RecordFile& f = thread.file(FileId::Korvelan);
        // The buffer is shared by successive adds on this thread. Without the clear, a field not
        // set below would carry over from the record before.
        f.clear();
        dictionary::setText(f.buffer(), kvl::KORVELANKODU, a.code);
        dictionary::setText(f.buffer(), kvl::KORVELANADI, a.name);
        dictionary::setDate(f.buffer(), kvl::ALIMTARIH, a.bought);
        // The first year is a text field while the month is a short, hence the std::to_string in
        // the comparisons further down.
        dictionary::setText(f.buffer(), kvl::DONEMYILI, a.firstYear);
        dictionary::setShort(f.buffer(), kvl::DONEMAY, a.firstMonth);
        dictionary::setReal(f.buffer(), kvl::AMORTISMANERITMEYILI, a.life);
        EXPECT_EQ(f.add(), 0);
        thread.relation(FileId::Korvelan).close();
    }

    // Writes a single accrual record for the asset. An empty list still adds a record with only
    // the code set, which is how the case of an accrual record of zeros is made.
    void addAccruals(const std::string& code, const std::vector<Accrual>& values) {
        thread.relation(FileId::Tahakkuk).open();
        store::RecordFile& f = thread.file(FileId::Tahakkuk);
        f.clear();
        dictionary::setText(f.buffer(), tah::KORVELANKODU, code);
        for (const Accrual& v : values) {
            // The element index comes last, after the value. Index 1 is the element of the first
            // fiscal year, index 2 that of the year after it.
            dictionary::setReal(f.buffer(), *v.array, v.value, v.index);
        }
        EXPECT_EQ(f.add(), 0);
        thread.relation(FileId::Tahakkuk).close();
    }

    // The stored asset record, read on a thread of its own.
    std::vector<char> stored(const std::string& code) {
        // A separate thread has its own file buffer, so reading back does not disturb the record
        // held by the thread that runs the walk.
        runtime::Thread reader(fx.process);
        reader.relation(FileId::Korvelan).open();
        store::RecordFile& f = reader.file(FileId::Korvelan);
        f.clear();
        dictionary::setText(f.buffer(), kvl::KORVELANKODU, code);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. With an unknown code the test fails here but still goes on with the
        // buffer as it stands.
        EXPECT_EQ(f.get(kvl::keykod), 0) << code;
        // Copied out because the buffer belongs to the reader, which is gone when this method
        // returns. The full record length is taken, so two images can be compared byte for byte.
        std::vector<char> image(f.buffer(), f.buffer() + f.length());
        reader.relation(FileId::Korvelan).close();
        return image;
    }
    std::string firstYear(const std::string& code) {
        // The temporary image lives until the end of this statement, long enough for the text to
        // be taken from it. Don't keep a pointer into it.
        return dictionary::getText(stored(code).data(), kvl::DONEMYILI);
    }
    int firstMonth(const std::string& code) {
        return dictionary::getShort(stored(code).data(), kvl::DONEMAY);
    }
    double life(const std::string& code) {
        return dictionary::getReal(stored(code).data(), kvl::AMORTISMANERITMEYILI);
    }

    // Runs the walk with the scripted screen and collects the line it reports for each asset. The
    // list is not cleared between calls, so a second run on the same Register appends to it.
    DonemiUygulaResult apply(int first, int last) {
        return DonemiUygula(thread, first, last, fx.ui,
                            [this](const std::string& s) { shown.push_back(s); });
    }

    // Must stay above the thread: members are built in the order of declaration and the thread is
    // made from this fixture's process. They are destroyed in reverse, so the thread goes first.
    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
    std::vector<std::string> shown;
};

// One row of the period table: the months and the purchase date go in, the first fiscal year and
// month are expected back. The accruals count only when hasAccrualRecord is set, so a missing
// record and an empty one are separate cases.
struct PeriodCase {
    const char* what;
    int first, last;
    std::int32_t bought;
    bool hasAccrualRecord;
    std::vector<Accrual> accruals;
    int year, month; // expected KVL:DONEMYILI and KVL:DONEMAY
};

TEST(DonemiUygula, DerivesTheFirstFiscalYearUnlessAccrualsExistForIt) {
    // Every asset comes with the first fiscal year 2012, the year its accruals belong to.
    const PeriodCase cases[] = {
        {"calendar year", 1, 12, day(2010, 3, 15), false, {}, 2010, 3},
        {"July-June, 15 March", 7, 6, day(2010, 3, 15), false, {}, 2009, 9},
        {"July-June, 1 July", 7, 6, day(2010, 7, 1), false, {}, 2010, 1},
        {"July-June, 30 June", 7, 6, day(2010, 6, 30), false, {}, 2009, 12},
        {"July with the last month set to 12", 7, 12, day(2010, 3, 15), false, {}, 2009, 3},
        {"accrual record of zeros", 7, 6, day(2010, 3, 15), true, {}, 2009, 9},
        {"accumulated depreciation",
         7,
         6,
         day(2010, 3, 15),
         true,
         {{&tah::BUYILBIRIKMISAMORTISMAN, 1, 100}},
         2012,
         9},
        // Land, an asset without depreciation, one calculated to a month before its purchase:
        // accruals without accumulated depreciation still tie the yearly arrays to the year.
        {"values only, as land has",
         7,
         6,
         day(2010, 3, 15),
         true,
         {{&tah::YDOSABITKIYMETDEGERI, 1, 5000}},
         2012,
         9},
        {"remaining net value only",
         1,
         12,
         day(2010, 3, 15),
         true,
         {{&tah::KALANNETDEGER, 1, 5000}},
         2012,
         3},
        {"revaluation fund only",
         1,
         12,
         day(2010, 3, 15),
         true,
         {{&tah::DEGERLEMEFONU, 1, 1}},
         2012,
         3},
        {"negative accumulated depreciation",
         1,
         12,
         day(2010, 3, 15),
         true,
         {{&tah::BUYILBIRIKMISAMORTISMAN, 1, -50}},
         2012,
         3},
        {"values that add up to 0",
         1,
         12,
         day(2010, 3, 15),
         true,
         {{&tah::ESKINETDEGER, 1, 100}, {&tah::YENINETDEGER, 1, -100}},
         2010,
         3},
        {"a quantity is no accrual",
         1,
         12,
         day(2010, 3, 15),
         true,
         {{&tah::MIKTAR, 1, 3}},
         2010,
         3},
        {"currency depreciation is not summed",
         1,
         12,
         day(2010, 3, 15),
         true,
         {{&tah::DOVIZBUYILBIRIKMISAMORTISMAN, 1, 3}},
         2010,
         3},
        {"accruals of a later year only",
         1,
         12,
         day(2010, 3, 15),
         true,
         {{&tah::BUYILBIRIKMISAMORTISMAN, 2, 100}},
         2010,
         3},
    };
    // A new Register for each row gives it an empty data folder, so no accrual of an earlier row
    // can tie the year of a later one.
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.what);
        Register r;
        r.add({"D-1", "Masa", c.bought});
        if (c.hasAccrualRecord) {
            // What ties the year is a sum other than 0, not a positive one: -50 keeps 2012, while
            // 100 and -100 cancel out and let 2010 be derived. The month is derived in both
            // situations, so a kept 2012 can stand beside month 9.
            r.addAccruals("D-1", c.accruals);
        }
        const DonemiUygulaResult result = r.apply(c.first, c.last);
        EXPECT_TRUE(result.complete());
        // Written is 1 also where the year is kept, since the record is rewritten with its new
        // month.
        EXPECT_EQ(result.written, 1);
        EXPECT_EQ(r.firstYear("D-1"), std::to_string(c.year));
        EXPECT_EQ(r.firstMonth("D-1"), c.month);
        EXPECT_TRUE(r.fx.ui.shown.empty());
    }
}

TEST(DonemiUygula, RaisesALifeWithAFractionToTheNextWholeYear) {
    Register r;
    // Pairs of the life stored and the life expected: 4.2 and 4.999 both go up to 5, so this is
    // not rounding to the nearest. A whole 5 stays 5, and 0 stays 0 instead of becoming 1.
    const std::pair<double, double> lives[] = {{4.2, 5}, {5, 5}, {0.5, 1}, {0, 0}, {4.999, 5}};
    int n = 0;
    for (const auto& [life, expected] : lives) {
        // The codes run from L1 to L5 in the order of the table.
        r.add({"L" + std::to_string(++n), "", day(2010, 3, 15), "2012", 0, life});
    }
    EXPECT_TRUE(r.apply(1, 12).complete());
    // Counting starts over so that the second pass pairs each code with the same row as the first.
    n = 0;
    for (const auto& [life, expected] : lives) {
        // Exact comparison of doubles is sound here, as small whole numbers have an exact
        // representation.
        EXPECT_EQ(r.life("L" + std::to_string(++n)), expected) << life;
    }
}

TEST(DonemiUygula, LeavesAnAssetWithoutAPurchaseDateAsItIs) {
    Register r;
    // Month 4 and life 4.2 are chosen so that a touch would show: the walk would change the month
    // and raise the life to 5. The twin D-2, equal but for its name and date, proves that the run
    // did work.
    r.add({"D-1", "Tarihsiz", 0, "2012", 4, 4.2});
    r.add({"D-2", "Tarihli", day(2010, 3, 15), "2012", 4, 4.2});
    const std::vector<char> before = r.stored("D-1");
    const DonemiUygulaResult result = r.apply(7, 6);
    // The counts add up: 2 walked are 1 undated and 1 written. An undated asset is no failure, so
    // the run still counts as complete.
    EXPECT_EQ(result.walked, 2);
    EXPECT_EQ(result.undated, 1);
    EXPECT_EQ(result.written, 1);
    EXPECT_TRUE(result.complete());
    // The whole record is compared, so a change in a field this test doesn't name is noticed too.
    EXPECT_EQ(r.stored("D-1"), before);
    EXPECT_EQ(r.firstYear("D-2"), "2009");
}

TEST(DonemiUygula, ShowsEachAssetAndTheProgress) {
    Register r;
    r.add({"D-0001", "Çalışma Masası", day(2010, 3, 15)});
    r.add({"D-0002", "Şömine", day(2011, 8, 1)});
    r.add({"D-0003", "", day(2012, 1, 1)});
    EXPECT_TRUE(r.apply(1, 12).complete());
    // The line is the code, a space and the name. With an empty name the space stays, hence
    // "D-0003 " with a blank at its end.
    const std::vector<std::string> expected{"D-0001 Çalışma Masası", "D-0002 Şömine", "D-0003 "};
    EXPECT_EQ(r.shown, expected);
    EXPECT_EQ(r.fx.ui.progressTexts, expected);
    // One progress window serves the whole run: opened once, its text changed for each asset,
    // closed once.
    EXPECT_EQ(r.fx.ui.progressCaptions.size(), 1U);
    EXPECT_EQ(r.fx.ui.progressCloses, 1);
    // Fatal, because back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(r.fx.ui.percents.empty());
    EXPECT_EQ(r.fx.ui.percents.back(), 100);
}

TEST(DonemiUygula, EveryRunRewritesEveryAssetAgain) {
    Register r;
    r.add({"D-1", "Masa", day(2010, 3, 15)});
    // The first run turns 2012 and month 0 into 2009 and month 9. The second must arrive at 2010
    // and month 3, which it can only do from the purchase date, not from what the first run
    // stored. No accruals exist here, so the year is free to move.
    r.apply(7, 6);
    EXPECT_EQ(r.firstYear("D-1"), "2009");
    EXPECT_EQ(r.firstMonth("D-1"), 9);
    r.apply(1, 12);
    EXPECT_EQ(r.firstYear("D-1"), "2010");
    EXPECT_EQ(r.firstMonth("D-1"), 3);
}

TEST(DonemiUygula, RefusesMonthsOutsideOneToTwelveAndChangesNothing) {
    // Each pair has exactly one bad month, below or above the range, so the check of the first
    // month and that of the last are tested apart from each other.
    for (const auto& [first, last] :
         {std::pair{0, 12}, std::pair{13, 12}, std::pair{1, 0}, std::pair{7, 13}}) {
        Register r;
        r.add({"D-1", "Masa", day(2010, 3, 15), "2012", 4, 4.2});
        const std::vector<char> before = r.stored("D-1");
        const DonemiUygulaResult result = r.apply(first, last);
        EXPECT_TRUE(result.refused);
        // A refused run is not a complete one, though it has no failed asset to report.
        EXPECT_FALSE(result.complete());
        EXPECT_EQ(result.walked, 0);
        EXPECT_EQ(r.stored("D-1"), before);
        // Fatal, since the lines below index the first message.
        ASSERT_EQ(r.fx.ui.shown.size(), 1U);
        EXPECT_EQ(r.fx.ui.shown[0].caption, "Uyarı Ekranı");
        EXPECT_EQ(r.fx.ui.shown[0].text, MonthsRefused);
        EXPECT_EQ(r.fx.ui.shown[0].buttons, "&Tamam");
        // The refusal comes before the progress window is opened.
        EXPECT_TRUE(r.fx.ui.progressCaptions.empty());
    }
}

TEST(DonemiUygula, CancelStopsAfterTheAssetInHand) {
    Register r;
    r.add({"D-1", "Masa", day(2010, 3, 15)});
    r.add({"D-2", "Dolap", day(2010, 3, 15)});
    // Set before the run starts, so Cancel is already pressed when the first asset comes up. That
    // D-1 is written all the same shows the button takes effect only once the asset in hand is
    // done.
    r.fx.ui.cancel = true;
    const DonemiUygulaResult result = r.apply(7, 6);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.complete());
    EXPECT_EQ(result.walked, 1);
    EXPECT_EQ(r.firstYear("D-1"), "2009");
    // D-2 was not reached and keeps the year it was added with.
    EXPECT_EQ(r.firstYear("D-2"), "2012");
    // The window has to be closed on this way out as well.
    EXPECT_EQ(r.fx.ui.progressCloses, 1);
}

// On a disk that fills up midway the count of assets not rewritten is the true one: the
// rewrites of a group whose commit failed count too, though each had answered 0.
TEST(DonemiUygula, AFullDiskCountsEveryAssetThatWasNotRewritten) {
    store::faults::freeDisk(); // the files below write through the seam
    Register r;
    constexpr int Assets = 2000;
    {
        r.thread.relation(FileId::Korvelan).open();
        store::RecordFile& f = r.thread.file(FileId::Korvelan);
        // The 2000 adds share one transaction, so the assets exist in the file only after the
        // commit below, and they must be committed before the disk limit is set.
        ASSERT_EQ(f.beginTransaction(), 0);
        for (int n = 0; n < Assets; ++n) {
            f.clear();
            dictionary::setText(f.buffer(), kvl::KORVELANKODU, "D-" + std::to_string(n));
            dictionary::setText(f.buffer(), kvl::KORVELANADI, "Masa");
            dictionary::setDate(f.buffer(), kvl::ALIMTARIH, day(2010, 3, 15));
            // A year no rewrite under July to June would produce, so 2009 marks a rewritten asset
            // and 2012 an untouched one.
            dictionary::setText(f.buffer(), kvl::DONEMYILI, "2012");
            ASSERT_EQ(f.add(), 0);
        }
        ASSERT_EQ(f.commitTransaction(), 0);
        r.thread.relation(FileId::Korvelan).close();
    }
    // Set only after the assets are in place, so that building them does not use up the room. The
    // figure has to let the walk begin and not finish; the checks for more than 0 and fewer than
    // 2000 rewritten assets fail if it no longer does.
    store::faults::fillDiskAfter(3'000'000);
    const DonemiUygulaResult result = r.apply(7, 6);
    // Lifted straight after the run, so the limit covers nothing but the walk.
    store::faults::freeDisk();

    int rewritten = 0;
    for (int n = 0; n < Assets; ++n) {
        // The truth is taken from the stored records, not from the run's own counters. The
        // comparison adds 1 for a rewritten asset and 0 for another.
        rewritten += r.firstYear("D-" + std::to_string(n)) == "2009";
    }
    EXPECT_GT(rewritten, 0);
    EXPECT_LT(rewritten, Assets);
    EXPECT_EQ(result.written, rewritten);
    // Written and failed together make 2000: with 1200 assets found rewritten, failed has to be
    // 800, including those in a group that was rolled back.
    EXPECT_EQ(result.failed, Assets - rewritten);
    EXPECT_FALSE(result.complete());
    ASSERT_EQ(r.fx.ui.shown.size(), 1U);
    EXPECT_EQ(r.fx.ui.shown[0].text, std::to_string(Assets - rewritten) +
                                         " Korvelan kaydına dönem yazılamadı (Korvelan.Db: "
                                         "Disk Full, 18).");
}

// The apply's journal line: left by a process that ended midway (the shown asset's
// callback ends it) and named at the next start with the months; none after a run that
// ended, done or cancelled.
TEST(DonemiUygula, ARunEndedMidwayLeavesItsLineAndOneThatEndedLeavesNone) {
    Register r;
    // The user name has to be set before the run, as the journal line says who started it.
    r.fx.process.GloKullaniciId = "AYSE";
    r.add({"D-1", "Masa", day(2010, 3, 15)});
    r.add({"D-2", "Dolap", day(2010, 3, 15)});
    // Plays a program start on a new scripted screen, so each call returns only the messages of
    // that start.
    const auto namedAtStart = [&] {
        testing::ScriptedUi start;
        runtime::reportUnfinishedRuns(r.fx.process, start);
        return start.texts();
    };
    // The child works on a copy of this process's memory but on the same files, so what it leaves
    // on disk is there for the parent to find.
    const pid_t child = fork();
    if (child == 0) {
        // Leaving by _exit runs no destructors, neither the walk's own clean-up nor that of the
        // child's copy of the fixture. The journal line is left as a killed process would leave
        // it.
        DonemiUygula(r.thread, 7, 6, r.fx.ui,
                     [](const std::string&) { _exit(store::faults::KilledStatus); });
        // Reached only if no asset was shown. The status 0 then fails the check in the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), store::faults::KilledStatus);
    const std::vector<std::string> named = namedAtStart();
    ASSERT_EQ(named.size(), 1u);
    const std::string head = "\"Yasal\" işlemi yarım kaldı.\nDeğerleri: İşlem: Dönemi Uygula, "
                             "Dönem Başı Ay: 7, Dönem Sonu Ay: 6\nBaşlatan: AYSE (";
    // Only the beginning is compared, up to the bracket after the user's name. What follows in the
    // brackets is left open.
    EXPECT_EQ(named[0].substr(0, head.size()), head) << named[0];

    EXPECT_TRUE(r.apply(7, 6).complete());
    // Empty after a finished run: neither that run nor the one ended midway is named any more.
    EXPECT_TRUE(namedAtStart().empty());
    r.fx.ui.cancel = true;
    EXPECT_TRUE(r.apply(7, 6).cancelled);
    EXPECT_TRUE(namedAtStart().empty());
}

// Another station edits an asset through its form's path after the walk has read it and
// before the walk writes it back: the edit of a field the walk does not derive stays, and
// the fields the walk derives are the walk's.
TEST(DonemiUygula, AnotherStationsEditBetweenTheWalksReadAndItsWriteSurvives) {
    // One edit made by the other station and the state of D-2 expected after the walk has written
    // it.
    struct Case {
        const char* what;
        std::function<void(char*)> edit;
        std::string name; // KVL:KORVELANADI of D-2 afterwards
        double life;      // KVL:AMORTISMANERITMEYILI afterwards
        std::string year; // KVL:DONEMYILI afterwards
        int month;        // KVL:DONEMAY afterwards
    };
    // The assets start with life 5 and month 0. A life edited to 8 stays 8, since the walk had no
    // fraction to raise. A month edited to 4 ends as 9 because the walk derives it, while the name
    // changed in the same edit is kept.
    const Case cases[] = {
        {"the name changed", [](char* a) { dictionary::setText(a, kvl::KORVELANADI, "Sandalye"); },
         "Sandalye", 5, "2009", 9},
        {"a whole life changed, which the walk leaves as it read it",
         [](char* a) { dictionary::setReal(a, kvl::AMORTISMANERITMEYILI, 8); }, "Dolap", 8, "2009",
         9},
        {"the first month changed, which the walk derives",
         [](char* a) {
             dictionary::setShort(a, kvl::DONEMAY, 4);
             dictionary::setText(a, kvl::KORVELANADI, "Raf");
         },
         "Raf", 5, "2009", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Register r;
        r.add({"D-1", "Masa", day(2010, 3, 15)});
        r.add({"D-2", "Dolap", day(2010, 3, 15)});
        r.add({"D-3", "Kapak", day(2010, 3, 15)});
        int edits = 0;
        const DonemiUygulaResult result =
            DonemiUygula(r.thread, 7, 6, r.fx.ui, [&](const std::string& line) {
                // The callback comes for D-1 and D-3 as well. Only the line of D-2, its code and
                // name as shown, triggers the edit.
                if (line != "D-2 Dolap") {
                    return;
                }
                // Counted before the assertions below, which on failure leave only this lambda and
                // not the test. The check for 1 after the run proves that the edit was tried, so
                // the test can't pass without it.
                ++edits;
                // A second thread stands in for the other station, with its own buffers beside
                // those of the walk.
                runtime::Thread station(r.fx.process);
                ASSERT_TRUE(station.relation(FileId::Korvelan).open());
                runtime::AccessObject& access = station.access(FileId::Korvelan);
                station.file(FileId::Korvelan).clear();
                // The key goes into the buffer first, the fetch then fills in the rest of the
                // record, and the edit changes that. An update without the fetch would write
                // blanks over the other fields.
                dictionary::setText(access.buffer(), kvl::KORVELANKODU, "D-2");
                ASSERT_EQ(access.fetch(kvl::keykod), runtime::outcome::Done);
                c.edit(access.buffer());
                EXPECT_EQ(access.update(), runtime::outcome::Done) << "acknowledged";
                station.relation(FileId::Korvelan).close();
            });
        EXPECT_EQ(edits, 1);
        EXPECT_TRUE(result.complete());
        // All three count as written: the edit in between costs D-2 neither its rewrite nor a
        // message.
        EXPECT_EQ(result.written, 3);
        EXPECT_TRUE(r.fx.ui.shown.empty());
        const std::vector<char> asset = r.stored("D-2");
        EXPECT_EQ(dictionary::getText(asset.data(), kvl::KORVELANADI), c.name);
        EXPECT_EQ(dictionary::getReal(asset.data(), kvl::AMORTISMANERITMEYILI), c.life);
        EXPECT_EQ(dictionary::getText(asset.data(), kvl::DONEMYILI), c.year);
        EXPECT_EQ(dictionary::getShort(asset.data(), kvl::DONEMAY), c.month);
        // The asset after the edited one is derived as usual, so the walk kept its place.
        EXPECT_EQ(r.firstYear("D-3"), "2009");
    }
}

} // namespace
} // namespace korvelan::settings
