// Typed reading and writing of one field (or one array element) in a record buffer, so
// that code works in UTF-8 texts, doubles and day numbers while the buffer keeps the
// stored form: Windows-1254 text, little-endian numbers and 4-byte dates.
#pragma once

#include "platform/store/Layout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::dictionary {

// Array elements are numbered from 1. An index outside 1..dim reads as the empty value
// (blank text, 0) and a write to it is refused (the setter returns false and writes
// nothing), so no access ever reaches outside the field. A setter also refuses a field of
// another type; the getters then give the empty value.
bool validIndex(const store::FieldDef& field, int index);

// STRING and CSTRING fields as UTF-8. A STRING reads without its trailing blanks and is
// written blank-padded, cut to its size on a character boundary; a CSTRING holds at most
// size-1 characters and its zero byte.
std::string getText(const char* rec, const store::FieldDef& field, int index = 1);
bool setText(char* rec, const store::FieldDef& field, std::string_view utf8, int index = 1);

double getReal(const char* rec, const store::FieldDef& field, int index = 1);
bool setReal(char* rec, const store::FieldDef& field, double value, int index = 1);

std::int16_t getShort(const char* rec, const store::FieldDef& field, int index = 1);
bool setShort(char* rec, const store::FieldDef& field, std::int16_t value, int index = 1);

std::uint8_t getByte(const char* rec, const store::FieldDef& field, int index = 1);
bool setByte(char* rec, const store::FieldDef& field, std::uint8_t value, int index = 1);

// A DATE field as a day number (4 = 1 January 1801, 0 = no date). Stored bytes that are
// not a real calendar date read as 0. Writing 0 stores four zero bytes; a number outside
// 1 January 1801 .. 31 December 9999 is refused.
std::int32_t getDate(const char* rec, const store::FieldDef& field, int index = 1);
bool setDate(char* rec, const store::FieldDef& field, std::int32_t day, int index = 1);

// Any field as text: texts as they read, numbers in decimal (reals in their shortest form
// that reads back as the same double, never with an exponent), dates as the day number.
std::string valueText(const char* rec, const store::FieldDef& field, int index = 1);
// Sets any field from such a text. Numbers may have blanks around them; a blank text is 0.
// A text that is not a number, or a value that does not fit a SHORT, BYTE or day number
// (a fraction included), is refused with nothing written.
bool setFromText(char* rec, const store::FieldDef& field, std::string_view text, int index = 1);

// Formats a double the way valueText does ("2.5", "-0.01", "100000000000000000000").
std::string formatReal(double value);

} // namespace korvelan::dictionary
