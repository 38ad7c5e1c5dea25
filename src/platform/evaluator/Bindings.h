// The names an expression can see: values bound under a name by the caller (the runners'
// live variables), and the resolver through which record fields "PREFIX:FIELD" reach the
// caller's record buffers. Names are matched without regard to case.
#pragma once

#include "platform/evaluator/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace korvelan::evaluator {

// The element an expression asks for: none for a plain name, the 1-based index written in
// brackets ("[Yil]", "[3]") for an array element.
using Index = std::optional<std::int32_t>;

// Gives the value of a bound name at the moment of evaluation; no value means the name
// cannot give one (an index for a plain value, an index outside the array), and the
// expression fails.
using Getter = std::function<std::optional<Value>(Index index)>;

// Gives the value of a name that no binding holds (the record fields, "TAH:KALANNETDEGER"),
// given its folded form (see foldName) and the index; no value: unknown name, the
// expression fails.
using FieldResolver = std::function<std::optional<Value>(std::string_view name, Index index)>;

// The form in which names are compared: ASCII letters upper-cased, the Turkish letters
// folded to their ASCII base letter (İ, ı and i give I; ş gives S; ğ G; ü U; ö O; ç C),
// every other character kept. "Tah:BuYılAyrılan" and "TAH:BUYILAYRILAN" fold alike.
std::string foldName(std::string_view name);

class Bindings {
public:
    // Binds a name to a getter; binding a name again replaces the earlier binding.
    void bind(std::string_view name, Getter getter);

    // Binds a name to a variable of the caller: the expression reads the variable's value
    // when it is evaluated, so changing the variable needs no new binding. The variable
    // must outlive the binding. A plain value refuses an index.
    template <typename T>
    requires std::is_arithmetic_v<T>
    void bindVariable(std::string_view name, const T& variable) {
        bind(name, [&variable](Index index) -> std::optional<Value> {
            if (index)
                return std::nullopt;
            return Value(static_cast<double>(variable));
        });
    }
    void bindVariable(std::string_view name, const std::string& variable);
    // A temporary would be gone before the first evaluation.
    template <typename T> void bindVariable(std::string_view name, const T&& temporary) = delete;

    // Binds a name to a fixed value (a copy).
    void bindValue(std::string_view name, Value value);

    // Removes a binding; false when the name was not bound.
    bool unbind(std::string_view name);
    void clear() { names_.clear(); }

    // The getter bound under a folded name, or none.
    const Getter* find(std::string_view foldedName) const;

private:
    std::map<std::string, Getter, std::less<>> names_; // folded name -> getter
};

} // namespace korvelan::evaluator
