// TnmKorvelanRapKvl: the year-based report with one line per asset, in code order within
// the code range, closed by the underline and the grand total; and the choice of the
// runner by the layout letter.
#include "reports/AssetReport.h"

#include "dictionary/Field.h"
#include "reports/AssetReportFrame.h"

namespace korvelan::reports {

using dictionary::FileId;
namespace kvl = dictionary::kvl;

namespace {

// The upper code of an open range.
constexpr std::string_view OpenUpperCode = "zzzzzzzzzzzz";
constexpr int GrandTotalLevel = 2;

} // namespace

AssetReportResult TnmKorvelanRapKvl(runtime::Thread& thread, const AssetReportOptions& o) {
    AssetReportFrame frame(thread, o, {"TnmKorvelanRapKvl", false});
    if (!frame.setUp())
        return frame.finish(ReportOutcome::NotOpened);

    store::RecordFile& assets = thread.file(FileId::Korvelan);
    // Reads the next asset and tells whether it still lies in the range. The first code above the
    // range ends the walk just as the end of the file does, which holds only while records come in
    // code order through keykod.
    const auto nextInRange = [&] {
        if (assets.next() != 0)
            return false;
        return inCodeRange(dictionary::getText(assets.buffer(), kvl::KORVELANKODU), o.codeFrom,
                           o.codeTo, OpenUpperCode);
    };
    assets.clear();
    dictionary::setText(assets.buffer(), kvl::KORVELANKODU, o.codeFrom);
    // The key fields must be in the buffer before this call, as the walk starts from them. The
    // first record is read here too, so an empty range ends before any output is opened and the do
    // loop below starts with an asset already in the buffer.
    if (assets.setKeyFrom(kvl::keykod) != 0 || !nextInRange())
        return frame.noRecords();
    frame.quickScan(FileId::Korvelan);

    if (!frame.open({codeRangeLine(CodeRangeLabel, o.codeFrom, o.codeTo, kvl::KORVELANKODU.size)}))
        return frame.finish(ReportOutcome::NotOpened);
    const std::int64_t total = assets.records();
    std::int64_t done = 0;
    do {
        // Skip leaves only the switch, so an asset left out still counts in done: 10 assets walked
        // with 4 skipped give done 10 and 6 detail lines.
        switch (frame.evaluation()(true)) {
        case KvlSatiriDegerlendir::Outcome::Stop:
            return frame.finish(ReportOutcome::Stopped);
        case KvlSatiriDegerlendir::Outcome::Skip:
            break;
        case KvlSatiriDegerlendir::Outcome::Take:
            frame.sendDetail();
            break;
        }
        if (!frame.progress(++done, total))
            return frame.finish(ReportOutcome::Cancelled);
    } while (nextInRange());

    // When no line was taken the grand total is left out, yet the run still ends as Completed.
    if (frame.taken())
        frame.sendGrandTotal(GrandTotalLevel);
    return frame.finish(ReportOutcome::Completed);
}

AssetReportResult runAssetReport(runtime::Thread& thread, const AssetReportOptions& o) {
    // Any letter other than G, A and T gets the one-line-per-asset report.
    switch (o.layout) {
    case 'G':
        return TnmKorvelanRapGrub(thread, o);
    case 'A':
        return TnmKorvelanRapAmac(thread, o);
    case 'T':
        return TnmKorvelanRapTrh(thread, o);
    default:
        return TnmKorvelanRapKvl(thread, o);
    }
}

} // namespace korvelan::reports
