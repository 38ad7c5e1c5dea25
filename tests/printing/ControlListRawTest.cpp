// The asset control list on an "NPQ" printer, byte for byte as the queue of a private CUPS
// scheduler spooled it: the start bytes, code page 857, 60 lines a page with the heading in
// front of each, and no form feed after the last asset.
#include "PrivateCupsd.h"

#include "reports/ControlListFixture.h"
#include "reports/KorvelanRaporu.h"
#include "runtime/RawPrinter.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelan::reports {
namespace {

using namespace std::string_literals;
using testing::PrivateCupsd;

class RawControlList : public ControlListFixture {
protected:
    static void SetUpTestSuite() {
        cupsd_ = new PrivateCupsd;
        if (!cupsd_->running())
            return;
        cupsd_->serveThisProcess();
        cupsd_->addRawQueue("NPQ-3", "NPQ 3");
    }
    static void TearDownTestSuite() {
        delete cupsd_;
        cupsd_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(cupsd_->running()) << cupsd_->error();
        addCompany("ÖRNEK A.Ş.");
        fx.process.setPrinterName("NPQ-3");
    }

    // The heading of every page: 6 lines, in code page 857 (Ö 99, Ş 9E, İ 98, ı 8D).
    static std::string headingBytes() {
        return "\x1B\x40\x1B\x4D\x0F\r\n"s + std::string(39, ' ') + "KORVELAN L\x98STES\x98\r\n" +
               "\x99RNEK A.\x9E." + std::string(64, ' ') + "Tarih :20/12/2026\r\n" + "\r\n" +
               "Kvl.Kodu   Ad\x8D" + std::string(33, ' ') + "Grb  Al\x8Dm Trh   Al\x8Dm Miktar" +
               " Birim Tutar     Tutar" + std::string(14, ' ') + "H A %  Kalan Miktar\r\n" +
               std::string(10, '=') + " " + std::string(35, '=') + " ===  " + std::string(10, '=') +
               " " + std::string(11, '=') + " " + std::string(15, '=') + " " +
               std::string(18, '=') + " = = == " + std::string(11, '=') + "\r\n";
    }
    // An asset line (Ç 80, ş 9F, ı 8D).
    static std::string assetBytes(const std::string& code) {
        return code + std::string(11 - code.size(), ' ') +
               "\x80"
               "al\x8D\x9Fma Masas\x8D" +
               std::string(21, ' ') + " G1   15.03.2005 " + std::string(10, ' ') + "2 " +
               std::string(7, ' ') + "1,234.50 " + std::string(10, ' ') + "2,469.00 N D 20 " +
               std::string(10, ' ') + "1\r\n";
    }
    int job() { return fx.process.rawPrinter().YaziciTutamaci(thread); }

    static PrivateCupsd* cupsd_;
};

PrivateCupsd* RawControlList::cupsd_ = nullptr;

TEST_F(RawControlList, SixtyLinesAPageAndNoFormFeedAtTheEnd) {
    for (int i = 1; i <= 56; ++i)
        addAsset("K" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    ControlListOptions o;
    o.today = calendar::dayNumber(2026, 12, 20);
    const int before = cupsd_->newestJob("NPQ-3");
    const ControlListResult r = KorvelanRaporu(thread, o);
    ASSERT_EQ(r.outcome, ReportOutcome::Completed);
    const int id = cupsd_->newestJob("NPQ-3");
    ASSERT_GT(id, before);
    EXPECT_EQ(job(), 0) << "the job is closed";
    EXPECT_FALSE(r.pages.preview);
    EXPECT_TRUE(r.pages.pages.empty());

    std::string expected = headingBytes();
    for (int i = 1; i <= 54; ++i)
        expected += assetBytes("K" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    expected += "\x0C" + headingBytes() + assetBytes("K55") + assetBytes("K56");
    EXPECT_EQ(cupsd_->spooledDocument(id), expected);
}

} // namespace
} // namespace korvelan::reports
