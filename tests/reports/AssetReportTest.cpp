// The year-based runners as a caller meets them: two reports at once on two threads keep
// their own columns and totals, a walk that finds nothing says so and prints nothing, Cancel
// ends the run without totals, a failing filter stops it with its message. Whole reports are
// the golden cases of tests/golden/reports.
#include "reports/AssetReport.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/calendar/Calendar.h"
#include "platform/ini/Settings.h"
#include "reports/DefinitionFixture.h"
#include "reports/StandardReports.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "support/AssetSeed.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace korvelan::reports {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

// Seeds n assets of one fiscal year with their accruals: asset k has k units and an amount
// of 100 k.
void seedRegister(runtime::Thread& thread, int n) {
    // The ASSERT macros need a void function and return from this one alone; after a failed
    // seeding the caller still runs its next statement, with the failure recorded.
    ASSERT_TRUE(thread.relation(FileId::Korvelan).open());
    ASSERT_TRUE(thread.relation(FileId::Tahakkuk).open());
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    store::RecordFile& accruals = thread.file(FileId::Tahakkuk);
    for (int k = 1; k <= n; ++k) {
        char code[16];
        // Zero padding makes the text order of the codes match the order of k: K0002 sorts before
        // K0010, which a plain K2 and K10 would not. Four digits hold this up to k = 9999.
        std::snprintf(code, sizeof code, "K%04d", k);
        // One buffer serves all rounds of the loop, so it is cleared before each fill; otherwise a
        // field not set here would keep the value of the asset before.
        assets.clear();
        char* a = assets.buffer();
        dictionary::setText(a, kvl::KORVELANKODU, code);
        dictionary::setText(a, kvl::KORVELANADI, std::string("Demirbaş ") + code);
        // The purchase month cycles through the year: k = 1 gives February, k = 11 December, k =
        // 12 January again. The remainder runs from 0 to 11, so the month stays within 1 to 12 for
        // any n.
        dictionary::setDate(a, kvl::ALIMTARIH, calendar::dayNumber(2005, 1 + k % 12, 1));
        dictionary::setText(a, kvl::DONEMYILI, "2005");
        dictionary::setReal(a, kvl::MIKTAR, k);
        dictionary::setReal(a, kvl::KALANMIKTAR, k);
        dictionary::setReal(a, kvl::TUTAR, 100.0 * k);
        dictionary::setText(a, kvl::HESAPSEKLI, "N");
        ASSERT_EQ(assets.add(), 0);
        accruals.clear();
        char* t = accruals.buffer();
        dictionary::setText(t, tah::KORVELANKODU, code);
        // The trailing 1 picks the first yearly slot of the accrual record. Charge and accumulated
        // charge are both 20 k there, a fifth of the opening value 100 k, since no earlier year
        // has added to them.
        dictionary::setReal(t, tah::YDOSABITKIYMETDEGERI, 100.0 * k, 1);
        dictionary::setReal(t, tah::BUYILAYRILANAMORTISMAN, 20.0 * k, 1);
        dictionary::setReal(t, tah::BUYILBIRIKMISAMORTISMAN, 20.0 * k, 1);
        ASSERT_EQ(accruals.add(), 0);
    }
    thread.relation(FileId::Korvelan).close();
    thread.relation(FileId::Tahakkuk).close();
}

// The print day is fixed rather than read from the clock, so page texts can be compared between
// runs. The layout keeps its default unless a caller sets it, and the year matches the DONEMYILI
// that the seeded assets carry.
AssetReportOptions options(std::int16_t number) {
    AssetReportOptions o;
    o.number = number;
    o.year = 2005;
    o.today = calendar::dayNumber(2026, 12, 20);
    return o;
}

