// The raw-printer routines against a CUPS scheduler of the test's own: the bytes of a job
// as the queue spooled them, queues that do not exist or refuse jobs, one job per caller
// when two threads print at once, the default queue and a server that goes away.

#include "PrivateCupsd.h"

#include "platform/printing/Cups.h"
#include "runtime/RawPrinter.h"
#include "runtime/Thread.h"
#include "support/ProcessFixture.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace korvelan::settings {
namespace {

using namespace std::string_literals;
using testing::PrivateCupsd;

// What the server knows of a job.
struct JobInfo {
    bool found = false;
    std::string queue;
    std::string title;
    std::string format;
};

JobInfo jobInfo(int id) {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    JobInfo info;
    for (int i = 0; i < n; ++i) {
        if (jobs[i].id == id) {
            info = {true, jobs[i].dest, jobs[i].title, jobs[i].format};
        }
    }
    cupsFreeJobs(n, jobs);
    return info;
}

int jobCount() {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(n, jobs);
    return n;
}

class RawPrinting : public ::testing::Test {
protected:
    // One scheduler for the suite: raw queues "BARKOD" (the default) and "NPQ_TEST", and
    // "KAPALI", which refuses jobs. CUPS takes no blank in a queue name, so the report
    // printer is "NPQ_TEST", with "NPQ TEST" as its description.
    static void SetUpTestSuite() {
        cupsd_ = new PrivateCupsd;
        if (!cupsd_->running()) {
            return;
        }
        // Threads made from now on read the variable; this one may have read it already.
        cupsd_->serveThisProcess();
        ::unsetenv("LPDEST");
        ::unsetenv("PRINTER");
        if (cupsd_->addRawQueue("BARKOD", "BARKOD") &&
            cupsd_->addRawQueue("NPQ_TEST", "NPQ TEST") &&
            cupsd_->addRawQueue("KAPALI", "KAPALI")) {
            cupsd_->run({"/usr/sbin/cupsreject", "KAPALI"});
            cupsd_->run({"/usr/sbin/lpadmin", "-d", "BARKOD"});
        }
    }
    static void TearDownTestSuite() {
        delete cupsd_;
        cupsd_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(cupsd_->running()) << cupsd_->error(); }

    static PrivateCupsd* cupsd_;
    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
    runtime::RawPrinter printer;
};

PrivateCupsd* RawPrinting::cupsd_ = nullptr;

TEST_F(RawPrinting, TheJobsBytesReachTheQueueExactly) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) {
        everyByte.push_back(static_cast<char>(b));
    }
    for (const std::string queue : {"BARKOD", "NPQ_TEST"}) {
        SCOPED_TRACE(queue);
        ASSERT_TRUE(printer.YaziciAc(thread, queue, false));
        const int id = printer.YaziciTutamaci(thread);
        ASSERT_GT(id, 0);
        EXPECT_TRUE(printer.YaziciYaz(thread, "<27>@<27>M<15>", false, 0));
        EXPECT_TRUE(printer.YaziciYaz(thread, "ABC   ", true, 0));
        EXPECT_TRUE(printer.YaziciYaz(thread, "A<0>B", true, 0));
        EXPECT_TRUE(printer.YaziciYaz(thread, everyByte, true, 256));
        EXPECT_TRUE(printer.YaziciYaz(thread, "<12>", false, 0));
        printer.YaziciKapat(thread);
        EXPECT_EQ(printer.YaziciTutamaci(thread), 0);

        EXPECT_EQ(cupsd_->spooledDocument(id),
                  "\x1B@\x1BM\x0F"s + "ABC\r\n" + "A\0B\r\n"s + everyByte + "\x0C");
        const JobInfo info = jobInfo(id);
        ASSERT_TRUE(info.found);
        EXPECT_EQ(info.queue, queue);
        EXPECT_EQ(info.title, "Receipt Printer");
        EXPECT_EQ(info.format, "application/vnd.cups-raw");
    }
}

TEST_F(RawPrinting, AQueueThatIsMissingOrRefusesJobsMakesYaziciAcFalse) {
    const int before = jobCount();
    for (const std::string queue : {"YOK", "KAPALI", ""}) {
        SCOPED_TRACE(queue);
        EXPECT_FALSE(printer.YaziciAc(thread, queue, false));
        EXPECT_EQ(printer.YaziciTutamaci(thread), 0);
        EXPECT_FALSE(printer.YaziciYaz(thread, "ABC", true, 0));
        printer.YaziciKapat(thread);
    }
    EXPECT_EQ(jobCount(), before);
    // Nothing stayed open: another caller gets a job at once.
    runtime::Thread other(fx.process);
    EXPECT_TRUE(printer.YaziciAc(other, "BARKOD", false));
    printer.YaziciKapat(other);
}

