// Parsing of display pictures, formatting with them and reading formatted texts back.
// Numbers are rounded through the money layer (decimal-exact, halves away from zero) and
// written with std::to_chars, so neither binary noise nor the locale changes a digit.
#include "platform/evaluator/Picture.h"

#include "platform/calendar/Calendar.h"
#include "platform/evaluator/Internal.h"
#include "platform/evaluator/Value.h"
#include "platform/money/Money.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <vector>

namespace korvelan::evaluator {

namespace {

// The buffer in formatNumber relies on this limit, so raising it means checking that size again.
constexpr int kMaxDecimals = 20;
// 24 * 60 * 60 * 100: a time of day is counted in hundredths of a second since midnight and runs
// from 0 to 8639999.
constexpr std::int64_t kHundredthsPerDay = 8640000;

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The result is a view into the caller's characters and lives no longer than they do.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Reads up to maxDigits digits at s[i]; false when there is none.
bool readInt(std::string_view s, std::size_t& i, int maxDigits, int& out) {
    const std::size_t start = i;
    out = 0;
    // The cap keeps out within an int: callers ask for nine digits at most, and 999999999 fits.
    // Digits past the cap stay unread at s[i], so the caller has to skip them or reject the text.
    while (i < s.size() && isDigit(s[i]) && static_cast<int>(i - start) < maxDigits) {
        out = out * 10 + (s[i] - '0');
        ++i;
    }
    return i > start;
}

// The separator a date or time picture names, or 0 when s[i] names none.
char separatorAt(std::string_view s, std::size_t i) {
    if (i >= s.size())
        return 0;
    switch (s[i]) {
    case '.':
    case '-':
    case '/':
        return s[i];
    // An unquoted picture in an expression ends at a blank or a comma, so the backquote and the
    // underscore stand in for those two separators.
    case '`':
        return ',';
    case '_':
        return ' ';
    default:
        return 0;
    }
}

// Reads the parts in one fixed order, moving i past each: currency, sign, fill, width, group mark,
// decimals, closing sign, currency, 'b'. For example n$15.2 gives a leading $, width 15 and two
// decimals, and n15.`2 gives '.' for groups and ',' for decimals, so that 1234.5 shows as
// 1.234,50.
std::optional<Picture> parseNumberPicture(std::string_view s, std::size_t i) {
    Picture p;
    p.kind = Picture::Kind::Number;
    auto peek = [&](std::size_t k = 0) { return i + k < s.size() ? s[i + k] : '\0'; };
    // Fails only on a '~' that is never closed. Where no currency stands it consumes nothing and
    // still succeeds, because the currency is optional in both places.
    auto readCurrency = [&](bool leading) -> bool {
        if (peek() == '$') {
            p.currency = "$";
            ++i;
        } else if (peek() == '~') {
            const std::size_t close = s.find('~', i + 1);
            if (close == std::string_view::npos)
                return false;
            p.currency = std::string(s.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            return true;
        }
        p.currencyLeading = leading;
        return true;
    };

    if (!readCurrency(true))
        return std::nullopt;
    bool parenthesis = false;
    // A leading minus is consumed and leaves p.sign at its default. An opening parenthesis must be
    // matched by a closing one after the decimals.
    if (peek() == '-') {
        ++i;
    } else if (peek() == '(') {
        p.sign = Picture::Sign::Parentheses;
        parenthesis = true;
        ++i;
    }
    bool fillGiven = false;
    // A '0' is the fill only when another digit follows: n010.2 is zero fill with width 10, while
    // the 0 of n0.2 is the width itself, meaning no fixed width.
    if ((peek() == '0' && isDigit(peek(1))) || peek() == '_' || peek() == '*') {
        p.fill = peek() == '_' ? ' ' : peek();
        fillGiven = true;
        ++i;
    }
    int width = 0;
    if (isDigit(peek())) {
        if (!readInt(s, i, 6, width) || width > kMaxPictureWidth)
            return std::nullopt;
    }
    p.width = width;

    auto decimalMarkAt = [&](std::size_t k) {
        const char c = peek(k);
        return c == '.' || c == '`' || c == 'v' || c == 'V';
    };
    std::optional<char> group;
    // The same characters can mean something else here, so the next one decides: '.' before a
    // digit is the decimal mark (n15.2), and '-' without a decimal mark after it is the trailing
    // sign (n10-).
    if (peek() == '.' && !isDigit(peek(1))) {
        group = '.';
        ++i;
    } else if (peek() == '_') {
        group = ' ';
        ++i;
    } else if (peek() == '-' && decimalMarkAt(1)) {
        group = '-';
        ++i;
    }
    if (decimalMarkAt(0) && isDigit(peek(1))) {
        const char mark = peek();
        // With 'v' the decimals are written without any mark: 12.34 under n10v2 shows as 1234, and
        // deformatNumber divides by 100 to get it back.
        p.decimalMark = mark == '.' ? '.' : mark == '`' ? ',' : '\0';
        ++i;
        if (!readInt(s, i, 2, p.decimals) || p.decimals > kMaxDecimals)
            return std::nullopt;
    }
    if (peek() == '-' && !parenthesis) {
        p.sign = Picture::Sign::Trailing;
        ++i;
    } else if (peek() == ')' && parenthesis) {
        parenthesis = false;
        ++i;
    }
    // Still set here means the parenthesis was opened and not closed.
    if (parenthesis)
        return std::nullopt;
    // A picture holds one currency: after a leading one a second is left unread and fails the end
    // check below.
    if (p.currency.empty() && !readCurrency(false))
        return std::nullopt;
    if (peek() == 'b' || peek() == 'B') {
        p.blankWhenZero = true;
        ++i;
    }
    // Whatever the steps above did not consume makes the whole picture invalid; nothing is
    // ignored.
    if (i != s.size())
        return std::nullopt;
    // An explicit group mark wins. A fill without one turns grouping off, so 1234.5 under n010.2
    // shows as 0001234.50. Otherwise the group mark is the counterpart of the decimal mark.
    if (group)
        p.groupMark = *group;
    else if (fillGiven)
        p.groupMark = 0;
    else
        p.groupMark = p.decimalMark == ',' ? '.' : ',';
    // Equal marks, as in n10..2, would give a text in which groups and decimals cannot be told
    // apart.
    if (p.groupMark != 0 && p.groupMark == p.decimalMark)
        return std::nullopt;
    return p;
}

// Reads the form number, an optional separator and an optional 'b', and nothing may follow: d10-b
// is form 10 with '-' between the parts, blank when zero.
std::optional<Picture> parseDateOrTime(std::string_view s, std::size_t i, Picture::Kind kind) {
    Picture p;
    p.kind = kind;
    if (!readInt(s, i, 2, p.form))
        return std::nullopt;
    // dateText and timeText send form numbers without a case of their own to their default branch,
    // so the range has to be enforced here.
    const int last = kind == Picture::Kind::Date ? 18 : 8;
    if (p.form < 1 || p.form > last)
        return std::nullopt;
    if (const char sep = separatorAt(s, i)) {
        p.separator = sep;
        ++i;
    }
    if (i < s.size() && (s[i] == 'b' || s[i] == 'B')) {
        p.blankWhenZero = true;
        ++i;
    }
    if (i != s.size())
        return std::nullopt;
    return p;
}

// The width counts characters rather than bytes, so a currency sign of several bytes does not
// shift a column. A text already as wide as the width, or a width of 0, is returned unchanged.
std::string padLeft(std::string text, int width, char fill = ' ') {
    const std::size_t n = detail::charCount(text);
    if (width > 0 && n < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - n, fill);
    return text;
}

std::string groupDigits(const std::string& digits, char mark) {
    if (mark == 0 || digits.size() <= 3)
        return digits;
    std::string out;
    // The first group takes what is left over after groups of three, and a full three when nothing
    // is, so the text never starts with a mark: 1234567 splits into 1, 234 and 567.
    const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out += digits.substr(0, first);
    for (std::size_t k = first; k < digits.size(); k += 3) {
        out += mark;
        out += digits.substr(k, 3);
    }
    return out;
}

// Parsing "1e-2" yields the double nearest to 0.01, which repeated multiplication or division need
// not give.
double tenToMinus(int decimals) {
    double unit = 1;
    const std::string text = "1e-" + std::to_string(decimals);
    std::from_chars(text.data(), text.data() + text.size(), unit);
    return unit;
}

// Width 0 means neither padding nor an overflow mark, so a value that is not finite, or a zero to
// be blanked, then gives the empty text.
std::string formatNumber(double value, const Picture& p) {
    const std::string blank(static_cast<std::size_t>(p.width), ' ');
    if (!std::isfinite(value))
        return std::string(static_cast<std::size_t>(p.width), '#');
    // Rounding comes before the tests for zero and for the sign: -0.004 with two decimals becomes
    // 0, so it shows no minus and counts as zero for blankWhenZero.
    double r = money::roundTo(value, p.decimals > 0 ? tenToMinus(p.decimals) : 1.0);
    if (r == 0)
        r = 0; // no "-0.00"
    if (p.blankWhenZero && r == 0)
        return blank;
    const bool negative = r < 0;
    // The largest double has 309 digits before the point; with the point and kMaxDecimals more
    // that is 330 characters, which fit.
    char buf[512];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::fixed, p.decimals);
    if (res.ec != std::errc{})
        return std::string(static_cast<std::size_t>(p.width), '#');
    const std::string_view fixed(buf, static_cast<std::size_t>(res.ptr - buf));
    // Without decimals there is no point; find then gives npos, and substr takes the whole text as
    // the integer part.
    const std::size_t point = fixed.find('.');
    std::string body = groupDigits(std::string(fixed.substr(0, point)), p.groupMark);
    if (point != std::string_view::npos) {
        if (p.decimalMark != 0)
            body += p.decimalMark;
        body += fixed.substr(point + 1);
    }
    const std::string lead = p.currencyLeading ? p.currency : std::string();
    const std::string trail = p.currencyLeading ? std::string() : p.currency;
    std::string before;
    std::string after;
    switch (p.sign) {
    case Picture::Sign::Leading:
        before = negative ? "-" : "";
        break;
    case Picture::Sign::Trailing:
        // A number that is not negative gets a blank in the place of the closing sign, so its
        // digits stay in line with those of negative ones.
        after = negative ? "-" : " ";
        break;
    case Picture::Sign::Parentheses:
        before = negative ? "(" : "";
        after = negative ? ")" : " ";
        break;
    }
    // A visible fill goes between the sign or currency and the digits: -5 with zero fill, width 10
    // and two decimals is -000005.00. Blanks go in front of everything instead, through padLeft at
    // the end.
    if (p.fill != ' ' && p.width > 0) {
        const std::size_t decor =
            detail::charCount(lead) + before.size() + after.size() + detail::charCount(trail);
        // The comparison comes first because the subtraction is unsigned and would wrap around for
        // a text that is already too wide.
        if (decor + body.size() < static_cast<std::size_t>(p.width))
            body.insert(0, static_cast<std::size_t>(p.width) - decor - body.size(), p.fill);
    }
    // The sign encloses the currency: -5 shows as -$5.00 or, with parentheses, as ($5.00).
    std::string out = before + lead + body + trail + after;
    // A number that does not fit is replaced by '#' signs, since a cut one would read as a
    // different number.
    if (p.width > 0 && detail::charCount(out) > static_cast<std::size_t>(p.width))
        return std::string(static_cast<std::size_t>(p.width), '#');
    return padLeft(std::move(out), p.width);
}

// Keeps the last two digits, so it also shortens a year: 2024 gives 24 and 2005 gives 05.
std::string two(int n) {
    std::string s = std::to_string(n % 100);
    return s.size() < 2 ? "0" + s : s;
}

std::string four(int n) {
    std::string s = std::to_string(n);
    while (s.size() < 4)
        s.insert(0, 1, '0');
    return s;
}

// The month is used as an index into kMonthNames and must be 1 to 12. A separator of 0 means '.',
// and forms written with blanks or without separators ignore it.
std::string dateText(const calendar::Ymd& d, int form, char separator) {
    const std::string sep(1, separator != 0 ? separator : '.');
    const std::string month = kMonthNames[static_cast<std::size_t>(d.month - 1)];
    const std::string mon = month.substr(0, 3);
    switch (form) {
    case 1:
        return two(d.month) + sep + two(d.day) + sep + two(d.year);
    case 2:
        return two(d.month) + sep + two(d.day) + sep + four(d.year);
    case 3:
        return mon + " " + two(d.day) + ", " + four(d.year);
    case 4:
        return month + " " + two(d.day) + ", " + four(d.year);
    case 5:
    case 17:
        return two(d.day) + sep + two(d.month) + sep + two(d.year);
    case 6:
        return two(d.day) + sep + two(d.month) + sep + four(d.year);
    case 7:
        return two(d.day) + " " + mon + " " + two(d.year);
    case 8:
        return two(d.day) + " " + mon + " " + four(d.year);
    case 9:
        return two(d.year) + sep + two(d.month) + sep + two(d.day);
    case 10:
        return four(d.year) + sep + two(d.month) + sep + two(d.day);
    case 11:
        return two(d.year) + two(d.month) + two(d.day);
    case 12:
        return four(d.year) + two(d.month) + two(d.day);
    case 13:
        return two(d.month) + sep + two(d.year);
    case 14:
        return two(d.month) + sep + four(d.year);
    case 15:
        return two(d.year) + sep + two(d.month);
    case 16:
        return four(d.year) + sep + two(d.month);
    // Form 18, as parseDateOrTime admits 1 to 18 and the others have their cases: 28 September
    // 2000.
    default:
        return two(d.day) + " " + month + " " + four(d.year);
    }
}

std::string formatDate(double value, const Picture& p) {
    calendar::Ymd d;
    // The bound keeps the cast within 32 bits; converting a larger value would be undefined. A
    // value that fails the test leaves d as it was made, and the check of year 0 below turns that
    // into blanks.
    if (std::isfinite(value) && std::fabs(value) < 1e9)
        d = calendar::fromDayNumber(static_cast<std::int32_t>(std::trunc(value)));
    if (d.year == 0) {
        // As wide as the longest text of the form, so columns keep their places.
        const calendar::Ymd widest{2000, 9, 28};
        // Only the forms with a full month name, 4 and 18, vary in width, and September has the
        // most letters: form 18 takes 17 characters.
        return std::string(dateText(widest, p.form, p.separator).size(), ' ');
    }
    return dateText(d, p.form, p.separator);
}

// Takes hundredths of a second since midnight; an hour has 360000, a minute 6000. For 4925000 that
// gives h 13, m 820 % 60 = 40 and s 49250 % 60 = 50, which form 6 writes as 01:40:50PM. Remaining
// hundredths are dropped.
std::string timeText(std::int64_t t, int form, char separator) {
    const std::string sep(1, separator != 0 ? separator : ':');
    const int h = static_cast<int>(t / 360000);
    const int m = static_cast<int>(t / 6000 % 60);
    const int s = static_cast<int>(t / 100 % 60);
    // The 12-hour clock has no hour 0: midnight is 12 AM and noon is 12 PM. deformatTime undoes
    // this.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    const std::string xm = h % 24 < 12 ? "AM" : "PM";
    switch (form) {
    case 2:
        return two(h) + two(m);
    case 3:
        return two(h12) + sep + two(m) + xm;
    case 4:
    case 8:
        return two(h) + sep + two(m) + sep + two(s);
    case 5:
        return two(h) + two(m) + two(s);
    case 6:
        return two(h12) + sep + two(m) + sep + two(s) + xm;
    default:
        return two(h) + sep + two(m);
    }
}

std::string formatTime(double value, const Picture& p) {
    // Each time form has a fixed width, so midnight serves to measure the blank text.
    const std::string blank(timeText(0, p.form, p.separator).size(), ' ');
    if (!std::isfinite(value) || value < 0 || value >= static_cast<double>(kHundredthsPerDay))
        return blank;
    // The fraction is cut before the test for zero, so 0.5 is blanked just as 0 is.
    const auto t = static_cast<std::int64_t>(value);
    if (t == 0 && p.blankWhenZero)
        return blank;
    return timeText(t, p.form, p.separator);
}

// Puts the digits of the whole part into the slots from left to right and copies every other
// character: 7 in ##.## is 00.07, and in <#.## it is 0.07 after a blank. The sign and the fraction
// are not shown.
std::string formatPattern(double value, const Picture& p) {
    const std::size_t slots = static_cast<std::size_t>(std::count_if(
        p.pattern.begin(), p.pattern.end(), [](char c) { return c == '#' || c == '<'; }));
    const std::size_t length = detail::charCount(p.pattern);
    // Below 1e18 the cast to a 64-bit integer cannot overflow.
    if (!std::isfinite(value) || std::fabs(value) >= 1e18)
        return std::string(length, '#');
    const auto whole = static_cast<std::int64_t>(std::fabs(std::trunc(value)));
    if (whole == 0 && p.blankWhenZero)
        return std::string(length, ' ');
    std::string digits = std::to_string(whole);
    if (digits.size() > slots)
        return std::string(length, '#');
    // From here digits is exactly as long as there are slots, which keeps digits[k++] in range in
    // the loop.
    digits.insert(0, slots - digits.size(), '0');
    std::string out;
    std::size_t k = 0;
    bool significant = false;
    for (const char c : p.pattern) {
        if (c == '#' || c == '<') {
            const char d = digits[k++];
            // A '<' slot shows a blank until a digit other than 0 has come. The last slot counts
            // as significant in any case, so 0 in << shows one 0 rather than nothing.
            significant = significant || d != '0' || k == slots;
            out += c == '<' && !significant ? ' ' : d;
        } else {
            out += c;
        }
    }
    return out;
}

std::string formatText(std::string_view text, const Picture& p) {
    if (p.width == 0)
        return std::string(text);
    // Cutting and padding work on whole characters, so a letter of several bytes is never split.
    // Padding goes on the right, unlike that of numbers.
    std::u32string chars = detail::decode(text);
    if (chars.size() > static_cast<std::size_t>(p.width))
        chars.resize(static_cast<std::size_t>(p.width));
    chars.append(static_cast<std::size_t>(p.width) - chars.size(), U' ');
    return detail::encode(chars);
}

// ---- reading back ----

std::optional<double> deformatNumber(std::string_view text, const Picture& p) {
    std::string t(text);
    // The currency goes first because its letters would make the loop below give up. The test for
    // an empty one is essential: find would match the empty text at 0 each time and erase nothing,
    // without end.
    if (!p.currency.empty()) {
        for (std::size_t at = t.find(p.currency); at != std::string::npos; at = t.find(p.currency))
            t.erase(at, p.currency.size());
    }
    bool negative = false;
    std::string digits;
    // Blanks, the '*' fill and group marks are dropped. A character with no role in the picture,
    // such as the '#' of a number that did not fit, gives none.
    for (const char c : t) {
        if (isDigit(c))
            digits += c;
        else if (c == '-' || c == '(')
            negative = true;
        else if (p.decimalMark != 0 && c == p.decimalMark)
            digits += '.';
        else if (c == ' ' || c == ')' || c == '*' || (p.groupMark != 0 && c == p.groupMark))
            continue;
        else
            return std::nullopt;
    }
    // A blank field reads as 0, which undoes blankWhenZero.
    if (digits.empty())
        return 0.0;
    auto n = parseNumber(digits);
    if (!n)
        return std::nullopt;
    double v = *n;
    if (p.decimalMark == 0 && p.decimals > 0)
        v /= std::pow(10.0, p.decimals);
    return negative ? -v : v;
}

// Whether the marks in digits (only digits and the two marks) at which stands mark are
// all group marks: each after a first run of one to three digits or a group, followed by
// exactly three digits, and all before the first of the other mark.
bool groupsAt(std::string_view digits, char mark, char other) {
    const std::size_t first = digits.find(mark);
    if (first == std::string_view::npos)
        return true;
    if (first == 0 || first > 3)
        return false;
    // find gives npos when the other mark is absent; min turns that into the end of the text. In
    // 1.234.567 the marks at 1 and 5 each have three digits after them, so the result is true,
    // while 12.34 fails at its run of two.
    const std::size_t end = std::min(digits.find(other), digits.size());
    for (std::size_t at = first; at < digits.size(); at = digits.find(mark, at + 1)) {
        if (at > end)
            return false;
        std::size_t run = 0;
        while (at + 1 + run < digits.size() && isDigit(digits[at + 1 + run]))
            ++run;
        if (run != 3)
            return false;
        const std::size_t next = at + 4;
        if (next < digits.size() && digits[next] != mark && digits[next] != other)
            return false;
    }
    return true;
}

// Reads what a person typed, where either mark may be the decimal one, and decides by where the
// marks stand. It needs a picture with a decimal mark, which readTypedNumber ensures. With '.' for
// decimals and ',' for groups, 1.234,56 does not fit the picture's own reading, so the roles are
// swapped and the result is 1234.56.
std::optional<double> readTypedNumberText(std::string_view text, const Picture& p) {
    std::string t(text);
    if (!p.currency.empty()) {
        for (std::size_t at = t.find(p.currency); at != std::string::npos; at = t.find(p.currency))
            t.erase(at, p.currency.size());
    }
    // Blanks go wherever they stand, so 1 234 is read as 1234.
    std::string body;
    for (const char c : t) {
        if (c != ' ' && c != '\t' && c != '*')
            body += c;
    }
    // The sign stands before or after the number, or it is in parentheses.
    bool negative = false;
    if (body.size() >= 2 && body.front() == '(' && body.back() == ')') {
        negative = true;
        body = body.substr(1, body.size() - 2);
    } else if (!body.empty() && body.front() == '-') {
        negative = true;
        body.erase(0, 1);
    } else if (!body.empty() && body.back() == '-') {
        negative = true;
        body.pop_back();
    }
    // Nothing typed is 0, but a sign with no number after it is an error.
    if (body.empty())
        return negative ? std::nullopt : std::optional<double>(0.0);
    const char decimal = p.decimalMark;
    // Without a group mark of its own a picture still reads the other usual mark as one.
    const char group = p.groupMark != 0 && p.groupMark != decimal ? p.groupMark
                       : decimal == ','                           ? '.'
                                                                  : ',';
    // groupsAt expects digits and these two marks alone, and this loop guarantees it.
    for (const char c : body) {
        if (!isDigit(c) && c != decimal && c != group)
            return std::nullopt;
    }
    const auto count = [&](char mark) {
        return static_cast<std::size_t>(std::count(body.begin(), body.end(), mark));
    };
    char readDecimal = decimal;
    char readGroup = group;
    // "1.234" where the picture holds fewer than three decimals: the point cannot be the
    // decimal mark (the last digit would be lost), so it is the Turkish thousands mark, as
    // "1.234.567" is. "0.125" has no thousands to mark and stays a fraction.
    const std::size_t mark = body.find(decimal);
    const bool thousandsOnly = decimal == '.' && p.decimals < 3 && count(decimal) == 1 &&
                               count(group) == 0 && mark + 4 == body.size() && body[0] != '0' &&
                               groupsAt(body, decimal, group);
    if (thousandsOnly) {
        // No character of body equals 0, so no decimal point is written below and every mark is
        // dropped as a group mark.
        readDecimal = 0;
        readGroup = decimal;
    } else if (!(count(decimal) <= 1 && groupsAt(body, group, decimal))) {
        if (count(group) == 1 && groupsAt(body, decimal, group)) {
            readDecimal = group;
            readGroup = decimal;
        } else if (count(group) == 0 && groupsAt(body, decimal, group)) {
            readDecimal = 0; // "1.234.567": only group marks
            readGroup = decimal;
        } else {
            return std::nullopt;
        }
    }
    std::string digits;
    for (const char c : body) {
        if (c == readGroup)
            continue;
        digits += c == readDecimal ? '.' : c;
    }
    if (digits == ".")
        return std::nullopt;
    auto n = parseNumber(digits);
    if (!n)
        return std::nullopt;
    return negative ? -*n : *n;
}

// The numbers and month names of a date or time text, in their order.
struct Parts {
    std::vector<int> numbers;
    // Runs parallel to numbers. fullYear needs it, since 24 and 0024 have the same value but are
    // different years.
    std::vector<int> digitCounts;
    // It is 0 when no such word was found and 13 when the text holds PM, which deformatTime looks
    // for.
    int month = 0; // a month name, 1..12
};

// Everything that is neither a digit nor an ASCII letter only separates, so 05.03.2024 and
// 05/03/2024 give the same parts.
Parts splitParts(std::string_view text) {
    Parts parts;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isDigit(text[i])) {
            int n = 0;
            const std::size_t start = i;
            // Nine digits cannot overflow an int. The loop after it skips the rest of a longer
            // run, which still counts in digitCounts, so that run is not split into two numbers.
            readInt(text, i, 9, n);
            while (i < text.size() && isDigit(text[i]))
                ++i;
            parts.numbers.push_back(n);
            parts.digitCounts.push_back(static_cast<int>(i - start));
        } else if ((text[i] | 0x20) >= 'a' && (text[i] | 0x20) <= 'z') {
            std::string word;
            while (i < text.size() && (text[i] | 0x20) >= 'a' && (text[i] | 0x20) <= 'z')
                word += upperAscii(text[i++]);
            // A word of three or more letters matches as the beginning of a month name, so Sep,
            // Sept and September all give 9. Three letters are enough to tell the twelve names
            // apart.
            for (std::size_t m = 0; m < kMonthNames.size() && word.size() >= 3; ++m) {
                std::string name = kMonthNames[m];
                for (char& c : name)
                    c = upperAscii(c);
                if (name.compare(0, word.size(), word) == 0)
                    parts.month = static_cast<int>(m + 1);
            }
            if (word == "PM")
                parts.month = 13; // afternoon marker of a time
        } else {
            ++i;
        }
    }
    return parts;
}

