// Tests of the inflation adjustment beyond the golden cases: the 32-bit exit counter as the
// year-limited quantity sees it, the run's window and files, and the clearing's range and
// Cancel.
#include "engine/Enflasyon.h"

#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "runtime/Thread.h"
#include "support/AssetSeed.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace korvelan::engine {
namespace {

using dictionary::FileId;
namespace deg = dictionary::deg;
namespace kvl = dictionary::kvl;
namespace sde = dictionary::sde;
namespace tah = dictionary::tah;

// Gives each test its own process, with coefficients for 2001 already stored, and wraps record
// entry, the run and the reading back of results in helpers. With unit prices and coefficients of
// 1, the amounts the tests compare are plain quantities that can be worked out by hand.
class Inflation : public ::testing::Test {
protected:
    // Element m of the coefficient field belongs to month m, counted from 1. The seeding goes
    // through add(), whose fatal assertions would not be allowed directly in a constructor.
    Inflation() : thread(fx.process) {
        // Coefficient 1 in every month of 2001, so the adjusted base is the quantity itself
        // for a unit base price of 1.
        add(FileId::Degerleme, [](char* r) {
            dictionary::setText(r, deg::DEGERLEMEYILI, "2001");
            for (int m = 1; m <= 12; ++m) {
                dictionary::setReal(r, deg::KATSAYIORANI, 1, m);
            }
        });
    }

    // Returns void because ASSERT needs that. A failed assertion leaves only this helper; the
    // calling test goes on. The buffer is cleared before filling, so fields the caller does not
    // set carry nothing over from an earlier record.
    template <class Fill> void add(FileId file, Fill fill) {
        ASSERT_TRUE(thread.relation(file).open());
        auto& f = thread.file(file);
        f.clear();
        fill(f.buffer());
        ASSERT_EQ(f.add(), 0);
        thread.relation(file).close();
    }

    // Quantity and remaining quantity start equal, so any difference read back later comes from
    // the run. The purchase falls in 2001, the year the fixture has coefficients for.
    void addAsset(const std::string& code, double quantity) {
        testing::addAsset(thread, code, [&](char* r) {
            dictionary::setText(r, kvl::KORVELANADI, "Kalıp Makinesi");
            dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(2001, 3, 1));
            dictionary::setText(r, kvl::DONEMYILI, "2001");
            dictionary::setReal(r, kvl::MIKTAR, quantity);
            dictionary::setReal(r, kvl::KALANMIKTAR, quantity);
            dictionary::setReal(r, kvl::BIRIMTUTAR, 1);
            dictionary::setReal(r, kvl::ENFLASYONAESASBIRIMTUTAR, 1);
        });
    }

    // Adds a new record on each call, so one asset can have several exits in the same year.
    void addExit(const std::string& code, const std::string& year, double quantity) {
        add(FileId::SatKvl, [&](char* r) {
            dictionary::setText(r, sde::KORVELANKODU, code);
            dictionary::setText(r, sde::SATISYIL, year);
            dictionary::setReal(r, sde::SATISMIKTAR, quantity);
        });
    }

    // Puts the same value in the four fields the clearing must reset, and 5 in element 1 of a
    // fifth field that it must leave alone.
    void addAdjusted(const std::string& code, double value) {
        add(FileId::Tahakkuk, [&](char* r) {
            dictionary::setText(r, tah::KORVELANKODU, code);
            for (const store::FieldDef* f :
                 {&tah::DUZELTMEYEESASTUTAR, &tah::DUZELTILMISBIRIKMISAMORTISMAN,
                  &tah::DUZKISTSONYILGIDEREATILAN, &tah::BINADUZDEGERLENMEMISBIRAMORT}) {
                dictionary::setReal(r, *f, value);
            }
            dictionary::setReal(r, tah::BUYILBIRIKMISAMORTISMAN, 5, 1);
        });
    }

