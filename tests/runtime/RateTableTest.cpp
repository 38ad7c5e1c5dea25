// The rate table from a rate and from a life: every rate of a case compared exactly with
// the double nearest the decimal result, the life the rate gives, the years beyond the
// table left unwritten, and the by-hand flag that keeps a table as it is.
#include "runtime/RateTable.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvelan::runtime {
namespace {

namespace kvl = dictionary::kvl;

struct Asset {
    Asset(char method, bool byHand = false)
        : image(dictionary::layout(dictionary::FileId::Korvelan).length, ' ') {
        dictionary::setText(image.data(), kvl::HESAPSEKLI, std::string(1, method));
        dictionary::setByte(image.data(), kvl::AMORTIMANORANELLEGIR, byHand ? 1 : 0);
        // Stale rates of an earlier table, which a rule must clear.
        for (int year = 1; year <= runtime::RateTableYears; ++year) {
            dictionary::setReal(image.data(), kvl::AMORTISMANAYIRMAORANI, 7.5, year);
        }
        dictionary::setReal(image.data(), kvl::AMORTISMANERITMEYILI, 0);
    }
    std::vector<double> rates() const {
        std::vector<double> out;
        for (int year = 1; year <= runtime::RateTableYears; ++year) {
            out.push_back(dictionary::getReal(image.data(), kvl::AMORTISMANAYIRMAORANI, year));
        }
        return out;
    }
    double life() const { return dictionary::getReal(image.data(), kvl::AMORTISMANERITMEYILI); }
    std::vector<char> image;
};

// The 75 rates: the years given, then zeros.
std::vector<double> table(std::vector<double> first) {
    first.resize(runtime::RateTableYears, 0.0);
    return first;
}

std::vector<double> repeated(int count, double rate, std::vector<double> after = {}) {
    std::vector<double> out(static_cast<std::size_t>(count), rate);
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

struct RateCase {
    char method;
    double rate;
    double life;               // the life written
    std::vector<double> rates; // years from 1
};

TEST(RateTable, FromARate) {
    const RateCase cases[] = {
        {'N', 30, 4, {30, 30, 30, 10}},
        {'N', 20, 5, repeated(5, 20)},
        {'H', 40, 5, repeated(5, 40)},
        {'H', 30, 7, repeated(6, 30, {20})},
        {'N', 100, 1, {100}},
        {'H', 200, 1, {200}},
        // A rate above the total leaves a negative rate in its one year.
        {'N', 120, 1, {-20}},
        {'N', 50, 2, {50, 50}},
        // Decimal remainders: 100 - 3 × 33.33 and 100 - 7 × 14.28.
        {'N', 33.33, 4, {33.33, 33.33, 33.33, 0.01}},
        {'N', 14.28, 8, repeated(7, 14.28, {0.04})},
        {'N', 0.7, 143, repeated(75, 0.7)},
        // A life beyond the table: 75 years of the rate, the last year not written.
        {'N', 1, 100, repeated(75, 1)},
    };
    for (const RateCase& c : cases) {
        Asset asset(c.method);
        EXPECT_EQ(runtime::ratesFromRate(asset.image.data(), c.rate), RateTableOutcome::Built);
        EXPECT_EQ(asset.life(), c.life) << c.rate << " " << c.method;
        EXPECT_EQ(asset.rates(), table(c.rates)) << c.rate << " " << c.method;
    }
}

TEST(RateTable, FromALife) {
    const RateCase cases[] = {
        {'N', 0, 3, {33.33, 33.33, 33.34}},
        {'H', 0, 3, {66.66, 66.66, 66.68}},
        {'N', 0, 7, repeated(6, 14.28, {14.32})},
        {'N', 0, 6, repeated(5, 16.66, {16.7})},
        {'N', 0, 5, repeated(5, 20)},
        {'N', 0, 4, repeated(4, 25)},
        {'H', 0, 8, repeated(8, 25)},
        // A life with a fraction: INT(100 / 4.2 × 100) / 100 = 23.8 for INT(4.2 - 1) years.
        {'N', 0, 4.2, {23.8, 23.8, 23.8, 28.6}},
        {'N', 0, 1, {100}},
        {'H', 0, 1, {200}},
        {'N', 0, 75, repeated(74, 1.33, {1.58})},
        // Beyond the table: 75 years of the rate, the remainder's year not written.
        {'N', 0, 80, repeated(75, 1.25)},
        // Below one year nothing is written: the table stays all zero.
        {'N', 0, 0.5, {}},
        {'N', 0, 0, {}},
        {'N', 0, -3, {}},
    };
    for (const RateCase& c : cases) {
        Asset asset(c.method);
        dictionary::setReal(asset.image.data(), kvl::AMORTISMANERITMEYILI, c.life);
        EXPECT_EQ(runtime::ratesFromLife(asset.image.data()), RateTableOutcome::Built);
        EXPECT_EQ(asset.rates(), table(c.rates)) << c.life << " " << c.method;
        EXPECT_EQ(asset.life(), c.life) << "the life is the rule's input, not its output";
    }
}

TEST(RateTable, RatesTypedByHandAreLeftAlone) {
    Asset asset('N', true);
    dictionary::setReal(asset.image.data(), kvl::AMORTISMANERITMEYILI, 9);
    const std::vector<char> before = asset.image;
    EXPECT_EQ(runtime::ratesFromRate(asset.image.data(), 25), RateTableOutcome::ByHand);
    EXPECT_EQ(asset.image, before);
    EXPECT_EQ(runtime::ratesFromLife(asset.image.data()), RateTableOutcome::ByHand);
    EXPECT_EQ(asset.image, before);
}

TEST(RateTable, ARateOfZeroOrLessGivesNoLifeAndWritesNothing) {
    for (const double rate : {0.0, -10.0, 0.0000001}) {
        Asset asset('N');
        const std::vector<char> before = asset.image;
        EXPECT_EQ(runtime::ratesFromRate(asset.image.data(), rate), RateTableOutcome::NoRate)
            << rate;
        EXPECT_EQ(asset.image, before) << rate;
    }
}

TEST(RateTable, WhichRatesAndLivesFitTheTable) {
    Asset normal('N');
    Asset fast('H');
    EXPECT_TRUE(runtime::rateFitsTable(normal.image.data(), 100));
    EXPECT_TRUE(runtime::rateFitsTable(normal.image.data(), 120));
    EXPECT_TRUE(runtime::rateFitsTable(normal.image.data(), 1.34));  // 75 years
    EXPECT_FALSE(runtime::rateFitsTable(normal.image.data(), 1.33)); // 76 years
    EXPECT_TRUE(runtime::rateFitsTable(fast.image.data(), 2.67));
    EXPECT_FALSE(runtime::rateFitsTable(fast.image.data(), 2.66));
    EXPECT_FALSE(runtime::rateFitsTable(normal.image.data(), 0));
    EXPECT_FALSE(runtime::rateFitsTable(normal.image.data(), -5));
    EXPECT_TRUE(runtime::lifeFitsTable(1));
    EXPECT_TRUE(runtime::lifeFitsTable(75));
    EXPECT_TRUE(runtime::lifeFitsTable(75.5));
    EXPECT_FALSE(runtime::lifeFitsTable(76));
    EXPECT_FALSE(runtime::lifeFitsTable(0.99));
    EXPECT_FALSE(runtime::lifeFitsTable(0));
}

} // namespace
} // namespace korvelan::runtime