// Two-digit years below 50 belong to the 2000s and the rest to the 1900s: 49 is 2049, 50 is 1950.
// A year typed with more than two digits is taken as it stands.
int fullYear(int year, int digits) {
    if (digits > 2)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

std::optional<double> deformatDate(std::string_view text, const Picture& p) {
    const std::string_view t = trimBlanks(text);
    if (t.empty())
        return 0.0;
    Parts parts = splitParts(t);
    if (p.form == 11 || p.form == 12) {
        // No separators: cut the digits at their fixed places.
        const std::string digits = std::string(t);
        // The text must be a single run of digits; that also makes the stoi calls below certain to
        // find digits.
        if (parts.numbers.size() != 1 || parts.digitCounts[0] != static_cast<int>(t.size()))
            return std::nullopt;
        const std::size_t yl = p.form == 11 ? 2 : 4;
        if (digits.size() != yl + 4)
            return std::nullopt;
        // Year, month, day, matching the order that forms 11 and 12 get below.
        parts.numbers = {std::stoi(digits.substr(0, yl)), std::stoi(digits.substr(yl, 2)),
                         std::stoi(digits.substr(yl + 2, 2))};
        parts.digitCounts = {static_cast<int>(yl), 2, 2};
    }
    // These forms take the month from a name, so their order lists just the day and the year.
    const bool named = p.form == 3 || p.form == 4 || p.form == 7 || p.form == 8 || p.form == 18;
    std::vector<int> order; // of day (0), month (1), year (2) among the numbers
    switch (p.form) {
    case 1:
    case 2:
        order = {1, 0, 2};
        break;
    case 3:
    case 4:
        order = {0, 2};
        break;
    case 7:
    case 8:
    case 18:
        order = {0, 2};
        break;
    case 9:
    case 10:
    case 11:
    case 12:
        order = {2, 1, 0};
        break;
    case 13:
    case 14:
        order = {1, 2};
        break;
    case 15:
    case 16:
        order = {2, 1};
        break;
    // Forms 5, 6 and 17.
    default:
        order = {0, 1, 2};
        break;
    }
    if (parts.numbers.size() != order.size() || (named && parts.month == 0))
        return std::nullopt;
    // Indexed as order is: day, month, year. The day starts at 1 because forms 13 to 16 have none,
    // so 09.2000 under form 14 is the first of September.
    int ymd[3] = {1, named ? parts.month : 0, 0};
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto part = static_cast<std::size_t>(order[k]);
        ymd[part] = part == 2 ? fullYear(parts.numbers[k], parts.digitCounts[k]) : parts.numbers[k];
    }
    const std::int32_t day = calendar::dayNumber(ymd[2], ymd[1], ymd[0]);
    // A day number of 0 is taken as no such date.
    if (day == 0)
        return std::nullopt;
    return static_cast<double>(day);
}

