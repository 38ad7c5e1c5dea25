// The take-over of the fiscal year 2004's accrual values from a workbook ("Tahakkuk.xls"):
// one asset a row from row 4, its seven values written into element 2004 of its accrual
// record's arrays, the differences and the remaining value derived from them.
#pragma once

#include "exchange/ExcelImport.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::exchange {

inline constexpr std::string_view TahakkukWorkbook = "Tahakkuk.xls";
// The import window's first line while the rows are walked.
inline constexpr std::string_view TahakkukStage = "Excel Tahakkuk Bilgileri Aktarılıyor";
inline constexpr std::uint32_t TahakkukFirstRow = 4;
// The fiscal year whose values the workbook holds.
inline constexpr int TahakkukYear = 2004;

// Reads the workbook at path and walks its first sheet from row 4: column 1 is the asset
// code (its first 15 characters, found without regard to case); an empty code, or one that
// is not in the asset file, ends the walk. For an asset whose accrual record exists and
// whose first fiscal year puts 2004 within its 75 yearly elements, element i of the arrays
// takes columns 11 to 17 (cost, depreciation, old and new net value, revalued cost,
// accumulated depreciation, the year's charge); the revaluation fund becomes 0, the revalued
// depreciation the accumulated depreciation less the charge and the depreciation difference
// that less the depreciation, all from the unrounded cells; then the ten values are rounded
// to whole units and the remaining value is the revalued cost less the accumulated
// depreciation. Other rows are skipped and named. Files are opened for the walk; progress
// and the closing count go to ui, whose Cancel stops the walk after the row in hand.
ImportResult readTahakkukWorkbook(runtime::Thread& thread, const std::string& path,
                                  runtime::Ui& ui);

} // namespace korvelan::exchange
