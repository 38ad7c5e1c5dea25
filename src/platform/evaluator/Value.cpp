// Number and text conversions of the expression language. Both directions go through
// std::to_chars and std::from_chars, so the program's locale never changes a decimal point.
#include "platform/evaluator/Value.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace korvelan::evaluator {

namespace {

// Significant digits kept in a number's text. Fifteen is the most every double carries
// faithfully, so the noise of binary fractions (0.30000000000000004) is rounded away.
constexpr int kSignificantDigits = 15;

} // namespace

// Takes the digits and exponent from scientific notation and places the point itself, so the text
// never has an exponent. For 123.45 the digits are "12345" and the exponent 2, so three digits go
// before the point.
std::string numberText(double value) {
    // NaN and the infinities become empty text, which readNumber turns into 0.
    if (!std::isfinite(value))
        return std::string();
    // Negative zero compares equal to 0 too, so "-0" is never shown.
    if (value == 0)
        return "0";
    // d.dddddddddddddde±x: the digits and the power of ten of the first one.
    char buf[64];
    // The precision counts digits after the point, hence one less than the significant digits. The
    // longest result has 22 characters, so the buffer always suffices.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   kSignificantDigits - 1);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const bool negative = sci.front() == '-';
    const std::size_t e = sci.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (sci[i] != '.')
            digits += sci[i];
    }
    std::size_t expStart = e + 1;
    // from_chars accepts a minus but not a plus.
    if (sci[expStart] == '+')
        ++expStart;
    int exponent = 0;
    std::from_chars(sci.data() + expStart, sci.data() + sci.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    const int intDigits = exponent + 1; // digits before the point
    // 0.05 has exponent -2, so intDigits is -1 and one zero goes between "0." and "5".
    if (intDigits <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-intDigits), '0');
        out += digits;
    } else if (static_cast<std::size_t>(intDigits) >= digits.size()) {
        out += digits;
        out.append(static_cast<std::size_t>(intDigits) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(intDigits));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(intDigits));
    }
    return out;
}

// Accepts blanks or tabs around an optional sign, digits and at most one point, so "5." and ".5"
// are numbers but "1e5" and "1,000" are not.
std::optional<double> parseNumber(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    std::string_view s = text.substr(b, e - b);
    // The sign is taken off first because from_chars refuses a plus. A second sign, as in "--5",
    // fails in the loop below.
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::size_t digits = 0;
    std::size_t points = 0;
    // Checking every character also keeps out "inf" and "nan", which from_chars would accept.
    for (const char c : s) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    double value = 0;
    const auto res =
        std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    // Digits alone do not guarantee a result: a number too large for a double ends here as none.
    if (res.ec != std::errc{} || res.ptr != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

// Unreadable text and "0" both give 0; use parseNumber where the difference matters.
double readNumber(std::string_view text) {
    return parseNumber(text).value_or(0.0);
}

double Value::toNumber() const {
    if (const double* n = std::get_if<double>(&data_))
        return *n;
    return readNumber(std::get<std::string>(data_));
}

// Stored text comes back unchanged, blanks and leading zeros included, while a number is rounded
// to 15 digits.
std::string Value::toText() const {
    if (const double* n = std::get_if<double>(&data_))
        return numberText(*n);
    return std::get<std::string>(data_);
}

// Unlike toNumber, gives none for text that is not a number.
std::optional<double> Value::numericValue() const {
    if (const double* n = std::get_if<double>(&data_))
        return *n;
    return parseNumber(std::get<std::string>(data_));
}

} // namespace korvelan::evaluator