std::optional<double> deformatTime(std::string_view text, const Picture& p) {
    const std::string_view t = trimBlanks(text);
    if (t.empty())
        return 0.0;
    Parts parts = splitParts(t);
    const bool pm = parts.month == 13;
    // Forms 2 and 5 are written without separators, so their digits are cut into pairs: 1340
    // becomes 13 and 40. With separators the parts are used as they were found.
    if ((p.form == 2 || p.form == 5) && parts.numbers.size() == 1 &&
        parts.digitCounts[0] == static_cast<int>(t.size())) {
        const std::string digits(t);
        if (digits.size() != (p.form == 2 ? 4u : 6u))
            return std::nullopt;
        parts.numbers.clear();
        for (std::size_t k = 0; k < digits.size(); k += 2)
            parts.numbers.push_back(std::stoi(digits.substr(k, 2)));
    }
    if (parts.numbers.size() < 2 || parts.numbers.size() > 3)
        return std::nullopt;
    int h = parts.numbers[0];
    const int m = parts.numbers[1];
    const int s = parts.numbers.size() == 3 ? parts.numbers[2] : 0;
    // 12 has to become 0 before the afternoon is added: 12:15PM is 0 + 12 hours, 12:15AM is 0, and
    // 01:40PM is 13.
    if ((p.form == 3 || p.form == 6) && h == 12)
        h = 0;
    if (pm)
        h += 12;
    // Checked after the afternoon is added, so 13:40PM, which would be hour 25, is refused.
    if (h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return static_cast<double>((h * 3600 + m * 60 + s) * 100);
}

} // namespace

