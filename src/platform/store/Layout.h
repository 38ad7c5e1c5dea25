// The description of a record file's layout: its fields with their byte offsets, and its
// keys. The record store reads keys from it; the dictionary declares the 22 layouts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace korvelan::store {

enum class FieldType : std::uint8_t {
    String,  // blank-padded Windows-1254 text
    CString, // zero-terminated Windows-1254 text, at most size-1 characters
    Real,    // 8-byte IEEE 754 double, little-endian
    Short,   // signed 16-bit integer, little-endian
    Byte,    // unsigned 8-bit integer
    Date,    // 4 bytes: day, month, 16-bit little-endian year; all zero = no date
};

struct FieldDef {
    std::string_view name; // "KVL:KORVELANKODU", as field names are written in the program
    FieldType type;
    std::uint32_t offset;  // byte offset of element 1 in the record image
    std::uint32_t size;    // bytes of one element
    std::uint16_t dim = 1; // elements: 1 for a scalar, 75 for a yearly array

    constexpr std::uint32_t bytes() const { return size * dim; }
    // Offset of array element index (1-based).
    constexpr std::uint32_t offsetOf(int index) const {
        return offset + size * static_cast<std::uint32_t>(index - 1);
    }
};

struct KeyDef {
    std::string_view name;       // shown in the duplicate-key message ("KVL:keykod")
    std::vector<FieldDef> parts; // components, all ascending
    bool unique = false;         // a second record with an equal key value is refused
    bool blankLeftOut = false;   // an entirely blank key value is not entered in the key
    bool primary = false;
};

struct FileLayout {
    std::string_view label;       // the file's label, named in messages ("Korvelan")
    std::string_view prefix;      // record prefix of its field names ("KVL")
    std::string_view diskName;    // name in the data folder ("Korvelan.Db"); empty if none
    std::uint32_t length = 0;     // record length in bytes
    std::vector<FieldDef> fields; // in layout order
    std::vector<KeyDef> keys;     // in declaration order
};

// A fresh record of the layout: text blank, numbers and dates zero (bytes past the record
// length are left out).
inline std::vector<char> freshRecord(const FileLayout& layout) {
    std::vector<char> fresh(layout.length, ' ');
    for (const FieldDef& field : layout.fields) {
        if (field.type == FieldType::String || field.offset >= fresh.size()) {
            continue;
        }
        const std::size_t end = std::min<std::size_t>(fresh.size(), field.offset + field.bytes());
        std::fill(fresh.begin() + field.offset, fresh.begin() + static_cast<long>(end), '\0');
    }
    return fresh;
}

} // namespace korvelan::store
