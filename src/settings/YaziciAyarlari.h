// The printer choice without its dialog: where the chosen printer is kept ([Printer] Name
// of the settings file and the process's printer name) and how start-up takes it back.
#pragma once

#include "platform/ini/Settings.h"

#include <string>
#include <string_view>

namespace korvelan::runtime {
class Process;
} // namespace korvelan::runtime

namespace korvelan::settings {

// The settings entry that holds the chosen printer's queue name.
inline constexpr std::string_view PrinterSection = "Printer";
inline constexpr std::string_view PrinterKey = "Name";

// Makes queue the printer of the process (raw jobs and page reports alike) and writes it
// to the settings file, as the queue's own name. When the file cannot be written neither
// changes, and the outcome says why.
ini::Outcome choosePrinter(runtime::Process& process, const std::string& queue);

// Start-up: the printer named in the settings file ("---Unknown---" when the entry is
// absent) becomes the printer of the process.
void loadChosenPrinter(runtime::Process& process);

} // namespace korvelan::settings
