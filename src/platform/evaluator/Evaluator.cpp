// The evaluator's entry points: every failure inside, whether of the expression or of a
// caller's getter, ends as the empty result, so no stored expression can stop the program.
#include "platform/evaluator/Evaluator.h"

#include "platform/evaluator/Internal.h"

#include <exception>

namespace korvelan::evaluator {

Evaluator::Evaluator()
    : clock_([] { return std::chrono::system_clock::now(); }), random_(std::random_device{}()) {}

std::string Evaluator::evaluate(std::string_view expression) {
    return run(expression, nullptr);
}

std::string Evaluator::evaluate(std::string_view expression, const Bindings& extra) {
    return run(expression, &extra);
}

const Evaluator::Parsed& Evaluator::parsed(std::string_view expression) {
    if (const auto found = parsed_.find(expression); found != parsed_.end())
        return found->second;
    if (parsed_.size() >= KeptExpressions)
        parsed_.clear();
    Parsed program;
    try {
        program = detail::compile(expression);
    } catch (const detail::EvalError&) {
        // Kept as not an expression: it fails every time without being read again.
    }
    return parsed_.emplace(std::string(expression), std::move(program)).first->second;
}

std::string Evaluator::run(std::string_view expression, const Bindings* extra) {
    try {
        // A copy: a getter that evaluates another expression may empty the kept ones.
        const Parsed program = parsed(expression);
        if (!program)
            return std::string();
        detail::Context context{names_, extra, field_, random_, clock_};
        return detail::run(*program, context).toText();
    } catch (const std::exception&) {
        return std::string();
    }
}

} // namespace korvelan::evaluator
