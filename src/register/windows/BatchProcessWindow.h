// The window of a batch process started from the menu: the process's own progress window
// ("Processing Records", the percent done, "Cancel") as a child of the frame. The process
// starts once the window is shown, runs on a worker thread, and the window closes when its
// walk has ended; Cancel, Escape or closing the window stop it between two records.
#pragma once

#include "register/BatchProcess.h"
#include "runtime/Ui.h"
#include "ui/Procedure.h"

#include <atomic>
#include <mutex>
#include <string>

class QTimer;

namespace korvelan::ui {
class ProgressWindow;
}

namespace korvelan::registry {

class BatchProcessWindow : public ui::Procedure, public runtime::Ui {
    Q_OBJECT
public:
    using Process = BatchOutcome (*)(runtime::Thread&, runtime::Ui&);

    BatchProcessWindow(runtime::Thread& thread, std::string name, Process process,
                       QWidget* parent = nullptr);
    ~BatchProcessWindow() override;

    ui::ProgressWindow* progress() const { return view_; }
    // How the process ended, once it has run.
    const BatchOutcome& outcome() const { return outcome_; }
    bool started() const { return started_; }

    // What the process reports goes to this window; its questions and messages go to the
    // program's own Ui, which shows them on the GUI thread.
    int message(const std::string& caption, const std::string& text, runtime::Icon icon,
                const std::string& buttons, int defaultButton = 1) override;
    void progressOpen(const std::string& caption) override;
    void progressText(const std::string& text) override;
    void progressPercent(int percent) override;
    bool cancelRequested() override;
    void progressClose() override;

protected:
    bool mayClose() override;
    int closeResponse() const override;
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void repaint();

    Process process_;
    ui::ProgressWindow* view_;
    QTimer* repaintTimer_;
    bool started_ = false; // the process was started (it runs once)
    bool working_ = false; // the process is on the worker
    BatchOutcome outcome_;

    std::mutex mutex_; // guards the reported values below
    std::string text_;
    int percent_ = 0;
    bool dirty_ = false;
    std::atomic<bool> cancel_{false};
};

} // namespace korvelan::registry
