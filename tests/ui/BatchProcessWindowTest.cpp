// The batch process window driven offscreen: it opens as the progress window of its
// process, starts the process once shown, shows its percent, stops it on Cancel or on a
// close asked for meanwhile, and closes when the walk has ended.
#include "register/windows/BatchProcessWindow.h"

#include "register/RepairProcesses.h"
#include "ui/ProgressWindow.h"
#include "ui/UiTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace korvelan::testing {
namespace {

using dictionary::FileId;
using registry::BatchOutcome;
using registry::BatchProcessWindow;
namespace kvl = dictionary::kvl;

// A process that reports 40 % and then waits for the user to cancel it (for ten seconds at
// most, so a window that never passes the Cancel on fails the test rather than hanging it).
std::atomic<bool> waiting{false};
BatchOutcome untilCancelled(runtime::Thread&, runtime::Ui& ui) {
    ui.progressPercent(40);
    waiting = true;
    BatchOutcome outcome;
    for (int i = 0; i < 10000 && !ui.cancelRequested(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    outcome.cancelled = ui.cancelRequested();
    waiting = false;
    return outcome;
}

class BatchProcessWindowTest : public ::testing::Test {
protected:
    BatchProcessWindowTest() : area_((application(), std::make_unique<QMdiArea>())) {}

    // Opens the window in an MDI area without letting it start yet.
    BatchProcessWindow* open(std::string name, BatchProcessWindow::Process process) {
        area_->resize(600, 400);
        area_->show();
        auto* window = new BatchProcessWindow(thread, std::move(name), process);
        window_ = window;
        EXPECT_TRUE(window->open(area_.get()));
        return window;
    }
    // Lets the event loop run until the window has closed.
    void waitUntilClosed() {
        for (int i = 0; i < 1000 && window_ && window_->running(); ++i) {
            QTest::qWait(5);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ProcessFixture fx;
    runtime::Thread thread{fx.process};
    std::unique_ptr<QMdiArea> area_;
    QPointer<BatchProcessWindow> window_;
};

TEST_F(BatchProcessWindowTest, RunsItsProcessOnceShownAndClosesWhenItHasEnded) {
    for (const char* code : {"A1", "A2"}) {
        addRecord(thread, FileId::Korvelan, [&](char* r) {
            dictionary::setText(r, kvl::KORVELANKODU, code);
            dictionary::setReal(r, kvl::AMORTISMANERITMEYILI, 8);
        });
    }
    BatchProcessWindow* window = open("Korvelanyyyy", &registry::Korvelanyyyy);
    EXPECT_EQ(window->windowTitle(), "Processing Records");
    EXPECT_EQ(window->progress()->percentLabel(), "0% Completed");
    EXPECT_EQ(window->progress()->cancelButton()->text(), "Cancel");
    waitUntilClosed();
    EXPECT_TRUE(window_.isNull() || !window_->running());
    EXPECT_EQ(thread.response, runtime::response::Completed);

    ASSERT_TRUE(thread.relation(FileId::Korvelan).open());
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    ASSERT_EQ(assets.set(), 0);
    int seen = 0;
    while (assets.next() == 0) {
        EXPECT_EQ(dictionary::getReal(assets.buffer(), kvl::YAMORTISMANERITMEYILI), 8);
        ++seen;
    }
    EXPECT_EQ(seen, 2);
    thread.relation(FileId::Korvelan).close();
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(BatchProcessWindowTest, CancelShowsThePercentAndStopsTheProcess) {
    BatchProcessWindow* window = open("TahMiktarYaz", &untilCancelled);
    QString percentSeen;
    QTimer::singleShot(0, [&] {
        // Once the process waits: the percent is shown at the next repaint, then Cancel.
        for (int i = 0; i < 1000 && !waiting; ++i) {
            QTest::qWait(5);
        }
        // The repaint comes a quarter of a second later, or later still on a loaded machine.
        for (int i = 0; i < 400 && window->progress()->percentLabel() != "40% Completed"; ++i) {
            QTest::qWait(25);
        }
        percentSeen = window->progress()->percentLabel();
        QTest::mouseClick(window->progress()->cancelButton(), Qt::LeftButton);
    });
    waitUntilClosed();
    EXPECT_EQ(percentSeen, "40% Completed");
    EXPECT_TRUE(window_.isNull() || !window_->running());
}

TEST_F(BatchProcessWindowTest, ClosingItWhileTheProcessRunsStopsTheProcessFirst) {
    BatchProcessWindow* window = open("TahMiktarYaz", &untilCancelled);
    bool openAfterClose = false;
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < 1000 && !waiting; ++i) {
            QTest::qWait(5);
        }
        window->close();
        openAfterClose = window->running();
    });
    waitUntilClosed();
    EXPECT_TRUE(openAfterClose);
    EXPECT_TRUE(window_.isNull() || !window_->running());
}

} // namespace
} // namespace korvelan::testing
