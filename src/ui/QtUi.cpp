// The Ui on Qt: every widget is touched on the GUI thread only; calls from other threads
// are carried over as blocking queued calls.
#include "ui/QtUi.h"

#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"
#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace korvelan::ui {

// Carries a run's messages, file dialogs and progress reports to widgets that live on one thread.
// A call made on another thread is posted to this object's thread and blocks until it has run
// there, while a call already on that thread runs directly. Progress text and percent take a
// lighter path: they are stored under mutex_ with a dirty flag, and a repaint copies them to the
// window later, driven by the timer or by a report made on the GUI thread. Reports count between
// progressOpen, which resets the shared state, and progressClose, which destroys the window.
QtUi::QtUi(QObject* parent) : QObject(parent), repaintTimer_(new QTimer(this)) {
    repaintTimer_->setInterval(1000 / RepaintsPerSecond);
    connect(repaintTimer_, &QTimer::timeout, this, &QtUi::repaint);
}

QtUi::~QtUi() = default;

bool QtUi::onGuiThread() const {
    return QThread::currentThread() == thread();
}

QWidget* QtUi::parentWindow() const {
    // parent_ is a QPointer, so it reads as null once that window is destroyed and the choice
    // falls through to the modal or active window.
    if (parent_) {
        return parent_;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}

int QtUi::showMessage(const std::string& caption, const std::string& text, runtime::Icon icon,
                      const std::string& buttons, int defaultButton) {
    // The box stands for the window the run works for, not for the progress window, which
    // is out of sight while the box is shown: behind the box it would read as if the run
    // still went on, and after the run's last message it is gone anyway.
    QWidget* parent = parentWindow();
    const bool progressShown = progress_ && progress_->isVisible();
    if (progressShown) {
        // The progress window is application modal, so parentWindow can return it; a box parented
        // to it would hang on a window about to be hidden.
        if (parent == progress_.get()) {
            parent = progress_->parentWidget();
        }
        progress_->hide();
    }
    const int answer = showMessageBox(parent, caption, text, icon, buttons, defaultButton);
    // The box runs its own event loop, in which a queued progressClose can destroy the window, so
    // progress_ is tested again.
    if (progressShown && progress_) {
        progress_->show();
    }
    return answer;
}

int QtUi::message(const std::string& caption, const std::string& text, runtime::Icon icon,
                  const std::string& buttons, int defaultButton) {
    if (onGuiThread()) {
        return showMessage(caption, text, icon, buttons, defaultButton);
    }
    int answer = 0;
    // The lambda may capture locals by reference because the caller waits until it has run. On the
    // GUI thread itself this connection type would deadlock, hence the direct branch above.
    QMetaObject::invokeMethod(
        this, [&] { answer = showMessage(caption, text, icon, buttons, defaultButton); },
        Qt::BlockingQueuedConnection);
    return answer;
}

std::string QtUi::chooseFolder(const std::string& caption, const std::string& suggested) {
    auto ask = [&] {
        return chooseExistingFolder(parentWindow(), QString::fromStdString(caption),
                                    QString::fromStdString(suggested))
            .toStdString();
    };
    if (onGuiThread())
        return ask();
    std::string folder;
    QMetaObject::invokeMethod(
        this, [&] { folder = ask(); }, Qt::BlockingQueuedConnection);
    return folder;
}

bool QtUi::openDocument(const std::string& path) {
    auto open = [&] {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    };
    if (onGuiThread())
        return open();
    bool opened = false;
    QMetaObject::invokeMethod(
        this, [&] { opened = open(); }, Qt::BlockingQueuedConnection);
    return opened;
}

void QtUi::progressOpen(const std::string& caption) {
    {
        std::lock_guard lock(mutex_);
        text_.clear();
        percent_ = 0;
        dirty_ = false;
    }
    // Cleared before the window exists, so a cancel from an earlier run can't stop this one.
    cancel_ = false;
    auto open = [this, caption] {
        // An open without a close in between reuses the window, and the connection is made only
        // once per window.
        if (!progress_) {
            progress_ = std::make_unique<ProgressWindow>(parentWindow());
            connect(progress_.get(), &ProgressWindow::cancelRequested, this,
                    [this] { cancel_ = true; });
        }
        progress_->setWindowTitle(
            QString::fromStdString(caption.empty() ? std::string(ProgressTitle) : caption));
        progress_->setText({});
        progress_->setPercent(0);
        // Undoes a label that progressCancelLabel set on a reused window.
        progress_->cancelButton()->setText(QString::fromUtf8(
            ProgressCancel.data(), static_cast<qsizetype>(ProgressCancel.size())));
        progress_->show();
        repaintTimer_->start();
        sinceRepaint_.start();
    };
    if (onGuiThread()) {
        open();
        QCoreApplication::processEvents();
    } else {
        QMetaObject::invokeMethod(this, open, Qt::BlockingQueuedConnection);
    }
}

void QtUi::progressText(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        text_ = text;
        dirty_ = true;
    }
    // The thread test comes first because sinceRepaint_ belongs to the GUI thread; a worker stops
    // there and leaves the painting to the timer. With 4 repaints a second the wait is 250 ms: a
    // report at 100 ms is only stored, one at 260 ms paints.
    if (onGuiThread() && sinceRepaint_.isValid() &&
        sinceRepaint_.elapsed() >= 1000 / RepaintsPerSecond) {
        repaint();
        // A run on the GUI thread itself: let the window paint and its Cancel be pressed.
        QCoreApplication::processEvents();
    }
}

void QtUi::progressPercent(int percent) {
    {
        std::lock_guard lock(mutex_);
        // A repeated value doesn't mark the state dirty: 37 reported ten times in a row causes one
        // repaint at most.
        if (percent == percent_) {
            return;
        }
        percent_ = percent;
        dirty_ = true;
    }
    if (onGuiThread() && sinceRepaint_.isValid() &&
        sinceRepaint_.elapsed() >= 1000 / RepaintsPerSecond) {
        repaint();
        QCoreApplication::processEvents();
    }
}

bool QtUi::cancelRequested() {
    // An atomic read without the mutex, cheap enough to poll for each record. It stays true until
    // the next progressOpen.
    return cancel_;
}

void QtUi::progressCancelLabel(const std::string& label) {
    auto set = [this, label] {
        if (progress_)
            progress_->cancelButton()->setText(QString::fromStdString(label));
    };
    if (onGuiThread()) {
        set();
    } else {
        QMetaObject::invokeMethod(this, set, Qt::BlockingQueuedConnection);
    }
}

void QtUi::progressClose() {
    auto close = [this] {
        repaintTimer_->stop();
        // Makes isValid false, so reports after the close no longer repaint or process events.
        sinceRepaint_.invalidate();
        progress_.reset();
    };
    if (onGuiThread()) {
        close();
    } else {
        QMetaObject::invokeMethod(this, close, Qt::BlockingQueuedConnection);
    }
}

ProgressWindow* QtUi::progressWindow() const {
    return progress_.get();
}

void QtUi::repaint() {
    if (!progress_) {
        return;
    }
    std::string text;
    int percent = 0;
    {
        std::lock_guard lock(mutex_);
        if (!dirty_) {
            return;
        }
        // Flag and values are taken under one lock, so a report arriving later sets the flag again
        // and isn't lost. The widgets are updated after the lock is released, so a reporting
        // worker doesn't wait for them.
        dirty_ = false;
        text = text_;
        percent = percent_;
    }
    progress_->setText(text);
    progress_->setPercent(percent);
    sinceRepaint_.restart();
}

} // namespace korvelan::ui
