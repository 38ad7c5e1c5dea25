// The functions of the expression language, called by their folded name.
#pragma once

#include "platform/evaluator/Internal.h"

#include <string_view>
#include <vector>

namespace korvelan::evaluator::detail {

// Calls the function of that folded name with its evaluated arguments; throws EvalError for
// an unknown function, a wrong count of arguments or an argument it cannot take.
Value callFunction(std::string_view foldedName, const std::vector<Value>& args, Context& context);

} // namespace korvelan::evaluator::detail
