// What the parts of the evaluator share and callers do not see: the failure that ends an
// evaluation, the limits that keep any stored expression harmless, the state an
// evaluation runs with, and character-wise access to UTF-8 text.
#pragma once

#include "platform/evaluator/Bindings.h"
#include "platform/evaluator/Value.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvelan::evaluator::detail {

// Longest expression text accepted (bytes). Stored expressions are at most 255 characters;
// a formula grows when its "$nn" references are replaced by numbers.
constexpr std::size_t kMaxExpressionLength = 4096;
// Deepest nesting of parentheses, calls, indexes and prefix operators.
constexpr int kMaxDepth = 200;
// Longest text any operation may produce (bytes); ALL('x', 1E9) fails instead of
// exhausting memory.
constexpr std::size_t kMaxTextLength = 65536;

// Ends an evaluation; the evaluator turns it into the empty result.
class EvalError : public std::runtime_error {
public:
    explicit EvalError(const std::string& what) : std::runtime_error(what) {}
};

// The work one evaluation may do, counted in steps of the text matchers (a character
// compared with a pattern, a state of the regular-expression machine followed). A filter
// over record fields takes a few thousand, the longest pattern over the widest field some
// hundred thousand; a hostile pattern over texts of kMaxTextLength would take tens of
// millions, and as a filter run once per asset that is hours. Past the budget the
// evaluation fails like any other failing expression.
constexpr std::uint64_t kWorkBudget = 2'000'000;

class WorkBudget {
public:
    void spend(std::uint64_t steps) {
        if (steps > left_)
            throw EvalError("expression takes too much work");
        left_ -= steps;
    }

private:
    std::uint64_t left_ = kWorkBudget;
};

using Clock = std::function<std::chrono::system_clock::time_point()>;

// What one evaluation sees.
struct Context {
    const Bindings& names;      // the evaluator's own bindings
    const Bindings* extra;      // names bound for this evaluation only, looked up first
    const FieldResolver& field; // record fields; may be empty
    std::mt19937& random;       // RANDOM's generator
    const Clock& clock;         // TODAY's and CLOCK's time
    WorkBudget budget{};        // what is left of the evaluation's work
};

// A text value checked against kMaxTextLength.
Value checkedText(std::string text);

// UTF-8 text as code points and back. A byte that does not begin a well-formed sequence
// counts as one character, U+FFFD, so any input has a length and positions.
std::u32string decode(std::string_view utf8);
std::string encode(std::u32string_view text);
std::size_t charCount(std::string_view utf8);

// A number as a whole number between lo and hi (cut toward zero); anything else fails.
// The bounds lie within ±2^53, where every whole number is a double.
std::int64_t toInteger(double value, std::int64_t lo, std::int64_t hi);

// The truth of a value and the comparison of two values, as the operators take them
// (Parser.cpp); the functions that compare use the same rules.
bool isTrue(const Value& v);
int compareValues(const Value& a, const Value& b);

// A parsed expression (Parser.cpp), evaluated as often as asked.
struct Program;
// Parses the whole text; throws EvalError when it is no expression of the language.
std::shared_ptr<const Program> compile(std::string_view expression);
// Evaluates a parsed expression; throws EvalError on any failure.
Value run(const Program& program, Context& context);

} // namespace korvelan::evaluator::detail
