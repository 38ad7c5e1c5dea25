// The accrual calculation run: for one asset, or every asset within ranges of code,
// purpose, group and purchase date, one fiscal year up to a month is calculated into the
// asset's accrual record, and the asset's remaining quantity and fund are kept current.
#pragma once

#include <cstdint>
#include <string>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::engine {

struct RunReport;

// The run's 18 parameters, in the order the callers pass them.
struct KvlHesabiParams {
    std::string mode;        // 1: "E" every asset within the ranges; anything else one asset
    std::string codeFrom;    // 2: the asset's code, or the first code of the range
    std::string codeTo;      // 3: last code; blank = no upper bound
    std::string purposeFrom; // 4: first usage-purpose code
    std::string purposeTo;   // 5: last purpose; blank = no upper bound
    std::string groupFrom;   // 6: first group code
    std::string groupTo;     // 7: last group; blank = no upper bound
    std::string revaluation; // 8: "E" applies the year's revaluation or inflation coefficient
    std::string currencyYear = "2005"; // 9: the currency-change year; blank reads as 0
    std::int16_t year = 0;             // 10: the fiscal year to calculate
    std::int16_t month = 12;           // 11: 1..12, calculated up to this month (12 = whole)
    std::int32_t dateFrom = 0;         // 12: first purchase date (day number; 0 = no bound)
    std::int32_t dateTo = 0;           // 13: last purchase date (0 = no bound)
    std::uint8_t notExpensed = 0;      // 14: the year's charge is also recorded as not expensed
    std::uint8_t buildingContinue = 0; // 15: new-method buildings go on after their life
    std::uint8_t TASMORA = 0;          // 16: first year on the purchase amount in new lira
    std::uint8_t previousPeriod = 0;   // 17: calculate from the previous-period copy
    std::uint8_t RUVEL = 0;            // 18: later years spread over the new life
};

// Runs the calculation on the caller's thread, sharing its record buffers; everything it
// produces is in the record files. Its progress window "Korvelan Hesap Ekranı" shows the
// asset being calculated; its messages go through the thread's Ui. False when a write or a
// read of the run failed: it then ended with the message of what failed, and the year's
// coefficient record is not marked as calculated.
// report, when given, says how far a range run got (a range walk looks at the progress
// window's Cancel between two assets).
bool KvlHesabi(runtime::Thread& thread, const KvlHesabiParams& params, RunReport* report = nullptr);

} // namespace korvelan::engine
