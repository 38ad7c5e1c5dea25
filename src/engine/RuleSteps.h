// The small steps that the yearly rules of every asset type share: reading and writing
// record elements, the asset's flags and letters, the month's charge, the revaluation,
// charge and year end "as for an ordinary asset", and the amounts of an asset bought
// before the currency change seen in the lira of the calculated year.
#pragma once

#include "dictionary/Field.h"
#include "engine/YearCalculation.h"

#include <string>

namespace korvelan::engine {

inline double get(const char* rec, const store::FieldDef& f, int i = 1) {
    return dictionary::getReal(rec, f, i);
}
inline void put(char* rec, const store::FieldDef& f, int i, double v) {
    dictionary::setReal(rec, f, v, i);
}

bool noDepreciation(const YearContext& x);      // KVL:AMORTISMANAYIRMA set
std::string method(const YearContext& x);       // KVL:HESAPSEKLI: 'N' normal, 'H' accelerated
std::string assetType(const YearContext& x);    // 'D', 'B', 'A', 'T' or a letter no rule knows
std::string partYearMode(const YearContext& x); // vehicles: 'Y', 'A', 'O', 'P', 'U'
int firstFiscalYear(const YearContext& x);      // KVL:DONEMYILI as a number
int purchaseMonth(const YearContext& x);        // KVL:DONEMAY, within the first fiscal year

// r / 100 * base / 12 * m, rounded to u.
double monthsCharge(const YearContext& x, double base);
// TAH:DUZELTMEYEESASTUTAR + TAH:DUZELTILMISBIRIKMISAMORTISMAN: above 0 when the inflation
// adjustment has restated the asset.
double adjustedBase(const YearContext& x);
// A fully depreciated asset of an inflation-adjusted year from 2004 on goes on being
// adjusted when the year's coefficient record says so.
bool adjustmentContinues(const YearContext& x);
// The asset's first fiscal year is before the currency-change year (four-character text
// comparison) and the calculated year is that year or later: its purchase amount and the
// charges of its years before the change are old lira in a new-lira year.
bool oldLiraPurchase(const YearContext& x);
// KVL:TUTAR in the lira of the calculated year.
double purchaseAmountOfYear(const YearContext& x);
// S: the sum of the charges of year indexes 1..i-1, each in the lira of the calculated
// year.
double earlierCharges(const YearContext& x);
// The write-off of KVL:SIFIRLAMAYILI and KVL:SIFIRLAMAAYI applies to the calculated month;
// never in the previous-period mode, which does not look at it.
bool writeOffApplies(const YearContext& x);

// The values of a later year after revaluation, as stored.
struct ValuesAfter {
    double value = 0;       // asset value
    double accumulated = 0; // accumulated depreciation
};
// The first steps of every later year's revaluation: the values before and after it and
// the difference of the accumulated depreciation, written at i.
ValuesAfter revalueValues(YearContext& x, const ValuesBefore& before);
// A later year "as for an ordinary asset": the values before and after revaluation, the
// net values, the year's fund and the value increase, written at i.
void revalueLaterYear(YearContext& x, const ValuesBefore& before);
// The charge on the value after revaluation ('N') or the new net value ('H'); the RUVEL
// option's charge over the new life where it applies. Another method letter leaves the
// charge element as it is.
void chargeAsOrdinary(YearContext& x);
// Accumulated = the charge + the accumulated after revaluation; remaining = the value
// after revaluation - accumulated.
void accumulateAndRemain(YearContext& x);
// The year end of an ordinary asset: the charge takes the rest of the value, all of it
// for a whole year (or a write-off), else the months' share of charge and rest.
void takeTheRest(YearContext& x, bool whole);

// Months from the purchase month to the end of the fiscal year: p = the calendar month of
// the purchase date, b and e the first and last month of the fiscal year (YAS).
int monthsToFiscalYearEnd(std::int32_t purchaseDay, const char* yas);

// --- The rules of the asset types, called by the first- and later-year calculations.

// Vehicles, first year, in place of the ordinary value and charge steps: the value
// assignments (ordinary first year only), the charge by part-year mode and the carry.
void vehicleFirstYearCharge(YearContext& x);
// Later years, at i, after the values before revaluation: each type's revaluation,
// charge and year end.
void buildingLaterYear(YearContext& x, const ValuesBefore& before);
void landLaterYear(YearContext& x, const ValuesBefore& before);
void vehicleLaterYear(YearContext& x, const ValuesBefore& before);

} // namespace korvelan::engine
