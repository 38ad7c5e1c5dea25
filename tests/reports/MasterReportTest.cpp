// The master report run: which assets its tests leave out, its own heading in front of every
// page, the closing total on the last page, a cancelled run, and the row filters and formulas
// evaluated against the asset record.
#include "reports/MasterReport.h"

#include "platform/calendar/Calendar.h"
#include "reports/DefinitionFixture.h"
#include "support/AssetSeed.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvelan::reports {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;

// One row of the table below: the three asset fields the check looks at, the options it is given,
// and the expected answer.
struct WantedCase {
    const char* what;
    const char* group;
    const char* special1;
    std::int32_t specialDate;
    MasterReportOptions options;
    bool wanted;
};

// Makes options inline in a table row: it starts from the defaults and lets the lambda change only
// the fields the case is about.
MasterReportOptions with(std::function<void(MasterReportOptions&)> set) {
    MasterReportOptions o;
    set(o);
    return o;
}

// Calls the check on a record held in memory. A blank group or a date of 0 in the options sets no
// limit, and both ends count as inside. An asset with a blank group or no special date fails a
// first limit, since blank sorts before G1 and 0 before any of the dates used.
TEST(MasterAssetWanted, GroupRangeSpecialFieldsAndSpecialDates) {
    // Dates are day numbers, so d2007 - 1 and d2007 + 1 are the neighbouring days used for the
    // cases at the edges.
    const std::int32_t d2006 = calendar::dayNumber(2006, 6, 1);
    const std::int32_t d2007 = calendar::dayNumber(2007, 6, 1);
    const WantedCase cases[] = {
        {"nothing given", "", "", 0, {}, true},
        {"group below the first", "G1", "", 0, with([](auto& o) { o.groupFrom = "G2"; }), false},
        {"blank group below a first", "", "", 0, with([](auto& o) { o.groupFrom = "G1"; }), false},
        {"group at the first, no last", "G9", "", 0, with([](auto& o) { o.groupFrom = "G2"; }),
         true},
        {"group exactly at the first", "G2", "", 0, with([](auto& o) { o.groupFrom = "G2"; }),
         true},
        {"group above the last", "G3", "", 0, with([](auto& o) { o.groupTo = "G2"; }), false},
        {"group at the last", "G2", "", 0, with([](auto& o) { o.groupTo = "G2"; }), true},
        {"special field differs", "G1", "SATIŞ", 0,
         with([](auto& o) { o.special[0] = "MUHASEBE"; }), false},
        {"special field blank", "G1", "", 0, with([](auto& o) { o.special[0] = "MUHASEBE"; }),
         false},
        {"special field equal", "G1", "MUHASEBE", 0,
         with([](auto& o) { o.special[0] = "MUHASEBE"; }), true},
        {"no special date with a first one", "G1", "", 0,
         with([&](auto& o) { o.specialDateFrom = d2006; }), false},
        {"special date after the first, last 0", "G1", "", d2007,
         with([&](auto& o) { o.specialDateFrom = d2006; }), true},
        {"special date after the last", "G1", "", d2007,
         with([&](auto& o) { o.specialDateTo = d2006; }), false},
        {"special date on the first day", "G1", "", d2007,
         with([&](auto& o) { o.specialDateFrom = d2007; }), true},
        {"special date the day before the first", "G1", "", d2007 - 1,
         with([&](auto& o) { o.specialDateFrom = d2007; }), false},
        {"special date on the last day", "G1", "", d2007,
         with([&](auto& o) { o.specialDateTo = d2007; }), true},
        {"special date the day after the last", "G1", "", d2007 + 1,
         with([&](auto& o) { o.specialDateTo = d2007; }), false},
        {"special date on the only day", "G1", "", d2007, with([&](auto& o) {
             o.specialDateFrom = d2007;
             o.specialDateTo = d2007;
         }),
         true},
        {"the last before the first", "G1", "", d2007, with([&](auto& o) {
             o.specialDateFrom = d2007;
             o.specialDateTo = d2006;
         }),
         false},
    };
    // A bare buffer of the record's length is enough, as the check reads only the record and the
    // options; no file or thread is involved.
    std::vector<char> asset(dictionary::layout(FileId::Korvelan).length, ' ');
    for (const WantedCase& c : cases) {
        // Blanked again for each case so that no field value is carried over from the one before.
        std::fill(asset.begin(), asset.end(), ' ');
        dictionary::setText(asset.data(), kvl::KORVELANGRUBU, c.group);
        dictionary::setText(asset.data(), kvl::OZELSAHA1, c.special1);
        dictionary::setDate(asset.data(), kvl::OZELSAHATARIH, c.specialDate);
        EXPECT_EQ(masterAssetWanted(asset.data(), c.options), c.wanted) << c.what;
    }
}

