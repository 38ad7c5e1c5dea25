// Day numbers against calendar dates in both directions, the 4-byte stored date, and the
// weekday, checked on a table of dates around the origin, leap days and the range ends.
#include "platform/calendar/Calendar.h"

#include <gtest/gtest.h>

#include <array>

namespace korvelan::calendar {
namespace {

// Expected values for one valid date. In the table below the weekday equals the day number modulo
// 7: 74514 leaves 6, a Saturday.
struct DateCase {
    int year;
    int month;
    int day;
    // Counts days without gaps, from 4 for 1 January 1801 up to 2994626 for 31 December 9999; 0 is
    // kept for "no date".
    std::int32_t number;
    int weekday; // 0 = Sunday
};

// Numbers worked out independently: 1 January 2005 is 74514 (Excel serial 38353 + 36161).
constexpr DateCase kDates[] = {
    {1801, 1, 1, 4, 4},         {1801, 1, 2, 5, 5},      {1801, 12, 31, 368, 4},
    {1900, 2, 28, 36221, 3},    {1900, 3, 1, 36222, 4},  {1970, 1, 1, 61730, 4},
    {2000, 2, 29, 72746, 2},    {2004, 2, 29, 74207, 0}, {2005, 1, 1, 74514, 6},
    {9999, 12, 31, 2994626, 5},
};

TEST(Calendar, DayNumberAndDateConvertBothWays) {
    for (const DateCase& c : kDates) {
        // The checks below don't stop at a mismatch, so the trace names the date in every failure
        // they report.
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day);
        EXPECT_EQ(dayNumber(c.year, c.month, c.day), c.number);
        const Ymd d = fromDayNumber(c.number);
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(weekday(c.number), c.weekday);
    }
}

// The counter is never reset at a month or year boundary, so a skipped or doubled day anywhere
// shifts it against dayNumber. 28 February 1900 is 36221 and 1 March must follow as 36222, since
// 1900 has no leap day.
TEST(Calendar, EveryDayOfTheRangeRoundTrips) {
    std::int32_t expected = 4;
    for (int y = 1801; y <= 9999; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= daysInMonth(y, m); ++d, ++expected) {
                // ASSERT ends the test at the first mismatch; one slip would otherwise repeat for
                // each later day, up to nearly three million messages.
                ASSERT_EQ(dayNumber(y, m, d), expected) << y << '-' << m << '-' << d;
                const Ymd back = fromDayNumber(expected);
                ASSERT_TRUE(back.year == y && back.month == m && back.day == d) << expected;
            }
        }
    }
}

TEST(Calendar, InvalidDatesHaveNoDayNumber) {
    struct Bad {
        int year, month, day;
    };
    constexpr Bad kBad[] = {{1900, 2, 29},  {2001, 2, 29}, {2005, 2, 31}, {2005, 4, 31},
                            {2005, 0, 1},   {2005, 13, 1}, {2005, 1, 0},  {2005, 1, 32},
                            {1800, 12, 31}, {0, 1, 1},     {10000, 1, 1}};
    // Both functions must agree: what isValid rejects, dayNumber turns into 0, a value no real
    // date has.
    for (const Bad& b : kBad) {
        EXPECT_FALSE(isValid(b.year, b.month, b.day)) << b.year << '-' << b.month << '-' << b.day;
        EXPECT_EQ(dayNumber(b.year, b.month, b.day), 0);
    }
}

TEST(Calendar, NumbersOutsideTheRangeGiveNoDate) {
    // 3 and 2994627 lie directly outside the two ends of the range.
    for (const std::int32_t n : {0, 1, 3, -5, 2994627}) {
        const Ymd d = fromDayNumber(n);
        EXPECT_TRUE(d.year == 0 && d.month == 0 && d.day == 0) << n;
    }
}

TEST(Calendar, DaysInMonthFollowsLeapYears) {
    EXPECT_EQ(daysInMonth(1900, 2), 28);
    EXPECT_EQ(daysInMonth(2000, 2), 29);
    EXPECT_EQ(daysInMonth(2004, 2), 29);
    EXPECT_EQ(daysInMonth(2005, 2), 28);
    EXPECT_EQ(daysInMonth(2005, 12), 31);
    // A month outside 1 to 12 has length 0.
    EXPECT_EQ(daysInMonth(2005, 0), 0);
    EXPECT_EQ(daysInMonth(2005, 13), 0);
}

using Bytes = std::array<unsigned char, 4>;

// Byte 0 is the day, byte 1 the month, then the year with its low byte first: 0xD5 + 0x07 * 256 =
// 213 + 1792 = 2005.
TEST(Calendar, StoredDateIsDayMonthAndLittleEndianYear) {
    struct StoredCase {
        Bytes bytes;
        std::int32_t number;
    };
    const StoredCase kStored[] = {
        {{1, 1, 0x09, 0x07}, 4},         // 1801 = 0x0709
        {{1, 1, 0xD5, 0x07}, 74514},     // 2005 = 0x07D5
        {{29, 2, 0xD0, 0x07}, 72746},    // 2000 = 0x07D0
        {{28, 2, 0x6C, 0x07}, 36221},    // 1900 = 0x076C
        {{31, 12, 0x0F, 0x27}, 2994626}, // 9999 = 0x270F
        {{0, 0, 0, 0}, 0},
    };
    for (const StoredCase& c : kStored) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(readStoredDate(c.bytes.data()), c.number);
        // The filler occurs in no expected value, so a byte that writeStoredDate leaves untouched
        // shows up in the comparison.
        Bytes written{0xAA, 0xAA, 0xAA, 0xAA};
        writeStoredDate(written.data(), c.number);
        EXPECT_EQ(written, c.bytes);
    }
}

TEST(Calendar, StoredDateThatIsNoCalendarDateReadsAsNoDate) {
    const Bytes kBad[] = {
        {31, 2, 0xD5, 0x07},  // 31 February 2005
        {29, 2, 0x6C, 0x07},  // 29 February 1900
        {1, 0, 0xD5, 0x07},   // month 0
        {1, 13, 0xD5, 0x07},  // month 13
        {0, 1, 0xD5, 0x07},   // day 0
        {1, 1, 0, 0},         // year 0
        {31, 12, 0x08, 0x07}, // 31 December 1800
        {1, 1, 0x10, 0x27},   // year 10000
    };
    // The casts print the bytes as numbers; an unsigned char would be streamed as a character.
    for (const Bytes& b : kBad)
        EXPECT_EQ(readStoredDate(b.data()), 0) << int(b[0]) << '.' << int(b[1]);
}

TEST(Calendar, WritingNoDateOrANumberOutOfRangeWritesZeros) {
    for (const std::int32_t n : {0, 2, -1, 2994627}) {
        Bytes written{0xAA, 0xAA, 0xAA, 0xAA};
        writeStoredDate(written.data(), n);
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ(written, (Bytes{0, 0, 0, 0})) << n;
    }
}

} // namespace
} // namespace korvelan::calendar
