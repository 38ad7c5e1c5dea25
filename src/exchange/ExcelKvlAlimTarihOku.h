// The take-over of assets with their purchase data from a workbook ("OMaliyet.xls"): one new
// asset a row from row 5, with equal yearly depreciation rates from its life.
#pragma once

#include "exchange/ExcelImport.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::exchange {

inline constexpr std::string_view OMaliyetWorkbook = "OMaliyet.xls";
// The import window's first line while the rows are walked.
inline constexpr std::string_view OMaliyetStage =
    "Özel Maliyet Excel Korvelan Bilgileri Aktarılıyor";
inline constexpr std::uint32_t OMaliyetFirstRow = 5;
// An Excel serial plus this is the day number of the date (serial 1 gives 31 December 1899, so
// that every serial after Excel's fictitious 29 February 1900 reads as the date Excel shows).
inline constexpr std::int32_t SerialToDay = 36161;

// Reads the workbook at path and walks its first sheet from row 5 until a row without a code:
// code, name, purchase date (a serial), unit price, quantity, amount, life, first fiscal year
// and month in columns 1 to 9. Each row becomes a new fixture ('D') of the normal method
// ('N') in group "O" with its whole quantity remaining and the rates of equal shares from its
// life, added to the asset file; every other field is blank. A row whose code, name or year
// holds a character the record cannot, a row without a purchase date, with one typed as text, a
// month that is not a whole number a month field holds, a life outside 1 to 75 years or a code
// already in the file is skipped and named. Progress and the closing count go to ui, whose Cancel
// stops the walk after the row in hand.
ImportResult readOMaliyetWorkbook(runtime::Thread& thread, const std::string& path,
                                  runtime::Ui& ui);

} // namespace korvelan::exchange
