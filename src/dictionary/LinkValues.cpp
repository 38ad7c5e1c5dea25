// Comparing and copying linked field values across records for the relation actions.
#include "dictionary/LinkValues.h"

#include "platform/text/Text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace korvelan::dictionary {

namespace {

using store::FieldDef;
using store::FieldType;

bool isNumber(FieldType t) {
    return t == FieldType::Real || t == FieldType::Short || t == FieldType::Byte;
}

bool isText(FieldType t) { return t == FieldType::String || t == FieldType::CString; }

// Reads the number at the field's offset, which for an array field is its first element. The bytes
// are copied with memcpy because record fields are packed and need not be aligned:
// KVL:AMORTISMANAYIRMAORANI is a Real at offset 194. Types that are not numbers give 0.
double numberOf(const char* rec, const FieldDef& f) {
    const char* p = rec + f.offset;
    switch (f.type) {
    case FieldType::Real: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case FieldType::Short: {
        std::int16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case FieldType::Byte:
        return static_cast<unsigned char>(*p);
    default:
        return 0;
    }
}

void setNumber(char* rec, const FieldDef& f, double value) {
    char* p = rec + f.offset;
    switch (f.type) {
    case FieldType::Real:
        std::memcpy(p, &value, sizeof value);
        break;
    case FieldType::Short: {
        // Rounds halves away from zero, so 2.5 is stored as 3 and -2.5 as -3.
        const auto v = static_cast<std::int16_t>(std::lround(value));
        std::memcpy(p, &v, sizeof v);
        break;
    }
    case FieldType::Byte:
        *p = static_cast<char>(static_cast<unsigned char>(std::lround(value)));
        break;
    default:
        break;
    }
}

// The raw Windows-1254 bytes of a text field without trailing blanks (and, for a
// CSTRING, without what follows its zero byte).
std::string bytesOf(const char* rec, const FieldDef& f) {
    const char* p = rec + f.offset;
    std::size_t n = f.size;
    if (f.type == FieldType::CString) {
        // The search is bounded by the field size, because a full field may hold no zero byte.
        n = strnlen(p, f.size);
    }
    while (n > 0 && p[n - 1] == ' ') {
        --n;
    }
    return std::string(p, n);
}

// Gives the shortest text that reads back as the same double, so 7.0 becomes "7". A negative zero
// is turned into 0.0 first, as it would otherwise print as "-0" and not match "0".
std::string numberText(double v) {
    char out[64];
    const auto r = std::to_chars(out, out + sizeof out, v == 0 ? 0.0 : v);
    return std::string(out, r.ptr);
}

void setBytes(char* rec, const FieldDef& f, const std::string& bytes) {
    char* p = rec + f.offset;
    if (f.type == FieldType::CString) {
        std::memset(p, 0, f.size);
        // One byte is held back for the closing zero: a 20-byte CSTRING takes at most 19 bytes of
        // text, and the rest is cut.
        std::memcpy(p, bytes.data(), std::min<std::size_t>(bytes.size(), f.size - 1));
    } else {
        // Blanks fill the whole field first, so nothing of a longer old value stays behind a
        // shorter new one.
        std::memset(p, ' ', f.size);
        std::memcpy(p, bytes.data(), std::min<std::size_t>(bytes.size(), f.size));
    }
}

bool sameFolded(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (text::collationWeight(static_cast<unsigned char>(a[i])) !=
            text::collationWeight(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool sameValue(const char* a, const FieldDef& fa, const char* b, const FieldDef& fb) {
    if (isNumber(fa.type) && isNumber(fb.type)) {
        return numberOf(a, fa) == numberOf(b, fb);
    }
    if (isText(fa.type) && isText(fb.type)) {
        return sameFolded(bytesOf(a, fa), bytesOf(b, fb));
    }
    // Number against text compares exact bytes: RAP:RAPNO 7 equals a DRP:RAPNO of "7" padded with
    // blanks, but not "07", and a blank text does not equal 0.
    if (isNumber(fa.type) && isText(fb.type)) {
        return bytesOf(b, fb) == numberText(numberOf(a, fa));
    }
    if (isText(fa.type) && isNumber(fb.type)) {
        return bytesOf(a, fa) == numberText(numberOf(b, fb));
    }
    // Other pairings, such as two dates, compare raw bytes over the shorter of the two sizes.
    return std::memcmp(a + fa.offset, b + fb.offset, std::min(fa.size, fb.size)) == 0;
}

void copyValue(const char* from, const FieldDef& ff, char* to, const FieldDef& ft) {
    if (isNumber(ff.type) && isNumber(ft.type)) {
        setNumber(to, ft, numberOf(from, ff));
    } else if (isText(ff.type) && isText(ft.type)) {
        setBytes(to, ft, bytesOf(from, ff));
    } else if (isNumber(ff.type) && isText(ft.type)) {
        setBytes(to, ft, numberText(numberOf(from, ff)));
    } else if (isText(ff.type) && isNumber(ft.type)) {
        const std::string t = bytesOf(from, ff);
        // Stays 0 when the text does not start with a number, as with a blank field; "12A" gives
        // 12.
        double v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        setNumber(to, ft, v);
    } else if (ff.size == ft.size) {
        std::memcpy(to + ft.offset, from + ff.offset, ft.size);
    }
}

void setLowest(char* record, const FieldDef& field) {
    char* p = record + field.offset;
    switch (field.type) {
    case FieldType::String:
        std::memset(p, ' ', field.size);
        break;
    case FieldType::Real:
        // Negative infinity sorts below every finite Real.
        setNumber(record, field, -std::numeric_limits<double>::infinity());
        break;
    case FieldType::Short: {
        const std::int16_t v = std::numeric_limits<std::int16_t>::min();
        std::memcpy(p, &v, sizeof v);
        break;
    }
    // Zero bytes are the lowest Byte, which is read as unsigned, and an empty CSTRING.
    default:
        std::memset(p, 0, field.size);
        break;
    }
}

} // namespace korvelan::dictionary
