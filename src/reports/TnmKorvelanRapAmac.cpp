// TnmKorvelanRapAmac: the year-based report grouped by usage purpose and, within it, by
// group: the purposes of the purpose range in code order, each purpose's groups that lie
// in the group range, each group's assets in code order within the code range; headers
// before the first line of a purpose and of a group, their totals after the last, then
// the grand total.
#include "reports/AssetReport.h"

#include "dictionary/Field.h"
#include "engine/RunSupport.h"
#include "reports/AssetReportFrame.h"
#include "reports/GroupedReports.h"

namespace korvelan::reports {

using dictionary::FileId;
using dictionary::getText;
namespace ama = dictionary::ama;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;

namespace {

constexpr int GroupTotalLevel = 2;
constexpr int PurposeTotalLevel = 3;
constexpr int GrandTotalLevel = 4;

} // namespace

AssetReportResult TnmKorvelanRapAmac(runtime::Thread& thread, const AssetReportOptions& o) {
    AssetReportFrame frame(thread, o, {"TnmKorvelanRapAmac", true});
    if (!frame.setUp({FileId::Amac, FileId::Grub}))
        return frame.finish(ReportOutcome::NotOpened);

    store::RecordFile& purposes = thread.file(FileId::Amac);
    const auto nextPurpose = [&] {
        return purposes.next() == 0 && inCodeRange(getText(purposes.buffer(), ama::AMACKODU),
                                                   o.purposeFrom, o.purposeTo, OpenUpperPurpose);
    };
    purposes.clear();
    dictionary::setText(purposes.buffer(), ama::AMACKODU, o.purposeFrom);
    if (purposes.setKeyFrom(ama::KeyKod) != 0 || !nextPurpose())
        return frame.noRecords();
    frame.quickScan(FileId::Amac);
    frame.quickScan(FileId::Grub);
    frame.quickScan(FileId::Korvelan);

    if (!frame.open(
            {codeRangeLine(PurposeRangeLabel, o.purposeFrom, o.purposeTo, ama::AMACKODU.size),
             codeRangeLine(GroupRangeLabel, o.groupFrom, o.groupTo, grb::GRUBKODU.size),
             codeRangeLine(CodeRangeLabel, o.codeFrom, o.codeTo, kvl::KORVELANKODU.size)}))
        return frame.finish(ReportOutcome::NotOpened);
    const std::int64_t total = purposes.records();
    std::int64_t done = 0;
    store::RecordFile& groups = thread.file(FileId::Grub);
    do {
        PurposeHeader purpose(frame);
        const std::string code = getText(purposes.buffer(), ama::AMACKODU);
        groups.clear();
        dictionary::setText(groups.buffer(), grb::AMACKODU, code);
        if (groups.setKeyFrom(grb::KeyAmac) == 0) {
            while (groups.next() == 0 &&
                   engine::compareCodes(getText(groups.buffer(), grb::AMACKODU), code) == 0) {
                if (!inCodeRange(getText(groups.buffer(), grb::GRUBKODU), o.groupFrom, o.groupTo,
                                 OpenUpperGroup))
                    continue;
                GroupWalk group(frame, &purpose);
                if (const ReportOutcome walked = group.walk(); walked != ReportOutcome::Completed)
                    return frame.finish(walked);
                group.close(GroupTotalLevel);
            }
        }
        purpose.close(PurposeTotalLevel);
        if (!frame.progress(++done, total))
            return frame.finish(ReportOutcome::Cancelled);
    } while (nextPurpose());

    if (frame.taken())
        frame.sendGrandTotal(GrandTotalLevel);
    return frame.finish(ReportOutcome::Completed);
}

} // namespace korvelan::reports
