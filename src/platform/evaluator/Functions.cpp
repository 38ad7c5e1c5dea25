// The 53 functions of the expression language. Positions and lengths count characters,
// 1-based. The functions that would reach outside the program's values (GETINI, SQL, PATH,
// LONGPATH, SHORTPATH, MEMORY, NULL) evaluate their arguments and give "" or 0: a stored
// expression can read no file, setting, environment or database, and run nothing.
#include "platform/evaluator/Functions.h"

#include "platform/calendar/Calendar.h"
#include "platform/evaluator/Match.h"
#include "platform/evaluator/Picture.h"
#include "platform/money/Money.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace korvelan::evaluator::detail {

namespace {

using Args = std::vector<Value>;
using Impl = Value (*)(const Args&, Context&);

constexpr std::int64_t kMaxWhole = std::int64_t{1} << 53; // every whole double up to here
constexpr std::int64_t kMaxLength = static_cast<std::int64_t>(kMaxTextLength);

// MATCH and STRPOS modes.
constexpr int kMatchSimple = 0;
constexpr int kMatchWild = 1;
constexpr int kMatchRegular = 2;
constexpr int kMatchSoundex = 3;
constexpr int kMatchNoCase = 0x10;

double num(const Args& a, std::size_t i) {
    return a[i].toNumber();
}

std::string txt(const Args& a, std::size_t i) {
    return a[i].toText();
}

std::int64_t whole(const Args& a, std::size_t i, std::int64_t lo = -kMaxWhole,
                   std::int64_t hi = kMaxWhole) {
    return toInteger(num(a, i), lo, hi);
}

Value number(double v) {
    if (!std::isfinite(v))
        throw EvalError("not a finite number");
    return Value(v == 0 ? 0.0 : v);
}

Value chars(const std::u32string& s) {
    return checkedText(encode(s));
}

std::u32string repeatBlank(std::size_t n) {
    return std::u32string(n, U' ');
}

// A 32-bit pattern of a whole number, as BAND and its kind take it.
std::uint32_t bits(const Args& a, std::size_t i) {
    return static_cast<std::uint32_t>(whole(a, i));
}

Value fromBits(std::uint32_t b) {
    return Value(static_cast<double>(static_cast<std::int32_t>(b)));
}

std::tm localTime(const Context& c, std::int64_t* hundredths = nullptr) {
    const auto now = c.clock();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    if (hundredths != nullptr) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
            1000;
        *hundredths = (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) * std::int64_t{100} +
                      (ms < 0 ? ms + 1000 : ms) / 10;
    }
    return tm;
}

std::int32_t today(const Context& c) {
    const std::tm tm = localTime(c);
    return calendar::dayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

calendar::Ymd ymdOf(double day) {
    if (!std::isfinite(day) || std::fabs(day) > 1e9)
        return {};
    return calendar::fromDayNumber(static_cast<std::int32_t>(std::trunc(day)));
}

// Texts as MATCH compares them: trailing blanks off, upper-cased for the no-case modes.
std::u32string matchForm(const std::string& s, bool noCase) {
    const std::string_view t = text::trimRight(s);
    return decode(noCase ? text::upper(t) : std::string(t));
}

// ---- text ----

// SUB(text, position, length): the part of the text from position on, length characters
// long; a negative position counts from the end (-1 is the last character).
Value fnSub(const Args& a, Context&) {
    const std::u32string s = decode(txt(a, 0));
    const auto n = static_cast<std::int64_t>(s.size());
    std::int64_t pos = whole(a, 1);
    const std::int64_t len = whole(a, 2);
    if (pos < 0)
        pos = n + pos + 1;
    if (pos < 1 || pos > n || len <= 0)
        return Value("");
    const std::int64_t count = std::min(len, n - pos + 1);
    return chars(s.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count)));
}

