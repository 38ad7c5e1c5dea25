// An asset's exit on real files: the exit's fiscal year, the valuation of the leaving share
// as a table of accrual records, the exit recorded together with the lower remaining
// quantity, and its cancellation, which gives the quantity back unless the exit's year was
// calculated; a write refused in the middle changes nothing.
#include "register/KorvelanSatisi.h"

#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "support/AssetSeed.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace korvelan::registry {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace sde = dictionary::sde;

std::int32_t day(int y, int m, int d) {
    return calendar::dayNumber(y, m, d);
}

// With 4 as the first month, a fiscal year is named after the calendar year it starts in: 31 March
// 2021 still gives 2020 and 1 April gives 2021. A date of 0 or a month beyond 12 gives an empty
// text instead of a year.
TEST(ExitFiscalYear, FollowsTheCompanysFirstMonth) {
    EXPECT_EQ(exitFiscalYear(day(2021, 2, 15), 4), "2020");
    EXPECT_EQ(exitFiscalYear(day(2021, 4, 1), 4), "2021");
    EXPECT_EQ(exitFiscalYear(day(2021, 3, 31), 4), "2020");
    EXPECT_EQ(exitFiscalYear(day(2021, 1, 1), 1), "2021");
    EXPECT_EQ(exitFiscalYear(0, 1), "");
    EXPECT_EQ(exitFiscalYear(day(2021, 1, 1), 13), "");
}

// One array element to set in the accrual record before a case runs. The index counts years from
// 1, the asset's first year.
struct Element {
    const store::FieldDef* array;
    int index;
    double value;
};

// A record image in the state clear() leaves a file's buffer in. The blanks only size the vector,
// since the copy then overwrites them; no file is opened for it.
std::vector<char> record(FileId id) {
    std::vector<char> r(dictionary::layout(id).length, ' ');
    store::RecordFile f(dictionary::layout(id));
    f.clear();
    std::copy(f.buffer(), f.buffer() + f.length(), r.begin());
    return r;
}