// Each report is first run alone to give its reference pages, then both run together and must
// reproduce them line for line. The two runtime threads share one process object, so anything a
// runner kept outside its own thread could show up in the other's pages.
TEST(AssetReports, TwoReportsAtOnceOnTwoThreadsKeepTheirOwnColumnsAndTotals) {
    testing::TempDir dir;
    runtime::SilentUi ui;
    runtime::Process process(ui, std::make_unique<ini::Settings>(dir.path() / "korvelan.INI"));
    std::filesystem::create_directories(dir.path() / "Dat");
    process.setDataFolder((dir.path() / "Dat").string());
    process.setPrinterName("PDF");
    {
        // The seeding thread lives in a block of its own and is gone before the two reporting
        // threads are made. The reports then read what was stored in the files, not what a seeding
        // buffer still holds.
        runtime::Thread seed(process);
        seedRegister(seed, 300);
        // These calls store the definitions numbered 1 and 2 in family "1"; options(1) and
        // options(2) below refer to them by those numbers, so the runs depend on both having been
        // written.
        ASSERT_EQ(writeStandardReport(seed, "1", 1, StandardReport::KorvelanDefteri),
                  WriteOutcome::Written);
        ASSERT_EQ(writeStandardReport(seed, "1", 2, StandardReport::EnflasyonDefteri),
                  WriteOutcome::Written);
    }
    // Each alone first.
    runtime::Thread first(process);
    // Both thread objects are reused for the lone runs and all three rounds. A total or column
    // left over from one run would therefore make the next run's pages differ from the reference.
    runtime::Thread second(process);
    const AssetReportResult ledgerAlone = runAssetReport(first, options(1));
    AssetReportOptions byMonth = options(2);
    byMonth.layout = 'T';
    const AssetReportResult inflationAlone = runAssetReport(second, byMonth);
    ASSERT_EQ(ledgerAlone.outcome, ReportOutcome::Completed);
    ASSERT_EQ(inflationAlone.outcome, ReportOutcome::Completed);
    // The comparison below can notice swapped results or columns only if the two references
    // differ, so that is made sure of first.
    ASSERT_NE(ledgerAlone.pages.pages, inflationAlone.pages.pages);

    for (int round = 0; round < 3; ++round) {
        AssetReportResult ledger;
        AssetReportResult inflation;
        // Each lambda writes a result of its own, and byMonth is only read while the threads run.
        // The results are read after both joins, which order those writes before the comparisons.
        std::thread a([&] { ledger = runAssetReport(first, options(1)); });
        std::thread b([&] { inflation = runAssetReport(second, byMonth); });
        a.join();
        b.join();
        EXPECT_EQ(ledger.pages.pages, ledgerAlone.pages.pages) << "round " << round;
        EXPECT_EQ(inflation.pages.pages, inflationAlone.pages.pages) << "round " << round;
    }
    // The ledger's grand total: the opening values 100 k over k = 1..300.
    ASSERT_FALSE(ledgerAlone.pages.pages.empty());
    const auto& lastPage = ledgerAlone.pages.pages.back();
    ASSERT_GE(lastPage.size(), 2u);
    // The total stands on the last page's second line from the end, hence the check for at least
    // two lines before indexing. Its value is 100 * (300 * 301 / 2) = 100 * 45,150 = 4,515,000.
    EXPECT_EQ(lastPage[lastPage.size() - 2].substr(0, 13), "GENEL TOPLAM ");
    EXPECT_NE(lastPage[lastPage.size() - 2].find("4,515,000.00"), std::string::npos);
}

class RunnerFixture : public DefinitionFixture {
protected:
    void SetUp() override {
        fx.process.setPrinterName("PDF");
        seedRegister(thread, 5);
        // "KalanMiktar>0" is the first filter and the empty text after it the second; the test of
        // the failing filter fills that second place and gets a message numbered 2.
        addHeader("1", 9, "LİSTE", "KalanMiktar>0", "", "", 22);
        addLine("1", 9, {1, "Kvl:KorvelanKodu", 'S', 10, "Kod", "", "@s10", 'E', 'H'});
        addLine("1", 9, {2, "IlkDeger", 'D', 12, "Değer", "", "@n12.2", 'E', 'E'});
    }
};

TEST_F(RunnerFixture, AWalkThatFindsNothingSaysSoAndPrintsNothing) {
    AssetReportOptions o = options(9);
    // "X" sorts after K0005, the last seeded code, so the lower bound alone leaves the walk empty.
    // The filter of the definition plays no part in it.
    o.codeFrom = "X";
    const AssetReportResult r = TnmKorvelanRapKvl(thread, o);
    EXPECT_EQ(r.outcome, ReportOutcome::NoRecords);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "No Records");
    EXPECT_EQ(fx.ui.shown[0].text, "There are no records available to process.");
    EXPECT_TRUE(r.pages.pages.empty());
    EXPECT_TRUE(fx.ui.progressCaptions.empty()) << "nothing was opened";
}

