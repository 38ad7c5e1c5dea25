// The repair processes, each a one-pass batch process over the asset or the accrual file
// that repairs or converts stored data after a change of the rules it was computed with,
// and the rebuild of every asset's rate table. Each is started from its menu item, takes no
// arguments and asks nothing; each walks its file once behind the progress window and can
// be cancelled between two records.
#pragma once

#include "register/BatchProcess.h"

#include <string_view>

namespace korvelan::registry {

// The processes by name: the menu items start them under these.
inline constexpr std::string_view GidereAtilmayanName = "GidereAtilmayan";
inline constexpr std::string_view TasitDuzenleName = "TasitDuzenle";
inline constexpr std::string_view TahMiktarYazName = "TahMiktarYaz";
inline constexpr std::string_view xxxxName = "xxxx";
inline constexpr std::string_view KorvelanxxxxName = "Korvelanxxxx";
inline constexpr std::string_view KorvelanyyyyName = "Korvelanyyyy";
inline constexpr std::string_view AmortismanOranDuzeltName = "AmortismanOranDuzelt";

// What the message of a failed rewrite in TasitDuzenle names as its file.
inline constexpr std::string_view TasitDuzenleView = "Process:View";

// The year whose charge GidereAtilmayan copies into the not-expensed array.
inline constexpr int NotExpensedYear = 2006;
// The last purchase date that xxxx shifts: 31 March 2002.
inline constexpr int ShiftedUpToYear = 2002;
inline constexpr int ShiftedUpToMonth = 3;
inline constexpr int ShiftedUpToDay = 31;
// The last fiscal year whose years Korvelanxxxx counts as used.
inline constexpr int LastOldLifeYear = 2003;

// Accrual records in record order: the 2006 charge of each asset into its not-expensed
// array, at the index of 2006 in the asset's years. Records without an asset, or whose
// index of 2006 is outside 1..75, are left as they are.
BatchOutcome GidereAtilmayan(runtime::Thread& thread, runtime::Ui& ui);

// Accrual records by code: the vehicle part-year amounts of years 2 to 75 cleared. A rewrite
// that fails ends the process with the framework's message 31.
BatchOutcome TasitDuzenle(runtime::Thread& thread, runtime::Ui& ui);

// Assets in record order: the remaining quantity into the accrual quantity of the last
// computed year (the highest year whose accumulated depreciation and remaining net value
// are not both 0). Assets without an accrual record or a computed year are left alone.
BatchOutcome TahMiktarYaz(runtime::Thread& thread, runtime::Ui& ui);

// Assets in record order bought up to 31 March 2002 (or without a purchase date): the first
// fiscal year one later and the twelve accrual arrays one year earlier (year k takes year
// k + 1; year 75 keeps its value). The accrual record follows only a first year that was
// written, and a first year whose accruals could not follow is put back.
BatchOutcome xxxx(runtime::Thread& thread, runtime::Ui& ui);

// Assets in record order whose first fiscal year is before 2004: the new life is the life
// less the years used through 2003. An asset without a first fiscal year has no years used
// to count and is left as it is.
BatchOutcome Korvelanxxxx(runtime::Thread& thread, runtime::Ui& ui);

// Assets in record order: the life and the 75 rates copied into the new life and rates, and
// the rates no longer counted as typed by hand.
BatchOutcome Korvelanyyyy(runtime::Thread& thread, runtime::Ui& ui);

// Assets by code: the rate table of every asset whose rates are not typed by hand rebuilt by
// the asset form's rules, from element 1 of its table for a purchase before 2004 and from its
// life for one in 2004 or later; every asset is rewritten. The second table is not touched.
BatchOutcome AmortismanOranDuzelt(runtime::Thread& thread, runtime::Ui& ui);

// The rebuild of one asset's table, as AmortismanOranDuzelt makes it (the record image in
// a buffer). A purchase before 2004 whose element 1 is 0 or less has no life to derive: its
// table and life stay as they are.
void rebuildRateTable(char* asset);

// The calendar year of an asset's purchase date; 0 for an asset without one (which counts
// as bought before 2004).
int purchaseYear(const char* asset);

} // namespace korvelan::registry
