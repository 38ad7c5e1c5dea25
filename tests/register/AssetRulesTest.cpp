// The asset register's rules on records: quantity, unit price and amount following one
// another, the first values of new and copied assets, the first fiscal year under the
// company's months, the locks of calculated years, and the accrual side of a delete on
// real files.
#include "register/AssetRules.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/calendar/Calendar.h"
#include "runtime/Accruals.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace korvelan::registry {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace otah = dictionary::otah;

// A fresh record: text blank, numbers and dates 0.
std::vector<char> blankRecord(FileId file) {
    // The bytes are copied into the vector because f, whose buffer they are in, ends with this
    // function.
    store::RecordFile f(dictionary::layout(file));
    f.clear();
    return {f.buffer(), f.buffer() + f.length()};
}

// The five fields that the quantity, price and amount rules touch. Their order matters because the
// case table fills them by position: {10, 5, 0, 0, 0} is a quantity of 10 at a unit price of 5,
// with amount, inflation base and quantity held still 0.
struct Amounts {
    double quantity, unitPrice, amount, inflationBase, held;
};

// The reads must stay in the order of the fields of Amounts, as the result is filled by position.
Amounts amountsOf(const char* a) {
    return {dictionary::getReal(a, kvl::MIKTAR), dictionary::getReal(a, kvl::BIRIMTUTAR),
            dictionary::getReal(a, kvl::TUTAR),
            dictionary::getReal(a, kvl::ENFLASYONAESASBIRIMTUTAR),
            dictionary::getReal(a, kvl::KALANMIKTAR)};
}

// Writes all five fields, zeros included, because the rules under test treat a 0 as a value not
// given yet.
void setAmounts(char* a, const Amounts& v) {
    dictionary::setReal(a, kvl::MIKTAR, v.quantity);
    dictionary::setReal(a, kvl::BIRIMTUTAR, v.unitPrice);
    dictionary::setReal(a, kvl::TUTAR, v.amount);
    dictionary::setReal(a, kvl::ENFLASYONAESASBIRIMTUTAR, v.inflationBase);
    dictionary::setReal(a, kvl::KALANMIKTAR, v.held);
}