TEST_F(RunnerFixture, CancelEndsTheRunWithoutTotals) {
    // Cancel is already pressed when the run starts, yet one asset is still expected on the page:
    // the runner takes an asset before it acts on Cancel. The page made so far is returned with
    // the outcome.
    fx.ui.cancel = true;
    const AssetReportResult r = TnmKorvelanRapKvl(thread, options(9));
    EXPECT_EQ(r.outcome, ReportOutcome::Cancelled);
    ASSERT_EQ(r.pages.pages.size(), 1u);
    const auto& page = r.pages.pages[0];
    EXPECT_EQ(page[page.size() - 2].substr(0, 5), "K0001") << "the first asset, then the end";
    for (const std::string& line : page)
        EXPECT_EQ(line.find("GENEL TOPLAM"), std::string::npos);
    // The progress window has to be closed on the cancelled path too, and just once.
    EXPECT_EQ(fx.ui.progressCloses, 1);
}

TEST_F(RunnerFixture, AFilterThatCannotBeEvaluatedStopsTheRunWithItsMessage) {
    // Definition 10 differs from 9 in its second filter, which names a field the evaluation cannot
    // resolve. The first filter stays valid, so the run gets past it and the message points to the
    // second.
    addHeader("1", 10, "HATALI", "KalanMiktar>0", "Kvl:Yok>0", "", 22);
    addLine("1", 10, {1, "Kvl:KorvelanKodu", 'S', 10, "Kod", "", "@s10", 'E', 'H'});
    const AssetReportResult r = TnmKorvelanRapGrub(thread, options(10));
    // Without groups the walk of the group layout has nothing to walk.
    EXPECT_EQ(r.outcome, ReportOutcome::NoRecords);
    // Messages of the group run are dropped here, so the exact list compared below holds those of
    // the next run alone.
    fx.ui.shown.clear();
    const AssetReportResult d = TnmKorvelanRapKvl(thread, options(10));
    EXPECT_EQ(d.outcome, ReportOutcome::Stopped);
    ASSERT_EQ(fx.ui.texts(), std::vector<std::string>{"2. Filtre Yanlış"});
    EXPECT_EQ(fx.ui.shown[0].caption, "");
    EXPECT_TRUE(d.pages.pages.empty()) << "no asset was taken";
}

} // namespace
} // namespace korvelan::reports

