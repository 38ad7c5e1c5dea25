// The batch process window: the progress view inside the procedure's own window, the start
// once shown, the run on the worker, and Cancel as a flag the process polls.
#include "register/windows/BatchProcessWindow.h"

#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "ui/ProgressWindow.h"
#include "ui/Worker.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace korvelan::registry {

namespace {

constexpr int RepaintsPerSecond = 4;

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

} // namespace

BatchProcessWindow::BatchProcessWindow(runtime::Thread& thread, std::string name, Process process,
                                       QWidget* parent)
    : Procedure(thread, std::move(name), parent), process_(process),
      view_(new ui::ProgressWindow(this)), repaintTimer_(new QTimer(this)) {
    setWindowTitle(qs(ui::ProgressTitle));
    // The progress view stands inside this window rather than over it.
    view_->setWindowFlags(Qt::Widget);
    view_->setWindowModality(Qt::NonModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(view_, &ui::ProgressWindow::cancelRequested, this, [this] { cancel_ = true; });
    repaintTimer_->setInterval(1000 / RepaintsPerSecond);
    connect(repaintTimer_, &QTimer::timeout, this, &BatchProcessWindow::repaint);
}

BatchProcessWindow::~BatchProcessWindow() = default;

void BatchProcessWindow::showEvent(QShowEvent* event) {
    Procedure::showEvent(event);
    if (!started_) {
        started_ = true;
        // Once the window is on the screen, so the user sees it before the walk begins.
        QTimer::singleShot(0, this, &BatchProcessWindow::start);
    }
}

void BatchProcessWindow::start() {
    if (!running()) {
        return; // closed before it began
    }
    working_ = true;
    repaintTimer_->start();
    try {
        ui::runOnWorker(nullptr, [this] { outcome_ = process_(thread(), *this); });
    } catch (...) {
        working_ = false;
        repaintTimer_->stop();
        throw;
    }
    working_ = false;
    repaintTimer_->stop();
    repaint();
    finish(runtime::response::Completed);
}

bool BatchProcessWindow::mayClose() {
    // The process owns the thread's files until it ends: a close asks it to stop, and the
    // window goes when it has.
    if (working_) {
        cancel_ = true;
        return false;
    }
    return true;
}

int BatchProcessWindow::closeResponse() const {
    return started_ && !working_ ? runtime::response::Completed : runtime::response::Cancelled;
}

int BatchProcessWindow::message(const std::string& caption, const std::string& text,
                                runtime::Icon icon, const std::string& buttons, int defaultButton) {
    return thread().process().ui().message(caption, text, icon, buttons, defaultButton);
}

void BatchProcessWindow::progressOpen(const std::string&) {
    std::lock_guard lock(mutex_);
    text_.clear();
    percent_ = 0;
    dirty_ = true;
}

void BatchProcessWindow::progressText(const std::string& text) {
    std::lock_guard lock(mutex_);
    text_ = text;
    dirty_ = true;
}

void BatchProcessWindow::progressPercent(int percent) {
    std::lock_guard lock(mutex_);
    if (percent != percent_) {
        percent_ = percent;
        dirty_ = true;
    }
}

bool BatchProcessWindow::cancelRequested() {
    return cancel_;
}

void BatchProcessWindow::progressClose() {}

void BatchProcessWindow::repaint() {
    std::string text;
    int percent = 0;
    {
        std::lock_guard lock(mutex_);
        if (!dirty_) {
            return;
        }
        dirty_ = false;
        text = text_;
        percent = percent_;
    }
    view_->setText(text);
    view_->setPercent(percent);
}

} // namespace korvelan::registry
