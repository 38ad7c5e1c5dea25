// The sort-key form of a record's key: each component turned into bytes whose memcmp order
// is the key's order (text case-folded in the Turkish collation, numbers and dates
// order-preserving), concatenated. The record store keeps one such column per key.
#pragma once

#include "platform/store/Layout.h"

#include <string>

namespace korvelan::store {

// One key value in its stored form. null: the value is entirely blank and the key leaves
// blank values out, so the record is not entered in that key.
struct EncodedKey {
    std::string bytes; // the order-preserving form; empty when null
    bool null = false;

    bool operator==(const EncodedKey&) const = default;
};

// Encodes the key's components from a record image (at least as long as the layout).
// With forSeek the key never comes out null: a blank value is a starting point like any
// other (it sorts first).
void encodeKey(const KeyDef& key, const char* record, EncodedKey& out, bool forSeek = false);

// A text describing the key declarations (components, unique, blank left out) and the
// encoding; stored with a file so that a file whose keys were built otherwise is detected.
std::string keySignature(const FileLayout& layout);

} // namespace korvelan::store