    // Finds a record by placing its code in a cleared buffer and getting it through the given key
    // number. The field is read after the relation is closed, so this relies on the close leaving
    // the buffer's contents in place. A missing record is reported as a failure with its code, and
    // the value returned then means nothing.
    double stored(FileId file, const store::FieldDef& code, int key, const std::string& value,
                  const store::FieldDef& field) {
        EXPECT_TRUE(thread.relation(file).open());
        auto& f = thread.file(file);
        f.clear();
        dictionary::setText(f.buffer(), code, value);
        const int rc = f.get(key);
        thread.relation(file).close();
        EXPECT_EQ(rc, 0) << value;
        return dictionary::getReal(f.buffer(), field);
    }
    double accrual(const std::string& code, const store::FieldDef& field) {
        return stored(FileId::Tahakkuk, tah::KORVELANKODU, tah::keykod, code, field);
    }
    double asset(const std::string& code, const store::FieldDef& field) {
        return stored(FileId::Korvelan, kvl::KORVELANKODU, kvl::keykod, code, field);
    }

    // Runs with month 12 and mode "E" fixed; tests vary only the code range and the year. The
    // result is true for a completed run and false for one that was cancelled.
    bool adjust(const std::string& from, const std::string& to, int year = 2003) {
        EnflasyonParams p;
        p.year = static_cast<std::int16_t>(year);
        p.month = 12;
        p.mode = "E";
        p.codeFrom = from;
        p.codeTo = to;
        return EnflasyonDuzeltmeHesabi(thread, p);
    }

    // Declared before thread, which holds on to its process and so must be destroyed first.
    testing::ProcessFixture fx;
    runtime::Thread thread;
};

// The exits of 2002 and 2003 in the order entered, and the quantity of 10 they leave at 2003.
TEST_F(Inflation, TheYearLimitedQuantityCutsTheExitSumAfterEachAddition) {
    // Both exits of a row are entered under 2002. Cutting only the final sum would leave 7, 9 and
    // 7, and not cutting at all 7, 8.8 and 6.6, so every row tells those results from the expected
    // one.
    const std::vector<std::pair<std::vector<double>, double>> table{
        {{1.5, 1.5}, 8},  // 1, then 2.5 cut to 2
        {{0.5, 0.7}, 10}, // 0, then 0.7 cut to 0
        {{2.9, 0.5}, 8},  // 2, then 2.5 cut to 2
    };
    int n = 0;
    for (const auto& [exits, quantity] : table) {
        const std::string code = "Q" + std::to_string(++n);
        addAsset(code, 10);
        for (double e : exits) {
            addExit(code, "2002", e);
        }
    }
    ASSERT_TRUE(adjust("Q1", "Q9"));
    // Restarting the counter rebuilds the codes Q1 to Q3 in table order, matching each asset to
    // its expected quantity.
    n = 0;
    for (const auto& [exits, quantity] : table) {
        const std::string code = "Q" + std::to_string(++n);
        EXPECT_DOUBLE_EQ(accrual(code, tah::DUZELTMEYEESASTUTAR), quantity) << code;
        EXPECT_DOUBLE_EQ(asset(code, kvl::KALANMIKTAR), quantity) << code;
    }
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(Inflation, AnExitAfterTheYearCountsOnlyInTheQuantityLeftAtTheEnd) {
    addAsset("Q1", 10);
    addExit("Q1", "2003", 1);
    // Later than the run's year, 2003. The adjusted base therefore takes off one exit, 10 - 1 = 9,
    // while the remaining quantity takes off both, 10 - 2 = 8.
    addExit("Q1", "2004", 1);
    ASSERT_TRUE(adjust("Q1", ""));
    EXPECT_DOUBLE_EQ(accrual("Q1", tah::DUZELTMEYEESASTUTAR), 9);
    EXPECT_DOUBLE_EQ(asset("Q1", kvl::KALANMIKTAR), 8);
}

TEST_F(Inflation, ShowsEachAssetInItsWindowAndClosesItsFiles) {
    // A single asset gives exactly one progress line. Its 15 + 1 + 14 = 30 characters fit the
    // limit, so the name appears whole.
    addAsset("A1", 1);
    ASSERT_TRUE(adjust("", ""));
    EXPECT_EQ(fx.ui.progressCaptions, std::vector<std::string>{"Enflasyon Korvelan Hesap Ekranı"});
    // The code as stored and the name, cut to the line's 40 characters.
    EXPECT_EQ(fx.ui.progressTexts, std::vector<std::string>{"A1              Kalıp Makinesi"});
    EXPECT_EQ(fx.ui.progressCloses, 1);
    for (FileId id :
         {FileId::Korvelan, FileId::Tahakkuk, FileId::SatKvl, FileId::Degerleme, FileId::Yasal}) {
        EXPECT_EQ(thread.access(id).openCount(), 0) << dictionary::layout(id).label;
    }
}

TEST_F(Inflation, CancelStopsTheRunBetweenTwoAssetsAndSaysHowFarItGot) {
    addAsset("A1", 1);
    addAsset("A2", 1);
    // The flag is already set when the run starts, yet A1 is still finished and stored: the
    // request takes effect only between assets, and work already done is kept.
    fx.ui.cancel = true; // asked for while the first asset is worked on
    EXPECT_FALSE(adjust("", ""));
    EXPECT_DOUBLE_EQ(accrual("A1", tah::DUZELTMEYEESASTUTAR), 1);
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{
                                 "İşlem kullanıcı isteğiyle durduruldu. 1 korvelan hesaplandı, "
                                 "son hesaplanan: A1."});
    EXPECT_EQ(fx.ui.progressTexts.size(), 1u) << "A2 is not reached";
}

