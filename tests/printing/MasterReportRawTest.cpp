// The master report on an "NPQ" printer, byte for byte as the queue of a private CUPS
// scheduler spooled it: its own start bytes and heading in code page 857, and the closing
// underline, total and form feed, which an empty range prints too.
#include "PrivateCupsd.h"

#include "platform/calendar/Calendar.h"
#include "reports/DefinitionFixture.h"
#include "reports/MasterReport.h"
#include "runtime/RawPrinter.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace korvelan::reports {
namespace {

using namespace std::string_literals;
using dictionary::FileId;
using testing::PrivateCupsd;
namespace kvl = dictionary::kvl;

// A single scheduler serves the whole suite, started before its first test and stopped after its
// last. SetUp() stores one company, one asset of group G1 and a definition of two columns; a test
// then runs TnmKvlMaster() and compares the spooled document with the bytes that headingBytes()
// and closingBytes() put together. By the time the report returns its job is closed and job()
// gives 0, so the tests find the job by asking the queue for its highest id before and after the
// run.
class RawMasterReport : public DefinitionFixture {
protected:
    static void SetUpTestSuite() {
        cupsd_ = new PrivateCupsd;
        // A scheduler that did not start is not reported here: SetUp() asserts on it in each test
        // and prints its error().
        if (!cupsd_->running())
            return;
        ::setenv("CUPS_SERVER", cupsd_->socket().c_str(), 1);
        // cupsSetServer() holds for the calling thread only, and lastJob() asks from this one; the
        // variable is for threads that look up their server later.
        cupsSetServer(cupsd_->socket().c_str());
        cupsd_->addRawQueue("NPQ-4", "NPQ 4");
    }
    static void TearDownTestSuite() {
        delete cupsd_;
        cupsd_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(cupsd_->running()) << cupsd_->error();
        fx.process.setPrinterName("NPQ-4");
        add(FileId::Yasal, [](char* r) {
            dictionary::setText(r, dictionary::yas::SIRKETUNVANI, "ÖRNEK A.Ş.");
        });
        add(FileId::Korvelan, [](char* r) {
            dictionary::setText(r, kvl::KORVELANKODU, "A1");
            dictionary::setText(r, kvl::KORVELANGRUBU, "G1");
            dictionary::setReal(r, kvl::TUTAR, 1000);
        });
        addHeader("10", 1, "DEMİRBAŞLAR", "", "", "", 23);
        // The widths 10 and 12, with one blank between the columns, give the 23 columns that the
        // expected bytes are laid out in.
        addLine("10", 1, {1, "Kvl:KorvelanKodu", 'S', 10, "Kod", "", "@s10", 'E', 'H'});
        addLine("10", 1, {2, "Kvl:Tutar", 'D', 12, "Tutar", "", "@n12.2", 'E', 'E'});
        o.number = 1;
        o.reportDate = calendar::dayNumber(2026, 12, 20);
    }
    // The buffer is cleared before fill runs, so a field that fill does not set is blank and keeps
    // nothing from an earlier record. ASSERT_ macros return without a value, so this has to stay a
    // void function.
    void add(FileId id, const std::function<void(char*)>& fill) {
        ASSERT_TRUE(thread.relation(id).open());
        store::RecordFile& f = thread.file(id);
        f.clear();
        fill(f.buffer());
        ASSERT_EQ(f.add(), 0);
        thread.relation(id).close();
    }
    // The heading of the page (Ö 99, Ş 9E, İ 98, ı 8D, ş 9F).
    static std::string headingBytes(const std::string& groupRange) {
        // A hex escape swallows every hex digit after it, so each one here must be followed by
        // something else, as the R in \x99RNEK. The s suffix makes the first operand a
        // std::string; two plain literals could not be joined with +.
        return "\x1B\x40\x1B\x4D\x0F\r\n"s + "\x99RNEK A.\x9E.\r\n" +
               "     Korvelan Raporlar\x8D                 Rapor Tarihi 20/12/2026\r\n" +
               "DEM\x98RBA\x9ELAR\r\n" + groupRange + "\r\n" +
               "Korvelan Kod  : Ba\x9Ftan -> Sona\r\n" + "\r\n" + "Kod               Tutar\r\n" +
               "\r\n" + std::string(10, '=') + " " + std::string(12, '=') + "\r\n";
    }
    // The total ends in column 23, under the underline: 13 characters of label and 10 for the
    // number, so "1,000.00" gets 2 blanks before it and "0.00" gets 6. A total longer than 10
    // characters would wrap the unsigned subtraction.
    static std::string closingBytes(const std::string& total) {
        return std::string(11, ' ') + std::string(12, '=') + "\r\n" + "GENEL TOPLAM " +
               std::string(10 - total.size(), ' ') + total + "\r\n\x0C";
    }
    int job() { return fx.process.rawPrinter().YaziciTutamaci(thread); }
    // The highest id among all jobs of the queue, finished ones included. A failed query returns
    // -1, the loop is then skipped and the result is 0, as for a queue without jobs.
    static int lastJob() {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "NPQ-4", 0, CUPS_WHICHJOBS_ALL);
        int id = 0;
        for (int i = 0; i < n; ++i)
            id = std::max(id, jobs[i].id);
        cupsFreeJobs(n, jobs);
        return id;
    }

    static PrivateCupsd* cupsd_;
    MasterReportOptions o;
};

PrivateCupsd* RawMasterReport::cupsd_ = nullptr;

TEST_F(RawMasterReport, TheOwnHeadingTheAssetTheTotalAndTheFormFeed) {
    // The queue is shared by the suite and keeps its history, so a new job is proved by an id
    // above the earlier one, not by an id above 0.
    const int before = lastJob();
    const MasterReportResult r = TnmKvlMaster(thread, o);
    ASSERT_EQ(r.outcome, ReportOutcome::Completed);
    const int id = lastJob();
    ASSERT_GT(id, before);
    EXPECT_EQ(job(), 0) << "the job is closed";
    EXPECT_FALSE(r.pages.preview);
    EXPECT_TRUE(r.pages.pages.empty());
    EXPECT_EQ(cupsd_->spooledDocument(id),
              headingBytes("Korvelan Grup : Ba\x9Ftan -> Sona") + "A1             1,000.00\r\n" +
                  closingBytes("1,000.00"));
}

TEST_F(RawMasterReport, AnEmptyRangePrintsTheHeadingTheUnderlineAndAZeroTotal) {
    // The only asset is in group G1, which lies below G2, so the range takes no asset and the
    // detail line is missing between heading and closing.
    o.groupFrom = "G2";
    const int before = lastJob();
    const MasterReportResult r = TnmKvlMaster(thread, o);
    ASSERT_EQ(r.outcome, ReportOutcome::Completed);
    EXPECT_EQ(r.listed, 0);
    const int id = lastJob();
    ASSERT_GT(id, before);
    EXPECT_EQ(cupsd_->spooledDocument(id),
              headingBytes("Korvelan Grup : G2  -> Sona") + closingBytes("0.00"));
}

} // namespace
} // namespace korvelan::reports
