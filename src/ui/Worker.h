// Long work off the GUI thread: the UI-free part of a process runs on a worker thread that
// owns the procedure's Thread while it runs, and the GUI keeps painting and answering the
// questions the run asks (through QtUi) until it ends.
#pragma once

#include <functional>

class QWidget;

namespace korvelan::ui {

// Runs work on a new OS thread and returns when it has finished, processing GUI events
// meanwhile. window (the caller's window; may be null) takes no input while the work runs,
// since the work owns the caller's Thread. An exception the work throws is thrown again
// here, on the calling thread.
void runOnWorker(QWidget* window, const std::function<void()>& work);

} // namespace korvelan::ui
