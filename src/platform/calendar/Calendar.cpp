// Day numbers of the proleptic Gregorian calendar counted so that 4 is 1 January 1801, and
// the 4-byte stored date of the record files. The conversion is the days-from-civil method
// of H. Hinnant ("chrono-Compatible Low-Level Date Algorithms"), shifted to our origin.
#include "platform/calendar/Calendar.h"

namespace korvelan::calendar {

namespace {

constexpr int kFirstYear = 1801;
constexpr int kLastYear = 9999;

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days since 1 March of year 0 (valid for years from 1 on, which is all we need).
constexpr std::int32_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const int era = y / 400; // y >= 0 in our range
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

// The day number of 1 January 1801 is 4.
constexpr std::int32_t kOffset = 4 - daysFromCivil(kFirstYear, 1, 1);
constexpr std::int32_t kFirstDay = 4;
constexpr std::int32_t kLastDay = daysFromCivil(kLastYear, 12, 31) + kOffset;

} // namespace

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

bool isValid(int year, int month, int day) {
    return year >= kFirstYear && year <= kLastYear && day >= 1 && day <= daysInMonth(year, month);
}

std::int32_t dayNumber(int year, int month, int day) {
    if (!isValid(year, month, day))
        return 0;
    return daysFromCivil(year, month, day) + kOffset;
}

Ymd fromDayNumber(std::int32_t day) {
    if (day < kFirstDay || day > kLastDay)
        return {};
    const std::int32_t z = day - kOffset; // days since 1 March of year 0
    const int era = z / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    Ymd r;
    r.day = doy - (153 * mp + 2) / 5 + 1;
    r.month = mp < 10 ? mp + 3 : mp - 9;
    r.year = yoe + era * 400 + (r.month <= 2 ? 1 : 0);
    return r;
}

std::int32_t readStoredDate(const unsigned char* bytes) {
    const int year = bytes[2] | (bytes[3] << 8);
    return dayNumber(year, bytes[1], bytes[0]);
}

void writeStoredDate(unsigned char* bytes, std::int32_t day) {
    const Ymd d = fromDayNumber(day);
    bytes[0] = static_cast<unsigned char>(d.day);
    bytes[1] = static_cast<unsigned char>(d.month);
    bytes[2] = static_cast<unsigned char>(d.year & 0xFF);
    bytes[3] = static_cast<unsigned char>(d.year >> 8);
}

int weekday(std::int32_t day) {
    // Day 4 (1 January 1801) was a Thursday, so the number modulo 7 is the weekday.
    const int w = day % 7;
    return w < 0 ? w + 7 : w;
}

} // namespace korvelan::calendar
