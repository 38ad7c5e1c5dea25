// TnmKorvelanRapGrub: the year-based report grouped by asset group: the groups of the group
// range in code order, each group's assets in code order within the code range, a header
// before a group's first line and its total after its last, then the grand total.
#include "reports/AssetReport.h"

#include "dictionary/Field.h"
#include "engine/RunSupport.h"
#include "reports/AssetReportFrame.h"
#include "reports/GroupedReports.h"

namespace korvelan::reports {

using dictionary::FileId;
using dictionary::getText;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;

namespace {

constexpr int GroupTotalLevel = 2;
constexpr int GrandTotalLevel = 3;

} // namespace

AssetReportResult TnmKorvelanRapGrub(runtime::Thread& thread, const AssetReportOptions& o) {
    AssetReportFrame frame(thread, o, {"TnmKorvelanRapGrub", true});
    if (!frame.setUp({FileId::Grub}))
        return frame.finish(ReportOutcome::NotOpened);

    store::RecordFile& groups = thread.file(FileId::Grub);
    const auto nextGroup = [&] {
        return groups.next() == 0 && inCodeRange(getText(groups.buffer(), grb::GRUBKODU),
                                                 o.groupFrom, o.groupTo, OpenUpperGroup);
    };
    groups.clear();
    dictionary::setText(groups.buffer(), grb::GRUBKODU, o.groupFrom);
    if (groups.setKeyFrom(grb::KeyKod) != 0 || !nextGroup())
        return frame.noRecords();
    frame.quickScan(FileId::Grub);
    frame.quickScan(FileId::Korvelan);

    if (!frame.open({codeRangeLine(GroupRangeLabel, o.groupFrom, o.groupTo, grb::GRUBKODU.size),
                     codeRangeLine(CodeRangeLabel, o.codeFrom, o.codeTo,
                                   kvl::KORVELANKODU.size)}))
        return frame.finish(ReportOutcome::NotOpened);
    const std::int64_t total = groups.records();
    std::int64_t done = 0;
    do {
        GroupWalk group(frame);
        if (const ReportOutcome walked = group.walk(); walked != ReportOutcome::Completed)
            return frame.finish(walked);
        group.close(GroupTotalLevel);
        if (!frame.progress(++done, total))
            return frame.finish(ReportOutcome::Cancelled);
    } while (nextGroup());

    if (frame.taken())
        frame.sendGrandTotal(GrandTotalLevel);
    return frame.finish(ReportOutcome::Completed);
}

} // namespace korvelan::reports
