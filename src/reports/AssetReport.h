// The year-based asset reports (family "1"): the options the filter window collects, what
// a run gives back, and the four runners, one per layout: one line per asset in code order
// ('D'), grouped by asset group ('G'), by usage purpose and group ('A'), or in purchase-date
// order with month subtotals ('T'). Each walks its files, evaluates every asset with
// KvlSatiriDegerlendir and sends the lines through ReportOutput.
//
//   AssetReportOptions o;  o.number = 12;  o.year = 2005;  o.layout = 'G';
//   AssetReportResult r = runAssetReport(thread, o);    // on the worker thread
//   if (!r.pages.pages.empty()) showPages(r.pages, window);   // on the GUI thread
//
// A runner only reads the record files; what it changes in the thread's record buffers
// (the currency conversion, the substitutions) is never written back.
#pragma once

#include "reports/ReportOutput.h"

#include <array>
#include <cstdint>
#include <string>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::reports {

// The run options, as the filter window passes them.
struct AssetReportOptions {
    std::string family = "1"; // RAP:RAPKOD of the definition to run
    std::int16_t number = 0;  // RAP:RAPNO
    std::int16_t year = 0;    // the report year
    std::int32_t dateFrom = 0; // purchase dates (KVL:ALIMTARIH); 0 = open
    std::int32_t dateTo = 0;
    std::int16_t fontSize = 0;        // of the lines on a page printer
    std::int32_t specialDateFrom = 0; // KVL:OZELSAHATARIH; 0 = open
    std::int32_t specialDateTo = 0;
    bool leaveOutEnded = false; // leave out assets without a charge in the report year
    bool details = true;        // a line per asset; off: only the total lines
    bool excel = false;         // a new workbook instead of the printer
    char exits = 'E';           // 'E' current assets, 'H' sold ones
    char layout = 'D';          // 'D', 'G', 'A' or 'T'
    char method = 'T';          // 'H' accelerated only, 'N' normal only, 'T' all
    std::string codeFrom;       // asset codes; blank = open
    std::string codeTo;
    std::array<std::string, 3> special; // required KVL:OZELSAHA1..3; blank = any
    std::string groupFrom; // 'G' and 'A'
    std::string groupTo;
    std::string purposeFrom; // 'A'
    std::string purposeTo;
    std::int32_t today = 0; // the report date of the heading; 0 = the system's date
};

enum class ReportOutcome {
    Completed,  // every asset of the walk was evaluated and the totals printed
    NoRecords,  // the driving file had nothing in the range: said, nothing printed
    NotOpened,  // nothing to print to (the raw printer, the workbook's folder)
    Stopped,    // a record or row filter could not be evaluated (said); no totals
    Cancelled,  // the user pressed Cancel; no totals
};

struct AssetReportResult {
    ReportOutcome outcome = ReportOutcome::Completed;
    bool taken = false;       // an asset reached its detail line
    PageDocument pages;       // a page or "LPQ" printer run's pages, for the preview
    std::string workbookFile; // an Excel run's workbook, once written
};

// The caption and text of the message when the walk finds nothing in its range.
inline constexpr std::string_view NoRecordsCaption = "No Records";
inline constexpr std::string_view NoRecordsText = "There are no records available to process.";

// The four runners, and the choice among them by options.layout ('D' for anything else).
AssetReportResult TnmKorvelanRapKvl(runtime::Thread& thread, const AssetReportOptions& o);
AssetReportResult TnmKorvelanRapGrub(runtime::Thread& thread, const AssetReportOptions& o);
AssetReportResult TnmKorvelanRapAmac(runtime::Thread& thread, const AssetReportOptions& o);
AssetReportResult TnmKorvelanRapTrh(runtime::Thread& thread, const AssetReportOptions& o);
AssetReportResult runAssetReport(runtime::Thread& thread, const AssetReportOptions& o);

} // namespace korvelan::reports
