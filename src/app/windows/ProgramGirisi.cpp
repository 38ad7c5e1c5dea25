// The program entry: the error manager and the settings manager behind the Qt Ui, thread
// 1's file objects, Main, and the releases in reverse order.
#include "app/windows/ProgramGirisi.h"

#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "platform/ini/Settings.h"
#include "ui/QtUi.h"

#include <memory>

namespace korvelan::app {

int ProgramGirisi(const std::vector<std::string>& arguments, const StartHooks& hooks) {
    ui::QtUi ui;
    const std::filesystem::path settingsFile = hooks.settingsFile.empty()
                                                   ? std::filesystem::path(ini::DefaultFileName)
                                                   : hooks.settingsFile;
    runtime::Process process(ui, std::make_unique<ini::Settings>(settingsFile));
    if (hooks.processReady) {
        hooks.processReady(process);
    }
    // Thread 1's file objects are built before the frame exists and torn down after it.
    runtime::Thread thread(process);
    return Main(thread, arguments, hooks.main);
}

} // namespace korvelan::app