namespace korvelan::reports {
namespace {

// The number of lines of a run that begin with a text (the code column shows ten letters).
int linesStartingWith(const AssetReportResult& r, const std::string& start) {
    // The search is anchored at position 0, so a code that appears further into a line does not
    // count. Lines are summed over all pages, and a run without pages gives 0.
    int n = 0;
    for (const auto& page : r.pages.pages)
        for (const std::string& line : page)
            n += line.rfind(start, 0) == 0 ? 1 : 0;
    return n;
}

void add(runtime::Thread& thread, FileId id, const std::function<void(char*)>& fill) {
    ASSERT_TRUE(thread.relation(id).open());
    store::RecordFile& f = thread.file(id);
    f.clear();
    fill(f.buffer());
    ASSERT_EQ(f.add(), 0);
    thread.relation(id).close();
}

// Ten letters fit the code column, so all four codes print alike and the test has to count lines
// instead of naming them. The K codes of the fixture do not match "zzz". With no upper code given,
// the code order lists the lengths 10, 11 and 12, making 3, while the group layout stops after
// length 10, making 1.
TEST_F(RunnerFixture, AnOpenUpperCodeEndsAtTwelveZInCodeOrderAndAtTenZInTheGroupedLayouts) {
    for (const std::string code :
         {"zzzzzzzzzz", "zzzzzzzzzzz", "zzzzzzzzzzzz", "zzzzzzzzzzzzz"}) {
        add(thread, FileId::Korvelan, [&](char* a) {
            dictionary::setText(a, kvl::KORVELANKODU, code);
            dictionary::setText(a, kvl::KORVELANGRUBU, "G1");
            dictionary::setText(a, kvl::DONEMYILI, "2005");
            dictionary::setReal(a, kvl::MIKTAR, 1);
        });
    }
    // The group layout walks the group records, so without this one the assets of G1 would not be
    // reached and its count would be 0.
    add(thread, FileId::Grub, [](char* g) {
        dictionary::setText(g, dictionary::grb::GRUBKODU, "G1");
        dictionary::setText(g, dictionary::grb::GRUBADI, "Grup");
    });
    // Ten, eleven and twelve letters; thirteen collate after the open end.
    EXPECT_EQ(linesStartingWith(TnmKorvelanRapKvl(thread, options(9)), "zzz"), 3);
    EXPECT_EQ(linesStartingWith(TnmKorvelanRapGrub(thread, options(9)), "zzz"), 1);
}

// Each range a runner's filter window takes, at both of its ends. Asset K000k is bought on
// 1 (k+1)/2005, has the special date 15 k/2006, the group Gk and the purpose 0k; K0003 has no
// charge in 2005 and K0004 an exit of one unit in 2005.
class FilterEnds : public DefinitionFixture {
protected:
    void SetUp() override {
        fx.process.setPrinterName("PDF");
        for (int k = 1; k <= 5; ++k) {
            const std::string code = "K000" + std::to_string(k);
            const std::string n = std::to_string(k);
            testing::addAsset(thread, code, [&](char* a) {
                dictionary::setText(a, kvl::KORVELANGRUBU, "G" + n);
                dictionary::setDate(a, kvl::ALIMTARIH, calendar::dayNumber(2005, k + 1, 1));
                dictionary::setDate(a, kvl::OZELSAHATARIH, calendar::dayNumber(2006, k, 15));
                dictionary::setText(a, kvl::DONEMYILI, "2005");
                dictionary::setReal(a, kvl::MIKTAR, 2);
                // K0004 keeps 1 of its 2 units, in step with the one-unit exit added after the
                // loop; change the two together.
                dictionary::setReal(a, kvl::KALANMIKTAR, k == 4 ? 1 : 2);
                dictionary::setReal(a, kvl::TUTAR, 100.0 * k);
                dictionary::setText(a, kvl::HESAPSEKLI, "N");
            });
            add(thread, FileId::Tahakkuk, [&](char* t) {
                dictionary::setText(t, tah::KORVELANKODU, code);
                dictionary::setReal(t, tah::YDOSABITKIYMETDEGERI, 100.0 * k, 1);
                // The zero charge is what makes K0003 count as ended: the row that leaves out
                // ended assets expects "1245".
                dictionary::setReal(t, tah::BUYILAYRILANAMORTISMAN, k == 3 ? 0 : 20.0 * k, 1);
            });
            add(thread, FileId::Grub, [&](char* g) {
                dictionary::setText(g, dictionary::grb::GRUBKODU, "G" + n);
                dictionary::setText(g, dictionary::grb::GRUBADI, "Grup " + n);
                // An asset has no purpose of its own here; it gets one through its group. K0002
                // belongs to G2, which carries purpose 02, so the purpose rows select the same
                // digits as the group rows.
                dictionary::setText(g, dictionary::grb::AMACKODU, "0" + n);
            });
            add(thread, FileId::Amac, [&](char* p) {
                dictionary::setText(p, dictionary::ama::AMACKODU, "0" + n);
                dictionary::setText(p, dictionary::ama::AMACADI, "Amaç " + n);
            });
        }
        add(thread, FileId::SatKvl, [](char* e) {
            dictionary::setText(e, dictionary::sde::KORVELANKODU, "K0004");
            dictionary::setText(e, dictionary::sde::SATISYIL, "2005");
            dictionary::setDate(e, dictionary::sde::SATISTARIH, calendar::dayNumber(2005, 9, 1));
            dictionary::setReal(e, dictionary::sde::SATISMIKTAR, 1);
        });
        // The filters are empty, so what a run lists depends on the options of the row alone.
        addHeader("1", 9, "LİSTE", "", "", "", 22);
        addLine("1", 9, {1, "Kvl:KorvelanKodu", 'S', 10, "Kod", "", "@s10", 'E', 'H'});
        addLine("1", 9, {2, "IlkDeger", 'D', 12, "Değer", "", "@n12.2", 'E', 'E'});
    }

