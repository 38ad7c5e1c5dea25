// What the window tests share: the QApplication (offscreen), a way to act on a modal window
// once it has opened inside a nested event loop, a window kept open as an MDI child, and
// small record helpers for the purpose, group, rights and special-field files.
#pragma once

#include "dictionary/Field.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "support/ProcessFixture.h"
#include "ui/Procedure.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <typeinfo>

namespace korvelan::testing {

// The one QApplication of the test program, made on first use and ended when the tests
// have run (before the program's static objects go).
QApplication& application();

// Types text into a control a character at a time, as key presses carrying the character
// (QTest's own typing knows only ASCII, and Turkish letters matter here).
inline void typeText(QWidget* control, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &release);
    }
}

// A double-click as the window system delivers it: press, release, press, double-click,
// release.
void doubleClick(QWidget* widget, QPoint at);

// The timers of actions still waiting for their window, each with what it waits for. An
// action whose window has not opened when its test ends fails the test, naming the action;
// a watcher (noWindow) is only dropped then. Either way no timer outlives the test whose
// variables it uses.
void addPendingTimer(QTimer* timer, std::string action);
void addWatcher(QTimer* timer, std::function<void()> atTestEnd);
void removePendingTimer(QTimer* timer);

// "VKorvelan (tests/ui/VKorvelanTest.cpp:120)": the window type and where a test asked for it.
std::string describe(const char* mangledType, const std::source_location& where);

// The next visible top-level window of type W that no action has taken yet, marked taken.
template <class W> W* takeNextWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<W*>(w);
        if (window && window->isVisible() && !window->property("actedOn").toBool()) {
            window->setProperty("actedOn", true);
            return window;
        }
    }
    return nullptr;
}

// Runs action on the next visible top-level window of type W that is not yet acted on,
// as soon as it appears (polling from the event loop the modal window runs). The test fails
// when it ends before the window has come.
template <class W>
void onNextWindow(std::function<void(W*)> action,
                  std::source_location where = std::source_location::current()) {
    application();
    auto* timer = new QTimer;
    addPendingTimer(timer, describe(typeid(W).name(), where));
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (W* window = takeNextWindow<W>()) {
            removePendingTimer(timer);
            timer->stop();
            timer->deleteLater();
            action(window);
        }
    });
    timer->start(5);
}

// For a test that expects no window of type W: one that opens while the test runs, or is
// still showing when it ends, fails the test, naming where it was expected not to; it is
// closed so that a modal loop waiting on it ends.
template <class W> void noWindow(std::source_location where = std::source_location::current()) {
    application();
    auto* timer = new QTimer;
    const std::string what = describe(typeid(W).name(), where);
    const auto check = [what] {
        if (W* window = takeNextWindow<W>()) {
            ADD_FAILURE() << "a window opened that the test expects not to: " << what;
            window->close();
        }
    };
    addWatcher(timer, check);
    QObject::connect(timer, &QTimer::timeout, timer, check);
    timer->start(5);
}

// Lets the event loop deliver what is queued so far (posted events, zero timers): it ends
// when a marker queued behind them arrives, so a window they open has opened, and a modal
// one has closed again, when it returns.
inline void deliverQueuedEvents() {
    application();
    bool arrived = false;
    QTimer::singleShot(0, [&arrived] { arrived = true; });
    while (!arrived)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// A window shown as the child of an MDI area, on a Thread the test owns, closed at the end.
template <class P> class Shown {
public:
    template <class... Args>
    explicit Shown(runtime::Thread& thread, Args&&... args)
        : Shown(std::make_unique<P>(thread, std::forward<Args>(args)...)) {}

    explicit Shown(std::unique_ptr<P> window) {
        application();
        area_ = std::make_unique<QMdiArea>();
        area_->resize(900, 700);
        area_->show();
        window_ = window.get();
        opened_ = window_->open(area_.get());
        if (opened_) {
            window.release(); // the MDI frame owns it now
        }
        // Lets the frame lay the window out, so the list has its final height.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    }
    ~Shown() { close(); }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

    P* operator->() const { return window_; }
    P* get() const { return window_; }
    bool opened() const { return opened_; }
    QMdiArea* area() const { return area_.get(); }
    bool closed() const { return window_.isNull() || !window_->running(); }

    // Closes the window as its close box does and lets the frame destroy it.
    void close() {
        if (window_ && window_->running()) {
            window_->close();
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    std::unique_ptr<QMdiArea> area_;
    QPointer<P> window_;
    bool opened_ = false;
};

// Adds a record to a file on a thread: the fields set by fill on a cleared buffer.
inline void addRecord(runtime::Thread& thread, dictionary::FileId file,
                      const std::function<void(char*)>& fill) {
    auto& relation = thread.relation(file);
    relation.open();
    store::RecordFile& f = thread.file(file);
    f.clear();
    fill(f.buffer());
    thread.access(file).tryInsert();
    relation.close();
}

inline void addPurpose(runtime::Thread& thread, const std::string& code, const std::string& name) {
    addRecord(thread, dictionary::FileId::Amac, [&](char* rec) {
        dictionary::setText(rec, dictionary::ama::AMACKODU, code);
        dictionary::setText(rec, dictionary::ama::AMACADI, name);
    });
}

inline void addGroup(runtime::Thread& thread, const std::string& code, const std::string& name,
                     const std::string& purpose) {
    addRecord(thread, dictionary::FileId::Grub, [&](char* rec) {
        dictionary::setText(rec, dictionary::grb::GRUBKODU, code);
        dictionary::setText(rec, dictionary::grb::GRUBADI, name);
        dictionary::setText(rec, dictionary::grb::AMACKODU, purpose);
    });
}

// A rights row of a user for a menu number: the five letters in the order show, view,
// insert, change, delete ("EEHHE").
inline void addRights(runtime::Thread& thread, const std::string& user, double menu,
                      const char* letters) {
    namespace dusr = dictionary::dusr;
    addRecord(thread, dictionary::FileId::KulDUsers, [&](char* r) {
        dictionary::setText(r, dusr::ID, user);
        dictionary::setReal(r, dusr::MENUNO, menu);
        const store::FieldDef* fields[] = {&dusr::GOSTER, &dusr::IZLE, &dusr::YENIGIR,
                                           &dusr::DEGISTIR, &dusr::SIL};
        for (int i = 0; i < 5; ++i) {
            dictionary::setText(r, *fields[i], std::string(1, letters[i]));
        }
    });
}

// The number of records of a file, read on a thread of its own.
inline std::int64_t recordCount(runtime::Process& process, dictionary::FileId file) {
    runtime::Thread thread(process);
    thread.relation(file).open();
    const std::int64_t n = thread.file(file).records();
    thread.relation(file).close();
    return n;
}

// The value of a text field of the record found by a text key, read on a thread of its
// own; empty when there is none.
inline std::string fieldOf(runtime::Process& process, dictionary::FileId file, int key,
                           const store::FieldDef& keyField, const std::string& keyValue,
                           const store::FieldDef& field, bool* found = nullptr) {
    runtime::Thread thread(process);
    thread.relation(file).open();
    store::RecordFile& f = thread.file(file);
    f.clear();
    dictionary::setText(f.buffer(), keyField, keyValue);
    const bool ok = f.get(key) == 0;
    if (found) {
        *found = ok;
    }
    std::string value = ok ? dictionary::getText(f.buffer(), field) : std::string();
    thread.relation(file).close();
    return value;
}

} // namespace korvelan::testing
