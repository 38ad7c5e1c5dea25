// KorvelanRaporu, the asset control list: a fixed layout of the asset records of a code
// range (code, name, group, purchase date, quantity, unit price, amount, calculation method,
// asset type, first-year rate and remaining quantity) for checking what was entered. It
// prints no definition and has no totals; it goes to any printer kind or to a new workbook.
//
//   ControlListOptions o;  o.codeFrom = "A";  o.today = day;
//   ControlListResult r = KorvelanRaporu(thread, o);     // on the worker thread
//   if (!r.pages.pages.empty()) showPages(r.pages, window);
#pragma once

#include "reports/AssetReport.h"
#include "reports/ReportOutput.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::reports {

struct ControlListOptions {
    std::string codeFrom; // asset codes; blank = open
    std::string codeTo;
    std::int32_t today = 0; // the report date of the heading; 0 = the system's date
    bool excel = false;
};

struct ControlListResult {
    ReportOutcome outcome = ReportOutcome::Completed;
    int listed = 0;           // assets listed
    PageDocument pages;       // a page or "LPQ" printer run's pages, for the preview
    std::string workbookFile; // an Excel run's workbook, once written
};

inline constexpr std::string_view KorvelanRaporuName = "KorvelanRaporu";
inline constexpr std::string_view ControlListProgressCaption = "Çalışıyor...";
inline constexpr std::string_view ControlListProgressCancel = "&Durdur";

// The page set-up of the list by printer kind.
PageSetup controlListSetup(std::string_view kind);
// The printed line of the asset in the record buffer (Windows-1254, blank-padded to
// LineSize).
std::string controlListLine(const char* asset);

ControlListResult KorvelanRaporu(runtime::Thread& thread, const ControlListOptions& options);

} // namespace korvelan::reports
