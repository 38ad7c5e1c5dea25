// The batch edit of depreciation settings: for the assets within ranges of group, code and
// purchase date, new settings at once ("Düzenle": method, rate table from a rate or from a
// life, type and part-year mode, group, first fiscal year and month), or only a new group
// ("Grup Düzenle"). Only assets that no calculation has reached yet are given new settings;
// the rate tables are built by the asset form's own rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Ui;
} // namespace korvelan::runtime
namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::registry {

inline constexpr std::string_view KvlDuzFiltreEkraniName = "KvlDuzFiltreEkrani";
inline constexpr std::string_view KvlDuzFiltreEkraniCaption = "Korvelan Düzenleme Ekranı";
// Said when the new group is not among the groups: no asset is moved into a group that does
// not exist.
inline constexpr std::string_view UnknownNewGroup = "Yeni Grup Kodu Tanımlı Değil!";

// The assets a run takes: walked by code from codeFrom, up to a non-blank codeTo; a group
// from groupFrom up to a non-blank groupTo; bought not before a non-zero dateFrom and not
// after a non-zero dateTo (day numbers).
struct BatchEditRanges {
    std::string groupFrom;
    std::string groupTo;
    std::string codeFrom;
    std::string codeTo;
    std::int32_t dateFrom = 0;
    std::int32_t dateTo = 0;
};

// What "Düzenle" sets. Blank texts and zero numbers leave their field as it is.
struct BatchEditValues {
    std::string selectMethod; // HESAPSEKLI: "B" or blank any method, else only that one
    std::string group;        // GRUP: the new group
    std::string method;       // YHESAPSEKLI: the new method, 'H' or 'N'
    bool periodFix = false;   // DONEMDUZ: the first fiscal year and month from the purchase
    double rate = 0;          // AMORTISMANAYIRMAORANI: for purchases before 2004
    double life = 0;          // AMORTISMANERITMEYILI: for purchases in 2004 or later
    std::string type;         // AMORTISMANAYIRMASEKLI: the new type ('D', 'T', 'A', 'B')
    std::string partYear;     // KISTHESAPSEKLI: the new part-year mode of vehicles
};

enum class BatchEditOutcome {
    Done,
    PartYearMissing, // a new type 'T' without a part-year mode: nothing was edited
    GroupUnknown,    // the new group is not in the group file: nothing was edited (said)
    Failed,          // a file could not be opened, or a write or read failed (said)
};

struct BatchEditResult {
    BatchEditOutcome outcome = BatchEditOutcome::Done;
    std::int64_t edited = 0;     // assets rewritten
    std::int64_t calculated = 0; // assets within the ranges left alone for their accruals
    bool cancelled = false;
    std::string lastCode; // the code of the last asset rewritten, as LINE1 shows it
};

// "Düzenle". Each asset rewritten is shown as the progress text; Cancel is asked for between
// two assets.
BatchEditResult editAssets(runtime::Thread& thread, runtime::Ui& ui, const BatchEditRanges& ranges,
                           const BatchEditValues& values);

// "Grup Düzenle": every asset within the ranges, calculated or not, rewritten with the new
// group (or as it is, when no group is given).
BatchEditResult moveAssets(runtime::Thread& thread, runtime::Ui& ui, const BatchEditRanges& ranges,
                           const std::string& group);

} // namespace korvelan::registry
