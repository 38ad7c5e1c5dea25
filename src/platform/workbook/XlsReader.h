// Reading the cells of an Excel 97-2003 workbook (.xls) with freexl: the first sheet, cell by
// cell, each cell as a number, a text (UTF-8) or a date, a date given as its serial in the
// 1900 date system (1 = 1 January 1900), as Excel itself gives a date cell's value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvelan::workbook {

// Why a workbook could not be read.
enum class XlsError {
    None,     // read: the cells can be asked for
    Missing,  // no such file
    Unopened, // the file is there but could not be opened for reading
    Xlsx,     // an Excel 2007 or later workbook (a zip archive), not an .xls
    NotXls,   // not a workbook of any kind freexl knows
    Damaged,  // a workbook whose inner structure is broken
    Password, // protected by a password: its cells are encrypted
    NoSheet,  // a workbook without a worksheet
    Charset,  // its texts are in a character set that cannot be converted
    NoMemory, // not enough memory to read it
};

struct XlsCell {
    enum class Kind {
        Empty,  // a blank cell, or one outside the sheet
        Number, // number holds the value
        Text,   // text holds the value, UTF-8
        Date,   // number holds the serial (a fraction for a time of day)
    };
    Kind kind = Kind::Empty;
    double number = 0;
    std::string text;
};

// The serial (1900 date system, with Excel's 29 February 1900 as serial 60) of a date and
// time as freexl gives it: "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS". 0 for a text of
// another form.
double xlsSerialOf(const std::string& dateText);

class XlsReader {
public:
    XlsReader() = default;
    ~XlsReader();
    XlsReader(const XlsReader&) = delete;
    XlsReader& operator=(const XlsReader&) = delete;

    // Opens a workbook and its first sheet. A reader that was open is closed first.
    XlsError open(const std::string& path);
    void close();
    bool isOpen() const { return handle_ != nullptr; }

    // The sheet's extent: the last row and column that hold anything (0 for an empty sheet).
    std::uint32_t rows() const { return rows_; }
    std::uint32_t columns() const { return columns_; }

    // A cell by row and column, both counted from 1 as in Excel; Empty outside the sheet,
    // and for a cell freexl cannot read.
    XlsCell cell(std::uint32_t row, std::uint32_t column) const;

    // A cell's value as a number: a number or a date's serial as it is, a text that is a
    // number (blanks around it allowed, '.' as decimal point) as that number, anything else 0.
    double number(std::uint32_t row, std::uint32_t column) const;
    // The same, none for a text that is not a number (an empty or blank cell reads 0).
    std::optional<double> numberIfAny(std::uint32_t row, std::uint32_t column) const;
    // A cell's value as a text: a text as it is, a number (or a date's serial) in its
    // shortest decimal form that reads back as the same number ("2004", "12.5"), blank "".
    std::string text(std::uint32_t row, std::uint32_t column) const;

private:
    const void* handle_ = nullptr;
    std::uint32_t rows_ = 0;
    std::uint32_t columns_ = 0;
};

} // namespace korvelan::workbook
