// The bulk windows' shared steps. Codes compare as engine::compareCodes does, in the
// collation order of the store's keys, so a range holds what the lists show between its
// bounds (a code beginning with Ç lies between C and D).
#include "engine/BulkWork.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "engine/RunSupport.h"
#include "runtime/Thread.h"

#include <algorithm>
#include <cctype>

namespace korvelan::engine {

using dictionary::FileId;
namespace deg = dictionary::deg;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;
namespace yas = dictionary::yas;

// The length is tested first because all_of is true for an empty text, which would otherwise pass
// as a year.
bool fourDigitYear(std::string_view year) {
    return year.size() == 4 && std::all_of(year.begin(), year.end(), [](char c) {
               // std::isdigit is defined for unsigned char values and EOF, so a char that may be
               // negative, such as a Turkish letter, has to be cast first.
               return std::isdigit(static_cast<unsigned char>(c)) != 0;
           });
}

std::string readWorkingYear(runtime::Thread& thread) {
    store::RecordFile& company = thread.file(FileId::Yasal);
    company.clear();
    // A failed read clears the buffer again, so the year returned then comes from a cleared
    // record.
    if (company.set() != 0 || company.next() != 0) {
        company.clear();
    }
    return dictionary::getText(company.buffer(), yas::CALISILANYIL);
}

bool fetchCoefficients(runtime::Thread& thread, std::string_view year) {
    store::RecordFile& coefficients = thread.file(FileId::Degerleme);
    coefficients.clear();
    dictionary::setText(coefficients.buffer(), deg::DEGERLEMEYILI, year);
    if (coefficients.get(deg::KeyYil) == 0) {
        return true;
    }
    // The failed read may have changed the buffer, so it is rebuilt: no coefficient of another
    // year stays in it, but the year asked for does.
    coefficients.clear();
    dictionary::setText(coefficients.buffer(), deg::DEGERLEMEYILI, year);
    return false;
}

namespace {

// Both bounds belong to the range: from B to D, the value D is within.
bool within(std::string_view value, std::string_view from, std::string_view to) {
    return compareCodes(value, from) >= 0 && (blank(to) || compareCodes(value, to) <= 0);
}

} // namespace

bool pastCodeRange(const CodeRanges& ranges, std::string_view code) {
    return !blank(ranges.codeTo) && compareCodes(code, ranges.codeTo) > 0;
}

// The cheap tests come first; the Grub file is read once code and group have passed, and that read
// replaces whatever its buffer held.
bool withinRanges(runtime::Thread& thread, const CodeRanges& ranges) {
    const char* asset = thread.file(FileId::Korvelan).buffer();
    if (!within(dictionary::getText(asset, kvl::KORVELANKODU), ranges.codeFrom, ranges.codeTo)) {
        return false;
    }
    const std::string group = dictionary::getText(asset, kvl::KORVELANGRUBU);
    if (!within(group, ranges.groupFrom, ranges.groupTo)) {
        return false;
    }
    store::RecordFile& groups = thread.file(FileId::Grub);
    groups.clear();
    dictionary::setText(groups.buffer(), grb::GRUBKODU, group);
    if (thread.access(FileId::Grub).tryFetch(grb::KeyKod) != runtime::outcome::Done) {
        // Without this the purpose of a previously read group could decide about this asset.
        groups.clear();
    }
    return within(dictionary::getText(groups.buffer(), grb::AMACKODU), ranges.purposeFrom,
                  ranges.purposeTo);
}

} // namespace korvelan::engine
