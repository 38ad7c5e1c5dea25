// An asset's table of 75 yearly depreciation rates, built from a rate or from a life. The
// asset form's two buttons, the batch edit of depreciation settings and the rate-table
// rebuild all build it through these two rules, so every path gives the same table.
#pragma once

namespace korvelan::runtime {

// The years a table holds: element i is the rate of year index i, in percent.
inline constexpr int RateTableYears = 75;

// What a table comes to: 200 for the accelerated method ('H'), otherwise 100.
int rateTableTotal(const char* asset);

enum class RateTableOutcome {
    Built,  // the 75 rates were written (and, from a rate, the life)
    ByHand, // the rates are typed by hand (KVL:AMORTIMANORANELLEGIR): nothing was written
    NoRate, // from a rate of 0 or less (or not a number): there is no life to derive
};

// The table from a rate r, for an asset record image: every rate 0; the life
// L = total / r, raised to the next whole number when it has a fraction, into
// KVL:AMORTISMANERITMEYILI; years 1 to L - 1 get r and year L the remainder total - S
// (the total itself when S is the total). Years beyond 75 are not written.
RateTableOutcome ratesFromRate(char* asset, double rate);

// The table from the asset's life L (KVL:AMORTISMANERITMEYILI, whole or not): every rate 0;
// years 1 to INT(L - 1) get INT(total / L * 100) / 100, cut to the hundredth, and year
// INT(L) the remainder (the total when the others make it). Years outside 1..75 are not
// written, so a life below 1 leaves the table all zero.
RateTableOutcome ratesFromLife(char* asset);

// Whether a rate gives a life within the table (1 to 75 years), and whether a life is one;
// the form refuses the others.
bool rateFitsTable(const char* asset, double rate);
bool lifeFitsTable(double life);

} // namespace korvelan::runtime
