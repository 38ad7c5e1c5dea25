// The .xls reader on freexl. freexl hands a date cell over as a "YYYY-MM-DD" text (already
// moved to the 1900 system when the workbook counts from 1904); the serial is rebuilt from
// it, so that a caller sees what Excel shows as the cell's value.
#include "platform/workbook/XlsReader.h"

#include "platform/calendar/Calendar.h"

#include <freexl.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace korvelan::workbook {

namespace {

// 30 December 1899, the day before serial 1 once Excel's 29 February 1900 is behind.
const std::int32_t SerialZeroDay = calendar::dayNumber(1899, 12, 30);

// The whole text has to be consumed: from_chars stops quietly at the first character it can't use,
// so "1x" is refused by comparing the end pointer. In that case out already holds 1, so a caller
// looks at the result before it uses out.
bool parseDigits(std::string_view s, int& out) {
    if (s.empty()) {
        return false;
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// "HH:MM:SS" as a fraction of a day; -1 when it is not of that form.
double timeFraction(std::string_view s) {
    int h = 0;
    int m = 0;
    int sec = 0;
    if (s.size() != 8 || s[2] != ':' || s[5] != ':' || !parseDigits(s.substr(0, 2), h) ||
        !parseDigits(s.substr(3, 2), m) || !parseDigits(s.substr(6, 2), sec)) {
        return -1;
    }
    // "18:00:00" gives 64800 / 86400 = 0.75.
    return (h * 3600.0 + m * 60.0 + sec) / 86400.0;
}

// "YYYY-MM-DD" as a serial; -1 when it is not a date.
double dateSerial(std::string_view s) {
    int y = 0;
    int m = 0;
    int d = 0;
    if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !parseDigits(s.substr(0, 4), y) ||
        !parseDigits(s.substr(5, 2), m) || !parseDigits(s.substr(8, 2), d)) {
        return -1;
    }
    // January and February 1900 come before the day Excel counts that never was; freexl
    // gives serial 60 as "1900-02-29".
    if (y == 1900 && m == 1 && d >= 1 && d <= 31) {
        return d;
    }
    // Day 29 must be caught here, before the calendar sees it, since 1900 had no such day: 31 + 29
    // = 60.
    if (y == 1900 && m == 2 && d >= 1 && d <= 29) {
        return 31 + d;
    }
    // From 1 March 1900 plain day counting agrees with Excel: that day is 61 days after 30
    // December 1899, right behind serial 60. A dayNumber of 0 is taken as no date.
    const std::int32_t day = calendar::dayNumber(y, m, d);
    return day == 0 ? -1 : static_cast<double>(day - SerialZeroDay);
}

// Fixed notation without a precision gives the fewest digits that read back as the same double,
// and no exponent. The longest such text, for the tiniest values, is under 400 characters.
std::string shortest(double value) {
    std::array<char, 400> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string();
}

// Doesn't depend on the locale: "1,5" is refused because parsing stops at the comma. A text of
// blanks alone is refused too, which numberIfAny has to allow for.
bool parseNumber(std::string_view s, double& out) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return false;
    }
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    // from_chars takes a leading minus but not a plus.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// What a file starts with: an .xls is a compound document, an Excel 2007 (or later)
// workbook a zip archive (a local file header).
enum class Signature { Compound, Zip, Other };

Signature signatureOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 8> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // A file that can't be opened or is shorter than the buffer leaves zeros in head; the count
    // tells read bytes from those, and such a file ends up as Other.
    const std::streamsize got = in.gcount();
    constexpr std::array<unsigned char, 8> Compound = {0xD0, 0xCF, 0x11, 0xE0,
                                                       0xA1, 0xB1, 0x1A, 0xE1};
    if (got == 8 && head == Compound) {
        return Signature::Compound;
    }
    if (got >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4) {
        return Signature::Zip;
    }
    return Signature::Other;
}

// Codes that speak for themselves are translated first. For the rest the file's first bytes
// decide, so that an .xlsx renamed to .xls is reported as Xlsx and not as Damaged.
XlsError errorOf(int code, const std::string& path) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return XlsError::Unopened;
    case FREEXL_INSUFFICIENT_MEMORY:
        return XlsError::NoMemory;
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return XlsError::Charset;
    default:
        break;
    }
    switch (signatureOf(path)) {
    case Signature::Zip:
        return XlsError::Xlsx;
    case Signature::Other:
        return XlsError::NotXls;
    case Signature::Compound:
        break;
    }
    return XlsError::Damaged;
}

} // namespace

