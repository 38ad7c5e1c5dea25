// The rules of the asset register that need no window: which assets are still held, the
// first values of a new or copied asset, how quantity, unit price and amount follow one
// another, the first fiscal year of a purchase, what calculated accruals lock, and the
// removal of an asset's accrual records once the asset itself is deleted.
#pragma once

#include "runtime/RateTable.h"

#include <array>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::registry {

// The list's own texts.
inline constexpr std::string_view DeleteQuestion = "Korvelan Tanımı Silinsin mi ?";
inline constexpr std::string_view AccrualsCalculated = "Tahakkuk Hesaplanmış, Silemezsiniz!";
inline constexpr std::string_view NothingLeftToSell = "Kalan Miktar 0 Satış Yapılamaz!";
// Said when the accrual file cannot tell whether the asset may go, and when the asset went
// but its accrual records could not follow it.
inline constexpr std::string_view AccrualsUnreadable =
    "Tahakkuk Kaydı Okunamadı, Korvelan Tanımı Silinmedi!";
inline constexpr std::string_view AccrualsNotRemoved =
    "Korvelan Tanımı Silindi, Tahakkuk Kayıtları Silinemedi!";
// The form's refusals of a rate or life outside the 75-year table.
inline constexpr std::string_view RateRefused =
    "Amortisman Ayırma Oranı 1 ile 75 Yıl Arası Bir Eritme Süresi Vermeli!";
inline constexpr std::string_view LifeRefused = "Amortisman Eritme Yılı 1 ile 75 Arasında Olmalı!";

// The first fiscal year from which the rate tables of purchases are built from a life;
// assets whose first fiscal year is before it show the second table's rate and life.
inline constexpr int LifeTablesFrom = 2004;

// Still held: a remaining quantity above 0. The asset list shows only these until every
// asset is asked for, and draws the others in red.
bool assetHeld(const char* asset);

// A new asset's first values, on a cleared record or on the copy of another: the normal
// method and the fixture type, no part-year mode.
void primeNewAsset(char* asset);
// A copy of another asset starts with none of what the copied asset went through: no fund
// transferred to capital, no accumulated revaluation fund, no transfer year, and all of
// its quantity still held.
void primeCopiedAsset(char* asset);

// The field rules, each run when the user has changed its field.
// Quantity: the amount from the unit price when there is none yet; the quantity held is
// always the quantity.
void quantityChanged(char* asset);
// Unit price: the amount when there is none yet, and the inflation base when it is 0.
void unitPriceChanged(char* asset);
// Amount: the unit price, to whole units, when there is none yet. A quantity of 0 leaves
// it as it is.
void amountChanged(char* asset);
void currencyUnitPriceChanged(char* asset);
void currencyAmountChanged(char* asset);

// The first fiscal year and month of the purchase date under the company record's fiscal
// months. False (and nothing written) for no purchase date or a company record without
// usable months.
bool deriveFirstFiscalYear(char* asset, const char* company);
// The asset's first fiscal year as a number (0 when it is not one).
int firstFiscalYearOf(const char* asset);

// What calculated accruals lock in the form: the values the first year rests on, and the
// rate of every year that has accruals.
struct AccrualLocks {
    bool firstYear = false;
    std::array<bool, runtime::RateTableYears> years{}; // years[i - 1]: year i has accruals
};
// The locks of an accrual record image; none for no record (nullptr).
AccrualLocks accrualLocks(const char* accrualRecord);

// Whether the asset's accrual record has accruals in its first year.
enum class FirstYearAccruals {
    None,       // no accrual record, or one whose first year sums to 0
    Calculated, // the first year holds calculated values
    Unreadable, // the accrual file could not be read
};
FirstYearAccruals firstYearAccruals(runtime::Thread& thread, const std::string& code);

// Removes the accrual record and the previous-period record of an asset code, each when it
// exists. Called once the asset's own deletion has succeeded, so a declined or failed
// deletion loses nothing. False when one of them was there and could not be removed.
bool removeAccrualRecords(runtime::Thread& thread, const std::string& code);

} // namespace korvelan::registry
