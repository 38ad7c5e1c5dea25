// The bulk depreciation window's work without its widgets: the runs' parameters from the
// window's variables, "Toplu Hesapla" (its two questions, the accrual run and the currency
// run over the ranges, then the working year and the month calculated written) and
// "Toplu Doviz Hesapla" (the currency run alone).
#pragma once

#include "engine/DovizKvlHesabi.h"
#include "engine/KvlHesabi.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::engine {

inline constexpr std::string_view TopluKorvelanName = "TopluKorvelanFiltreEkrani";
inline constexpr std::string_view TopluKorvelanCaption = "Toplu Korvelan Hesaplama Ekranı";
inline constexpr std::string_view TopluHesaplaButton = "Toplu Hesapla";
inline constexpr std::string_view TopluDovizHesaplaButton = "Toplu Doviz Hesapla";
inline constexpr std::string_view YearBelowWorkingYear =
    "Hesaplanan Yıl, Çalışılan Yıldan Küçük\nDevam Etmek istiyormusunuz?";
inline constexpr std::string_view DeletePeriodFirst =
    "Dönemsel Hesaplatıyorsanız,\nÖncelikle İlgili Yılın Amortisman Hesaplarını Siliniz..";

// The window's variables, named as its controls are.
struct TopluKorvelan {
    std::string BAMC, SAMC;       // usage purpose from / to
    std::string BGRP, SGRP;       // asset group from / to
    std::string DKODBAS, DKODSON; // asset code from / to
    std::int32_t BTRH = 0;        // purchase date from (day number; 0 = no date)
    std::int32_t STRH = 0;        // purchase date to
    std::string YIL;              // the fiscal year to calculate
    std::int16_t AY = 12;         // calculated up to this month
    std::string DEGYAP = "E";     // "E" applies the year's revaluation or inflation coefficient
    std::string YTLYIL = "2005";  // the currency-change year
    std::uint8_t RUVEL = 0;
    std::uint8_t TASMORA = 0;
    std::uint8_t BINASONYILYOK = 0;   // buildings go on after their last year
    std::uint8_t GIDEREATILMAYAN = 0; // the charge is not expensed
    std::uint8_t ODNMHSPL = 0;        // calculate from the previous period
};

// The parameters the window passes to the two runs, in their order.
KvlHesabiParams bulkAccrualParams(const TopluKorvelan& w);
DovizKvlHesabiParams bulkCurrencyParams(const TopluKorvelan& w);

// Set-up: the company record read and the coefficient record of its working year fetched,
// so that the window shows that year's previous-period marks (a missing record leaves the
// buffer cleared).
void setUpTopluKorvelan(runtime::Thread& thread);

enum class BulkOutcome {
    Declined,    // "&Hayır" to the year below the working year: nothing written
    FocusYear,   // the year is blank: the focus goes to it, nothing else happens
    YearRefused, // the year is not four digits: said, nothing written
    NotRun,      // "&Hayır" to the second question: the year and month were still written
    Calculated,  // the runs went to their end; the year and month written
    Stopped,     // a run was stopped or failed and said how far it got; the month not
                 // marked as calculated
};

// "Toplu Hesapla".
BulkOutcome topluHesapla(runtime::Thread& thread, const TopluKorvelan& w);
// "Toplu Doviz Hesapla": no question, and neither Yasal nor Degerleme written.
BulkOutcome topluDovizHesapla(runtime::Thread& thread, const TopluKorvelan& w);

} // namespace korvelan::engine
