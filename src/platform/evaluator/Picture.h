// Display pictures: the notation in which report columns, FORMAT and the windows say how a
// number, date, time or text is shown ("@n15.2", "@d6b", "@s30", "@p###-##p"), its
// parsing, the formatting of a value and the reading back of a formatted text.
//
//   @S[w]        text in w characters: cut, then padded with blanks; without w as it is
//   @N[c][s][f][w][g][.d|`d|vd][s][c][B]
//                number, right-aligned in w characters (without w as wide as it needs):
//                c currency "$" or a text between tildes (~TL~), before or after;
//                s sign: "-" leading minus (the default), "(" ... ")" parentheses, a "-"
//                  after the number a trailing minus;
//                f fill: "0" zeros, "*" asterisks, "_" blanks; a fill drops the default
//                  grouping;
//                g grouping other than the default ",": "." points, "_" blanks, "-";
//                d decimals after "." (point), "`" (comma, grouping then "." by default)
//                  or "v" (no mark); rounded halves away from zero, decimal-exact;
//                B blank when the value rounds to 0.
//                "@n15.2" shows 1234567.891 as "   1,234,567.89"; "@N_5" shows 10 as "   10".
//                A number that does not fit in w shows w "#" characters, never wrong digits.
//   @Dn[s][B]    date of a day number; n is the form, s the separator ("." by default; "`"
//                comma, "-", "_" blank, "/"): 1 mm.dd.yy, 2 mm.dd.yyyy, 3 "Mmm dd, yyyy",
//                4 "Month dd, yyyy", 5 dd.mm.yy, 6 dd.mm.yyyy, 7 "dd Mmm yy",
//                8 "dd Mmm yyyy", 9 yy.mm.dd, 10 yyyy.mm.dd, 11 yymmdd, 12 yyyymmdd,
//                13 mm.yy, 14 mm.yyyy, 15 yy.mm, 16 yyyy.mm, 17 dd.mm.yy,
//                18 "dd Month yyyy". No date (0 or not a real date) shows blanks.
//   @Tn[s][B]    time of day in hundredths of a second since midnight (":" by default):
//                1 hh:mm, 2 hhmm, 3 hh:mmAM, 4 hh:mm:ss, 5 hhmmss, 6 hh:mm:ssPM,
//                7 hh:mm, 8 hh:mm:ss.
//   @P...P[B]    pattern of a whole number: "#" a digit, "<" a digit or a blank for a
//                leading zero, any other character itself.
//   @ or blank   the value as it is (numbers in their plain text form).
// Letters may be upper or lower case; the "@" may be left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvelan::evaluator {

struct Picture {
    enum class Kind { General, Text, Number, Date, Time, Pattern };
    enum class Sign { Leading, Trailing, Parentheses };

    Kind kind = Kind::General;
    int width = 0;              // Text and Number: characters; 0 = as the value needs
    bool blankWhenZero = false; // trailing B
    // Number
    int decimals = 0;       // digits after the decimal mark
    char decimalMark = '.'; // '.', ',' or 0 for none
    char groupMark = ',';   // ',', '.', ' ', '-' or 0 for none
    char fill = ' ';        // ' ', '0' or '*' before the digits
    Sign sign = Sign::Leading;
    std::string currency; // "$" or the text between tildes; empty for none
    bool currencyLeading = true;
    // Date and Time
    int form = 0;       // @D1..@D18, @T1..@T8
    char separator = 0; // between the parts; 0 = the form's default
    // Pattern
    std::string pattern; // between @P and P
};

// Longest width a picture may ask for.
constexpr int kMaxPictureWidth = 65535;

// The picture a text describes, or none when it is not a picture.
std::optional<Picture> parsePicture(std::string_view picture);

// A number or a text shown with a picture. A number picture reads a text as the number it
// shows (0 for other text); a text picture shows a number in its plain text form. A text
// that is not a picture shows the value as it is.
std::string formatPicture(double value, const Picture& picture);
std::string formatPicture(std::string_view text, const Picture& picture);
std::string formatPicture(double value, std::string_view picture);
std::string formatPicture(std::string_view text, std::string_view picture);

// Reads a text shown with a picture back into its value: the number of a number picture
// (grouping, currency and fill removed), the day number of a date (0 for a blank text), the
// hundredths of a time, the whole number of a pattern. None when the text cannot be read.
// A text picture reads the text as a number.
std::optional<double> deformatPicture(std::string_view text, const Picture& picture);

// Reads a number as a user types it into a field shown with a number picture, so that it
// never changes by orders of magnitude unseen. Currency, fill, blanks and the sign are
// taken as deformatPicture takes them, and the group marks must stand where groups of three
// digits begin. A group mark that cannot be one (not followed by exactly three digits, or
// standing after the decimal mark) is the decimal mark, as a Turkish user types it; the
// picture's decimal marks before it are then group marks. Under "@n11.7": "1,25" is 1.25,
// "1.234,5" is 1234.5, "1,250" is 1250, "1.234.567" is 1234567. None when the text still
// cannot be read ("1,2,3", "12,34.5", "abc", "1-2"). Other pictures read as deformatPicture.
std::optional<double> readTypedNumber(std::string_view text, const Picture& picture);

} // namespace korvelan::evaluator