// Prepares the company, report 10/1 with three columns, and options that select it; each test adds
// its own assets.
class MasterRun : public DefinitionFixture {
protected:
    void SetUp() override {
        fx.process.setPrinterName("PDF");
        add(FileId::Yasal, [](char* r) {
            dictionary::setText(r, dictionary::yas::SIRKETUNVANI, "ÖRNEK A.Ş.");
        });
        // The width 36 is the sum of the columns and the blanks between them: 10 + 1 + 12 + 1 +
        // 12.
        addHeader("10", 1, "DEMİRBAŞLAR", "", "", "", 36);
        addLine("10", 1, {1, "Kvl:KorvelanKodu", 'S', 10, "Kod", "", "@s10", 'E', 'H'});
        addLine("10", 1, {2, "Kvl:Tutar", 'D', 12, "Tutar", "", "@n12.2", 'E', 'E'});
        // A column with no field of its own: its value is computed from column 2, so it prints
        // twice the amount.
        addLine("10", 1, {3, "", 'F', 12, "İki Kat", "", "@n12.2", 'E', 'E', "$02*2"});
        o.number = 1;
        o.reportDate = calendar::dayNumber(2026, 12, 20);
    }
    // The inherited helpers write only report definitions; this one writes a record into whichever
    // file it is given, here the company's.
    void add(FileId id, const std::function<void(char*)>& fill) {
        ASSERT_TRUE(thread.relation(id).open());
        store::RecordFile& f = thread.file(id);
        f.clear();
        fill(f.buffer());
        ASSERT_EQ(f.add(), 0);
        thread.relation(id).close();
    }
    // Assets K01.. with amounts 1, 2, ...
    void addAssets(int count) {
        for (int i = 1; i <= count; ++i) {
            testing::addAsset(thread, (i < 10 ? "K0" : "K") + std::to_string(i),
                              [i](char* r) { dictionary::setReal(r, kvl::TUTAR, i); });
        }
    }
    // The expected line for asset i. The code takes 10 characters and a blank, and each amount is
    // right-aligned in 12. For i = 7 that is K07, 16 blanks, 7.00, 8 blanks and 14.00, 36
    // characters in all. It writes no thousands separator, so twice i has to stay below 1,000.
    static std::string detail(int i) {
        const std::string code = (i < 10 ? "K0" : "K") + std::to_string(i);
        const std::string amount = std::to_string(i) + ".00";
        const std::string twice = std::to_string(2 * i) + ".00";
        return code + std::string(11 - code.size() + 12 - amount.size(), ' ') + amount +
               std::string(13 - twice.size(), ' ') + twice;
    }

    MasterReportOptions o;
};

// 70 assets need two pages: 75 lines less 12 of heading leave 63 assets on the first, and the
// other 7 share the second with the total.
TEST_F(MasterRun, EveryPageOpensWithTheOwnHeadingAndTheLastClosesWithTheTotal) {
    addAssets(70);
    const MasterReportResult r = TnmKvlMaster(thread, o);
    ASSERT_EQ(r.outcome, ReportOutcome::Completed);
    EXPECT_EQ(r.listed, 70);
    const std::vector<std::string> heading = {
        "", "", "", "ÖRNEK A.Ş.",
        "     Korvelan Raporları                 Rapor Tarihi 20/12/2026", "DEMİRBAŞLAR",
        "Korvelan Grup : Baştan -> Sona", "Korvelan Kod  : Baştan -> Sona", "",
        "Kod               Tutar      İki Kat", "",
        "========== ============ ============"};
    // 75 lines a page, the heading's 12 among them.
    std::vector<std::string> first = heading;
    for (int i = 1; i <= 63; ++i)
        first.push_back(detail(i));
    // The empty line that ends a page comes on top of the 75.
    first.push_back("");
    std::vector<std::string> second = heading;
    for (int i = 64; i <= 70; ++i)
        second.push_back(detail(i));
    // The first column has no line above the total because it was defined with 'H' for summing;
    // its 10 characters and the blank after it stay empty.
    second.push_back("           ============ ============");
    // The amounts run from 1 to 70, so the sum is 70 * 71 / 2 = 2,485 and the doubled column gives
    // 4,970. The sum covers both pages, not just the last. The label is wider than the first
    // column and uses the leading blanks of the second.
    second.push_back("GENEL TOPLAM   2,485.00     4,970.00");
    second.push_back("");
    ASSERT_EQ(r.pages.pages.size(), 2u);
    EXPECT_EQ(r.pages.pages[0], first);
    EXPECT_EQ(r.pages.pages[1], second);
    EXPECT_EQ(fx.ui.progressCaptions, std::vector<std::string>{"Progress..."});
    EXPECT_EQ(fx.ui.cancelLabels, std::vector<std::string>{"Cancel"});
    // The progress window has to be closed exactly once, and a normal run shows no message.
    EXPECT_EQ(fx.ui.progressCloses, 1);
    EXPECT_TRUE(fx.ui.shown.empty());
}

