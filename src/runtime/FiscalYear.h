// The fiscal year a date belongs to under the company's fiscal period, and the first fiscal
// year and month of an asset bought on a date. The asset form, the asset exit and the
// company settings all turn dates into fiscal years through these, so the rule lives once.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvelan::runtime {

// An asset's first fiscal year (KVL:DONEMYILI) and the place of its purchase month within
// that year (KVL:DONEMAY, 1 = the period's first month).
struct FiscalStart {
    int year = 0;
    int month = 0;

    bool operator==(const FiscalStart&) const = default;
};

// A month of the company record ("1" to "12", blanks around it allowed) as a number; 0 for
// a blank or anything else.
int periodMonth(std::string_view text);

// The fiscal year of a day number: a date before the first day of month firstMonth in the
// date's calendar year belongs to the previous fiscal year. None for no date (0) or a
// first month outside 1..12.
std::optional<int> fiscalYearOf(std::int32_t day, int firstMonth);

// The first fiscal year of a purchase date and its month's place in that year. With y and m
// the date's year and month: before the first day of month firstMonth of y, year y - 1 and
// month 12 - lastMonth + m; otherwise year y and month m - firstMonth + 1. None for no date
// or a month outside 1..12.
std::optional<FiscalStart> firstFiscalYear(std::int32_t day, int firstMonth, int lastMonth);

} // namespace korvelan::runtime