// The length picks the form: 8 for a time, 19 for date and time, and dateSerial itself refuses
// what is not 10 long. "2004-01-01 06:00:00" gives 37987 + 0.25.
double xlsSerialOf(const std::string& dateText) {
    const std::string_view s = dateText;
    if (s.size() == 8) {
        const double t = timeFraction(s);
        return t < 0 ? 0 : t;
    }
    if (s.size() == 19 && s[10] == ' ') {
        const double d = dateSerial(s.substr(0, 10));
        const double t = timeFraction(s.substr(11));
        // One bad half voids the whole, so a date never comes back with its time silently dropped.
        return d < 0 || t < 0 ? 0 : d + t;
    }
    const double d = dateSerial(s);
    return d < 0 ? 0 : d;
}

XlsReader::~XlsReader() {
    close();
}

// Can be called repeatedly; open relies on it both to start afresh and to back out of a
// half-finished opening.
void XlsReader::close() {
    if (handle_ != nullptr) {
        freexl_close(handle_);
        handle_ = nullptr;
    }
    rows_ = 0;
    columns_ = 0;
}

// Whatever error is returned, the reader is left closed, with no rows and no columns.
XlsError XlsReader::open(const std::string& path) {
    close();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::filesystem::exists(path, ec) ? XlsError::Unopened : XlsError::Missing;
    }
    const void* handle = nullptr;
    const int code = freexl_open(path.c_str(), &handle);
    if (code != FREEXL_OK) {
        // freexl asks to be closed even when the open failed.
        if (handle != nullptr) {
            freexl_close(handle);
        }
        return errorOf(code, path);
    }
    // From here on the handle belongs to the reader, and every failure below goes through close().
    handle_ = handle;
    unsigned int info = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED) {
        close();
        return XlsError::Password;
    }
    // The sheet must be selected before its dimensions are asked for, and the later cell reads go
    // to the selected sheet as well.
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0 ||
        freexl_select_active_worksheet(handle_, 0) != FREEXL_OK) {
        close();
        return XlsError::NoSheet;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK) {
        close();
        return XlsError::Damaged;
    }
    rows_ = rows;
    columns_ = columns;
    return XlsError::None;
}

XlsCell XlsReader::cell(std::uint32_t row, std::uint32_t column) const {
    XlsCell out;
    // Rejecting 0 here keeps row - 1 and column - 1 from wrapping around. The narrowing of the
    // column below loses nothing, since columns_ came from an unsigned short.
    if (handle_ == nullptr || row < 1 || column < 1 || row > rows_ || column > columns_) {
        return out;
    }
    FreeXL_CellValue value{};
    if (freexl_get_cell_value(handle_, row - 1, static_cast<unsigned short>(column - 1), &value) !=
        FREEXL_OK) {
        return out;
    }
    switch (value.type) {
    case FREEXL_CELL_INT:
        out.kind = XlsCell::Kind::Number;
        out.number = value.value.int_value;
        break;
    case FREEXL_CELL_DOUBLE:
        out.kind = XlsCell::Kind::Number;
        out.number = value.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        if (value.value.text_value != nullptr) {
            out.kind = XlsCell::Kind::Text;
            // The assignment copies the text, so the returned cell doesn't depend on freexl's
            // memory.
            out.text = value.value.text_value;
        }
        break;
    // All three arrive as text. One that xlsSerialOf can't read is still a Date, with serial 0.
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        if (value.value.text_value != nullptr) {
            out.kind = XlsCell::Kind::Date;
            out.number = xlsSerialOf(value.value.text_value);
        }
        break;
    default:
        break;
    }
    return out;
}

double XlsReader::number(std::uint32_t row, std::uint32_t column) const {
    const XlsCell c = cell(row, column);
    double value = 0;
    switch (c.kind) {
    case XlsCell::Kind::Number:
    case XlsCell::Kind::Date:
        return c.number;
    case XlsCell::Kind::Text:
        return parseNumber(c.text, value) ? value : 0;
    case XlsCell::Kind::Empty:
        break;
    }
    return 0;
}

// Blank text must be let through explicitly because parseNumber refuses it: "abc" gives none, "  "
// gives 0 and " +7 " gives 7. A cell outside the sheet also gives 0, not none.
std::optional<double> XlsReader::numberIfAny(std::uint32_t row, std::uint32_t column) const {
    const XlsCell c = cell(row, column);
    double value = 0;
    if (c.kind == XlsCell::Kind::Text && c.text.find_first_not_of(" \t") != std::string::npos &&
        !parseNumber(c.text, value)) {
        return std::nullopt;
    }
    return number(row, column);
}

// A date comes out as its serial, not as a calendar date: noon on 1 January 2004 is "37987.5".
std::string XlsReader::text(std::uint32_t row, std::uint32_t column) const {
    const XlsCell c = cell(row, column);
    switch (c.kind) {
    case XlsCell::Kind::Number:
    case XlsCell::Kind::Date:
        return shortest(c.number);
    case XlsCell::Kind::Text:
        return c.text;
    case XlsCell::Kind::Empty:
        break;
    }
    return {};
}

} // namespace korvelan::workbook
