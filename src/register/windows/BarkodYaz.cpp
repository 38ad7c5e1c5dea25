// The label's run from a window: the worker owns the list's Thread while it prints.
#include "register/windows/BarkodYaz.h"

#include "runtime/Thread.h"
#include "ui/Worker.h"

namespace korvelan::registry {

LabelOutcome runBarkodYaz(runtime::Thread& thread, const std::string& code, QWidget* window) {
    LabelOutcome outcome = LabelOutcome::NotFound;
    ui::runOnWorker(window, [&] { outcome = BarkodYaz(thread, code, thread.ui()); });
    return outcome;
}

} // namespace korvelan::registry
