// A whole process for a test: a temporary working folder with its settings file and data
// folder, a scripted Ui, and a fatal handler that throws instead of ending the test run.
#pragma once

#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "platform/ini/Settings.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <filesystem>
#include <memory>

namespace korvelan::testing {

class ProcessFixture {
public:
    ProcessFixture()
        : process(ui, std::make_unique<ini::Settings>(dir.path() / "korvelan.INI")) {
        std::filesystem::create_directories(dir.path() / "Dat");
        process.setDataFolder((dir.path() / "Dat").string());
        process.errors().setFatalHandler([](int id) { throw app::FatalStop{id}; });
    }

    std::string dataFile(const std::string& diskName) const {
        return (dir.path() / "Dat" / diskName).string();
    }

    TempDir dir;
    ScriptedUi ui;
    app::Process process;
};

} // namespace korvelan::testing