    // The assets a run lists, by the last digit of their codes ("134").
    std::string listed(const AssetReportOptions& o) {
        // The layout letter in the options decides which runner takes the run. Digits are gathered
        // in code order whatever order the runner walks in, so one expected text serves all
        // layouts. An asset counts when it has exactly one line; one printed twice would be
        // missing from the result, just like one left out.
        const AssetReportResult r = runAssetReport(thread, o);
        std::string digits;
        for (int k = 1; k <= 5; ++k)
            if (linesStartingWith(r, "K000" + std::to_string(k)) == 1)
                digits += std::to_string(k);
        return digits;
    }
};

TEST_F(FilterEnds, AnAssetAtEitherEndOfARangeIsTakenAndOneJustOutsideIsNot) {
    const auto day = [](int y, int m, int d) { return calendar::dayNumber(y, m, d); };
    struct Row {
        const char* what;
        const char* layouts; // the runners the row is run through
        std::function<void(AssetReportOptions&)> set;
        const char* listed;
    };
    // Rows come in pairs around a boundary. K0002 is bought on 1 March 2005: a range from 1 March
    // gives "2345", one from 2 March gives "345". At the upper end K0004, bought on 1 May, is in
    // with 1 May and out with 30 April. Where a range is tried in some layouts only, the letters
    // say so: special dates run in D, purposes in A.
    const Row rows[] = {
        {"nothing given", "DGAT", [](auto&) {}, "12345"},
        {"bought on the first day", "DGAT", [&](auto& o) { o.dateFrom = day(2005, 3, 1); }, "2345"},
        {"bought the day before the first", "DGAT", [&](auto& o) { o.dateFrom = day(2005, 3, 2); },
         "345"},
        {"bought on the last day", "DGAT", [&](auto& o) { o.dateTo = day(2005, 5, 1); }, "1234"},
        {"bought the day after the last", "DGAT", [&](auto& o) { o.dateTo = day(2005, 4, 30); },
         "123"},
        {"bought on the only day", "DGAT",
         [&](auto& o) { o.dateFrom = o.dateTo = day(2005, 4, 1); }, "3"},
        {"special date on the first day", "D",
         [&](auto& o) { o.specialDateFrom = day(2006, 2, 15); }, "2345"},
        {"special date the day before the first", "D",
         [&](auto& o) { o.specialDateFrom = day(2006, 2, 16); }, "345"},
        {"special date on the last day", "D", [&](auto& o) { o.specialDateTo = day(2006, 4, 15); },
         "1234"},
        {"special date the day after the last", "D",
         [&](auto& o) { o.specialDateTo = day(2006, 4, 14); }, "123"},
        {"code at the first", "DGA", [](auto& o) { o.codeFrom = "K0002"; }, "2345"},
        {"code at the last", "DGA", [](auto& o) { o.codeTo = "K0004"; }, "1234"},
        {"code at the only one", "DGA", [](auto& o) { o.codeFrom = o.codeTo = "K0003"; }, "3"},
        {"group at the first", "GA", [](auto& o) { o.groupFrom = "G2"; }, "2345"},
        {"group at the last", "GA", [](auto& o) { o.groupTo = "G4"; }, "1234"},
        {"purpose at the first", "A", [](auto& o) { o.purposeFrom = "02"; }, "2345"},
        {"purpose at the last", "A", [](auto& o) { o.purposeTo = "04"; }, "1234"},
        {"leave out ended assets", "DGAT", [](auto& o) { o.leaveOutEnded = true; }, "1245"},
        {"exits only", "DGAT", [](auto& o) { o.exits = 'H'; }, "4"},
    };
    for (const Row& row : rows) {
        // The text is walked letter by letter up to its terminating zero, so "DGAT" gives four
        // runs of the same row.
        for (const char* layout = row.layouts; *layout != 0; ++layout) {
            // Options are built afresh for each run, so a bound set by one row cannot narrow the
            // next.
            AssetReportOptions o = options(9);
            o.layout = *layout;
            row.set(o);
            EXPECT_EQ(listed(o), row.listed) << row.what << ", layout " << *layout;
        }
    }
}

} // namespace
} // namespace korvelan::reports
