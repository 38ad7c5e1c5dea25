// A report on an "NPQ" printer, byte for byte as the queue of a private CUPS scheduler
// spooled it: the ESC/P title, code page 857, CR LF after every line, form feeds between
// pages, and a raw job that is refused, busy or left open by an early end.
#include "PrivateCupsd.h"

#include "platform/calendar/Calendar.h"
#include "reports/DefinitionFixture.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRun.h"
#include "runtime/RawPrinter.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelan::reports {
namespace {

using namespace std::string_literals;
using testing::PrivateCupsd;

// Each test drives a ReportOutput over the same definition of two columns, which SetUp() stores
// and loads into run. Opening the output writes the heading, detail() fills and sends one line at
// a time, and the job ends with close() or with the output's destruction. Only then is the spooled
// document compared with the bytes from headingBytes() and detailBytes(). The job's id must be
// fetched through job() while the job is open, since 0 comes back afterwards.
class RawReport : public DefinitionFixture {
protected:
    static void SetUpTestSuite() {
        cupsd_ = new PrivateCupsd;
        if (!cupsd_->running())
            return;
        cupsd_->serveThisProcess();
        cupsd_->addRawQueue("NPQ-2", "NPQ 2");
    }
    static void TearDownTestSuite() {
        delete cupsd_;
        cupsd_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(cupsd_->running()) << cupsd_->error();
        addHeader("1", 3, "AMORTİSMAN LİSTESİ", "", "", "", 23);
        addLine("1", 3, {1, "Kvl:KorvelanKodu", 'S', 10, "Kod", "", "@s10", 'E', 'H'});
        addLine("1", 3, {2, "1", 'D', 12, "Tutar", "TL", "@n12.2", 'E', 'E'});
        run.RaporTanimYukle("1", "3");
        heading.companyTitle = "ÖRNEK A.Ş.";
        heading.year = 2026;
        heading.today = calendar::dayNumber(2026, 12, 20);
        heading.rangeLines = {RangeLine("Korvelan Kodu ", "", false, 10, "", false)};
    }
    // Puts the values straight into the loaded columns, without reading any record.
    // RaporSatirHazirla() must come first, as it lays them out in the output's line, which
    // RaporSatiriGonder() then sends.
    void detail(ReportOutput& out, int i) {
        run.columns()[0].sDeger = "K" + std::to_string(i);
        run.columns()[1].deger[0] = i;
        run.RaporSatirHazirla("D", LineSize, out.line(), 1);
        out.RaporSatiriGonder();
    }
    // Asks for the fixture's own thread: a job that another thread holds does not show here and
    // gives 0.
    int job() { return fx.process.rawPrinter().YaziciTutamaci(thread); }

    // The heading block of every page: 7 lines, in code page 857 (Ö 99, Ş 9E, İ 98, ş 9F).
    static std::string headingBytes() {
        // Column headings, unit and underline all end in column 23, which is 10 for the first
        // column, 1 blank and 12 for the second: "Kod" with 15 blanks and "Tutar" makes 23, and so
        // do 21 blanks and "TL".
        return "\x1B\x40\x1B\x4D  \x99RNEK A.\x9E."s + std::string(30, ' ') + "\x0F\r\n" +
               "KORVELAN HESAPLAMA YILI (2026)" + std::string(50, ' ') +
               "Rapor Tarihi 20/12/2026\r\n" + "AMORT\x98SMAN L\x98STES\x98\r\n" +
               "Korvelan Kodu Ba\x9Ftan -> Sona\r\n" + "Kod" + std::string(15, ' ') + "Tutar\r\n" +
               std::string(21, ' ') + "TL\r\n" + std::string(10, '=') + " " + std::string(12, '=') +
               "\r\n";
    }
    // For 7 the code "K7" and the amount "7.00" leave 10 - 2 + 1 + 12 - 4 = 17 blanks between
    // them, 23 columns in all.
    static std::string detailBytes(int i) {
        std::string code = "K" + std::to_string(i);
        std::string amount = std::to_string(i) + ".00";
        return code + std::string(10 - code.size() + 1 + 12 - amount.size(), ' ') + amount + "\r\n";
    }