// The '@' and surrounding blanks are optional, and letters count in either case. An empty picture
// is valid and gives the default Picture; a malformed one gives none.
std::optional<Picture> parsePicture(std::string_view picture) {
    std::string_view s = trimBlanks(picture);
    if (!s.empty() && s.front() == '@')
        s.remove_prefix(1);
    Picture p;
    if (s.empty())
        return p;
    const char kind = upperAscii(s.front());
    switch (kind) {
    case 'S': {
        p.kind = Picture::Kind::Text;
        std::size_t i = 1;
        // An 's' alone leaves the width as it is in a new Picture, and digits after it set it.
        if (i < s.size() && (!readInt(s, i, 6, p.width) || p.width > kMaxPictureWidth))
            return std::nullopt;
        if (i != s.size())
            return std::nullopt;
        return p;
    }
    case 'N':
        return parseNumberPicture(s, 1);
    case 'D':
        return parseDateOrTime(s, 1, Picture::Kind::Date);
    case 'T':
        return parseDateOrTime(s, 1, Picture::Kind::Time);
    case 'P': {
        std::size_t end = s.size();
        // The closing P may be followed by a B. Dropping the B here lets the same check and cut
        // serve both: p##.##p and p##.##pb each leave ##.## as the pattern.
        if (end >= 2 && upperAscii(s[end - 1]) == 'B' && upperAscii(s[end - 2]) == 'P') {
            p.blankWhenZero = true;
            --end;
        }
        if (end < 2 || upperAscii(s[end - 1]) != 'P')
            return std::nullopt;
        p.kind = Picture::Kind::Pattern;
        p.pattern = std::string(s.substr(1, end - 2));
        // A pattern without a slot could not show any digit.
        if (p.pattern.find_first_of("#<") == std::string::npos ||
            p.pattern.size() > static_cast<std::size_t>(kMaxPictureWidth))
            return std::nullopt;
        return p;
    }
    default:
        return std::nullopt;
    }
}

