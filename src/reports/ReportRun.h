// One run of a user-defined report: the loaded definition's column list (RPQ) with its
// current values and level totals, the cells of the Excel row being built (EXCQ), the
// report heading (GloRaporText), the record filters, and the evaluator with which the
// runner evaluates the stored expressions against the thread's record buffers.
//
// Each run owns all of this, so two report runs on two threads never mix their columns,
// totals or rows.
//
//   ReportRun run(thread);
//   run.evaluator().bindings().bindVariable("Yil", yil);   // the runner's live names
//   run.RaporTanimYukle("1", "12");
//   run.rewriteYdaf();
//   ... per asset: run.applyRecordFilters(), run.evaluateColumns(), then
//   run.RaporSatirHazirla("D", LineSize, line, 1)  // the line and run.cells()
#pragma once

#include "platform/evaluator/Evaluator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::reports {

// The length of the line buffer every caller of RaporSatirHazirla passes.
inline constexpr std::size_t LineSize = 255;
// Levels: 1 the detail line; 2, 3 and 4 the total lines the runners print; 5 only collects.
inline constexpr int LevelCount = 5;
// Longest text value of a kind-S column (bytes of its Windows-1254 form).
inline constexpr std::size_t TextValueSize = 50;
// Longest column expression that reaches a run (bytes of its Windows-1254 form).
inline constexpr std::size_t ExpressionSize = 255;

// An entry of RPQ: one column line of the loaded definition. Texts are UTF-8.
struct ReportColumn {
    std::string fieldKod;          // RPQ:FIELDKOD: the value expression, at most 255 bytes
    char ntlk = ' ';               // RPQ:NTLK: 'S' text, 'D' number, 'T' date, 'F' formula
    std::int16_t siraNo = 0;       // RPQ:SIRANO: order number, the list's key
    std::int16_t uzunluk = 0;      // RPQ:UZUNLUK: width in characters
    std::array<std::string, 3> ad; // RPQ:AD: heading lines 1 and 2, line 3 fifty "="
    std::string sDeger;            // RPQ:SDEGER: current text value (kind S), 50 bytes at most
    // RPQ:DEGER: element 0 the current value (kinds D, T, F), elements 1 to 4 the running
    // totals of levels 2 to 5.
    std::array<double, LevelCount> deger{};
    char yaz = ' ';        // RPQ:YAZ: 'E' printed and sent to Excel, else only evaluated
    std::string formul;    // RPQ:FORMUL: formula of a kind-F column
    std::string frml;      // RPQ:FRML: display picture
    std::string baglanti;  // RPQ:BAGLANTI: loaded with the definition, read by no run
    std::string filtre;    // RPQ:FILTRE: row filter
    std::string sonYilYaz; // RPQ:SONYILYAZ: 'E' when a 0 takes the last year's value
    char topla = ' ';      // RPQ:TOPLA: 'E' when the column keeps level totals

    bool printed() const { return yaz == 'E'; }
    bool totalled() const { return topla == 'E'; }
};

// An entry of EXCQ: one cell of the Excel row, left to right. Texts are UTF-8.
struct ExcelCell {
    char ntlk = 'S';    // EXCQ:NTLK: 'S' text, 'D' number, 'T' date (a day number)
    double deger = 0;   // EXCQ:DEGER: the value of a D or T cell
    std::string sDeger; // EXCQ:SDEGER: the text of an S cell
    std::string frml;   // EXCQ:FRML: the picture the cell's number format comes from

    bool operator==(const ExcelCell&) const = default;
};

// What the record filters make of an asset.
enum class FilterOutcome {
    Keep,     // every filter kept it
    LeaveOut, // a filter gave "0": no line, no totals
    Stop,     // a filter could not be evaluated: its message was shown, the run ends
};

class ReportRun {
public:
    // The evaluator reads the fields of the thread's record buffers (recordFields).
    explicit ReportRun(runtime::Thread& thread);
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // The evaluator of the run's expressions; the runner binds its names here.
    evaluator::Evaluator& evaluator() { return evaluator_; }

    // Loads the definition of that family ("1" or "10") and number (decimal digits) from
    // the Rapor and DRapor files: the column lines in order-number order with their values
    // and totals at zero, the heading, the line width and the record filters. Replaces what
    // was loaded before. A read error on the column lines is shown by HataKontrol with
    // "Next(DRapor)" and the lines read so far stay. The thread's Rapor and DRapor buffers
    // are left on the definition.
    void RaporTanimYukle(std::string_view family, std::string_view number);

    // Builds one line from the columns and, with it, the cells of one Excel row (emptied
    // first). kind "B": heading line level (1, 2, or 3, the "=" line); "S": the "=" underline
    // of the totalled columns (no cells); "D": the detail line (level 1) or the total line
    // of level 2 to 5, which also carries the totals: each totalled number column's value
    // of that level goes into the next level and is cleared. line becomes exactly size
    // bytes of Windows-1254 text, blank-padded; columns not printed take no place.
    void RaporSatirHazirla(std::string_view kind, std::size_t size, std::string& line, int level);
    // Carries the totals of level (2 to 4) into the next level as its total line would,
    // without a line: for a level whose line is not printed.
    void carryTotals(int level);

    // The family-"1" runners report the asset's accumulated revaluation fund as the fund
    // they compute: in each column expression the first "KVL:BIRIKMISDEGERLEMEFONU"
    // (exactly so written) becomes "YDAF"; the rest of the expression stays whole.
    void rewriteYdaf();

    // The record filters 1 to 3 of the definition, each not blank evaluated in turn:
    // "" shows "1. Filtre Yanlış" (by number) and stops, "0" leaves the asset out and ends
    // the filtering, anything else keeps it.
    FilterOutcome applyRecordFilters();

    // A formula with its "$nn" references replaced: the text of the current value of the
    // column with order number nn, or "0" when none has it (see ReportExpressions.cpp).
    std::string expandFormula(std::string_view formula) const;

    // The column's value from its expression: kind S the text result cut to 50 bytes; D and
    // T the result read as a number (0 when it reads as none); F the expanded formula's.
    void computeValue(ReportColumn& column);
    // The column's row filter, when not blank: "" shows "Filtre Yanlış" and gives false (the
    // run stops); "0" clears the value for this line (text blank, D and F 0; a date stays).
    bool applyRowFilter(ReportColumn& column);
    // Every column in order: its value, then substitute (a runner's substitutions, when
    // given), then its row filter. False when a row filter stopped the run.
    bool evaluateColumns(const std::function<void(ReportColumn&)>& substitute = {});

    // RPQ, in ascending order number.
    std::vector<ReportColumn>& columns() { return columns_; }
    const std::vector<ReportColumn>& columns() const { return columns_; }
    // EXCQ: the cells of the last line built.
    const std::vector<ExcelCell>& cells() const { return cells_; }
    // Empties EXCQ, as writing the row does.
    void clearCells() { cells_.clear(); }
    // GloRaporText: the heading of the definition loaded last.
    const std::string& heading() const { return heading_; }
    // RAP:UZUNLUK of the definition loaded last: its line width.
    std::int16_t lineWidth() const { return lineWidth_; }
    // RAP:FILTRE1 to RAP:FILTRE3 of the definition loaded last.
    const std::array<std::string, 3>& recordFilters() const { return filters_; }

private:
    runtime::Thread& thread_;
    evaluator::Evaluator evaluator_;
    std::vector<ReportColumn> columns_;
    std::vector<ExcelCell> cells_;
    std::string heading_;
    std::int16_t lineWidth_ = 0;
    std::array<std::string, 3> filters_;
};

} // namespace korvelan::reports