// Each row runs one rule on a record of its own and compares all five fields, so a field that the
// rule has to leave alone is checked as well as the one it derives.
TEST(AssetRules, QuantityUnitPriceAndAmountFollowEachOther) {
    struct Case {
        const char* what;
        void (*rule)(char*);
        Amounts before, after;
    };
    // 10 at 5 gives the amount 50; a later quantity of 12 leaves it at 50, though 12 times 5 is
    // 60, and only the quantity held moves, from 7 to 12. A unit price of 2.5 for 4 gives 10 and
    // also fills an empty inflation base. Going back from the amount, 100 over 3 is rounded to 33,
    // and 5 over 2 is 2.5, rounded to 3.
    const Case cases[] = {
        {"quantity with no amount yet", quantityChanged, {10, 5, 0, 0, 0}, {10, 5, 50, 0, 10}},
        {"quantity again: the amount stays, the quantity held follows",
         quantityChanged,
         {12, 5, 50, 0, 7},
         {12, 5, 50, 0, 12}},
        {"unit price with no amount", unitPriceChanged, {4, 2.5, 0, 0, 4}, {4, 2.5, 10, 2.5, 4}},
        {"unit price keeps an amount and an inflation base",
         unitPriceChanged,
         {4, 3, 10, 2.5, 4},
         {4, 3, 10, 2.5, 4}},
        {"amount without a unit price: to whole units",
         amountChanged,
         {3, 0, 100, 0, 3},
         {3, 33, 100, 0, 3}},
        {"amount: halves away from zero", amountChanged, {2, 0, 5, 0, 2}, {2, 3, 5, 0, 2}},
        {"amount keeps a unit price", amountChanged, {3, 40, 100, 0, 3}, {3, 40, 100, 0, 3}},
        {"amount with no quantity: no division",
         amountChanged,
         {0, 0, 100, 0, 0},
         {0, 0, 100, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<char> asset = blankRecord(FileId::Korvelan);
        setAmounts(asset.data(), c.before);
        c.rule(asset.data());
        const Amounts got = amountsOf(asset.data());
        // The values are whole or end in .5, which a double holds exactly, so plain equality is
        // enough.
        EXPECT_EQ(got.quantity, c.after.quantity) << c.what;
        EXPECT_EQ(got.unitPrice, c.after.unitPrice) << c.what;
        EXPECT_EQ(got.amount, c.after.amount) << c.what;
        EXPECT_EQ(got.inflationBase, c.after.inflationBase) << c.what;
        EXPECT_EQ(got.held, c.after.held) << c.what;
    }
}

TEST(AssetRules, CurrencyAmountsFollowTheQuantity) {
    std::vector<char> asset = blankRecord(FileId::Korvelan);
    char* a = asset.data();
    dictionary::setReal(a, kvl::MIKTAR, 4);
    dictionary::setReal(a, kvl::DOVIZBIRIMTUTAR, 1.25);
    // 4 at 1.25 makes 5, without rounding.
    currencyUnitPriceChanged(a);
    EXPECT_EQ(dictionary::getReal(a, kvl::DOVIZTUTAR), 5);
    // The unit price is set back to 0 so that the value read next can only come from the rule,
    // which divides 30 by the quantity of 4.
    dictionary::setReal(a, kvl::DOVIZBIRIMTUTAR, 0);
    dictionary::setReal(a, kvl::DOVIZTUTAR, 30);
    currencyAmountChanged(a);
    EXPECT_EQ(dictionary::getReal(a, kvl::DOVIZBIRIMTUTAR), 8); // 7.5 away from zero
    // The amount is still 30 while the quantity is 0, so a plain division would give infinity; the
    // unit price has to stay 0.
    dictionary::setReal(a, kvl::MIKTAR, 0);
    dictionary::setReal(a, kvl::DOVIZBIRIMTUTAR, 0);
    currencyAmountChanged(a);
    EXPECT_EQ(dictionary::getReal(a, kvl::DOVIZBIRIMTUTAR), 0);
}

TEST(AssetRules, ACopyStartsWithoutTheFundsAndWithAllOfItsQuantity) {
    std::vector<char> asset = blankRecord(FileId::Korvelan);
    char* a = asset.data();
    dictionary::setText(a, kvl::KORVELANKODU, "K1");
    dictionary::setReal(a, kvl::MIKTAR, 5);
    dictionary::setReal(a, kvl::KALANMIKTAR, 2);
    dictionary::setReal(a, kvl::SERMAYEAKTARILANFON, 120.5);
    dictionary::setReal(a, kvl::BIRIKMISDEGERLEMEFONU, 300);
    dictionary::setText(a, kvl::SERMAYEAKTARIMTARIHI, "2009");
    dictionary::setText(a, kvl::HESAPSEKLI, "H");
    dictionary::setText(a, kvl::AMORTISMANAYIRMASEKLI, "T");
    dictionary::setText(a, kvl::KISTHESAPSEKLI, "A");
    // Both rules run on the same record and the checks see their joint effect: the funds and the
    // transfer date are emptied, the remaining quantity goes from 2 up to the full 5, and the
    // letters H, T and A become N, D and blank.
    primeCopiedAsset(a);
    primeNewAsset(a);
    EXPECT_EQ(dictionary::getReal(a, kvl::SERMAYEAKTARILANFON), 0);
    EXPECT_EQ(dictionary::getReal(a, kvl::BIRIKMISDEGERLEMEFONU), 0);
    EXPECT_EQ(dictionary::getText(a, kvl::SERMAYEAKTARIMTARIHI), "");
    EXPECT_EQ(dictionary::getReal(a, kvl::KALANMIKTAR), 5);
    EXPECT_EQ(dictionary::getText(a, kvl::HESAPSEKLI), "N");
    EXPECT_EQ(dictionary::getText(a, kvl::AMORTISMANAYIRMASEKLI), "D");
    EXPECT_EQ(dictionary::getText(a, kvl::KISTHESAPSEKLI), "");
    EXPECT_EQ(dictionary::getText(a, kvl::KORVELANKODU), "K1"); // the user gives a new one
}

TEST(AssetRules, HeldMeansARemainingQuantityAboveZero) {
    std::vector<char> asset = blankRecord(FileId::Korvelan);
    // Only the first element spells out std::pair; the list takes its type from it. A part of a
    // unit counts as held, while 0 and a negative remainder do not.
    for (const auto& [held, expected] :
         {std::pair{3.0, true}, {0.5, true}, {0.0, false}, {-1.0, false}}) {
        dictionary::setReal(asset.data(), kvl::KALANMIKTAR, held);
        EXPECT_EQ(assetHeld(asset.data()), expected) << held;
    }
}

TEST(AssetRules, FirstFiscalYearUnderTheCompanyMonths) {
    struct Case {
        const char* first;
        const char* last;
        int y, m, d; // purchase date; y 0 for none
        bool derived;
        const char* year;
        int month;
    };
    // With a fiscal year from April to March, February 2020 lies before April and belongs to 2019,
    // as month 2 + 12 - 4 + 1 = 11; May 2020 is month 5 - 4 + 1 = 2 of 2020. In a year from July,
    // March 2004 is month 3 + 12 - 7 + 1 = 9 of 2003, and the blanks around the company's months
    // do not matter. Without a purchase date or a first month nothing is derived.
    const Case cases[] = {
        {"1", "12", 2020, 3, 10, true, "2020", 3}, {"4", "3", 2020, 2, 10, true, "2019", 11},
        {"4", "3", 2020, 5, 10, true, "2020", 2},  {" 7", "6 ", 2004, 3, 15, true, "2003", 9},
        {"4", "3", 0, 0, 0, false, "1999", 7},     {"", "12", 2020, 3, 10, false, "1999", 7},
    };
    for (const Case& c : cases) {
        std::vector<char> company = blankRecord(FileId::Yasal);
        dictionary::setText(company.data(), dictionary::yas::DONEMBASIAY, c.first);
        dictionary::setText(company.data(), dictionary::yas::DONEMSONUAY, c.last);
        std::vector<char> asset = blankRecord(FileId::Korvelan);
        // 1999 and 7 are planted beforehand: rows that derive nothing must find them unchanged,
        // which shows that the rule does not write before it has everything it needs.
        dictionary::setText(asset.data(), kvl::DONEMYILI, "1999");
        dictionary::setShort(asset.data(), kvl::DONEMAY, 7);
        dictionary::setDate(asset.data(), kvl::ALIMTARIH,
                            c.y ? calendar::dayNumber(c.y, c.m, c.d) : 0);
        EXPECT_EQ(deriveFirstFiscalYear(asset.data(), company.data()), c.derived) << c.y << c.m;
        EXPECT_EQ(dictionary::getText(asset.data(), kvl::DONEMYILI), c.year) << c.y << c.m;
        EXPECT_EQ(dictionary::getShort(asset.data(), kvl::DONEMAY), c.month) << c.y << c.m;
        // Reads the stored year text back as a number, in the rows where 1999 was kept as well as
        // in those with a derived year.
        EXPECT_EQ(firstFiscalYearOf(asset.data()), std::stoi(c.year));
    }
}

TEST(AssetRules, OnlyTheCalculatedYearsAreLocked) {
    // A null record stands for an asset without accruals and locks nothing.
    EXPECT_FALSE(accrualLocks(nullptr).firstYear);
    std::vector<char> accruals = blankRecord(FileId::Tahakkuk);
    // Values in the third year only: its rate is locked, nothing else.
    dictionary::setReal(accruals.data(), tah::BUYILAYRILANAMORTISMAN, 250, 3);
    AccrualLocks locks = accrualLocks(accruals.data());
    EXPECT_FALSE(locks.firstYear);
    for (int year = 1; year <= runtime::RateTableYears; ++year) {
        // Years count from 1 in the record but from 0 in the array, so the third year is years[2].
        EXPECT_EQ(locks.years[static_cast<std::size_t>(year - 1)], year == 3) << year;
    }
    // Values that cancel out in a year count as none, as everywhere the test is made.
    dictionary::setReal(accruals.data(), tah::KALANNETDEGER, 100, 1);
    dictionary::setReal(accruals.data(), tah::ESKINETDEGER, -100, 1);
    EXPECT_FALSE(accrualLocks(accruals.data()).firstYear);
    // With the opposite amount gone, the first year is left with 100 and locks. The 250 entered
    // earlier keeps the third year locked, and the second, which never had a value, stays open.
    dictionary::setReal(accruals.data(), tah::ESKINETDEGER, 0, 1);
    locks = accrualLocks(accruals.data());
    EXPECT_TRUE(locks.firstYear);
    EXPECT_TRUE(locks.years[0]);
    EXPECT_TRUE(locks.years[2]);
    EXPECT_FALSE(locks.years[1]);
    // A quantity alone is no accrual.
    std::vector<char> quantityOnly = blankRecord(FileId::Tahakkuk);
    dictionary::setReal(quantityOnly.data(), tah::MIKTAR, 4, 1);
    EXPECT_FALSE(accrualLocks(quantityOnly.data()).firstYear);
}

// Runs the rules against record files of a process made for each test. The helpers open a file,
// use it and close it again, so no file stays open between the steps of a test.
class AccrualFiles : public ::testing::Test {
protected:
    // fill writes into the file's own buffer, and add() stores what is there. The buffer is
    // cleared first so that values of the record added before do not carry over.
    void add(FileId file, const std::function<void(char*)>& fill) {
        thread.relation(file).open();
        store::RecordFile& f = thread.file(file);
        f.clear();
        fill(f.buffer());
        ASSERT_EQ(f.add(), 0);
        thread.relation(file).close();
    }
    // Gives a code its pair of records: one in Tahakkuk with an amount in each of the first two
    // years, one in OTahakkuk with the code alone. An amount of 0 leaves that year looking
    // uncalculated.
    void addAccruals(const std::string& code, double firstYear, double secondYear) {
        add(FileId::Tahakkuk, [&](char* r) {
            dictionary::setText(r, tah::KORVELANKODU, code);
            dictionary::setReal(r, tah::YDOSABITKIYMETDEGERI, firstYear, 1);
            dictionary::setReal(r, tah::YDOSABITKIYMETDEGERI, secondYear, 2);
        });
        add(FileId::OTahakkuk, [&](char* r) { dictionary::setText(r, otah::KORVELANKODU, code); });
    }
    // The number is taken while the file is open and kept in n, so the file can be closed before
    // returning.
    std::int64_t count(FileId file) {
        thread.relation(file).open();
        const std::int64_t n = thread.file(file).records();
        thread.relation(file).close();
        return n;
    }

    testing::ProcessFixture fx;
    // Must stay below fx: members are made in this order and destroyed in reverse, so the thread
    // is built on a finished process and goes before it.
    runtime::Thread thread{fx.process};
};

TEST_F(AccrualFiles, FirstYearAccrualsDecideWhetherAnAssetMayGo) {
    addAccruals("CALC", 1000, 0);
    addAccruals("LATER", 0, 500); // only a later year: the first year was never calculated
    EXPECT_EQ(firstYearAccruals(thread, "CALC"), FirstYearAccruals::Calculated);
    EXPECT_EQ(firstYearAccruals(thread, "LATER"), FirstYearAccruals::None);
    // No record at all gives the same answer as a record whose first year is empty.
    EXPECT_EQ(firstYearAccruals(thread, "NONE"), FirstYearAccruals::None);
}

TEST_F(AccrualFiles, RemovingTakesTheAccrualAndPreviousPeriodRecordsOfThatCodeOnly) {
    // Zero amounts make both codes count as not calculated, the state in which firstYearAccruals()
    // gives None.
    addAccruals("K1", 0, 0);
    addAccruals("K2", 0, 0);
    ASSERT_EQ(count(FileId::Tahakkuk), 2);
    EXPECT_TRUE(removeAccrualRecords(thread, "K1"));
    // Each file held one record for K1 and one for K2, so a count of 1 in both means that one
    // record went from each.
    EXPECT_EQ(count(FileId::Tahakkuk), 1);
    EXPECT_EQ(count(FileId::OTahakkuk), 1);
    EXPECT_EQ(firstYearAccruals(thread, "K2"), FirstYearAccruals::None);
    // A code without records has nothing to remove, and that is no failure.
    EXPECT_TRUE(removeAccrualRecords(thread, "K9"));
    EXPECT_EQ(count(FileId::Tahakkuk), 1);
    // None of the calls showed the user a message, the one for a code without records included.
    EXPECT_TRUE(fx.ui.shown.empty());
}

} // namespace
} // namespace korvelan::registry
