// The procedures the frame's menu starts, found by the names its table gives them.
#pragma once

#include "ui/Procedure.h"

#include <string_view>

namespace korvelan::app {

class MainFrame;

// The window procedure of a name with its argument, as a factory for a new Thread; an
// empty factory for a name whose procedure the program does not have.
ui::ProcedureFactory menuProcedure(std::string_view name, std::string_view argument);

// Starts the procedure a menu item names: a window procedure on a new Thread, as a child
// window of the frame (a second choice starts a second one); the printer choice, which has
// no window of its own beyond the printer dialog, on a Thread of its own. False when there
// is no procedure of that name: the item then does nothing.
bool startMenuProcedure(MainFrame& frame, std::string_view name, std::string_view argument);

} // namespace korvelan::app
