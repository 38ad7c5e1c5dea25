// The record fields that stored report expressions read: every field of the thread's record
// buffers by its full name ("TAH:KALANNETDEGER[Yil]"), as the buffers hold it at the moment
// of evaluation. The user file is not among them: an expression reads no password.
#pragma once

#include "platform/evaluator/Bindings.h"

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::reports {

// A resolver over the thread's record buffers, for Evaluator::setFieldResolver. Texts come
// as their UTF-8 text without trailing blanks, numbers as numbers, dates as day numbers.
// An array field needs an index from 1 to its dimension and a plain field takes none;
// anything else, an unknown name or a field of the user file gives no value (the
// expression fails). The thread must outlive the resolver.
evaluator::FieldResolver recordFields(runtime::Thread& thread);

} // namespace korvelan::reports
