// Whether an asset has accruals for one of its fiscal years: the test the asset list's
// delete guard, the asset form's locks, the disposal list and the company settings' period
// re-derivation all make on the accrual record.
#pragma once

#include "platform/store/Layout.h"

#include <array>

namespace korvelan::runtime {

// The twelve yearly arrays of the accrual record (Tahakkuk) that the test sums.
const std::array<const store::FieldDef*, 12>& accrualTestArrays();

// True when the sum of element yearIndex (1 = the asset's first fiscal year) of the twelve
// arrays in an accrual record image differs from 0. An index outside 1..75 has none.
bool accrualsExist(const char* accrualRecord, int yearIndex = 1);

} // namespace korvelan::runtime