    static PrivateCupsd* cupsd_;
    ReportRun run{thread};
    ReportHeading heading;
};

PrivateCupsd* RawReport::cupsd_ = nullptr;

TEST_F(RawReport, PagesOfSixtyLinesWithTheHeadingAndFormFeeds) {
    ReportOutput out(thread, run, {"NPQ-2", false, 8, false, false});
    ASSERT_TRUE(out.open(heading));
    const int id = job();
    ASSERT_GT(id, 0);
    // The heading takes 7 of the 60 lines, which leaves 53 for details, so the 54th is the first
    // to need a second page.
    for (int i = 1; i <= 54; ++i)
        detail(out, i);
    ASSERT_TRUE(out.close(true));
    EXPECT_EQ(job(), 0);

    std::string expected = headingBytes();
    for (int i = 1; i <= 53; ++i)
        expected += detailBytes(i);
    // The first form feed parts the two pages; the last one belongs to close(true).
    expected += "\x0C" + headingBytes() + detailBytes(54) + "\x0C";
    EXPECT_EQ(cupsd_->spooledDocument(id), expected);
    EXPECT_TRUE(out.pages().pages.empty()) << "no page goes to the page printer";
}

TEST_F(RawReport, AFullLineKeepsItsLineEnd) {
    // The queue was added as NPQ-2; the name in lower case still has to reach it as a raw printer.
    ReportOutput out(thread, run, {"npq-2", false, 8, false, false});
    ASSERT_TRUE(out.open(heading));
    const int id = job();
    // The line is 255 characters long with 253 X, but 252 are expected in the spool: the last X
    // gives way and CR LF follows whole.
    out.line() = std::string(253, 'X') + "  ";
    out.RaporSatiriGonder();
    // Only the first character is set, so a spooled line of "Y" alone shows that sending had
    // cleared the X of the line before.
    out.line().replace(0, 1, "Y");
    out.RaporSatiriGonder();
    out.close(false);
    EXPECT_EQ(cupsd_->spooledDocument(id),
              headingBytes() + std::string(252, 'X') + "\r\n" + "Y\r\n")
        << "no form feed at the end when no asset was taken";
}

TEST_F(RawReport, AMissingOrBusyPrinterIsReportedAndNothingIsPrinted) {
    {
        ReportOutput out(thread, run, {"NPQ-YOK", false, 8, false, false});
        EXPECT_FALSE(out.open(heading));
    }
    // A raw job belongs to the thread that opened it. This second thread takes the printer, so the
    // output on the fixture's thread must be turned away.
    runtime::Thread other(fx.process);
    ASSERT_TRUE(fx.process.rawPrinter().YaziciAc(other, "NPQ-2", false));
    {
        // Another caller holds the job: refused at once, never waited for.
        ReportOutput out(thread, run, {"NPQ-2", false, 8, false, false});
        EXPECT_FALSE(out.open(heading));
        EXPECT_EQ(job(), 0);
    }
    fx.process.rawPrinter().YaziciKapat(other);
    // One message for each refused open(), in the order of the attempts. This has to be an ASSERT
    // because the elements are indexed next.
    ASSERT_EQ(fx.ui.shown.size(), 2u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");
    EXPECT_EQ(fx.ui.shown[0].text, std::string(ReportOutput::RawOpenFailed) + "NPQ-YOK");
    EXPECT_EQ(fx.ui.shown[1].text, std::string(ReportOutput::RawBusy) + "NPQ-2");
}

TEST_F(RawReport, ARunThatEndsEarlyStillClosesItsJob) {
    // Declared outside the block because the spool is read only after the output is destroyed,
    // when job() no longer knows the id.
    int id = 0;
    {
        ReportOutput out(thread, run, {"NPQ-2", false, 8, false, false});
        ASSERT_TRUE(out.open(heading));
        id = job();
        detail(out, 1);
        // cancelled here: the output goes without its end step
    }
    EXPECT_EQ(job(), 0);
    // No form feed follows the detail line: destruction closes the job with just what had been
    // sent.
    EXPECT_EQ(cupsd_->spooledDocument(id), headingBytes() + detailBytes(1));
    // Opening the same queue from another thread would be refused if the job were still held, as
    // in the busy case above.
    runtime::Thread label(fx.process);
    EXPECT_TRUE(fx.process.rawPrinter().YaziciAc(label, "NPQ-2", false)) << "the job is free";
    fx.process.rawPrinter().YaziciKapat(label);
}

} // namespace
} // namespace korvelan::reports
