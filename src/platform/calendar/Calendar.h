// Dates as day numbers (4 = 1 January 1801, 0 = no date) and the 4-byte stored date of
// the record files: day, month, then the year as a 16-bit little-endian number.
#pragma once

#include <cstdint>

namespace korvelan::calendar {

struct Ymd {
    int year = 0;  // 1801..9999
    int month = 0; // 1..12
    int day = 0;   // 1..31
};

// True for a real date of the Gregorian calendar between 1 January 1801 and
// 31 December 9999.
bool isValid(int year, int month, int day);

// The day number of a date; 0 when the date is not valid.
std::int32_t dayNumber(int year, int month, int day);

// The date of a day number; all zero for 0 or a number outside 1801..9999.
Ymd fromDayNumber(std::int32_t day);

// Days in a month of a year (28..31); 0 for a month outside 1..12.
int daysInMonth(int year, int month);

// Reads a stored 4-byte date. All-zero bytes, and any date that is not a real calendar
// date (31 February, month 13, year 0), read as 0: no date.
std::int32_t readStoredDate(const unsigned char* bytes);

// Writes a day number as a stored 4-byte date; 0 (or an invalid number) writes four
// zero bytes.
void writeStoredDate(unsigned char* bytes, std::int32_t day);

// The weekday of a day number, 0 = Sunday .. 6 = Saturday (as the status bar needs).
int weekday(std::int32_t day);

} // namespace korvelan::calendar
