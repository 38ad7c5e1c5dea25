// Writing worksheets as an .xlsx workbook with libxlsxwriter in its constant-memory mode: the
// rows go to the file as they pass, so a sheet of any length needs the memory of a few rows.
// Every cell of the model already holds its whole format (column and row formats merged
// in), which matters because the file's cell format replaces its column's format rather
// than adding to it.
//
// The library writes its temporary files without checking the writes, so a full disk would
// leave a sheet cut short in a file that looks whole. Its temporary files therefore go in a
// private folder beside the workbook, and the finished file is read back whole (every
// entry's size and checksum, every part complete, every row there) before it is put where
// the user finds it; a file that fails is removed.
#pragma once

#include "platform/workbook/Sheet.h"

#include <memory>
#include <string>
#include <vector>

namespace korvelan::workbook {

class WorkbookFile {
public:
    // Starts a workbook to be placed in folder; nothing appears there before place.
    explicit WorkbookFile(const std::string& folder);
    // Removes the private folder and whatever is left in it.
    ~WorkbookFile();
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    // Adds sheet as the next sheet of the file; its rows are written with pass and finish.
    bool add(Sheet& sheet);
    // Writes the rows of sheet up to throughRow and drops them from it.
    void pass(Sheet& sheet, int throughRow);
    // Writes the rows left, the columns, the zoom and the selection, closes the file and
    // reads it back. An empty text when it is whole, else what went wrong.
    std::string finish();
    // Puts the finished file at path: a file there is replaced when replace is set; else
    // a taken name fails and sets taken. An empty text on success, else what went wrong.
    std::string place(const std::string& path, bool replace, bool* taken = nullptr);

    // The first failure so far; empty while everything went well.
    const std::string& error() const { return error_; }

private:
    struct Book;
    std::unique_ptr<Book> book_;
    std::string error_;
};

// Reads the workbook at path back whole: every entry to its end (its size and checksum),
// every XML part to its closing tag, and rows[i] rows in the i-th worksheet. An empty text
// when all holds, else what does not.
std::string verifyXlsx(const std::string& path, const std::vector<long>& rows);

// Writes the sheets, in order, as the workbook file at path (replacing a file there); the
// first sheet is the one shown on opening. An empty text on success, else what went
// wrong; a file that could not be written whole is not left at path.
std::string writeXlsx(const std::vector<const Sheet*>& sheets, const std::string& path);

} // namespace korvelan::workbook
