// The test program's QApplication: made on first use, deleted by a test environment when
// every test has run, so Qt shuts down while the program is still whole.
#include "ui/UiTestSupport.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <set>

namespace korvelan::testing {

namespace {

QApplication* instance = nullptr;
std::set<QTimer*> pending;

class QtEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete instance;
        instance = nullptr;
    }
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

class PendingActions : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (QTimer* timer : pending) {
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

void addPendingTimer(QTimer* timer) {
    pending.insert(timer);
}

void removePendingTimer(QTimer* timer) {
    pending.erase(timer);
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