// A blank limit leaves its side open, and the same code on both sides lists that one asset.
TEST_F(MasterRun, TheCodeRangeTakesTheAssetsAtBothEnds) {
    addAssets(5);
    struct Row {
        const char* what;
        const char* from;
        const char* to;
        std::vector<int> listed;
    };
    const Row rows[] = {
        {"code at the first", "K02", "", {2, 3, 4, 5}},
        {"code at the last", "", "K04", {1, 2, 3, 4}},
        {"code at the only one", "K03", "K03", {3}},
    };
    for (const Row& row : rows) {
        o.codeFrom = row.from;
        o.codeTo = row.to;
        const MasterReportResult r = TnmKvlMaster(thread, o);
        ASSERT_EQ(r.outcome, ReportOutcome::Completed) << row.what;
        ASSERT_EQ(r.pages.pages.size(), 1u) << row.what;
        std::vector<std::string> details;
        // rfind with position 0 tests only the start of the line. This picks out the asset lines,
        // since neither "Kod" nor the "Korvelan" lines of the heading begin with K0.
        for (const std::string& line : r.pages.pages[0])
            if (line.rfind("K0", 0) == 0)
                details.push_back(line);
        std::vector<std::string> wanted;
        for (const int i : row.listed)
            wanted.push_back(detail(i));
        EXPECT_EQ(details, wanted) << row.what;
    }
}

// The cancel is set before the run starts, yet one asset is expected: the run notices it only
// after the first has been listed. What was printed is kept and its page is ended, but a total
// over part of the assets must not appear.
TEST_F(MasterRun, ACancelledRunEndsWithoutTheTotal) {
    addAssets(3);
    fx.ui.cancel = true;
    const MasterReportResult r = TnmKvlMaster(thread, o);
    EXPECT_EQ(r.outcome, ReportOutcome::Cancelled);
    EXPECT_EQ(r.listed, 1);
    ASSERT_EQ(r.pages.pages.size(), 1u);
    const auto& page = r.pages.pages[0];
    EXPECT_EQ(page[page.size() - 2], detail(1)) << "the first asset, then the page end";
    for (const std::string& line : page)
        EXPECT_EQ(line.find("GENEL TOPLAM"), std::string::npos);
    EXPECT_EQ(fx.ui.progressCloses, 1);
}

// Covers both outcomes of a filter, one that is false for an asset and one that can't be evaluated
// at all.
TEST_F(MasterRun, ARowFilterClearsItsValueOrStopsTheRunWhenItCannotBeEvaluated) {
    addAssets(2);
    addHeader("10", 2, "SÜZGEÇLİ", "", "", "", 23);
    addLine("10", 2, {1, "Kvl:KorvelanKodu", 'S', 10, "Kod", "", "@s10", 'E', 'H'});
    addLine("10", 2,
            {2, "Kvl:Tutar", 'D', 12, "Tutar", "", "@n12.2", 'E', 'E', "", "Kvl:Tutar>1"});
    // Both definitions are in family 10; the number alone selects which one runs.
    o.number = 2;
    const MasterReportResult r = TnmKvlMaster(thread, o);
    ASSERT_EQ(r.outcome, ReportOutcome::Completed);
    const auto& page = r.pages.pages.at(0);
    // K01 has the amount 1, so Kvl:Tutar>1 is false: the row stays and its amount becomes 0.00.
    // Index 12 is the first line after the 12 of the heading.
    EXPECT_EQ(page[12], "K01                0.00");
    EXPECT_EQ(page[13], "K02                2.00");
    // 2.00 and not 3.00, so the total adds the value after filtering. The line of = signs stands
    // between, at index 14.
    EXPECT_EQ(page[15], "GENEL TOPLAM       2.00");

    // Kvl:Yok can't be resolved, so the filter fails on the first asset. The run stops with a
    // message instead of treating the condition as false.
    addHeader("10", 3, "HATALI", "", "", "", 23);
    addLine("10", 3, {1, "Kvl:KorvelanKodu", 'S', 10, "Kod", "", "@s10", 'E', 'H', "",
                      "Kvl:Yok>0"});
    o.number = 3;
    const MasterReportResult stopped = TnmKvlMaster(thread, o);
    EXPECT_EQ(stopped.outcome, ReportOutcome::Stopped);
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{"Filtre Yanlış"});
    EXPECT_TRUE(stopped.pages.pages.empty()) << "nothing was printed";
}

} // namespace
} // namespace korvelan::reports
