// The foreign-currency depreciation run: for one asset, or every asset within ranges of
// code, purpose and group, the depreciation of the asset's currency amount in one fiscal
// year up to a month, written into the three currency arrays of its accrual record.
#pragma once

#include <cstdint>
#include <string>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::engine {

struct RunReport;

// The run's parameters, in the order the callers pass them.
struct DovizKvlHesabiParams {
    std::string mode;        // "E" every asset within the ranges; anything else one asset
    std::string codeFrom;    // the asset's code, or the first code of the range
    std::string codeTo;      // last code; blank = no upper bound
    std::string purposeFrom; // first usage-purpose code
    std::string purposeTo;   // last purpose; blank = no upper bound
    std::string groupFrom;   // first group code
    std::string groupTo;     // last group; blank = no upper bound
    std::int16_t year = 0;   // the fiscal year to calculate
    std::int16_t month = 12; // 1..12, calculated up to this month (12 = whole)
};

// Runs the calculation on the caller's thread, sharing its record buffers. Only assets
// with a currency amount above 0 are calculated, for year indexes 1 to 50, every amount
// rounded to 0.01. Its progress window "Doviz Korvelan Hesap Ekranı" shows the asset being
// calculated; its messages go through the thread's Ui. False when a write or a read of the
// run failed: it then ended with the message of what failed.
// report, when given, says how far a range run got (a range walk looks at the progress
// window's Cancel between two assets).
bool DovizKvlHesabi(runtime::Thread& thread, const DovizKvlHesabiParams& params,
                    RunReport* report = nullptr);

} // namespace korvelan::engine