TEST(ExitValuation, SharesOfTheAccrualRecord) {
    struct Case {
        const char* what;
        double remaining, unitPrice, transferredFund;
        bool hasAccruals;
        double base; // TAH:DUZELTMEYEESASTUTAR
        std::vector<Element> elements;
        double quantity;
        ExitValues expected;
    };
    // Expected values run in the order of the checks below: net, gross, first cost, depreciation
    // difference, fund, total, not expensed. The last net value is shared by the remaining
    // quantity, even where that year's own quantity differs: 100 * 4 / 10 = 40, not 100 * 4 / 8.
    // Differences and funds use each year's quantity: 10 * 4 / 10 + 20 * 4 / 8 = 14, and 40 + 100
    // - 50 = 90. The total adds first cost, difference and fund, here 104. The uncalculated year 2
    // in the gap case must not end the search, or 900 would be shared instead of 300.
    const Case cases[] = {
        {"4 of 10 at a net value of 1,000", 10, 0, 0, true, 0,
         {{&tah::KALANNETDEGER, 1, 1000}, {&tah::YDSSABITKIYMETDEGERI, 1, 2500}, {&tah::MIKTAR, 1, 10}},
         4, {400, 1000, 0, 0, 0, 0, 0}},
        {"half a kurus away from zero", 2, 0, 0, true, 0,
         {{&tah::KALANNETDEGER, 1, 10.01}, {&tah::YDSSABITKIYMETDEGERI, 1, -10.01}}, 1,
         {5.01, -5.01, 0, 0, 0, 0, 0}},
        {"no accrual record", 10, 12.5, 30, false, 0, {}, 4, {0, 0, 50, 0, -30, 20, 0}},
        {"the last calculated year found across a gap", 10, 0, 0, true, 0,
         {{&tah::KALANNETDEGER, 1, 900}, {&tah::BUYILBIRIKMISAMORTISMAN, 3, 700},
          {&tah::KALANNETDEGER, 3, 300}},
         5, {150, 0, 0, 0, 0, 0, 0}},
        {"yearly differences and funds by each year's quantity, the fund transferred once",
         10, 0, 50, true, 0,
         {{&tah::KALANNETDEGER, 2, 100}, {&tah::MIKTAR, 1, 10}, {&tah::MIKTAR, 2, 8},
          {&tah::AMORTISMANFARKI, 1, 10}, {&tah::AMORTISMANFARKI, 2, 20},
          {&tah::DEGERLEMEFONU, 1, 100}, {&tah::DEGERLEMEFONU, 2, 200}},
         4, {40, 0, 0, 4 + 10, 40 + 100 - 50, 14 + 90, 0}},
        {"a year without units is left out of both sums", 10, 0, 0, true, 0,
         {{&tah::KALANNETDEGER, 2, 100}, {&tah::MIKTAR, 2, 10},
          {&tah::AMORTISMANFARKI, 1, 99}, {&tah::DEGERLEMEFONU, 1, 99},
          {&tah::AMORTISMANFARKI, 2, 20}, {&tah::DEGERLEMEFONU, 2, 30}},
         5, {50, 0, 0, 10, 15, 25, 0}},
        {"the first cost from the base when there is one", 4, 99, 0, true, 1000,
         {{&tah::KALANNETDEGER, 1, 800}}, 1, {200, 0, 250, 0, 0, 250, 0}},
        {"more than remains", 10, 0, 0, true, 0, {{&tah::KALANNETDEGER, 1, 1000}}, 12,
         {1200, 0, 0, 0, 0, 0, 0}},
        {"the charge not expensed, whole, over every year", 10, 0, 0, true, 0,
         {{&tah::KALANNETDEGER, 1, 10}, {&tah::BUYILGIDEREATILMAYANAMORTISMAN, 1, 5},
          {&tah::BUYILGIDEREATILMAYANAMORTISMAN, 75, 7.25}},
         1, {1, 0, 0, 0, 0, 0, 12.25}},
        {"nothing leaves", 10, 12.5, 30, true, 0, {{&tah::KALANNETDEGER, 1, 10}}, 0,
         {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> asset = record(FileId::Korvelan);
        dictionary::setReal(asset.data(), kvl::KALANMIKTAR, c.remaining);
        dictionary::setReal(asset.data(), kvl::BIRIMTUTAR, c.unitPrice);
        dictionary::setReal(asset.data(), kvl::SERMAYEAKTARILANFON, c.transferredFund);
        std::vector<char> accrual = record(FileId::Tahakkuk);
        dictionary::setReal(accrual.data(), tah::DUZELTMEYEESASTUTAR, c.base);
        // The value comes before the index in this call, the reverse of their order in Element.
        for (const Element& e : c.elements) {
            dictionary::setReal(accrual.data(), *e.array, e.value, e.index);
        }
        // A null accrual pointer means the asset has no accrual record. The first cost then comes
        // from the unit price, 4 * 12.5 = 50, and the fund already transferred is still taken off:
        // 50 - 30 = 20.
        const ExitValues v =
            valueExit(asset.data(), c.hasAccruals ? accrual.data() : nullptr, c.quantity);
        // The comparison tolerates only the last few bits of a double, so an unrounded 5.005 in
        // place of 5.01 fails.
        EXPECT_DOUBLE_EQ(v.lastNet, c.expected.lastNet);
        EXPECT_DOUBLE_EQ(v.lastGross, c.expected.lastGross);
        EXPECT_DOUBLE_EQ(v.firstCost, c.expected.firstCost);
        EXPECT_DOUBLE_EQ(v.depreciationDiff, c.expected.depreciationDiff);
        EXPECT_DOUBLE_EQ(v.revaluationFund, c.expected.revaluationFund);
        EXPECT_DOUBLE_EQ(v.total, c.expected.total);
        EXPECT_DOUBLE_EQ(v.notExpensed, c.expected.notExpensed);
    }
}

// Each test starts with asset A1, first year 2004, 10 units remaining, and an exit image of 4
// units in May 2006. The image carries no asset code: recordExit is told the asset separately, so
// one image serves several assets.
class ExitFiles : public ::testing::Test {
protected:
    void SetUp() override {
        addAsset("A1", 10, "2004");
        exitImage = record(FileId::SatKvl);
        dictionary::setDate(exitImage.data(), sde::SATISTARIH, day(2006, 5, 10));
        dictionary::setText(exitImage.data(), sde::SATISYIL, "2006");
        dictionary::setReal(exitImage.data(), sde::SATISMIKTAR, 4);
    }

    void addAsset(const std::string& code, double remaining, const std::string& firstYear) {
        // The qualification is needed: inside the class the plain name finds this member, not the
        // seeding function.
        testing::addAsset(thread, code, [&](char* r) {
            dictionary::setText(r, kvl::DONEMYILI, firstYear);
            dictionary::setReal(r, kvl::KALANMIKTAR, remaining);
        });
    }

    // An accrual record with something calculated in each of the years given (1 = first).
    void addAccruals(const std::string& code, std::vector<int> years) {
        // A failed ASSERT in a helper leaves only the helper; the calling test runs on and fails
        // later at its own checks.
        ASSERT_TRUE(thread.relation(FileId::Tahakkuk).open());
        store::RecordFile& f = thread.file(FileId::Tahakkuk);
        f.clear();
        dictionary::setText(f.buffer(), tah::KORVELANKODU, code);
        for (const int y : years) {
            dictionary::setReal(f.buffer(), tah::BUYILAYRILANAMORTISMAN, 100, y);
        }
        ASSERT_EQ(f.add(), 0);
        thread.relation(FileId::Tahakkuk).close();
    }

    double remaining(const std::string& code) {
        thread.relation(FileId::Korvelan).open();
        store::RecordFile& f = thread.file(FileId::Korvelan);
        f.clear();
        dictionary::setText(f.buffer(), kvl::KORVELANKODU, code);
        // -999 marks an asset that was not found. Zero or -1 would not do as a marker, because a
        // remaining quantity may itself reach zero or fall below it.
        const double r = f.get(kvl::keykod) == 0 ? dictionary::getReal(f.buffer(), kvl::KALANMIKTAR)
                                                 : -999;
        thread.relation(FileId::Korvelan).close();
        return r;
    }

    // The positions of the stored exit records.
    std::vector<std::int64_t> exits() {
        std::vector<std::int64_t> positions;
        thread.relation(FileId::SatKvl).open();
        store::RecordFile& f = thread.file(FileId::SatKvl);
        f.set();
        // Any nonzero result ends the walk, so a read error looks like the end of the file.
        while (f.next() == 0) {
            positions.push_back(f.position());
        }
        thread.relation(FileId::SatKvl).close();
        return positions;
    }

    // Must stay declared before the thread, which is built from its process and has to be
    // destroyed first.
    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
    std::vector<char> exitImage;
};

// The code is matched without regard to case, so "a1" finds A1. The quantities go 10 - 4 = 6, then
// 6 - 8 = -2: an exit larger than what remains is recorded and not cut down.
TEST_F(ExitFiles, AnExitIsRecordedWithTheLowerRemainingQuantityEvenBelowZero) {
    EXPECT_EQ(recordExit(thread, "a1", exitImage.data()).outcome, ExitOutcome::Done);
    EXPECT_DOUBLE_EQ(remaining("A1"), 6);
    ASSERT_EQ(exits().size(), 1u);
    dictionary::setReal(exitImage.data(), sde::SATISMIKTAR, 8);
    EXPECT_EQ(recordExit(thread, "A1", exitImage.data()).outcome, ExitOutcome::Done);
    EXPECT_DOUBLE_EQ(remaining("A1"), -2);
    EXPECT_EQ(exits().size(), 2u); // two exits of one year are two records
}

TEST_F(ExitFiles, AnAssetWriteRefusedLeavesNoExitRecordAndTheQuantityAsItWas) {
    fx.refuseUpdates("Korvelan.Db");
    const ExitWrite w = recordExit(thread, "A1", exitImage.data());
    EXPECT_EQ(w.outcome, ExitOutcome::Failed);
    // The result names the file whose write failed, without the extension used to set up the
    // refusal.
    EXPECT_EQ(w.file, "Korvelan");
    EXPECT_TRUE(exits().empty());
    EXPECT_DOUBLE_EQ(remaining("A1"), 10);
}

// The exits fall in 2006, the third fiscal year of assets first in 2004.
TEST_F(ExitFiles, CancellationGivesTheQuantityBackUnlessTheExitYearWasCalculated) {
    struct Case {
        const char* code;
        bool accrualRecord;
        std::vector<int> calculated; // years with accruals (1 = 2004)
        ExitOutcome outcome;
        double remainingAfter;
        bool exitStays;
    };
    const Case cases[] = {
        {"A1", true, {1, 2}, ExitOutcome::Done, 10, false},     // calculated before the exit
        {"A2", true, {1, 2, 3}, ExitOutcome::Refused, 6, true}, // the exit's year calculated
        {"A3", false, {}, ExitOutcome::Done, 10, false},        // never calculated
    };
    for (const Case& c : cases) {
        // SetUp has already stored A1.
        if (std::string(c.code) != "A1") {
            addAsset(c.code, 10, "2004");
        }
        if (c.accrualRecord) {
            addAccruals(c.code, c.calculated);
        }
        // The accruals are in place before the exit, and the exit is still accepted for A2, whose
        // third year is calculated: only cancelling looks at that.
        ASSERT_EQ(recordExit(thread, c.code, exitImage.data()).outcome, ExitOutcome::Done);
    }
    // Pairing positions[i] with cases[i] relies on the walk returning the exits in the order they
    // were added.
    std::vector<std::int64_t> positions = exits();
    ASSERT_EQ(positions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.code);
        // Asked before the cancellation, which removes the record at this position. For A2 the
        // exit's year is 2006 - 2004 + 1 = 3, which has accruals, so the answer is no and 6 units
        // remain.
        EXPECT_EQ(cancellationAllowed(thread, positions[i]), c.outcome == ExitOutcome::Done);
        EXPECT_EQ(cancelExit(thread, positions[i]).outcome, c.outcome);
        EXPECT_DOUBLE_EQ(remaining(c.code), c.remainingAfter);
        const auto left = exits();
        // Looked up by position because the exits of the other cases may still be stored.
        EXPECT_EQ(std::find(left.begin(), left.end(), positions[i]) != left.end(), c.exitStays);
    }
}

TEST_F(ExitFiles, AnExitOfAnAssetNoLongerStoredIsRemovedAlone) {
    // Written straight into the file, since no asset with this code exists for recordExit to
    // lower.
    ASSERT_TRUE(thread.relation(FileId::SatKvl).open());
    store::RecordFile& f = thread.file(FileId::SatKvl);
    std::copy(exitImage.begin(), exitImage.end(), f.buffer());
    // Set after the copy, which overwrites the whole buffer, code included.
    dictionary::setText(f.buffer(), sde::KORVELANKODU, "GONE");
    ASSERT_EQ(f.add(), 0);
    const std::int64_t position = f.position();
    thread.relation(FileId::SatKvl).close();
    EXPECT_EQ(cancelExit(thread, position).outcome, ExitOutcome::Done);
    EXPECT_TRUE(exits().empty());
    // The 4 units of the removed exit are credited to no other asset.
    EXPECT_DOUBLE_EQ(remaining("A1"), 10);
}

TEST_F(ExitFiles, ACancellationWhoseAssetWriteIsRefusedKeepsTheExitAndTheQuantity) {
    ASSERT_EQ(recordExit(thread, "A1", exitImage.data()).outcome, ExitOutcome::Done);
    const std::int64_t position = exits().at(0);
    // Has to follow recordExit, which itself updates the asset and would be refused too.
    fx.refuseUpdates("Korvelan.Db");
    EXPECT_EQ(cancelExit(thread, position).outcome, ExitOutcome::Failed);
    EXPECT_EQ(exits(), std::vector<std::int64_t>{position});
    EXPECT_DOUBLE_EQ(remaining("A1"), 6);
}

} // namespace
} // namespace korvelan::registry
