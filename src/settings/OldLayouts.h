// The layouts in which earlier data versions stored the files that the version conversion
// rewrites. Each is the file's present layout less the fields added since, at the same
// offsets, under the record prefix CNV that the conversion gives the old file; the
// previous-period accruals were once stored in the accrual layout, four scalars included.
#pragma once

#include "platform/store/Layout.h"

#include <string_view>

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

} // namespace korvelan::settings::old
