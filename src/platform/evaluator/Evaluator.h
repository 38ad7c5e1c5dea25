// The expression evaluator of stored report filters, column expressions and formulas: names
// bound to the caller's variables, record fields reached through the caller's resolver, and
// a text expression evaluated against them into a text result. The language is described
// at the top of Parser.cpp, the pictures of FORMAT in Picture.h.
//
//   Evaluator ev;
//   ev.bindings().bindVariable("Yil", yil);              // live: later changes are seen
//   ev.setFieldResolver([&](std::string_view name, Index i) { ... "TAH:KALANNETDEGER" ... });
//   std::string r = ev.evaluate("Tah:KalanNetDeger[Yil] > 0");   // "1", "0", or "" on failure
//
// One evaluator serves one thread (a report run owns its own); it is not shared. It keeps the
// expressions it has parsed (a bounded number of them), so that an expression evaluated for
// every asset of a run is parsed once.
#pragma once

#include "platform/evaluator/Bindings.h"
#include "platform/evaluator/Value.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korvelan::evaluator {

namespace detail {
struct Program;
} // namespace detail

class Evaluator {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    Evaluator();

    // The names bound for every evaluation.
    Bindings& bindings() { return names_; }
    const Bindings& bindings() const { return names_; }

    // Where names that no binding holds are looked up (the record fields).
    void setFieldResolver(FieldResolver resolver) { field_ = std::move(resolver); }

    // The time TODAY() and CLOCK() read; the system clock unless set.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // Evaluates an expression: the result as text (numbers as numberText writes them), or
    // the empty text when the expression cannot be evaluated. Never throws.
    std::string evaluate(std::string_view expression);

    // The same, with names bound for this evaluation only, looked up before the others (for
    // example the values of other columns).
    std::string evaluate(std::string_view expression, const Bindings& extra);

    // How many parsed expressions are kept at most: the expressions of a report's columns and
    // filters, with room to spare. Texts that change from one evaluation to the next (a
    // formula with its column values put in) would otherwise grow it without end; when it is
    // full it is emptied, and what is evaluated again is parsed again.
    static constexpr std::size_t KeptExpressions = 256;

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Parsed = std::shared_ptr<const detail::Program>; // empty: not an expression

    std::string run(std::string_view expression, const Bindings* extra);
    const Parsed& parsed(std::string_view expression);

    std::unordered_map<std::string, Parsed, TextHash, std::equal_to<>> parsed_;
    Bindings names_;
    FieldResolver field_;
    Clock clock_;
    std::mt19937 random_;
};

} // namespace korvelan::evaluator
