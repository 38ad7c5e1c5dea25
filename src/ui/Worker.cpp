// A worker thread for one run, with a local event loop on the GUI thread until it ends.
#include "ui/Worker.h"

#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <thread>

namespace korvelan::ui {

void runOnWorker(QWidget* window, const std::function<void()>& work) {
    QPointer<QWidget> guarded(window);
    const bool wasEnabled = window && window->isEnabled();
    // Disabling the window takes the focus from it, and the frame then makes another child
    // window the current one: both are given back when the run ends.
    QPointer<QWidget> focus;
    QPointer<QMdiSubWindow> child;
    QPointer<QMdiArea> area;
    if (window) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && (focused == window || window->isAncestorOf(focused))) {
            focus = focused;
        }
        for (QWidget* w = window; w; w = w->parentWidget()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub) {
                    child = sub;
                    area = sub->mdiArea();
                }
                break;
            }
        }
        window->setEnabled(false);
    }
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (guarded && wasEnabled) {
        guarded->setEnabled(true);
        if (area && child && child->isVisible()) {
            area->setActiveSubWindow(child);
        }
        if (focus && focus->isVisible() && focus->isEnabled()) {
            focus->setFocus();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace korvelan::ui
