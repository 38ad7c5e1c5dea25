// The accrual record five fiscal years at a time, as the accrual view shows it: the rows
// and their pictures, the block of values of one view (the current period, the previous
// period or their difference), the years a typed or stepped year moves the block to, and
// the write-back of edited values into the record they came from.
#pragma once

#include "platform/store/Layout.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::engine {

enum class AccrualViewKind { Current, Previous, Difference };

inline constexpr int BlockYears = 5;

// One row of five yearly values: the array in the accrual record and in its previous-period
// copy, and how its values are shown.
struct AccrualRow {
    std::string_view label;
    const store::FieldDef* current;
    const store::FieldDef* previous;
    bool currency = false;   // always two decimals
    bool signedValue = false; // shown with its sign
    bool twoDecimals = false; // two decimals in every year
};

// The lira rows in the order shown, then the three currency rows.
const std::vector<AccrualRow>& accrualRows();

// The two single values of the current period: the adjusted amount and the adjusted
// accumulated depreciation.
const std::array<const store::FieldDef*, 2>& accrualSingles();

// The first year of the block a typed year falls in: blocks of five counted from the first
// fiscal year F, for years F to F + 74; any other year gives F.
int snapToBlock(int typedYear, int firstYear);
// The year the field's arrows select, kept within F to F + 70.
int clampStepped(int year, int firstYear);

// The picture of a row's value in a column of year `year`: whole numbers up to 2004, two
// decimals after, as the row says.
std::string rowPicture(const AccrualRow& row, int year);

// The text naming the kind of asset, by its type letter and method letter; empty for a pair
// that has no name.
std::string kindText(std::string_view type, std::string_view method);

// The values of one view for the block starting at `startYear`.
struct AccrualBlock {
    int startYear = 0;
    std::vector<std::array<double, BlockYears>> rows; // as accrualRows()
    std::array<double, 2> singles{};                   // current period only
};

// Fills a block from the records (the previous-period record may be a cleared image).
AccrualBlock fillBlock(AccrualViewKind view, const char* accrual, const char* previous,
                       int firstYear, int startYear);

// Puts the block's values back into the elements they came from, in the record of its view
// (the single values too for the current period); the difference view writes nothing.
// edited[r][c] says which values to take: the others keep the record's own, bit for bit.
void writeBack(const AccrualBlock& block, AccrualViewKind view, char* record, int firstYear,
               const std::vector<std::array<bool, BlockYears>>& edited,
               const std::array<bool, 2>& editedSingles);

} // namespace korvelan::engine