// INSTRING(sought, text [, step [, start]]): the step number at which sought occurs, 0 when
// it does not. The search starts at start (default 1; from the end for a negative step)
// and moves by step characters (default the length of sought); the result counts steps
// from the first character, so with step 1 it is the position. The occurrences are found
// by Knuth-Morris-Pratt, in time linear in the two lengths whatever they hold.
Value fnInstring(const Args& a, Context&) {
    const std::u32string sub = decode(txt(a, 0));
    const std::u32string s = decode(txt(a, 1));
    if (sub.empty() || sub.size() > s.size())
        return Value(0.0);
    const auto n = static_cast<std::int64_t>(s.size());
    const auto m = static_cast<std::int64_t>(sub.size());
    const std::int64_t step = a.size() > 2 ? whole(a, 2) : m;
    if (step == 0)
        throw EvalError("INSTRING step 0");
    std::int64_t first = a.size() > 3 ? whole(a, 3) : (step > 0 ? 1 : n - m + 1);
    if (step > 0)
        first = std::max<std::int64_t>(first, 1);
    else
        first = std::min(first, n - m + 1);
    if (first < 1 || first > n - m + 1)
        return Value(0.0);
    const std::int64_t stride = std::abs(step);

    std::vector<std::size_t> border(sub.size(), 0); // longest proper border of sub[0..k]
    for (std::size_t k = 1, b = 0; k < sub.size(); ++k) {
        while (b > 0 && sub[k] != sub[b])
            b = border[b - 1];
        if (sub[k] == sub[b])
            ++b;
        border[k] = b;
    }
    std::int64_t found = 0;
    for (std::size_t i = 0, b = 0; i < s.size(); ++i) {
        while (b > 0 && s[i] != sub[b])
            b = border[b - 1];
        if (s[i] == sub[b])
            ++b;
        if (b < sub.size())
            continue;
        b = border[b - 1];
        const auto pos = static_cast<std::int64_t>(i) - m + 2; // 1-based start
        const bool onStep = (pos - first) % stride == 0;
        if (step > 0 && pos >= first && onStep)
            return Value(static_cast<double>((pos - 1) / stride + 1));
        if (step < 0 && pos <= first && onStep)
            found = pos;
        if (step < 0 && pos > first)
            break;
    }
    return Value(found > 0 ? static_cast<double>((found - 1) / stride + 1) : 0.0);
}

// CLIP(text): the text without trailing blanks.
Value fnClip(const Args& a, Context&) {
    return Value(std::string(text::trimRight(txt(a, 0))));
}

// ALL(text [, length]): the text repeated to length characters (default 255).
Value fnAll(const Args& a, Context&) {
    const std::u32string s = decode(txt(a, 0));
    const std::int64_t len = a.size() > 1 ? whole(a, 1, -kMaxWhole, kMaxLength) : 255;
    if (s.empty() || len <= 0)
        return Value("");
    std::u32string out;
    while (static_cast<std::int64_t>(out.size()) < len)
        out += s;
    out.resize(static_cast<std::size_t>(len));
    return chars(out);
}

std::u32string trimmed(const std::u32string& s, bool front, bool back) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (front && b < e && s[b] == U' ')
        ++b;
    while (back && e > b && s[e - 1] == U' ')
        --e;
    return s.substr(b, e - b);
}

// The width argument of CENTER, LEFT and RIGHT: default the text's own length.
std::size_t widthArg(const Args& a, const std::u32string& s) {
    if (a.size() < 2)
        return s.size();
    const std::int64_t w = whole(a, 1, -kMaxWhole, kMaxLength);
    return w < 0 ? 0 : static_cast<std::size_t>(w);
}

// CENTER(text [, length]): the text without blanks around, centred in length characters
// (default the text's length); a text too long is cut on the right.
Value fnCenter(const Args& a, Context&) {
    const std::u32string s = decode(txt(a, 0));
    const std::size_t w = widthArg(a, s);
    std::u32string t = trimmed(s, true, true);
    if (t.size() >= w)
        return chars(t.substr(0, w));
    const std::size_t left = (w - t.size()) / 2;
    return chars(repeatBlank(left) + t + repeatBlank(w - t.size() - left));
}

// LEFT(text [, length]): leading blanks moved to the end, in length characters.
Value fnLeft(const Args& a, Context&) {
    const std::u32string s = decode(txt(a, 0));
    const std::size_t w = widthArg(a, s);
    std::u32string t = trimmed(s, true, false);
    if (t.size() >= w)
        return chars(t.substr(0, w));
    return chars(t + repeatBlank(w - t.size()));
}

