// The master reports (family "10"): one line per asset of a code range with the columns of
// the user's definition evaluated against the asset record alone (no year, no computed
// names), under a heading of their own, closed by the grand total, which is printed also
// when no asset was. TnmKvlMaster walks the assets in code order and sends its lines
// through ReportOutput to any printer kind or to a new workbook, where the number columns
// are written as their formatted texts.
//
//   MasterReportOptions o;  o.number = 3;  o.codeFrom = "A";  o.reportDate = day;
//   MasterReportResult r = TnmKvlMaster(thread, o);     // on the worker thread
//   if (!r.pages.pages.empty()) showPages(r.pages, window);
//
// The runner only reads the record files.
#pragma once

#include "reports/AssetReport.h"
#include "reports/ReportOutput.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::reports {

// The run options, as the filter window passes them.
struct MasterReportOptions {
    std::string family = "10"; // RAP:RAPKOD of the definition to run
    std::int16_t number = 0;   // RAP:RAPNO
    std::string codeFrom;      // asset codes; blank = open
    std::string codeTo;
    std::string groupFrom; // KVL:KORVELANGRUBU; blank = open
    std::string groupTo;
    std::array<std::string, 3> special; // required KVL:OZELSAHA1..3; blank = any
    std::int32_t reportDate = 0;        // the date the heading shows; 0 = the system's date
    bool excel = false;                 // a new workbook instead of the printer
    std::int32_t specialDateFrom = 0;   // KVL:OZELSAHATARIH; 0 = open
    std::int32_t specialDateTo = 0;
};

struct MasterReportResult {
    ReportOutcome outcome = ReportOutcome::Completed; // never NoRecords: an empty range prints
    int listed = 0;           // detail lines sent
    PageDocument pages;       // a page or "LPQ" printer run's pages, for the preview
    std::string workbookFile; // an Excel run's workbook, once written
};

inline constexpr std::string_view TnmKvlMasterName = "TnmKvlMaster";
inline constexpr std::string_view MasterProgressCaption = "Progress...";
inline constexpr std::string_view MasterProgressCancel = "Cancel";
// The second heading line, before the report date.
inline constexpr std::string_view MasterHeadingText =
    "     Korvelan Raporları                 Rapor Tarihi ";

// Whether the asset in the record buffer passes the group range, the special fields and
// the special-date range of the options.
bool masterAssetWanted(const char* asset, const MasterReportOptions& o);

MasterReportResult TnmKvlMaster(runtime::Thread& thread, const MasterReportOptions& o);

} // namespace korvelan::reports
