// The Ui interface on Qt: message boxes and the progress window, shown on the GUI thread
// whichever thread asks. A worker thread's call is a blocking queued call to the GUI
// thread, so a question asked midway through a run is answered before the run goes on.
#pragma once

#include "runtime/Ui.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class QTimer;
class QWidget;

namespace korvelan::ui {

class ProgressWindow;

class QtUi : public QObject, public runtime::Ui {
    Q_OBJECT
public:
    // Made on the GUI thread, after the QApplication.
    explicit QtUi(QObject* parent = nullptr);
    ~QtUi() override;

    int message(const std::string& caption, const std::string& text, runtime::Icon icon,
                const std::string& buttons, int defaultButton = 1) override;

    // The progress window opens on progressOpen and closes on progressClose. Text and
    // percent may come as often as the run likes; the window is repainted at most
    // RepaintsPerSecond times a second.
    void progressOpen(const std::string& caption) override;
    void progressText(const std::string& text) override;
    void progressPercent(int percent) override;
    bool cancelRequested() override;
    void progressClose() override;
    void progressCancelLabel(const std::string& label) override;
    // The folder dialog; the desktop's program for a file (xdg-open's choice).
    std::string chooseFolder(const std::string& caption, const std::string& suggested) override;
    bool openDocument(const std::string& path) override;

    static constexpr int RepaintsPerSecond = 4;

    // The window message boxes and the progress window belong to; the active window when
    // none is set.
    void setParentWindow(QWidget* window) { parent_ = window; }

    // The open progress window (GUI thread only); nullptr when none is open.
    ProgressWindow* progressWindow() const;

private:
    // The box on the GUI thread, the progress window out of sight meanwhile.
    int showMessage(const std::string& caption, const std::string& text, runtime::Icon icon,
                    const std::string& buttons, int defaultButton);
    bool onGuiThread() const;
    QWidget* parentWindow() const;
    // Shows what the runs have reported since the last repaint.
    void repaint();

    QPointer<QWidget> parent_;
    std::unique_ptr<ProgressWindow> progress_; // GUI thread only
    QTimer* repaintTimer_;                     // GUI thread only
    QElapsedTimer sinceRepaint_;               // GUI thread only

    std::mutex mutex_; // guards the reported values below
    std::string text_;
    int percent_ = 0;
    bool dirty_ = false;
    std::atomic<bool> cancel_{false};
};

} // namespace korvelan::ui
