// Sort-key encoding of key components. Every component has a fixed width, so the
// concatenation of components compares component by component.
#include "platform/store/KeyEncoding.h"

#include "platform/calendar/Calendar.h"
#include "platform/text/Text.h"

#include <cstdint>
#include <cstring>

namespace korvelan::store {
namespace {

// Raised whenever the byte form of a key changes, so that files built with an older form
// report that their keys must be rebuilt.
constexpr int EncodingVersion = 1;

void appendBigEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::uint64_t readLittleEndian(const unsigned char* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

// Text: the collation weight of each byte up to the last one that is neither a blank nor a
// zero, then the blank's weight to the full width, so "ab" and "ab   " are one value.
// Returns true when the text is blank.
bool appendText(std::string& out, const unsigned char* p, std::size_t size, bool zeroEnds) {
    std::size_t end = size;
    if (zeroEnds) {
        const void* zero = std::memchr(p, 0, size);
        if (zero != nullptr) {
            end = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - p);
        }
    }
    while (end > 0 && (p[end - 1] == ' ' || p[end - 1] == 0)) {
        --end;
    }
    for (std::size_t i = 0; i < end; ++i) {
        out.push_back(static_cast<char>(text::collationWeight(p[i])));
    }
    out.append(size - end, static_cast<char>(text::collationWeight(' ')));
    return end == 0;
}

// A double as 8 bytes in numeric order: the sign bit flipped for positive numbers, every
// bit flipped for negative ones. -0 is 0.
bool appendReal(std::string& out, const unsigned char* p) {
    std::uint64_t bits = readLittleEndian(p, 8);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (value == 0) {
        bits = 0;
    }
    constexpr std::uint64_t sign = std::uint64_t{1} << 63;
    bits = (bits & sign) != 0 ? ~bits : bits | sign;
    appendBigEndian(out, bits, 8);
    return value == 0;
}

bool appendComponent(std::string& out, const FieldDef& field, const unsigned char* record) {
    const unsigned char* p = record + field.offset;
    switch (field.type) {
    case FieldType::String:
        return appendText(out, p, field.size, false);
    case FieldType::CString:
        return appendText(out, p, field.size, true);
    case FieldType::Real:
        return appendReal(out, p);
    case FieldType::Short: {
        const auto value = static_cast<std::uint16_t>(readLittleEndian(p, 2));
        appendBigEndian(out, value ^ 0x8000u, 2); // offset binary: -32768 first
        return value == 0;
    }
    case FieldType::Byte:
        out.push_back(static_cast<char>(*p));
        return *p == 0;
    case FieldType::Date: {
        const std::int32_t day = calendar::readStoredDate(p);
        appendBigEndian(out, static_cast<std::uint32_t>(day) ^ 0x80000000u, 4);
        return day == 0;
    }
    }
    return false;
}

char typeLetter(FieldType type) {
    switch (type) {
    case FieldType::String:
        return 'S';
    case FieldType::CString:
        return 'C';
    case FieldType::Real:
        return 'R';
    case FieldType::Short:
        return 'H';
    case FieldType::Byte:
        return 'B';
    case FieldType::Date:
        return 'D';
    }
    return '?';
}

} // namespace

void encodeKey(const KeyDef& key, const char* record, EncodedKey& out, bool forSeek) {
    out.bytes.clear();
    bool blank = true;
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    for (const FieldDef& part : key.parts) {
        blank = appendComponent(out.bytes, part, bytes) && blank;
    }
    out.null = blank && key.blankLeftOut && !forSeek;
    if (out.null) {
        out.bytes.clear();
    }
}

std::string keySignature(const FileLayout& layout) {
    std::string signature = "v";
    signature += std::to_string(EncodingVersion);
    for (const KeyDef& key : layout.keys) {
        signature += ';';
        signature += key.unique ? 'u' : 'd';
        signature += key.blankLeftOut ? 'b' : '-';
        for (const FieldDef& part : key.parts) {
            signature += ',';
            signature += typeLetter(part.type);
            signature += std::to_string(part.offset) + '+' + std::to_string(part.size);
        }
    }
    return signature;
}

} // namespace korvelan::store
