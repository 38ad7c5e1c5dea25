// The program as the desktop shows it: its display name, which titles the message boxes
// that have no caption of their own, and its icon, drawn here (a ledger with a "K").
#pragma once

#include <QIcon>

namespace korvelan::app {

inline constexpr const char* ProgramDisplayName = "Korvelan";

// The icon at the sizes a desktop asks for.
QIcon programIcon();
// Gives the running application its display name and icon.
void presentProgram();

} // namespace korvelan::app
