// Text in the program's two encodings: UTF-8 in code, Windows-1254 in record buffers.
// Holds the conversions (and the Turkish OEM page 857 for raw printers), the Turkish
// case pairs and collation order, and blank-padded fixed-width fields.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvelan::text {

// Windows-1254 bytes to UTF-8. Every byte has a meaning; the seven unassigned ones map
// to U+FFFD.
std::string toUtf8(std::string_view cp1254);

// UTF-8 to Windows-1254. A character the code page cannot hold becomes '?'; malformed
// UTF-8 bytes become '?' too.
std::string fromUtf8(std::string_view utf8);

// The first character of UTF-8 text that Windows-1254 cannot hold, as UTF-8 (U+FFFD for a
// malformed byte); empty when every character has its byte. What a record stores of a text
// is exactly what it was given only when this is empty.
std::string firstUnstorable(std::string_view utf8);

// Windows-1254 to the Turkish OEM code page 857 (raw line printers). Characters 857
// cannot hold become '?'. Bytes below 0x80 pass unchanged, control codes included.
std::string cp1254ToCp857(std::string_view cp1254);

// Turkish case pairs on single Windows-1254 bytes: i<->İ, ı<->I, ç<->Ç, ö<->Ö,
// ş<->Ş, ü<->Ü, ğ<->Ğ, and the plain ASCII and Latin-5 letters.
unsigned char upperByte(unsigned char c);
unsigned char lowerByte(unsigned char c);

// Upper- and lower-casing of UTF-8 text with the Turkish pairs (i gives İ, ı gives I).
std::string upper(std::string_view utf8);
std::string lower(std::string_view utf8);

// Position of a Windows-1254 byte in the Turkish order
// "AaBbCcÇçDdEeFfGgĞğHhIıİiJjKkLlMmNnOoÖöPpQqRrSsŞşTtUuÜüVvWwXxYyZz", case folded:
// a byte and its case partner get the same weight. Zero sorts first, then the blank,
// then every other byte. The weights are a single byte, so a string of weights compares
// with memcmp in collation order; the record store builds its key columns from them.
unsigned char collationWeight(unsigned char c);

// Compares two UTF-8 texts in the Turkish order, trailing blanks ignored.
// caseSensitive=false compares the case-folded weights only; with true, ties of the
// folded weights are broken upper case first, so "A" < "a" < "B".
int compare(std::string_view a, std::string_view b, bool caseSensitive = false);

// Removes trailing blanks (only ' ').
std::string_view trimRight(std::string_view s);

// A fixed-width STRING field: copies the UTF-8 value converted to Windows-1254 into
// dst, cut to size bytes on a character boundary of the Windows-1254 form (one byte per
// character) and blank-padded on the right.
void putPadded(char* dst, std::size_t size, std::string_view utf8);
// Reads a STRING field as UTF-8 with its trailing blanks removed.
std::string getPadded(const char* src, std::size_t size);

// A CSTRING field: at most size-1 characters followed by a zero byte; the rest zeroed.
void putCString(char* dst, std::size_t size, std::string_view utf8);
// Reads a CSTRING field up to its zero byte (or size bytes when none), as UTF-8.
std::string getCString(const char* src, std::size_t size);

// Cuts UTF-8 text so that its Windows-1254 form is at most maxBytes long, on a
// character boundary. Used wherever a display width is a byte count.
std::string cutToBytes(std::string_view utf8, std::size_t maxBytes);

} // namespace korvelan::text
