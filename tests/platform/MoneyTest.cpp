// Decimal-exact rounding to a unit, halves away from zero, on a table of values whose
// doubles lie just below or above the decimal they show.
#include "platform/money/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvelan::money {
namespace {

struct RoundCase {
    double value;
    double unit;
    double expected;
};

constexpr RoundCase kCases[] = {
    // Doubles just below the half they show still round up.
    {2.675, 0.01, 2.68},
    {1.005, 0.01, 1.01},
    {0.285, 0.01, 0.29},
    {1.015, 0.01, 1.02},
    {8.345, 0.01, 8.35},
    {-2.675, 0.01, -2.68},
    {-1.005, 0.01, -1.01},
    // Below the half goes down; a value already on the unit stays.
    {2.674999, 0.01, 2.67},
    {2.67, 0.01, 2.67},
    {100, 0.01, 100},
    // Whole units.
    {2500000.5, 1, 2500001},
    {2500000.4999, 1, 2500000},
    {0.5, 1, 1},
    {-0.5, 1, -1},
    {1.5, 1, 2},
    {2.5, 1, 3},
    {999.5, 1, 1000},
    {9.995, 0.01, 10},
    // Large values keep their digits.
    {123456789012.345, 0.01, 123456789012.35},
    {123456789012.344, 0.01, 123456789012.34},
    {4503599627370495.5, 1, 4503599627370496},
    // Tiny and exponent forms.
    {1e-7, 0.01, 0},
    {0.004, 0.01, 0},
    {0.005, 0.01, 0.01},
    {5e-324, 0.01, 0},
    {1e+20, 0.01, 1e+20},
    {1e+20, 1, 1e+20},
    {1.5e+300, 1, 1.5e+300},
    // Other powers of ten.
    {0.15, 0.1, 0.2},
    {0.0015, 0.001, 0.002},
    {1234.5678, 0.001, 1234.568},
    {15, 10, 20},
    {14.9, 10, 10},
    {1250, 100, 1300},
    {-1249, 100, -1200},
    {49, 100, 0},
    {50, 100, 100},
};

TEST(Money, RoundToRoundsTheShownDecimalHalvesAwayFromZero) {
    for (const RoundCase& c : kCases) {
        EXPECT_EQ(roundTo(c.value, c.unit), c.expected)
            << "value " << c.value << " unit " << c.unit;
    }
}

TEST(Money, ResultIsNeverNegativeZero) {
    const RoundCase kZeros[] = {
        {-0.4, 1, 0}, {-0.0, 0.01, 0}, {-0.004, 0.01, 0}, {-1e-7, 0.01, 0}, {-5e-324, 1, 0}};
    for (const RoundCase& c : kZeros) {
        const double r = roundTo(c.value, c.unit);
        EXPECT_EQ(r, 0.0) << c.value;
        EXPECT_FALSE(std::signbit(r)) << c.value;
    }
}

TEST(Money, NonFiniteValuesComeBackUnchanged) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(roundTo(inf, 0.01), inf);
    EXPECT_EQ(roundTo(-inf, 1), -inf);
    EXPECT_TRUE(std::isnan(roundTo(std::numeric_limits<double>::quiet_NaN(), 0.01)));
}

TEST(Money, LargestDoublesDoNotOverflow) {
    const double max = std::numeric_limits<double>::max();
    EXPECT_EQ(roundTo(max, 0.01), max);
    EXPECT_EQ(roundTo(-max, 1), -max);
}

} // namespace
} // namespace korvelan::money