// RIGHT(text [, length]): trailing blanks moved to the front, in length characters.
Value fnRight(const Args& a, Context&) {
    const std::u32string s = decode(txt(a, 0));
    const std::size_t w = widthArg(a, s);
    std::u32string t = trimmed(s, false, true);
    if (t.size() >= w)
        return chars(t.substr(0, w));
    return chars(repeatBlank(w - t.size()) + t);
}

// CHR(code): the character of a Windows-1254 code (0 to 255).
Value fnChr(const Args& a, Context&) {
    const auto code = static_cast<char>(whole(a, 0, 0, 255));
    return Value(text::toUtf8(std::string(1, code)));
}

// VAL(text): the Windows-1254 code of the first character; 0 for empty text.
Value fnVal(const Args& a, Context&) {
    const std::u32string s = decode(txt(a, 0));
    if (s.empty())
        return Value(0.0);
    const std::string b = text::fromUtf8(encode(s.substr(0, 1)));
    return Value(static_cast<double>(static_cast<unsigned char>(b.empty() ? '?' : b[0])));
}

// FORMAT(value, picture): the value shown with the picture (Picture.h).
Value fnFormat(const Args& a, Context&) {
    const auto picture = parsePicture(txt(a, 1));
    if (!picture)
        throw EvalError("not a picture");
    if (a[0].isNumber())
        return checkedText(formatPicture(a[0].toNumber(), *picture));
    return checkedText(formatPicture(a[0].toText(), *picture));
}

// DEFORMAT(text [, picture]): the value of a formatted text. Without a picture, the number
// its digits and decimal point make ("1,234.50" gives 1234.5; a minus or parenthesis
// anywhere makes it negative); with a text picture, the text itself.
Value fnDeformat(const Args& a, Context&) {
    const std::string s = txt(a, 0);
    if (a.size() > 1) {
        const auto picture = parsePicture(txt(a, 1));
        if (!picture)
            throw EvalError("not a picture");
        if (picture->kind == Picture::Kind::Text || picture->kind == Picture::Kind::General)
            return Value(s);
        const auto v = deformatPicture(s, *picture);
        if (!v)
            throw EvalError("text does not fit the picture");
        return number(*v);
    }
    std::string digits;
    bool negative = false;
    bool point = false;
    for (const char c : s) {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == '.' && !point) {
            digits += c;
            point = true;
        } else if (c == '-' || c == '(') {
            negative = true;
        }
    }
    const double v = readNumber(digits);
    return number(negative ? -v : v);
}

// LEN(text): the number of characters.
Value fnLen(const Args& a, Context&) {
    return Value(static_cast<double>(charCount(txt(a, 0))));
}

// UPPER(text), LOWER(text): with the Turkish case pairs (i and İ, ı and I).
Value fnUpper(const Args& a, Context&) {
    return checkedText(text::upper(txt(a, 0)));
}

Value fnLower(const Args& a, Context&) {
    return checkedText(text::lower(txt(a, 0)));
}

// NUMERIC(value): 1 when the value is a number or a text that shows one, else 0.
Value fnNumeric(const Args& a, Context&) {
    return Value(a[0].numericValue() ? 1.0 : 0.0);
}

// QUOTE(text): every single quote doubled, so the text can stand in a quoted literal.
// UNQUOTE(text): every doubled single quote made one again.
Value fnQuote(const Args& a, Context&) {
    std::string out;
    for (const char c : txt(a, 0)) {
        out += c;
        if (c == '\'')
            out += c;
    }
    return checkedText(std::move(out));
}

Value fnUnquote(const Args& a, Context&) {
    const std::string s = txt(a, 0);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == '\'' && i + 1 < s.size() && s[i + 1] == '\'')
            ++i;
    }
    return Value(std::move(out));
}

// ---- numbers ----

Value fnAbs(const Args& a, Context&) {
    return number(std::fabs(num(a, 0)));
}

// INRANGE(value, low, high): 1 when low <= value <= high (compared as the operators do).
Value fnInrange(const Args& a, Context&) {
    return Value(compareValues(a[0], a[1]) >= 0 && compareValues(a[0], a[2]) <= 0 ? 1.0 : 0.0);
}

