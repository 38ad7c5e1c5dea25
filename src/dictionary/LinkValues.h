// Field values as the relation actions see them: a linked field of the parent compared
// with and copied into a linked field of the child, which may be of another type (a
// report's number is held by its columns as text).
#pragma once

#include "platform/store/Layout.h"

namespace korvelan::dictionary {

// True when the two fields hold the same value: text compared as keys compare it
// (without regard to case, trailing blanks ignored), numbers as numbers, a number and a
// text through the number's text form.
bool sameValue(const char* a, const store::FieldDef& fa, const char* b,
               const store::FieldDef& fb);

// Copies the value of a field into a field of another record, converting between text
// and number as sameValue compares them.
void copyValue(const char* from, const store::FieldDef& ff, char* to, const store::FieldDef& ft);

// Sets a field to the lowest value its key encoding can hold, so a sequence set from it
// starts before every record with the same leading components.
void setLowest(char* record, const store::FieldDef& field);

} // namespace korvelan::dictionary
