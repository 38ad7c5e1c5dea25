// A worker thread for one run, with a local event loop on the GUI thread until it ends.
#include "ui/Worker.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <thread>

namespace korvelan::ui {

void runOnWorker(QWidget* window, const std::function<void()>& work) {
    QPointer<QWidget> guarded(window);
    const bool wasEnabled = window && window->isEnabled();
    if (window) {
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
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace korvelan::ui
