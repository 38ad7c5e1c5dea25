// The resolver over the record buffers: a field is looked up in the dictionary once per
// name and kept, so a report that evaluates its columns for thousands of assets searches
// the layouts only once per name it uses.
#include "reports/RecordFields.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "runtime/Thread.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace korvelan::reports {

using dictionary::FieldRef;
using dictionary::FileId;
using evaluator::Index;
using evaluator::Value;

evaluator::FieldResolver recordFields(runtime::Thread& thread) {
    // Folded name -> the field, or none for a name the dictionary does not know (or keeps
    // from expressions).
    auto known = std::make_shared<std::map<std::string, std::optional<FieldRef>, std::less<>>>();
    return [&thread, known](std::string_view name, Index index) -> std::optional<Value> {
        auto it = known->find(name);
        if (it == known->end()) {
            std::optional<FieldRef> ref = dictionary::findField(name);
            if (ref && ref->file == FileId::KulUsers)
                ref.reset();
            it = known->emplace(std::string(name), ref).first;
        }
        if (!it->second)
            return std::nullopt;
        const store::FieldDef& field = *it->second->def;
        int element = 1;
        if (field.dim > 1) {
            if (!index || !dictionary::validIndex(field, *index))
                return std::nullopt;
            element = *index;
        } else if (index) {
            return std::nullopt;
        }
        const char* rec = thread.file(it->second->file).buffer();
        switch (field.type) {
        case store::FieldType::String:
        case store::FieldType::CString:
            return Value(dictionary::getText(rec, field, element));
        case store::FieldType::Real:
            return Value(dictionary::getReal(rec, field, element));
        case store::FieldType::Short:
            return Value(static_cast<double>(dictionary::getShort(rec, field, element)));
        case store::FieldType::Byte:
            return Value(static_cast<double>(dictionary::getByte(rec, field, element)));
        case store::FieldType::Date:
            return Value(static_cast<double>(dictionary::getDate(rec, field, element)));
        }
        return std::nullopt;
    };
}

} // namespace korvelan::reports
