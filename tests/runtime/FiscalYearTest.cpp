// The fiscal-year rule of the company's period: the first fiscal year and month of a
// purchase date, the fiscal year of an exit date, and the company record's month texts.
#include "runtime/FiscalYear.h"

#include "platform/calendar/Calendar.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvelan::runtime {
namespace {

struct StartCase {
    int year, month, day; // the purchase date; year 0 for none
    int first, last;      // the period's months
    std::optional<runtime::FiscalStart> expected;
};

std::int32_t dayOf(int y, int m, int d) {
    return y == 0 ? 0 : calendar::dayNumber(y, m, d);
}

TEST(FiscalYear, FirstFiscalYearAndMonthOfAPurchaseDate) {
    const StartCase cases[] = {
        // A calendar-year period: the purchase year and month.
        {2010, 3, 15, 1, 12, runtime::FiscalStart{2010, 3}},
        {2010, 1, 1, 1, 12, runtime::FiscalStart{2010, 1}},
        {2010, 12, 31, 1, 12, FiscalStart{2010, 12}},
        // July to June: before 1 July the date belongs to the year before.
        {2010, 3, 15, 7, 6, FiscalStart{2009, 9}},
        {2010, 7, 1, 7, 6, FiscalStart{2010, 1}},
        {2010, 6, 30, 7, 6, FiscalStart{2009, 12}},
        {2010, 12, 31, 7, 6, FiscalStart{2010, 6}},
        // The last month changed by hand: the month follows it.
        {2010, 3, 15, 7, 12, FiscalStart{2009, 3}},
        // April to March.
        {2020, 2, 10, 4, 3, FiscalStart{2019, 11}},
        {2020, 5, 10, 4, 3, FiscalStart{2020, 2}},
        // No date, or months that are not months: nothing to derive.
        {0, 0, 0, 1, 12, std::nullopt},
        {2010, 3, 15, 0, 12, std::nullopt},
        {2010, 3, 15, 13, 12, std::nullopt},
        {2010, 3, 15, 7, 0, std::nullopt},
    };
    for (const StartCase& c : cases) {
        EXPECT_EQ(firstFiscalYear(dayOf(c.year, c.month, c.day), c.first, c.last), c.expected)
            << c.day << "." << c.month << "." << c.year << " period " << c.first << "-" << c.last;
    }
}

TEST(FiscalYear, FiscalYearOfADate) {
    EXPECT_EQ(runtime::fiscalYearOf(dayOf(2021, 2, 15), 4), 2020);
    EXPECT_EQ(runtime::fiscalYearOf(dayOf(2021, 3, 31), 4), 2020);
    EXPECT_EQ(runtime::fiscalYearOf(dayOf(2021, 4, 1), 4), 2021);
    EXPECT_EQ(runtime::fiscalYearOf(dayOf(2021, 1, 1), 1), 2021);
    EXPECT_EQ(runtime::fiscalYearOf(0, 4), std::nullopt);
    EXPECT_EQ(runtime::fiscalYearOf(dayOf(2021, 4, 1), 0), std::nullopt);
}

TEST(FiscalYear, PeriodMonthReadsOnlyTheMonthsOneToTwelve) {
    EXPECT_EQ(runtime::periodMonth("1"), 1);
    EXPECT_EQ(runtime::periodMonth("12"), 12);
    EXPECT_EQ(runtime::periodMonth(" 7"), 7);
    EXPECT_EQ(runtime::periodMonth("7 "), 7);
    for (const char* bad : {"", "  ", "0", "13", "-1", "1a", "x", "+1"}) {
        EXPECT_EQ(runtime::periodMonth(bad), 0) << '"' << bad << '"';
    }
}

} // namespace
} // namespace korvelan::runtime
