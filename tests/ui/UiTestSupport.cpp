// The test program's QApplication: made on first use, deleted by a test environment when
// every test has run, so Qt shuts down while the program is still whole.
#include "ui/UiTestSupport.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace korvelan::testing {

namespace {

QApplication* instance = nullptr;
// Actions waiting for their window, by timer, with what they wait for.
std::map<QTimer*, std::string> pending;
// Watchers of windows a test expects not to open, with their last look.
std::map<QTimer*, std::function<void()>> watchers;

class QtEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete instance;
        instance = nullptr;
    }
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Runs before the result printer's end of the test (end events go to the listeners in
// reverse order), so a failure added here shows on the test's own line.
class PendingActions : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override {
        // The watchers' last look first: the actions' windows must not count against them.
        for (auto& [timer, lastLook] : watchers) {
            lastLook();
            delete timer;
        }
        watchers.clear();
        for (const auto& [timer, action] : pending) {
            ADD_FAILURE() << "an action never ran: its window did not open: " << action;
            delete timer;
        }
        pending.clear();
    }
};

const bool listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PendingActions);
    return true;
}();

} // namespace

void doubleClick(QWidget* widget, QPoint at) {
    const QPointF local(at);
    const QPointF global = widget->mapToGlobal(local);
    const QEvent::Type sequence[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                     QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                                     QEvent::MouseButtonRelease};
    for (const QEvent::Type type : sequence) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

void addPendingTimer(QTimer* timer, std::string action) {
    pending.emplace(timer, std::move(action));
}

void addWatcher(QTimer* timer, std::function<void()> atTestEnd) {
    watchers.emplace(timer, std::move(atTestEnd));
}

void removePendingTimer(QTimer* timer) {
    pending.erase(timer);
}

std::string describe(const char* mangledType, const std::source_location& where) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangledType, nullptr, nullptr, &status);
    std::string type = status == 0 && demangled ? demangled : mangledType;
    std::free(demangled);
    std::string file = where.file_name();
    if (const auto tests = file.rfind("tests/"); tests != std::string::npos)
        file.erase(0, tests);
    return type + " (" + file + ":" + std::to_string(where.line()) + ")";
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    if (!instance) {
        instance = new QApplication(argc, argv);
    }
    return *instance;
}

} // namespace korvelan::testing
