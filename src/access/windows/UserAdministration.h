// What the windows of the user administration share: they open for master users only,
// however they are reached, and they report a failed set of rights rows in a warning box.
#pragma once

#include "access/RightsRows.h"
#include "ui/Browse.h"

#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::access {

// True when the logged-in user may administer users; otherwise says so in a warning box.
bool masterUserOnly(runtime::Thread& thread);

// Shows the failure of a set in a warning box; true when the set was written.
bool reportRows(runtime::Thread& thread, std::string_view failed, const RowsWritten& written);

// The menu name column of a rights list: first as wide as the widest name the catalogue may
// hold (36 characters, the headings padded with "="), so that the rights' letters after it
// show at the window's first size.
ui::BrowseColumn menuNameColumn(const store::FieldDef& field, std::string_view group);

} // namespace korvelan::access
