// The register's procedures that the frame's menu starts, found by their names
// ("AmacListesi", "GrubListesi", "OzelSaha1Listesi", "OzelSaha2Listesi", "OzelSaha3Listesi"),
// and the batch processes of the register in their process windows.
#pragma once

#include "ui/Procedure.h"

#include <string_view>

namespace korvelan::registry {

// The factory of the named procedure; an empty one for a name the register does not have.
ui::ProcedureFactory registerProcedure(std::string_view name);

} // namespace korvelan::registry
