// Field access on record buffers. Numbers are copied with memcpy because fields sit at any
// byte offset; the stored form is little-endian, which is this machine's order.
#include "dictionary/Field.h"

#include "platform/calendar/Calendar.h"
#include "platform/text/Text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace korvelan::dictionary {

// loadAt and saveAt copy bytes without reordering them. On a big-endian machine a SHORT stored as
// the bytes 01 00 would read as 256 instead of 1, so the build stops there.
static_assert(std::endian::native == std::endian::little,
              "record images are little-endian and are copied as they are in memory");
// A REAL is moved as sizeof(double) raw bytes; another width would spill into the neighbouring
// field and another format would misread the stored numbers.
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

using store::FieldDef;
using store::FieldType;

namespace {

// loadAt and saveAt check nothing themselves, so their callers go through this test first. The
// type matters as much as the index, because it decides how many bytes are copied.
bool usable(const FieldDef& field, FieldType type, int index) {
    return field.type == type && validIndex(field, index);
}

template <typename T> T loadAt(const char* rec, const FieldDef& field, int index) {
    T value{};
    std::memcpy(&value, rec + field.offsetOf(index), sizeof value);
    return value;
}

// The number of bytes comes from T and not from field.size, so T must be the type that belongs to
// the field: an int passed for a SHORT would write 4 bytes and overwrite what follows.
template <typename T> void saveAt(char* rec, const FieldDef& field, int index, T value) {
    std::memcpy(rec + field.offsetOf(index), &value, sizeof value);
}

// Strips spaces and tabs only; a line break stays and makes parseNumber refuse the text. The
// result is a view into the caller's characters.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Reads a whole text as a finite double; a blank text is 0.
bool parseNumber(std::string_view text, double& out) {
    text = trimBlanks(text);
    if (text.empty()) {
        out = 0;
        return true;
    }
    // from_chars accepts a leading minus but not a plus, so the plus is taken off first.
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    // from_chars ignores the locale: the decimal sign is a point, and "2,5" stops at the comma.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the end of the text refuses "12x", which from_chars alone would read as 12. The
    // isfinite test is needed because from_chars also reads "inf" and "nan".
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Reads a whole number within [low, high]; a fraction is refused.
bool parseWhole(std::string_view text, double low, double high, double& out) {
    double value = 0;
    // "7.0" passes as 7 and "7.5" is refused. The range test must come before the callers cast to
    // an integer type, since casting a double that does not fit is undefined.
    if (!parseNumber(text, value) || value != std::trunc(value) || value < low || value > high)
        return false;
    out = value;
    return true;
}

// fromDayNumber marks a number it has no date for with year 0. The number 0 itself means no date,
// and setDate lets it through before asking here.
bool isCalendarDay(std::int32_t day) {
    return calendar::fromDayNumber(day).year != 0;
}

} // namespace

bool validIndex(const FieldDef& field, int index) {
    return index >= 1 && index <= field.dim;
}

std::string getText(const char* rec, const FieldDef& field, int index) {
    if (!validIndex(field, index))
        return {};
    if (field.type == FieldType::String)
        return text::getPadded(rec + field.offsetOf(index), field.size);
    if (field.type == FieldType::CString)
        return text::getCString(rec + field.offsetOf(index), field.size);
    return {};
}

// True means the field was written, not that the whole text fitted.
bool setText(char* rec, const FieldDef& field, std::string_view utf8, int index) {
    if (!validIndex(field, index))
        return false;
    if (field.type == FieldType::String) {
        text::putPadded(rec + field.offsetOf(index), field.size, utf8);
        return true;
    }
    if (field.type == FieldType::CString) {
        text::putCString(rec + field.offsetOf(index), field.size, utf8);
        return true;
    }
    return false;
}

double getReal(const char* rec, const FieldDef& field, int index) {
    return usable(field, FieldType::Real, index) ? loadAt<double>(rec, field, index) : 0.0;
}

bool setReal(char* rec, const FieldDef& field, double value, int index) {
    if (!usable(field, FieldType::Real, index))
        return false;
    saveAt(rec, field, index, value);
    return true;
}

std::int16_t getShort(const char* rec, const FieldDef& field, int index) {
    return usable(field, FieldType::Short, index) ? loadAt<std::int16_t>(rec, field, index) : 0;
}

bool setShort(char* rec, const FieldDef& field, std::int16_t value, int index) {
    if (!usable(field, FieldType::Short, index))
        return false;
    saveAt(rec, field, index, value);
    return true;
}

std::uint8_t getByte(const char* rec, const FieldDef& field, int index) {
    return usable(field, FieldType::Byte, index) ? loadAt<std::uint8_t>(rec, field, index) : 0;
}

bool setByte(char* rec, const FieldDef& field, std::uint8_t value, int index) {
    if (!usable(field, FieldType::Byte, index))
        return false;
    saveAt(rec, field, index, value);
    return true;
}

std::int32_t getDate(const char* rec, const FieldDef& field, int index) {
    if (!usable(field, FieldType::Date, index))
        return 0;
    // The four stored bytes are not a day number, so dates go through the calendar functions and
    // not through loadAt and saveAt.
    return calendar::readStoredDate(
        reinterpret_cast<const unsigned char*>(rec + field.offsetOf(index)));
}

bool setDate(char* rec, const FieldDef& field, std::int32_t day, int index) {
    if (!usable(field, FieldType::Date, index) || (day != 0 && !isCalendarDay(day)))
        return false;
    calendar::writeStoredDate(reinterpret_cast<unsigned char*>(rec + field.offsetOf(index)), day);
    return true;
}

std::string formatReal(double value) {
    if (value == 0)
        return "0"; // also for -0
    // Fixed notation without a precision gives the shortest digits that read back exactly.
    char buf[400];
    // The longest fixed forms, those of the tiniest fractions, stay under 330 characters, so the
    // buffer has room to spare.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc())
        return {};
    return std::string(buf, end);
}

std::string valueText(const char* rec, const FieldDef& field, int index) {
    switch (field.type) {
    case FieldType::String:
    case FieldType::CString:
        return getText(rec, field, index);
    case FieldType::Real:
        return formatReal(getReal(rec, field, index));
    case FieldType::Short:
        return std::to_string(getShort(rec, field, index));
    case FieldType::Byte:
        // to_string takes the byte as an integer, so 65 becomes "65" and not "A".
        return std::to_string(getByte(rec, field, index));
    case FieldType::Date:
        return std::to_string(getDate(rec, field, index));
    }
    return {};
}

// Numbers are parsed into value first and the setter runs only when that succeeded, so a refused
// text leaves the buffer as it was. A new FieldType needs a case here and in valueText.
bool setFromText(char* rec, const FieldDef& field, std::string_view text, int index) {
    if (!validIndex(field, index))
        return false;
    double value = 0;
    switch (field.type) {
    case FieldType::String:
    case FieldType::CString:
        return setText(rec, field, text, index);
    case FieldType::Real:
        return parseNumber(text, value) && setReal(rec, field, value, index);
    case FieldType::Short:
        return parseWhole(text, std::numeric_limits<std::int16_t>::min(),
                          std::numeric_limits<std::int16_t>::max(), value) &&
               setShort(rec, field, static_cast<std::int16_t>(value), index);
    case FieldType::Byte:
        return parseWhole(text, 0, 255, value) &&
               setByte(rec, field, static_cast<std::uint8_t>(value), index);
    case FieldType::Date:
        // Two checks apply: parseWhole keeps the cast in range, then setDate refuses numbers that
        // are no calendar day. A blank text becomes 0 and so stores no date.
        return parseWhole(text, 0, std::numeric_limits<std::int32_t>::max(), value) &&
               setDate(rec, field, static_cast<std::int32_t>(value), index);
    }
    return false;
}

} // namespace korvelan::dictionary
