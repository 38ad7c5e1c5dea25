// Writing worksheets as an .xlsx workbook with libxlsxwriter. Every cell of the model
// already holds its whole format (column and row formats merged in), which matters
// because the file's cell format replaces its column's format rather than adding to it.
#pragma once

#include "platform/workbook/Sheet.h"

#include <string>
#include <vector>

namespace korvelan::workbook {

// Writes the sheets, in order, as the workbook file at path (replacing a file there); the
// first sheet is the one shown on opening. An empty text on success, else what went
// wrong; a file that could not be written whole is removed.
std::string writeXlsx(const std::vector<const Sheet*>& sheets, const std::string& path);

} // namespace korvelan::workbook
