// Bound names and their folded form: the table of names is keyed by the folded name, so a
// look-up is one map search whatever case the expression writes.
#include "platform/evaluator/Bindings.h"

#include <utility>

namespace korvelan::evaluator {

namespace {

// The ASCII letter a two-byte UTF-8 Turkish letter folds to, or 0 for another character.
char foldTurkish(unsigned char lead, unsigned char next) {
    const unsigned code = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
    switch (code) {
    case 0x130: // İ
    case 0x131: // ı
        return 'I';
    case 0x15E: // Ş
    case 0x15F: // ş
        return 'S';
    case 0x11E: // Ğ
    case 0x11F: // ğ
        return 'G';
    case 0xDC: // Ü
    case 0xFC: // ü
        return 'U';
    case 0xD6: // Ö
    case 0xF6: // ö
        return 'O';
    case 0xC7: // Ç
    case 0xE7: // ç
        return 'C';
    default:
        return 0;
    }
}

} // namespace

std::string foldName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 'a' + 'A');
        } else if ((c & 0xE0u) == 0xC0u && i + 1 < name.size() &&
                   (static_cast<unsigned char>(name[i + 1]) & 0xC0u) == 0x80u) {
            const char folded = foldTurkish(c, static_cast<unsigned char>(name[i + 1]));
            if (folded != 0) {
                out += folded;
            } else {
                out += name[i];
                out += name[i + 1];
            }
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void Bindings::bind(std::string_view name, Getter getter) {
    names_.insert_or_assign(foldName(name), std::move(getter));
}

void Bindings::bindVariable(std::string_view name, const std::string& variable) {
    bind(name, [&variable](Index index) -> std::optional<Value> {
        if (index)
            return std::nullopt;
        return Value(variable);
    });
}

void Bindings::bindValue(std::string_view name, Value value) {
    bind(name, [value = std::move(value)](Index index) -> std::optional<Value> {
        if (index)
            return std::nullopt;
        return value;
    });
}

bool Bindings::unbind(std::string_view name) {
    const auto it = names_.find(foldName(name));
    if (it == names_.end())
        return false;
    names_.erase(it);
    return true;
}

const Getter* Bindings::find(std::string_view foldedName) const {
    const auto it = names_.find(foldedName);
    return it == names_.end() ? nullptr : &it->second;
}

} // namespace korvelan::evaluator