// INT(value): cut toward zero.
Value fnInt(const Args& a, Context&) {
    return number(std::trunc(num(a, 0)));
}

Value fnLoge(const Args& a, Context&) {
    return number(std::log(num(a, 0)));
}

Value fnLog10(const Args& a, Context&) {
    return number(std::log10(num(a, 0)));
}

// RANDOM(low, high): a whole number from low to high, both included.
Value fnRandom(const Args& a, Context& c) {
    std::int64_t lo = whole(a, 0, INT32_MIN, INT32_MAX);
    std::int64_t hi = whole(a, 1, INT32_MIN, INT32_MAX);
    if (lo > hi)
        std::swap(lo, hi);
    std::uniform_int_distribution<std::int64_t> pick(lo, hi);
    return Value(static_cast<double>(pick(c.random)));
}

// ROUND(value, unit): to the nearest multiple of unit (0.01, 1, 1000), halves away from
// zero, decimal-exact.
Value fnRound(const Args& a, Context&) {
    const double unit = num(a, 1);
    if (!(unit > 0))
        throw EvalError("ROUND unit must be above 0");
    return number(money::roundTo(num(a, 0), unit));
}

Value fnSqrt(const Args& a, Context&) {
    return number(std::sqrt(num(a, 0)));
}

Value fnSin(const Args& a, Context&) {
    return number(std::sin(num(a, 0)));
}

Value fnCos(const Args& a, Context&) {
    return number(std::cos(num(a, 0)));
}

Value fnTan(const Args& a, Context&) {
    return number(std::tan(num(a, 0)));
}

Value fnAsin(const Args& a, Context&) {
    return number(std::asin(num(a, 0)));
}

Value fnAcos(const Args& a, Context&) {
    return number(std::acos(num(a, 0)));
}

Value fnAtan(const Args& a, Context&) {
    return number(std::atan(num(a, 0)));
}

// BAND, BOR, BXOR(value, mask): bitwise on the 32-bit two's-complement forms.
Value fnBand(const Args& a, Context&) {
    return fromBits(bits(a, 0) & bits(a, 1));
}

Value fnBor(const Args& a, Context&) {
    return fromBits(bits(a, 0) | bits(a, 1));
}

Value fnBxor(const Args& a, Context&) {
    return fromBits(bits(a, 0) ^ bits(a, 1));
}

// BSHIFT(value, count): shifted left by count bits, right for a negative count (zeros come
// in); 32 places or more give 0.
Value fnBshift(const Args& a, Context&) {
    const std::uint32_t v = bits(a, 0);
    const std::int64_t n = whole(a, 1);
    if (n >= 32 || n <= -32)
        return Value(0.0);
    return fromBits(n >= 0 ? v << n : v >> -n);
}

// ---- dates and times ----

// TODAY(): today's day number. CLOCK(): the time of day in hundredths of a second.
Value fnToday(const Args&, Context& c) {
    return Value(static_cast<double>(today(c)));
}

Value fnClock(const Args&, Context& c) {
    std::int64_t hundredths = 0;
    localTime(c, &hundredths);
    return Value(static_cast<double>(hundredths));
}

// DATE(month, day, year): the day number; a month beyond 1..12 moves into the next or
// previous years and a day beyond the month's into the next or previous months
// (DATE(13,1,2004) is 1 January 2005, DATE(3,0,2004) 29 February 2004). 0 outside the
// calendar (years 1801 to 9999).
Value fnDate(const Args& a, Context&) {
    const std::int64_t month = whole(a, 0, -1000000, 1000000);
    const std::int64_t day = whole(a, 1, -10000000, 10000000);
    const std::int64_t year = whole(a, 2, -1000000, 1000000);
    const std::int64_t months = year * 12 + month - 1;
    const std::int64_t y = months >= 0 ? months / 12 : (months - 11) / 12;
    const std::int64_t m = months - y * 12 + 1;
    if (y < 1801 || y > 9999)
        return Value(0.0);
    const std::int64_t first = calendar::dayNumber(static_cast<int>(y), static_cast<int>(m), 1);
    const std::int64_t d = first + day - 1;
    if (calendar::fromDayNumber(
            static_cast<std::int32_t>(std::clamp<std::int64_t>(d, INT32_MIN, INT32_MAX)))
            .year == 0)
        return Value(0.0);
    return Value(static_cast<double>(d));
}

