// The selection tests, in the order the export applies them.
#include "exchange/TransferSelection.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"

namespace korvelan::exchange {
namespace {

namespace kvl = dictionary::kvl;
namespace grb = dictionary::grb;
using dictionary::getText;

bool below(const std::string& value, const std::string& bound) {
    return text::compare(value, bound, true) < 0;
}

bool above(const std::string& value, const std::string& bound) {
    return !bound.empty() && text::compare(value, bound, true) > 0;
}

std::string purposeOf(const std::string& group, store::RecordFile& groups) {
    groups.clear();
    dictionary::setText(groups.buffer(), grb::GRUBKODU, group);
    if (groups.get(grb::KeyKod) != store::err::Ok) {
        groups.clear();
    }
    return getText(groups.buffer(), grb::AMACKODU);
}

} // namespace

Verdict selects(const char* header, const char* asset, store::RecordFile& groups) {
    const std::string code = getText(asset, kvl::KORVELANKODU);
    if (below(code, getText(header, ayr::BKVL))) {
        return Verdict::Outside;
    }
    if (above(code, getText(header, ayr::SKVL))) {
        return Verdict::PastEnd;
    }
    const std::int32_t bought = dictionary::getDate(asset, kvl::ALIMTARIH);
    if (bought < dictionary::getDate(header, ayr::BTRH) ||
        bought > dictionary::getDate(header, ayr::STRH) || bought == 0) {
        return Verdict::Outside;
    }
    const std::string group = getText(asset, kvl::KORVELANGRUBU);
    if (below(group, getText(header, ayr::BGRUP)) || above(group, getText(header, ayr::SGRUP))) {
        return Verdict::Outside;
    }
    const std::string special = getText(header, ayr::OZELKOD);
    if (!special.empty() && text::compare(special, getText(asset, kvl::OZELKOD), true) != 0) {
        return Verdict::Outside;
    }
    const std::string purpose = purposeOf(group, groups);
    if (below(purpose, getText(header, ayr::BAMAC)) ||
        above(purpose, getText(header, ayr::SAMAC))) {
        return Verdict::Outside;
    }
    return Verdict::Passes;
}

} // namespace korvelan::exchange