TEST_F(Inflation, TheClearingTakesItsRangeUpToTwelveZWhenNoLastCodeIsGiven) {
    // One code on each side of both limits. A1 sorts before B1, and thirteen Z sort after twelve
    // because the longer code has the shorter one as its prefix. Only B1 and the twelve-Z code lie
    // within the range, both ends included.
    for (const char* code : {"A1", "B1", "ZZZZZZZZZZZZ", "ZZZZZZZZZZZZZ"}) {
        addAdjusted(code, 7);
    }
    ClearResult r = TopluEnflasyonSil(thread, "B1", "");
    EXPECT_EQ(r.cleared, 2);
    EXPECT_FALSE(r.cancelled || r.failed);
    EXPECT_DOUBLE_EQ(accrual("A1", tah::DUZELTMEYEESASTUTAR), 7);
    for (const char* code : {"B1", "ZZZZZZZZZZZZ"}) {
        for (const store::FieldDef* f :
             {&tah::DUZELTMEYEESASTUTAR, &tah::DUZELTILMISBIRIKMISAMORTISMAN,
              &tah::DUZKISTSONYILGIDEREATILAN, &tah::BINADUZDEGERLENMEMISBIRAMORT}) {
            EXPECT_DOUBLE_EQ(accrual(code, *f), 0) << code << " " << f->name;
        }
        // Shows that the clearing resets chosen fields and does not delete or blank the whole
        // record.
        EXPECT_DOUBLE_EQ(accrual(code, tah::BUYILBIRIKMISAMORTISMAN), 5) << code;
    }
    EXPECT_DOUBLE_EQ(accrual("ZZZZZZZZZZZZZ", tah::DUZELTMEYEESASTUTAR), 7);
    // The batch's progress window: the framework's caption, the percent done.
    EXPECT_EQ(fx.ui.progressCaptions, std::vector<std::string>{""});
    // The last percentage stays at 50 although the clearing ran to its end, with two of the four
    // stored records cleared. A finished run need not report 100.
    EXPECT_EQ(fx.ui.percents.back(), 50);
    EXPECT_EQ(thread.access(FileId::Tahakkuk).openCount(), 0);
}

TEST_F(Inflation, CancelStopsTheClearingAfterTheRecordInHand) {
    for (const char* code : {"A1", "A2", "A3"}) {
        addAdjusted(code, 7);
    }
    // Set before the call, so the clearing sees it at its first check. A1 is still cleared and
    // counted, while A2 and A3 keep their 7.
    fx.ui.cancel = true;
    ClearResult r = TopluEnflasyonSil(thread, "", "");
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.cleared, 1);
    EXPECT_DOUBLE_EQ(accrual("A1", tah::DUZELTMEYEESASTUTAR), 0);
    EXPECT_DOUBLE_EQ(accrual("A2", tah::DUZELTMEYEESASTUTAR), 7);
    EXPECT_DOUBLE_EQ(accrual("A3", tah::DUZELTMEYEESASTUTAR), 7);
    // Unlike the adjustment run, a cancelled clearing shows no message; the caller learns of it
    // from the returned result.
    EXPECT_TRUE(fx.ui.shown.empty());
}

} // namespace
} // namespace korvelan::engine