// DAY, MONTH, YEAR(date): the parts of a day number; 0 for no date.
Value fnDay(const Args& a, Context&) {
    return Value(static_cast<double>(ymdOf(num(a, 0)).day));
}

Value fnMonth(const Args& a, Context&) {
    return Value(static_cast<double>(ymdOf(num(a, 0)).month));
}

Value fnYear(const Args& a, Context&) {
    return Value(static_cast<double>(ymdOf(num(a, 0)).year));
}

// AGE(date [, on]): the time from date to on (default today) as "n DAYS" up to 60 days,
// "n MOS" below 24 whole months, else "n YRS". A date after on, or no date, fails.
Value fnAge(const Args& a, Context& c) {
    const double from = num(a, 0);
    const double to = a.size() > 1 ? num(a, 1) : static_cast<double>(today(c));
    const calendar::Ymd b = ymdOf(from);
    const calendar::Ymd e = ymdOf(to);
    if (b.year == 0 || e.year == 0 || to < from)
        throw EvalError("AGE needs two dates in order");
    const auto days = static_cast<std::int64_t>(std::trunc(to) - std::trunc(from));
    if (days <= 60)
        return Value(std::to_string(days) + " DAYS");
    const int months = (e.year - b.year) * 12 + (e.month - b.month) - (e.day < b.day ? 1 : 0);
    if (months < 24)
        return Value(std::to_string(months) + " MOS");
    return Value(std::to_string(months / 12) + " YRS");
}

// ---- choices and lists ----

// CHOOSE(condition): 1 when true, else 0. CHOOSE(n, v1, ..., vk): vn for n from 1 to k (cut
// toward zero), vk for any other n; so CHOOSE(x > 0, 'yes', 'no') reads as it says.
Value fnChoose(const Args& a, Context&) {
    if (a.size() == 1)
        return Value(isTrue(a[0]) ? 1.0 : 0.0);
    const double n = std::trunc(num(a, 0));
    if (n >= 1 && n <= static_cast<double>(a.size() - 1))
        return a[static_cast<std::size_t>(n)];
    return a.back();
}

// INLIST(value, v1, v2, ...): the number of the first vi equal to value (as "=" compares),
// 0 when none is.
Value fnInlist(const Args& a, Context&) {
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (compareValues(a[0], a[i]) == 0)
            return Value(static_cast<double>(i));
    }
    return Value(0.0);
}

// MATCH(text, pattern [, mode]): 1 when the text matches, else 0. Modes: 0 equal texts,
// 1 wildcards * and ? over the whole text (the default), 2 a regular expression found
// anywhere in the text (Match.h), 3 equal Soundex codes; add 16 to ignore case. Trailing
// blanks of text and pattern do not count.
Value fnMatch(const Args& a, Context& c) {
    const int mode = static_cast<int>(a.size() > 2 ? whole(a, 2, 0, 255) : kMatchWild);
    const bool noCase = (mode & kMatchNoCase) != 0;
    const std::string s = txt(a, 0);
    const std::string pattern = txt(a, 1);
    bool r = false;
    switch (mode & ~kMatchNoCase) {
    case kMatchSimple:
        r = text::compare(s, pattern, !noCase) == 0;
        break;
    case kMatchWild:
        r = wildcardMatch(matchForm(s, noCase), matchForm(pattern, noCase), c.budget);
        break;
    case kMatchRegular:
        r = regexSearch(matchForm(s, noCase), matchForm(pattern, noCase), c.budget).has_value();
        break;
    case kMatchSoundex:
        r = soundex(s) == soundex(pattern);
        break;
    default:
        throw EvalError("unknown MATCH mode");
    }
    return Value(r ? 1.0 : 0.0);
}

