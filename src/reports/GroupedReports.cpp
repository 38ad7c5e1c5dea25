// The walk of a group's assets and the headers and totals of groups and purposes.
#include "reports/GroupedReports.h"

#include "dictionary/Field.h"
#include "engine/RunSupport.h"
#include "platform/text/Text.h"

namespace korvelan::reports {

using dictionary::FileId;
using dictionary::getText;
namespace ama = dictionary::ama;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;

namespace {

// A header: the code in its field's width, a blank and the name.
std::string header(const char* rec, const store::FieldDef& code, const store::FieldDef& name) {
    // The code is cut from the record by offset and size, so its padding stays and the names of
    // successive headers start in the same column.
    return text::toUtf8(std::string_view(rec + code.offset, code.size)) + " " +
           getText(rec, name);
}

void closeWith(AssetReportFrame& frame, int level, const std::string& name) {
    if (frame.options().details)
        frame.sendUnderline();
    frame.sendTotal(level, name + std::string(TotalSuffix), TotalLabelWidth, RedRow);
}

} // namespace

void PurposeHeader::send() {
    // walk() calls this for each line it takes, and the flag lets only the first call since
    // construction or close() send the header.
    if (sent_)
        return;
    sent_ = true;
    frame_.sendText(header(frame_.thread().file(FileId::Amac).buffer(), ama::AMACKODU,
                           ama::AMACADI),
                    BlueRow);
}

void PurposeHeader::close(int level) {
    if (!sent_)
        return;
    // The name is read again here, so the Amac buffer must still hold the purpose whose header was
    // sent.
    closeWith(frame_, level, getText(frame_.thread().file(FileId::Amac).buffer(), ama::AMACADI));
    sent_ = false;
}

ReportOutcome GroupWalk::walk() {
    runtime::Thread& thread = frame_.thread();
    const AssetReportOptions& o = frame_.options();
    const std::string group = getText(thread.file(FileId::Grub).buffer(), grb::GRUBKODU);
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    // Only the group is set in the cleared buffer, so the walk starts at the group's first asset.
    assets.clear();
    dictionary::setText(assets.buffer(), kvl::KORVELANGRUBU, group);
    if (assets.setKeyFrom(kvl::keygrub) != 0)
        return ReportOutcome::Completed;
    while (assets.next() == 0) {
        if (frame_.cancelRequested())
            return ReportOutcome::Cancelled;
        const char* asset = assets.buffer();
        // Assets arrive in group order, so the first one of another group ends the walk.
        if (engine::compareCodes(getText(asset, kvl::KORVELANGRUBU), group) != 0)
            break;
        // A code outside the range skips only this asset; the walk goes on to the group's end.
        if (!inCodeRange(getText(asset, kvl::KORVELANKODU), o.codeFrom, o.codeTo,
                         OpenUpperAssetCode))
            continue;
        // The false leaves out the tests on the special fields. On Skip the break leaves only the
        // switch, and the loop reads the next asset.
        switch (frame_.evaluation()(false)) {
        case KvlSatiriDegerlendir::Outcome::Stop:
            return ReportOutcome::Stopped;
        case KvlSatiriDegerlendir::Outcome::Skip:
            break;
        case KvlSatiriDegerlendir::Outcome::Take:
            if (purpose_ != nullptr)
                purpose_->send();
            if (!sent_) {
                sent_ = true;
                frame_.sendText(header(thread.file(FileId::Grub).buffer(), grb::GRUBKODU,
                                       grb::GRUBADI),
                                BlueRow);
            }
            frame_.sendDetail();
            break;
        }
    }
    return ReportOutcome::Completed;
}

void GroupWalk::close(int level) {
    if (!sent_)
        return;
    closeWith(frame_, level, getText(frame_.thread().file(FileId::Grub).buffer(), grb::GRUBADI));
    // Clearing the flag lets the same object print a header and total again for the next group.
    sent_ = false;
}

} // namespace korvelan::reports
