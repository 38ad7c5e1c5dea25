// What the report designer does to the stored definitions besides the forms' own saves: the
// line width of a definition, the copy of a definition as number 99, the move of a column
// line by one place, and what the field picker makes of a catalogue entry.
//
// The Rapor and DRapor files are open on the thread (the designer's windows open them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::reports {

// The number a definition is copied to, and the order number a moved line is parked on.
inline constexpr std::int16_t CopyNumber = 99;
inline constexpr std::int16_t ParkingNumber = 99;

// The sum of the widths of the definition's printed column lines (print flag 'E').
std::int16_t printedWidth(runtime::Thread& thread, std::string_view family, std::int16_t number);

// The characters the printed column lines take in a report line: their widths and one blank
// between two columns. A line keeps LineSize characters (ReportRun.h); what lies past them
// is not printed, though the workbook holds every column: saying so is the designer's.
int printedLineLength(runtime::Thread& thread, std::string_view family, std::string_view number);
inline constexpr std::string_view LongLineText =
    "Rapor Satırı 255 Karakteri Geçiyor; 255. Karakterden Sonraki Sütunlar Kağıda "
    "Yazılmaz, Excel'e Yazılır.";

enum class DesignOutcome {
    Done,
    Refused, // said in a message; nothing was written
    Failed,  // a write failed (said); nothing was written
};

// "Kopyala": the definition's header and lines as number 99 of its family, together or not
// at all. Refused when the family has a report 99 already.
DesignOutcome copyTo99(runtime::Thread& thread, std::string_view family, std::int16_t number);
inline constexpr std::string_view CopyExistsText =
    "Bu rapor grubunda 99 numaralı bir rapor zaten var; kopyalanamaz.";

// The up and down arrows: the line of order number n swaps places with the line n - 1 (up)
// or n + 1 (down) through the parking number, in one transaction. Done also when there is no
// such neighbour (the line stays). Refused when the definition holds a line 99.
DesignOutcome moveLine(runtime::Thread& thread, std::string_view family,
                       std::string_view reportNumber, std::int16_t order, bool up);
inline constexpr std::string_view MoveBlockedText =
    "Bu raporda 99 sıra numaralı bir satır var; satırlar taşınamaz.";

inline constexpr std::string_view DesignCaption = "Uyarı Ekranı";

// What the expression picker puts into a column line for a catalogue entry's type name.
struct PickedKind {
    char ntlk;
    std::int16_t width;
    std::string picture;
};
PickedKind pickedKind(std::string_view cins, std::int16_t size);

// A picked name appended to a text: the text's trailing blanks removed, no separator, the
// whole kept within maxBytes (of its stored form).
std::string appendPicked(std::string_view text, std::string_view name, std::size_t maxBytes);

// The picture of a heading entry: "@s" and the column width as two digits.
std::string headingPicture(std::int16_t width);

} // namespace korvelan::reports
