// The layouts in which earlier data versions stored the files that the version conversion
// rewrites. Each is the file's present layout less the fields added since, at the same
// offsets, under the record prefix CNV that the conversion gives the old file; the
// previous-period accruals were once stored in the accrual layout, four scalars included.
// The chain of data versions says which version stored which file in which layout; the
// start-up conversion walks it, and the transfer-file import reads older images by it.
#pragma once

#include "dictionary/Layouts.h"
#include "platform/store/Layout.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace korvelan::settings::old {

// Accruals before data version 301002: 23 fields, 10,397 bytes (no charge not expensed).
const store::FileLayout& tahakkuk();
// Previous-period accruals before 301003: the same 23 fields in the file "ONTahak.Db".
const store::FileLayout& onTahak();
// Exits before 301004: 15 fields, 156 bytes (no depreciation not expensed).
const store::FileLayout& satKvl();
// Assets before 301005: 33 fields, 1,475 bytes, ending with KVL:BINAYENIHESAP.
const store::FileLayout& korvelan1475();
// Assets before 301006: 34 fields, 1,479 bytes, with the zeroing year.
const store::FileLayout& korvelan1479();
// Assets before 301007: 35 fields, 1,481 bytes, with the zeroing month.
const store::FileLayout& korvelan1481();

// The field of a layout whose name after the prefix is bareName ("KORVELANKODU" finds
// CNV:KORVELANKODU and KVL:KORVELANKODU alike); nullptr when the layout has none. Old and
// new layouts carry different prefixes, so a conversion pairs their fields this way.
const store::FieldDef* fieldNamed(const store::FileLayout& layout, std::string_view bareName);
// The name of a field after its prefix and colon.
std::string_view bareName(const store::FieldDef& field);

// A field of a newer layout and the field of the same name in an older one that fills it.
struct FieldPair {
    const store::FieldDef* from;
    const store::FieldDef* to;
};
using FieldPairs = std::vector<FieldPair>;

// The fields of `to` that a field of `from` of the same name, type and size fills. A field
// of `to` without one stays as the fresh record has it; a field of `from` without one is
// dropped.
FieldPairs pairsOf(const store::FileLayout& from, const store::FileLayout& to);
// Copies each paired field into a record of the newer layout: texts and numbers as they are
// stored, dates through their day number (so a stored date that is no calendar date becomes
// no date). `to` should hold a fresh record.
void copyRecord(const char* from, char* to, const FieldPairs& pairs);

} // namespace korvelan::settings::old

namespace korvelan::settings {

// One link of the chain: the stored version it starts from, the step that converts one
// record file from the layout of that version into the next one (none for a link that
// only moves the version), and the version stored after it.
struct ChainLink {
    std::string_view from;
    std::string_view step;                  // the step's name; empty for version only
    std::optional<dictionary::FileId> file; // the file the step rewrites
    std::string_view fileName;              // the file's name in the progress heading
    const store::FileLayout* oldLayout;     // the layout the step reads; nullptr for none
    const store::FileLayout* newLayout;     // the layout it writes; nullptr for none
    std::string_view to;
};

// The seven links, from "206001" to "301007".
std::span<const ChainLink> chain();
// The link that starts from a stored version; nullptr when the chain has none.
const ChainLink* linkFrom(std::string_view version);

} // namespace korvelan::settings
