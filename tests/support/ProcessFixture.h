// A whole process for a test: a temporary working folder with its settings file and data
// folder, a scripted Ui, and a fatal handler that throws instead of ending the test run.
#pragma once

#include "platform/ini/Settings.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace korvelan::testing {

class ProcessFixture {
public:
    ProcessFixture() : process(ui, std::make_unique<ini::Settings>(dir.path() / "korvelan.INI")) {
        std::filesystem::create_directories(dir.path() / "Dat");
        process.setDataFolder((dir.path() / "Dat").string());
        process.errors().setFatalHandler([](int id) { throw runtime::FatalStop{id}; });
    }

    std::string dataFile(const std::string& diskName) const {
        return (dir.path() / "Dat" / diskName).string();
    }

    // Every later change of a stored record of the file (or only of the record at one
    // position) fails as a full disk would: the way to see what a procedure does when its
    // write is refused halfway.
    void refuseUpdates(const std::string& diskName, std::int64_t position = 0) const {
        sqlite3* db = nullptr;
        const std::string only =
            position > 0 ? " WHEN old.rowid = " + std::to_string(position) : std::string();
        const std::string sql = "CREATE TRIGGER refuse BEFORE UPDATE ON records" + only +
                                " BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
        const bool ok = sqlite3_open(dataFile(diskName).c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!ok) {
            throw std::runtime_error("cannot refuse the updates of " + diskName);
        }
    }

    TempDir dir;
    ScriptedUi ui;
    runtime::Process process;
};

} // namespace korvelan::testing
