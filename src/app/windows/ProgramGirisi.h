// The program's entry procedure: the process-wide services, thread 1 with its record files,
// and the frame procedure Main; released in reverse order when Main returns.
#pragma once

#include "app/windows/Main.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace korvelan::runtime {
class Process;
} // namespace korvelan::runtime

namespace korvelan::app {

struct StartHooks {
    // The settings file; "korvelan.INI" in the working folder when empty.
    std::filesystem::path settingsFile;
    // Called once the process-wide services exist, before thread 1 is built.
    std::function<void(runtime::Process&)> processReady;
    MainOptions main;
};

// Runs the program on the application object that exists already (made by the caller on
// the GUI thread). arguments are the command line, the program first. The result is the
// program's exit status: 0 after the frame ran and closed, 1 when start-up ended it.
int ProgramGirisi(const std::vector<std::string>& arguments, const StartHooks& hooks = {});

} // namespace korvelan::app
