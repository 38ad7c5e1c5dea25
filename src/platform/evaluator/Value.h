// A value of the expression language: a number (8-byte real) or a text (UTF-8), with the
// conversions between them that every operator and function uses, and the text form in
// which the evaluator hands numbers back to its callers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace korvelan::evaluator {

// The text form of a number: plain decimal notation without exponent or grouping, at most
// 15 significant digits (so 0.1 + 0.2 gives "0.3"), no trailing zeros after the point, no
// point for whole numbers, "-0" written as "0". The report builder inserts the same text
// for a "$nn" column reference, so a formula reads back exactly what a column shows.
std::string numberText(double value);

// Reads a text as a number when it looks like one: blanks around, an optional sign, digits
// with at most one decimal point ("12", "-3.5", ".5", "  7 "); no grouping, no exponent.
// Anything else, empty text included, gives no number.
std::optional<double> parseNumber(std::string_view text);

// What the runners make of a result: the number it shows, 0 for empty or other text.
double readNumber(std::string_view text);

class Value {
public:
    Value() : data_(std::string()) {}
    Value(double number) : data_(number) {}
    Value(std::string text) : data_(std::move(text)) {}
    Value(const char* text) : data_(std::string(text)) {}

    bool isNumber() const { return std::holds_alternative<double>(data_); }
    bool isText() const { return std::holds_alternative<std::string>(data_); }

    // A number as is; a text read by parseNumber, 0 when it does not look like a number.
    double toNumber() const;
    // A text as is; a number in its numberText form.
    std::string toText() const;
    // The number a value stands for in a numeric comparison: a number, or a text that looks
    // like one; none for other text.
    std::optional<double> numericValue() const;

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::string, double> data_;
};

} // namespace korvelan::evaluator
