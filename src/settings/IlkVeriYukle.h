// First-run seeding: the report field catalogue, the company record, the coefficient table
// and the menu catalogue, each filled only while it holds no record, so an installed system
// stays as it is and a catalogue whose rows were all deleted comes back at the next start.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::settings {

// A row of the field catalogue DataList as it is added, before the rows are numbered.
struct DataListRow {
    std::string kod;  // DLS:KOD, the report family: "1" or "10"
    std::string ad;   // DLS:AD, the field's name with its prefix, "[Yil]" after an array's
    std::string cins; // DLS:CINS, "STRING", "REAL", "SHORT", "BYTE" or "DATE"
    int uzunluk = 0;  // DLS:UZUNLUK, bytes of the field (of one element of an array)
};

// The catalogue rows built from the record layouts, in the order they are added: every
// field of Korvelan twice (family "1", then "10"), every field of Tahakkuk, Degerleme and
// SatKvl once, then the six computed names.
std::vector<DataListRow> dataListRows();

// A row of the menu catalogue KulMenuList.
struct MenuRow {
    double number;         // MEN:MENUNO
    std::string_view name; // MEN:MENUADI; a heading ("=...") is filled with '=' when stored
};
// The 34 rows, in the order they are added.
std::span<const MenuRow> menuCatalogue();
// The name as stored: a heading with '=' up to the field's 50 characters, others as they are.
std::string storedMenuName(std::string_view name);

// The company record's defaults.
inline constexpr std::string_view SeedCompanyTitle = "DENEME";
inline constexpr std::string_view SeedFirstMonth = "1";
inline constexpr std::string_view SeedLastMonth = "12";
inline constexpr std::string_view SeedWorkingYear = "2000";
// The message box of a seeding in which a write failed.
inline constexpr std::string_view SeedingFailedCaption = "Uyarı Ekranı";
inline constexpr std::string_view SeedingFailedButton = "&Tamam";
// The years of the seeded coefficient table.
inline constexpr int FirstCoefficientYear = 1970;
inline constexpr int LastCoefficientYear = 2004;

// Fills, on the calling thread, each of the four files that holds no record: DataList,
// Yasal, Degerleme (only when the company's fiscal period does not begin in January) and
// KulMenuList. The count and the adds of each file run under the file's write lock, so two
// stations starting at once on an empty data folder seed each file once. A duplicate is
// passed over; any other failed write (a full disk) rolls that file's seeding back, so the
// next start seeds it again, and ends the seeding with a message of what failed (false).
// A file that cannot be opened ends the program with its fatal message.
bool IlkVeriYukle(runtime::Thread& thread);

} // namespace korvelan::settings
