// The four ready-made definitions of the year-based report family, as data: the
// fixed-asset ledger, the inflation-adjustment ledger, the ledger over the previous-period
// accruals and the difference of the two; and the writing of one of them under a report
// number the user chooses (the logic of StdKvlRapor's window).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::reports {

enum class StandardReport {
    KorvelanDefteri,            // "Korvelan Defteri "
    EnflasyonDefteri,           // "Enflasyon Defteri"
    OncekiDonemKorvelanDefteri, // "Önceki Dönem Korvelan Defteri"
    FarkKorvelanDefteri,        // "Fark Korvelan Defteri"
};

inline constexpr std::array<StandardReport, 4> StandardReports{
    StandardReport::KorvelanDefteri, StandardReport::EnflasyonDefteri,
    StandardReport::OncekiDonemKorvelanDefteri, StandardReport::FarkKorvelanDefteri};

// One column line of a standard definition (the DRapor fields it sets; the third heading,
// the link text and the row filter stay blank).
struct StandardLine {
    std::int16_t siraNo;  // DRP:SIRANO
    std::string fieldKod; // DRP:FIELDKOD
    char ntlk;            // DRP:NTLK
    std::int16_t uzunluk; // DRP:UZUNLUK
    std::string ad1;      // DRP:AD[1]
    std::string ad2;      // DRP:AD[2]
    std::string frml;     // DRP:FRML
    char yaz;             // DRP:YAZ
    char topla;           // DRP:TOPLA
    char sonYilYaz;       // DRP:SONYILYAZ
    std::string formul;   // DRP:FORMUL
};

struct StandardDefinition {
    std::string_view button; // the caption of the window's button that writes it
    std::string_view title;  // RAP:AD and RAP:RAPORTEXT
    std::int16_t uzunluk;    // RAP:UZUNLUK: the widths of the printed columns added up
    std::vector<StandardLine> lines;
    // Whether the window closes once this definition is written.
    bool closesWindow;
};

// The record filter every standard definition keeps assets with.
inline constexpr std::string_view StandardFilter = "KalanMiktar>0";
// The warning when the chosen number is taken.
inline constexpr std::string_view NumberInUseText = "Aynı Rapor Kodu Zaten Kullanılmaktadır!";

const StandardDefinition& standardDefinition(StandardReport report);

// True when the family has a report of that number. The thread's Rapor buffer is kept as
// it was (the definition list's highlighted record).
bool reportNumberInUse(runtime::Thread& thread, std::string_view family, std::int16_t number);

// Checks a chosen number: when it is in use, shows NumberInUseText as a warning ("Uyarı
// Ekranı", "&Tamam") and gives false.
bool reportNumberFree(runtime::Thread& thread, std::string_view family, std::int16_t number);

enum class WriteOutcome {
    Written,       // the header was added, and its lines (a refused line was reported)
    NumberInUse,   // warned; nothing written
    HeaderRefused, // the header's add was refused and reported; no line written
};

// Writes the definition under that family and number: the header, then its lines in
// ascending order. The first add refused among the lines is reported with its error code
// and text (OK, no caption) and the other lines are still written.
WriteOutcome writeStandardReport(runtime::Thread& thread, std::string_view family,
                                 std::int16_t number, StandardReport report);

} // namespace korvelan::reports