// STRPOS(text, pattern [, mode]): the position where the regular expression is first found
// in the text, 0 when it is not; mode 16 ignores case.
Value fnStrpos(const Args& a, Context& c) {
    const int mode = static_cast<int>(a.size() > 2 ? whole(a, 2, 0, 255) : kMatchRegular);
    if ((mode & ~kMatchNoCase) != kMatchRegular && (mode & ~kMatchNoCase) != 0)
        throw EvalError("unknown STRPOS mode");
    const bool noCase = (mode & kMatchNoCase) != 0;
    const std::string s = txt(a, 0);
    const std::string pattern = txt(a, 1);
    const std::u32string t = decode(noCase ? text::upper(s) : s);
    const std::u32string p = decode(noCase ? text::upper(pattern) : pattern);
    const auto at = regexSearch(t, p, c.budget);
    return Value(at ? static_cast<double>(*at + 1) : 0.0);
}

// ---- harmless stand-ins for what a stored expression must not reach ----

Value emptyText(const Args&, Context&) {
    return Value("");
}

Value zero(const Args&, Context&) {
    return Value(0.0);
}

struct Function {
    std::string_view name; // folded
    int minArgs;
    int maxArgs; // -1: any number
    Impl impl;
};

constexpr std::array<Function, 53> kFunctions = {{
    {"MEMORY", 0, 1, zero},       {"SUB", 3, 3, fnSub},           {"INSTRING", 2, 4, fnInstring},
    {"CLIP", 1, 1, fnClip},       {"ALL", 1, 2, fnAll},           {"CENTER", 1, 2, fnCenter},
    {"CHR", 1, 1, fnChr},         {"DEFORMAT", 1, 2, fnDeformat}, {"FORMAT", 2, 2, fnFormat},
    {"LEFT", 1, 2, fnLeft},       {"LEN", 1, 1, fnLen},           {"LOWER", 1, 1, fnLower},
    {"NUMERIC", 1, 1, fnNumeric}, {"RIGHT", 1, 2, fnRight},       {"UPPER", 1, 1, fnUpper},
    {"VAL", 1, 1, fnVal},         {"ABS", 1, 1, fnAbs},           {"INRANGE", 3, 3, fnInrange},
    {"INT", 1, 1, fnInt},         {"LOGE", 1, 1, fnLoge},         {"LOG10", 1, 1, fnLog10},
    {"RANDOM", 2, 2, fnRandom},   {"ROUND", 2, 2, fnRound},       {"SQRT", 1, 1, fnSqrt},
    {"SIN", 1, 1, fnSin},         {"COS", 1, 1, fnCos},           {"TAN", 1, 1, fnTan},
    {"ASIN", 1, 1, fnAsin},       {"ACOS", 1, 1, fnAcos},         {"ATAN", 1, 1, fnAtan},
    {"BAND", 2, 2, fnBand},       {"BOR", 2, 2, fnBor},           {"BXOR", 2, 2, fnBxor},
    {"BSHIFT", 2, 2, fnBshift},   {"TODAY", 0, 0, fnToday},       {"CLOCK", 0, 0, fnClock},
    {"DATE", 3, 3, fnDate},       {"DAY", 1, 1, fnDay},           {"MONTH", 1, 1, fnMonth},
    {"YEAR", 1, 1, fnYear},       {"AGE", 1, 2, fnAge},           {"CHOOSE", 1, -1, fnChoose},
    {"INLIST", 2, -1, fnInlist},  {"GETINI", 2, 4, emptyText},    {"MATCH", 2, 3, fnMatch},
    {"NULL", 1, 1, zero},         {"SQL", 0, -1, emptyText},      {"STRPOS", 2, 3, fnStrpos},
    {"PATH", 0, 0, emptyText},    {"LONGPATH", 0, 1, emptyText},  {"SHORTPATH", 0, 1, emptyText},
    {"QUOTE", 1, 1, fnQuote},     {"UNQUOTE", 1, 1, fnUnquote},
}};

} // namespace

Value callFunction(std::string_view foldedName, const std::vector<Value>& args, Context& context) {
    for (const Function& f : kFunctions) {
        if (f.name != foldedName)
            continue;
        const auto n = static_cast<int>(args.size());
        if (n < f.minArgs || (f.maxArgs >= 0 && n > f.maxArgs))
            throw EvalError("wrong number of arguments");
        return f.impl(args, context);
    }
    throw EvalError("unknown function");
}

} // namespace korvelan::evaluator::detail
