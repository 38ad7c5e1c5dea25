// TnmKorvelanRapTrh: the year-based report in purchase-date order within the purchase-date
// range, with a subtotal after each purchase month, then the grand total.
#include "reports/AssetReport.h"

#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "reports/AssetReportFrame.h"

#include <cstdio>

namespace korvelan::reports {

using dictionary::FileId;
namespace kvl = dictionary::kvl;

namespace {

constexpr int MonthTotalLevel = 2;
constexpr int GrandTotalLevel = 3;
// A month's subtotal line: its key and this over the first 15 characters.
constexpr std::string_view MonthTotalSuffix = " Toplamı";
constexpr std::size_t MonthLabelWidth = 15;

// "2005/03" for March 2005.
std::string monthKey(std::int32_t day) {
    const calendar::Ymd d = calendar::fromDayNumber(day);
    char key[16];
    std::snprintf(key, sizeof key, "%04d/%02d", d.year, d.month);
    return key;
}

// A bound of the heading's date range: day/month/year.
std::string dateText(std::int32_t day) {
    const calendar::Ymd d = calendar::fromDayNumber(day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day, d.month, d.year);
    return text;
}

// A month prints its subtotal only when a value column's month total is above 0; otherwise
// its totals stay and go into the next subtotal that is printed.
bool monthHasTotals(const ReportRun& run) {
    for (const ReportColumn& c : run.columns()) {
        if (c.ntlk == 'D' && c.deger[1] > 0)
            return true;
    }
    return false;
}

void sendMonthTotal(AssetReportFrame& frame, const std::string& key) {
    if (!frame.output().excel())
        frame.sendUnderline();
    frame.sendTotal(MonthTotalLevel, key + std::string(MonthTotalSuffix), MonthLabelWidth,
                    RedRow);
    frame.sendEmpty();
}

} // namespace

AssetReportResult TnmKorvelanRapTrh(runtime::Thread& thread, const AssetReportOptions& o) {
    AssetReportFrame frame(thread, o, {"TnmKorvelanRapTrh", false});
    if (!frame.setUp())
        return frame.finish(ReportOutcome::NotOpened);

    const std::int32_t last = o.dateTo != 0 ? o.dateTo : calendar::dayNumber(2099, 12, 31);
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    const auto nextInRange = [&] {
        return assets.next() == 0 && dictionary::getDate(assets.buffer(), kvl::ALIMTARIH) <= last;
    };
    assets.clear();
    dictionary::setDate(assets.buffer(), kvl::ALIMTARIH, o.dateFrom);
    if (assets.setKeyFrom(kvl::KeyTarih) != 0 || !nextInRange())
        return frame.noRecords();
    frame.quickScan(FileId::Korvelan);

    const std::string range = RangeLine(DateRangeLabel, o.dateFrom != 0 ? dateText(o.dateFrom) : "",
                                        o.dateFrom != 0, 10,
                                        o.dateTo != 0 ? dateText(o.dateTo) : "", o.dateTo != 0);
    if (!frame.open({range}))
        return frame.finish(ReportOutcome::NotOpened);
    KvlSatiriDegerlendir& evaluate = frame.evaluation();
    const std::int64_t total = assets.records();
    std::int64_t done = 0;
    std::string current;
    do {
        const std::string month = monthKey(dictionary::getDate(assets.buffer(), kvl::ALIMTARIH));
        if (current.empty())
            current = month;
        if (evaluate.tests(false)) {
            if (month != current && monthHasTotals(frame.run()))
                sendMonthTotal(frame, current);
            current = month;
            switch (evaluate.evaluate()) {
            case KvlSatiriDegerlendir::Outcome::Stop:
                return frame.finish(ReportOutcome::Stopped);
            case KvlSatiriDegerlendir::Outcome::Skip:
                break;
            case KvlSatiriDegerlendir::Outcome::Take:
                frame.sendDetail();
                break;
            }
        }
        if (!frame.progress(++done, total))
            return frame.finish(ReportOutcome::Cancelled);
    } while (nextInRange());

    if (frame.taken()) {
        // The last month's totals reach the grand total also when it prints no subtotal.
        if (monthHasTotals(frame.run()))
            sendMonthTotal(frame, current);
        else
            frame.run().carryTotals(MonthTotalLevel);
        frame.sendGrandTotal(GrandTotalLevel);
    }
    return frame.finish(ReportOutcome::Completed);
}

} // namespace korvelan::reports