std::string formatPicture(double value, const Picture& picture) {
    switch (picture.kind) {
    case Picture::Kind::General:
        return numberText(value);
    case Picture::Kind::Text:
        return formatText(numberText(value), picture);
    case Picture::Kind::Number:
        return formatNumber(value, picture);
    case Picture::Kind::Date:
        return formatDate(value, picture);
    case Picture::Kind::Time:
        return formatTime(value, picture);
    case Picture::Kind::Pattern:
        return formatPattern(value, picture);
    }
    return numberText(value);
}

std::string formatPicture(std::string_view text, const Picture& picture) {
    switch (picture.kind) {
    case Picture::Kind::General:
        return std::string(text);
    case Picture::Kind::Text:
        return formatText(text, picture);
    default:
        // Under the remaining kinds a text is first read as a number and then formatted as one.
        return formatPicture(readNumber(text), picture);
    }
}

std::string formatPicture(double value, std::string_view picture) {
    const auto p = parsePicture(picture);
    // A malformed picture is no error here: the value comes back in its plain form, as the text
    // does in the overload below.
    return p ? formatPicture(value, *p) : numberText(value);
}

std::string formatPicture(std::string_view text, std::string_view picture) {
    const auto p = parsePicture(picture);
    return p ? formatPicture(text, *p) : std::string(text);
}

std::optional<double> deformatPicture(std::string_view text, const Picture& picture) {
    switch (picture.kind) {
    case Picture::Kind::Number:
        return deformatNumber(text, picture);
    case Picture::Kind::Date:
        return deformatDate(text, picture);
    case Picture::Kind::Time:
        return deformatTime(text, picture);
    // Only the digits count, whatever the fixed characters are: 00.07 gives 7, and a text without
    // digits gives 0.
    case Picture::Kind::Pattern: {
        std::string digits;
        for (const char c : text) {
            if (isDigit(c))
                digits += c;
        }
        if (digits.empty())
            return 0.0;
        return parseNumber(digits);
    }
    default:
        return parseNumber(text);
    }
}

std::optional<double> readTypedNumber(std::string_view text, const Picture& picture) {
    // Telling the marks apart needs a decimal mark to start from, so pictures without one, such as
    // those with 'v', and all other kinds are read by deformatPicture.
    if (picture.kind != Picture::Kind::Number || picture.decimalMark == 0)
        return deformatPicture(text, picture);
    return readTypedNumberText(text, picture);
}

} // namespace korvelan::evaluator
