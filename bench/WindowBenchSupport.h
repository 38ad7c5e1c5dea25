// What the window benchmarks share: offscreen windows unless a platform is given, a fresh
// folder whose Dat folder holds the record files of the run, and the wait until a widget has
// painted what a step changed (what the user waits for is the step and its repaint).
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

namespace korvelan::benchsupport {

// Before the QApplication is made: offscreen, unless QT_QPA_PLATFORM names a platform.
inline void offscreenByDefault() {
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
}

// The benchmark's folder under the temporary folder, emptied, with an empty Dat folder.
inline std::filesystem::path freshBenchFolder(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Dat");
    return folder;
}

// Counts the paint events a widget receives while it is watched.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    ~PaintWatch() override { widget_->removeEventFilter(this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    // Forgets the paints so far: the step to be timed comes next.
    void begin() { paints_ = 0; }
    // Processes events until the widget has painted since begin(), at most limitMs; false
    // when no paint came.
    bool waitForPaint(int limitMs = 2000) {
        QElapsedTimer waited;
        waited.start();
        while (paints_ == 0 && waited.elapsed() < limitMs) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const bool painted = paints_ > 0;
        // The paint's own follow-ups (a flush of the backing store) belong to the step.
        QApplication::processEvents();
        paints_ = 0;
        return painted;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint) {
            ++paints_;
        }
        return false;
    }

private:
    QWidget* widget_;
    int paints_ = 0;
};

} // namespace korvelan::benchsupport
