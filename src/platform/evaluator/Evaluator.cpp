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

std::string Evaluator::run(std::string_view expression, const Bindings* extra) {
    try {
        detail::Context context{names_, extra, field_, random_, clock_};
        return detail::interpret(expression, context).toText();
    } catch (const std::exception&) {
        return std::string();
    }
}

} // namespace korvelan::evaluator
