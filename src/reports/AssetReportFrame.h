// What the four year-based runners share around their walks: the files they open, the
// company record, the definition loaded at the open step with its YDAF rewrite, the output
// with the heading and its range lines, the asset evaluation, and the lines they send:
// detail lines, header lines, the underline and total lines with their labels.
#pragma once

#include "dictionary/Layouts.h"
#include "reports/AssetReport.h"
#include "reports/KvlSatiriDegerlendir.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRun.h"
#include "runtime/Thread.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::reports {

// The labels of the range lines, 16 characters each.
inline constexpr std::string_view PurposeRangeLabel = "Korvelan Amaç : ";
inline constexpr std::string_view GroupRangeLabel = "Korvelan Grup : ";
inline constexpr std::string_view CodeRangeLabel = "Korvelan Kod  : ";
inline constexpr std::string_view DateRangeLabel = "Alım Tarihi   : ";
// The label of the grand total line, over its first 13 characters.
inline constexpr std::string_view GrandTotalLabel = "GENEL TOPLAM ";

struct FrameShape {
    std::string_view procedure; // the runner's name, registered while it runs
    bool grouped = false;       // bold layout, numbers to the workbook as formatted texts,
                                // an empty line after the range lines
};

class AssetReportFrame {
public:
    AssetReportFrame(runtime::Thread& thread, const AssetReportOptions& options, FrameShape shape);
    // The files' reads in batches end with the frame, however the run ended.
    ~AssetReportFrame();
    AssetReportFrame(const AssetReportFrame&) = delete;
    AssetReportFrame& operator=(const AssetReportFrame&) = delete;

    // Set-up: the files of every runner and the runner's own, then the company record.
    // False when one cannot be opened (the access layer has said why). The run only reads
    // them, so they are read in batches (the driver's snapshots) until the run ends.
    bool setUp(std::initializer_list<dictionary::FileId> own = {});
    // The walk of a file is a batch walk (the driver's quick scan), until the run ends.
    void quickScan(dictionary::FileId id);
    // The driving file has nothing in the range: says so; nothing is printed.
    AssetReportResult noRecords();
    // The open step: the definition, the output with its heading, the YDAF rewrite, the
    // asset evaluation. False when there is nothing to print to.
    bool open(std::vector<std::string> rangeLines);

    KvlSatiriDegerlendir& evaluation() { return *evaluation_; }
    ReportRun& run() { return run_; }
    ReportOutput& output() { return *output_; }
    const AssetReportOptions& options() const { return options_; }
    runtime::Thread& thread() { return thread_; }

    // Shows how far the walk is; false once the user asked to stop.
    bool progress(std::int64_t done, std::int64_t total);
    // Whether the user asked to stop (for walks whose progress moves seldom).
    bool cancelRequested();

    // The asset's line, built from its columns (its totalled values go into level 2), sent
    // when the detail option is on. Marks the report as having taken an asset.
    void sendDetail();
    // A text line: on a printer as it is, in the workbook into column 1 of a row of that
    // colour (RedRow, BlueRow).
    void sendText(std::string_view utf8, int colourIndex);
    // The underline of the totalled columns.
    void sendUnderline();
    // The total line of a level, its first labelWidth bytes taken by the label (padded with
    // blanks or cut); in the workbook a row of that colour.
    void sendTotal(int level, std::string_view labelUtf8, std::size_t labelWidth,
                   int colourIndex);
    // The closing lines of every layout: the underline, the grand total at level.
    void sendGrandTotal(int level);
    // An empty line.
    void sendEmpty();

    bool taken() const { return taken_; }
    // The end step: the page end, the raw job closed, the workbook written; the result.
    AssetReportResult finish(ReportOutcome outcome);

private:
    void endBatches();

    runtime::Thread& thread_;
    const AssetReportOptions& options_;
    FrameShape shape_;
    runtime::ProcedureScope scope_;
    runtime::OpenedFiles files_;
    ReportRun run_;
    std::unique_ptr<ReportOutput> output_;
    std::unique_ptr<KvlSatiriDegerlendir> evaluation_;
    std::vector<dictionary::FileId> scanned_;
    std::vector<dictionary::FileId> batched_; // read in batches until the end step
    bool taken_ = false;
};

// Today's day number by the system's clock: the report date when the caller gives none.
std::int32_t systemToday();

// The range line of a code range, showing the bounds as typed.
std::string codeRangeLine(std::string_view label, std::string_view from, std::string_view to,
                          std::size_t fieldWidth);
// Whether a code lies within from..to (to = the runner's default upper code when blank),
// as the keys compare codes.
bool inCodeRange(std::string_view code, std::string_view from, std::string_view to,
                 std::string_view defaultTo);

} // namespace korvelan::reports
