// Decimal-exact rounding to a unit. The double is written as its shortest round-trip
// decimal (std::to_chars), the digits are rounded as text, halves away from zero, and the
// result is read back (std::from_chars), so what the user sees is what gets rounded.
#include "platform/money/Money.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace korvelan::money {

namespace {

// A finite non-zero double as digits × 10^exponent, digits without sign or leading zeros.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Decimal toDecimal(double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    Decimal d;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.')
            d.digits += text[i];
    }
    // from_chars takes no '+', which to_chars writes before a positive exponent.
    std::size_t start = i + 1;
    if (start < text.size() && text[start] == '+')
        ++start;
    int e = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), e);
    // d.ddd e E  is  dddd × 10^(E - (count - 1))
    d.exponent = e - static_cast<int>(d.digits.size()) + 1;
    return d;
}

// The power of ten that unit is; false for any other unit.
bool powerOfTen(double unit, int& power) {
    const Decimal d = toDecimal(unit);
    if (d.digits != "1")
        return false;
    power = d.exponent;
    return true;
}

} // namespace

double roundTo(double value, double unit) {
    if (!std::isfinite(value))
        return value;
    if (value == 0)
        return 0.0;
    if (!(unit > 0) || !std::isfinite(unit))
        return value; // no unit to round to
    int power = 0;
    if (!powerOfTen(unit, power)) {
        // Not a decimal unit: plain arithmetic is the best there is.
        const double r = std::round(value / unit) * unit;
        return r == 0 ? 0.0 : r;
    }
    const Decimal d = toDecimal(value);
    if (d.exponent >= power)
        return value; // already a multiple of the unit
    const std::size_t drop = static_cast<std::size_t>(power - d.exponent);
    if (drop > d.digits.size())
        return 0.0; // below a tenth of the unit
    std::string kept = d.digits.substr(0, d.digits.size() - drop);
    if (d.digits[d.digits.size() - drop] >= '5') {
        // Away from zero: add one to the kept digits, carrying.
        std::size_t k = kept.size();
        while (k > 0 && kept[k - 1] == '9')
            kept[--k] = '0';
        if (k == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[k - 1];
    }
    if (kept.empty())
        return 0.0;
    const std::string text = (d.negative ? "-" : "") + kept + "e" + std::to_string(power);
    double result = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), result);
    if (res.ec != std::errc{})
        return value;
    return result == 0 ? 0.0 : result;
}

} // namespace korvelan::money
