// The fiscal-year rule of the company's period.
#include "runtime/FiscalYear.h"

#include "platform/calendar/Calendar.h"

#include <charconv>

namespace korvelan::runtime {

namespace {

bool isMonth(int month) {
    return month >= 1 && month <= 12;
}

} // namespace

int periodMonth(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return 0;
    }
    const auto last = text.find_last_not_of(' ');
    const std::string_view digits = text.substr(first, last - first + 1);
    int month = 0;
    const auto [end, problem] =
        std::from_chars(digits.data(), digits.data() + digits.size(), month);
    // from_chars stops at the first character that is no digit, so end must reach the end of the
    // trimmed text: "3x" parses as 3 but gives 0. " 04 " gives 4, "13" gives 0.
    if (problem != std::errc() || end != digits.data() + digits.size() || !isMonth(month)) {
        return 0;
    }
    return month;
}

std::optional<int> fiscalYearOf(std::int32_t day, int firstMonth) {
    const calendar::Ymd date = calendar::fromDayNumber(day);
    // A year of 0 marks a day number without a date.
    if (date.year == 0 || !isMonth(firstMonth)) {
        return std::nullopt;
    }
    // Before the first day of the first month means an earlier month of the same year.
    return date.month < firstMonth ? date.year - 1 : date.year;
}

std::optional<FiscalStart> firstFiscalYear(std::int32_t day, int firstMonth, int lastMonth) {
    const calendar::Ymd date = calendar::fromDayNumber(day);
    // lastMonth must be valid even when the branch that uses it is not taken.
    if (date.year == 0 || !isMonth(firstMonth) || !isMonth(lastMonth)) {
        return std::nullopt;
    }
    if (date.month < firstMonth) {
        // With a period from month 4 to month 3, February 2024 gives year 2023 and month 12 - 3 +
        // 2 = 11; April 2024 takes the other return, year 2024 and month 4 - 4 + 1 = 1.
        return FiscalStart{date.year - 1, 12 - lastMonth + date.month};
    }
    return FiscalStart{date.year, date.month - firstMonth + 1};
}

} // namespace korvelan::runtime