TEST_F(RawPrinting, ASecondOpenOnTheSameThreadWritesIntoTheOpenJob) {
    ASSERT_TRUE(printer.YaziciAc(thread, "BARKOD", false));
    const int id = printer.YaziciTutamaci(thread);
    EXPECT_TRUE(printer.YaziciYaz(thread, "A", false, 0));
    EXPECT_TRUE(printer.YaziciAc(thread, "NPQ_TEST", false));
    EXPECT_EQ(printer.YaziciTutamaci(thread), id);
    EXPECT_TRUE(printer.YaziciYaz(thread, "B", false, 0));
    printer.YaziciKapat(thread);
    printer.YaziciKapat(thread);
    EXPECT_EQ(cupsd_->spooledDocument(id), "AB");
    EXPECT_EQ(jobInfo(id).queue, "BARKOD");
}

TEST_F(RawPrinting, TwoThreadsJobsNeverInterleave) {
    // The first caller holds its job while the second tries to open, write into it and
    // close it; the second gets a job of its own only after the first has closed.
    runtime::Thread report(fx.process);
    runtime::Thread label(fx.process);
    std::latch reportOpen(1);
    std::atomic<bool> reportClosed{false};
    int reportJob = 0;
    int labelJob = 0;
    bool labelWroteEarly = true;
    bool labelOpenedBeforeReportClosed = true;
    constexpr int Lines = 200;
    const auto line = [](char who, int i) { return std::string(1, who) + std::to_string(i); };

    std::thread first([&] {
        const bool opened = printer.YaziciAc(report, "NPQ_TEST", false);
        reportJob = printer.YaziciTutamaci(report);
        reportOpen.count_down();
        if (!opened) {
            return;
        }
        for (int i = 0; i < Lines; ++i) {
            printer.YaziciYaz(report, line('R', i), true, 0);
            std::this_thread::yield();
        }
        reportClosed = true; // set just before the close the other side waits for
        printer.YaziciKapat(report);
    });
    std::thread second([&] {
        reportOpen.wait();
        labelWroteEarly = printer.YaziciYaz(label, "X", true, 0);
        printer.YaziciKapat(label); // not the label's job: must leave the report's alone
        EXPECT_TRUE(printer.YaziciAc(label, "NPQ_TEST", false));
        labelOpenedBeforeReportClosed = !reportClosed;
        labelJob = printer.YaziciTutamaci(label);
        for (int i = 0; i < Lines; ++i) {
            printer.YaziciYaz(label, line('L', i), true, 0);
        }
        printer.YaziciKapat(label);
    });
    first.join();
    second.join();

    EXPECT_FALSE(labelWroteEarly);
    EXPECT_FALSE(labelOpenedBeforeReportClosed);
    ASSERT_GT(reportJob, 0);
    ASSERT_GT(labelJob, reportJob);
    std::string expectedReport;
    std::string expectedLabel;
    for (int i = 0; i < Lines; ++i) {
        expectedReport += line('R', i) + "\r\n";
        expectedLabel += line('L', i) + "\r\n";
    }
    EXPECT_EQ(cupsd_->spooledDocument(reportJob), expectedReport);
    EXPECT_EQ(cupsd_->spooledDocument(labelJob), expectedLabel);
}

TEST_F(RawPrinting, TheDefaultFlagPrintsOnTheDefaultQueue) {
    EXPECT_EQ(runtime::VarsayilanYazici(), "BARKOD");
    ASSERT_TRUE(printer.YaziciAc(thread, "NPQ_TEST", true));
    const int id = printer.YaziciTutamaci(thread);
    printer.YaziciYaz(thread, "D", false, 0);
    printer.YaziciKapat(thread);
    EXPECT_EQ(jobInfo(id).queue, "BARKOD");
    EXPECT_EQ(cupsd_->spooledDocument(id), "D");
}

TEST_F(RawPrinting, TheQueueListHoldsTheServersQueues) {
    std::vector<std::string> names = printing::queueNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BARKOD", "KAPALI", "NPQ_TEST"}));
}

TEST_F(RawPrinting, AServerThatGoesAwayFailsTheWritesWithoutEndingTheProgram) {
    PrivateCupsd other;
    ASSERT_TRUE(other.running()) << other.error();
    ASSERT_TRUE(other.addRawQueue("BARKOD", "BARKOD")) << other.error();
    bool opened = false;
    bool firstWrite = false;
    int failedAt = -1;
    std::thread worker([&] {
        // This thread alone talks to the other scheduler.
        cupsSetServer(other.socket().c_str());
        opened = printer.YaziciAc(thread, "BARKOD", false);
        firstWrite = printer.YaziciYaz(thread, "ABC", true, 0);
        other.stop();
        // The first writes may still fit into the socket's buffer; a later one fails.
        const std::string block(64 * 1024, 'x');
        for (int i = 0; i < 1000 && failedAt < 0; ++i) {
            if (!printer.YaziciYaz(thread, block, false, static_cast<std::int32_t>(block.size()))) {
                failedAt = i;
            }
        }
        printer.YaziciKapat(thread);
    });
    worker.join();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(firstWrite);
    EXPECT_GE(failedAt, 0);
    EXPECT_EQ(printer.YaziciTutamaci(thread), 0);
    // The job is gone with its server; the next one opens on the suite's server.
    EXPECT_TRUE(printer.YaziciAc(thread, "BARKOD", false));
    printer.YaziciKapat(thread);
}

} // namespace
} // namespace korvelan::settings
