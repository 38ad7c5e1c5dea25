// The fields whose value must be one of a fixed list of letters, with the field name and
// the list that the refusal message (19) shows, and the check of a record against them.
#pragma once

#include "dictionary/Layouts.h"

#include <span>
#include <string_view>

namespace korvelan::dictionary {

struct ValueList {
    FileId file;
    const store::FieldDef* field;
    std::string_view letters;   // each character is one accepted value, upper case
    std::string_view fieldName; // %Field of the message ("SDE:CikisSebebi")
    std::string_view listText;  // %Message of the message ("'Satış','İmha','Kayıp'")
};

// All value lists, in declaration order.
std::span<const ValueList> valueLists();

// True when the field's value, trailing blanks removed, is exactly one of the letters.
// A blank value and a lower-case letter are refused.
bool accepts(const ValueList& list, const char* rec);

// The first value list of the file that the record fails, or nullptr when it passes all.
const ValueList* firstFailingValueList(FileId file, const char* rec);

} // namespace korvelan::dictionary
