// What the two grouped layouts share: the walk of one group's assets, with the group's
// header before its first line and its total after its last, and the header and total of
// a purpose around its groups.
#pragma once

#include "reports/AssetReportFrame.h"

#include <string_view>

namespace korvelan::reports {

// The upper codes of open ranges in the grouped layouts.
inline constexpr std::string_view OpenUpperPurpose = "zz";
inline constexpr std::string_view OpenUpperGroup = "zzz";
inline constexpr std::string_view OpenUpperAssetCode = "zzzzzzzzzz";
// A group or purpose total line: its name and this over the first 25 characters.
inline constexpr std::string_view TotalSuffix = " TOPLAMI";
inline constexpr std::size_t TotalLabelWidth = 25;

// The header of a purpose (in the Amac buffer), sent before the first line taken under it,
// and its total. Before a group's header: a group's first line takes its purpose's header
// first.
class PurposeHeader {
public:
    explicit PurposeHeader(AssetReportFrame& frame) : frame_(frame) {}
    // Sends the header once.
    void send();
    // The purpose's total at level, when a line was taken under it.
    void close(int level);

private:
    AssetReportFrame& frame_;
    bool sent_ = false;
};

// The assets of the group in the Grub buffer, in code order within the code range.
class GroupWalk {
public:
    explicit GroupWalk(AssetReportFrame& frame, PurposeHeader* purpose = nullptr)
        : frame_(frame), purpose_(purpose) {}
    // Evaluates every asset of the group and sends the lines it takes, each group's first
    // after the header(s). Stopped when a filter stopped the run, Cancelled when the user
    // asked to stop.
    ReportOutcome walk();
    // The group's total at level, when a line of it was taken.
    void close(int level);

private:
    AssetReportFrame& frame_;
    PurposeHeader* purpose_;
    bool sent_ = false;
};

} // namespace korvelan::reports
