// The two runs of the batch edit: the walk by code within the ranges, and per asset either
// the new settings in their order (method first, so the rate rules use it; then the rule of
// the purchase year, its result copied into the second table; type, group and first fiscal
// period) or the new group alone.
#include "register/KvlDuzFiltreEkrani.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/text/Text.h"
#include "register/AssetRules.h"
#include "register/RepairProcesses.h"
#include "runtime/Accruals.h"
#include "runtime/Journal.h"
#include "runtime/RateTable.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "runtime/WriteFailures.h"

#include <functional>

namespace korvelan::registry {

namespace {

using dictionary::FileId;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
using dictionary::getReal;
using dictionary::getText;
using dictionary::setReal;
using dictionary::setText;

constexpr std::string_view WarningCaption = "Uyarı Ekranı";
constexpr std::string_view OkButton = "&Tamam";

bool blank(std::string_view s) {
    return text::trimRight(s).empty();
}

// Codes compare as the keys order them: by the Turkish collation, without regard to case.
int compareCodes(std::string_view a, std::string_view b) {
    return text::compare(a, b, false);
}

// Whether an asset's accrual record holds calculated values in any of its years. A year
// other than the first that holds them counts as much as the first: a new first fiscal year
// would move every stored year under another calendar year, and its rate is the one the
// year was calculated with.
bool calculatedInAnyYear(const char* accruals) {
    for (int year = 1; year <= runtime::RateTableYears; ++year) {
        if (runtime::accrualsExist(accruals, year)) {
            return true;
        }
    }
    return false;
}

void copyTableIntoSecond(char* asset) {
    for (int year = 1; year <= runtime::RateTableYears; ++year) {
        setReal(asset, kvl::YAMORTISMANAYIRMAORANI,
                getReal(asset, kvl::AMORTISMANAYIRMAORANI, year), year);
    }
    setReal(asset, kvl::YAMORTISMANERITMEYILI, getReal(asset, kvl::AMORTISMANERITMEYILI));
}

// The walk both buttons share, with the files it needs open for its length.
class Walk {
public:
    Walk(runtime::Thread& thread, runtime::Ui& ui, const BatchEditRanges& ranges)
        : thread_(thread), ui_(ui), ranges_(ranges),
          files_(thread, {FileId::Korvelan, FileId::Yasal, FileId::Grub, FileId::Tahakkuk}) {}

    bool opened() const { return files_.ok(); }

    // The first company record into its buffer (cleared when there is none).
    void readCompany() {
        store::RecordFile& company = thread_.file(FileId::Yasal);
        company.clear();
        if (company.set() != store::err::Ok || company.next() != store::err::Ok) {
            company.clear();
        }
    }

    // False (and said) when the new group is not in the group file.
    bool groupKnown(const std::string& group, BatchEditResult& result) {
        if (blank(group)) {
            return true;
        }
        store::RecordFile& groups = thread_.file(FileId::Grub);
        groups.clear();
        setText(groups.buffer(), grb::GRUBKODU, group);
        const int found = groups.get(grb::KeyKod);
        if (found == store::err::Ok) {
            return true;
        }
        if (failures_.readFailed(groups, found)) {
            warn(failures_.message());
            result.outcome = BatchEditOutcome::Failed;
        } else {
            warn(std::string(UnknownNewGroup));
            result.outcome = BatchEditOutcome::GroupUnknown;
        }
        return false;
    }

    // Walks the assets within the ranges, each into the asset buffer for edit, which
    // returns whether to rewrite it.
    void run(BatchEditResult& result, const std::function<bool(char* asset)>& edit) {
        store::RecordFile& assets = thread_.file(FileId::Korvelan);
        const std::int64_t total = assets.records();
        ui_.progressOpen({});
        assets.clear();
        setText(assets.buffer(), kvl::KORVELANKODU, ranges_.codeFrom);
        assets.send("QUICKSCAN=on");
        std::int64_t walked = 0;
        if (!failures_.readFailed(assets, assets.setKeyFrom(kvl::keykod))) {
            for (;;) {
                if (ui_.cancelRequested()) {
                    result.cancelled = true;
                    break;
                }
                const int read = assets.next();
                if (read != store::err::Ok) {
                    failures_.readFailed(assets, read);
                    break;
                }
                char* asset = assets.buffer();
                const std::string code = getText(asset, kvl::KORVELANKODU);
                if (!blank(ranges_.codeTo) && compareCodes(code, ranges_.codeTo) > 0) {
                    break;
                }
                ++walked;
                if (total > 0) {
                    ui_.progressPercent(static_cast<int>(walked * 100 / total));
                }
                if (!selected(asset) || !edit(asset)) {
                    continue;
                }
                if (failures_.check(assets, assets.putChanges())) {
                    ++result.edited;
                    result.lastCode = code;
                    ui_.progressText(code);
                }
            }
        }
        assets.send("QUICKSCAN=off");
        failures_.countLost(assets);
        result.edited -= assets.lostWrites();
        ui_.progressClose();
        if (failures_.any()) {
            warn(failures_.message());
            result.outcome = BatchEditOutcome::Failed;
        }
    }

    // The accrual record of the asset in the asset buffer into its buffer: false when it
    // could not be read (counted); a missing one reads as all zero.
    bool readAccruals() {
        store::RecordFile& accruals = thread_.file(FileId::Tahakkuk);
        accruals.clear();
        copyCode(accruals.buffer(), tah::KORVELANKODU, thread_.file(FileId::Korvelan).buffer(),
                 kvl::KORVELANKODU);
        const int found = accruals.get(tah::keykod);
        if (found == store::err::Ok) {
            return true;
        }
        accruals.clear();
        return !failures_.readFailed(accruals, found);
    }

    const char* company() { return thread_.file(FileId::Yasal).buffer(); }
    const char* accruals() { return thread_.file(FileId::Tahakkuk).buffer(); }

private:
    bool selected(const char* asset) const {
        const std::string group = getText(asset, kvl::KORVELANGRUBU);
        if (compareCodes(group, ranges_.groupFrom) < 0 ||
            (!blank(ranges_.groupTo) && compareCodes(group, ranges_.groupTo) > 0)) {
            return false;
        }
        const std::int32_t bought = dictionary::getDate(asset, kvl::ALIMTARIH);
        return !(ranges_.dateFrom != 0 && bought < ranges_.dateFrom) &&
               !(ranges_.dateTo != 0 && bought > ranges_.dateTo);
    }

    void warn(const std::string& text) {
        ui_.message(std::string(WarningCaption), text, runtime::Icon::Information,
                    std::string(OkButton));
    }

    runtime::Thread& thread_;
    runtime::Ui& ui_;
    const BatchEditRanges& ranges_;
    runtime::OpenedFiles files_;
    runtime::WriteFailures failures_;
};

// The ranges a run takes and the button that started it, for its journal line.
std::string rangeValues(const BatchEditRanges& ranges, std::string_view button) {
    return runtime::runValues(
        {{"İşlem", std::string(button)},
         {"Grup Kodu", runtime::rangeValue(ranges.groupFrom, ranges.groupTo)},
         {"Korvelan Kodu", runtime::rangeValue(ranges.codeFrom, ranges.codeTo)},
         {"Alım Tarihi", runtime::rangeValue(runtime::dateValue(ranges.dateFrom),
                                             runtime::dateValue(ranges.dateTo))}});
}

} // namespace

BatchEditResult editAssets(runtime::Thread& thread, runtime::Ui& ui, const BatchEditRanges& ranges,
                           const BatchEditValues& values) {
    const runtime::ProcedureScope scope(thread, std::string(KvlDuzFiltreEkraniName));
    BatchEditResult result;
    if (values.type == "T" && blank(values.partYear)) {
        result.outcome = BatchEditOutcome::PartYearMissing;
        return result;
    }
    Walk walk(thread, ui, ranges);
    if (!walk.opened()) {
        result.outcome = BatchEditOutcome::Failed;
        return result;
    }
    walk.readCompany();
    if (!walk.groupKnown(values.group, result)) {
        return result;
    }
    const runtime::RunMark mark(
        thread.process(), KvlDuzFiltreEkraniName,
        rangeValues(ranges, "Düzenle") + ", " +
            runtime::runValues({{"Hesap Sekli", values.selectMethod},
                                {"Yeni Grup Kodu", values.group},
                                {"Yeni Hesap Sekli", values.method},
                                {"Dönem Düzelt", runtime::checkValue(values.periodFix)},
                                {"Amortisman Ayırma Oranı", runtime::numberValue(values.rate)},
                                {"Amortisman Eritme Yılı", runtime::numberValue(values.life)},
                                {"Amortisman Ayirma Sekli", values.type},
                                {"Kıst. Hesap Şekli", values.partYear}}));
    walk.run(result, [&](char* asset) {
        const std::string select = values.selectMethod;
        if (!blank(select) && select != "B" && select != getText(asset, kvl::HESAPSEKLI)) {
            return false;
        }
        if (!walk.readAccruals()) {
            return false;
        }
        if (calculatedInAnyYear(walk.accruals())) {
            ++result.calculated;
            return false;
        }
        if (!blank(values.method)) {
            setText(asset, kvl::HESAPSEKLI, values.method);
        }
        const bool byHand = dictionary::getByte(asset, kvl::AMORTIMANORANELLEGIR) != 0;
        const int bought = purchaseYear(asset);
        if (values.rate > 0 && bought < LifeTablesFrom && !byHand) {
            runtime::ratesFromRate(asset, values.rate);
            copyTableIntoSecond(asset);
        }
        if (values.life > 0 && bought >= LifeTablesFrom && !byHand) {
            setReal(asset, kvl::AMORTISMANERITMEYILI, values.life);
            runtime::ratesFromLife(asset);
            copyTableIntoSecond(asset);
        }
        if (!blank(values.type)) {
            setText(asset, kvl::AMORTISMANAYIRMASEKLI, values.type);
            if (values.type == "T" && !blank(values.partYear)) {
                setText(asset, kvl::KISTHESAPSEKLI, values.partYear);
            }
        }
        if (!blank(values.group)) {
            setText(asset, kvl::KORVELANGRUBU, values.group);
        }
        if (values.periodFix) {
            // An asset without a purchase date has no first fiscal year to derive and keeps
            // the one it has.
            deriveFirstFiscalYear(asset, walk.company());
        }
        return true;
    });
    return result;
}

BatchEditResult moveAssets(runtime::Thread& thread, runtime::Ui& ui, const BatchEditRanges& ranges,
                           const std::string& group) {
    const runtime::ProcedureScope scope(thread, std::string(KvlDuzFiltreEkraniName));
    BatchEditResult result;
    Walk walk(thread, ui, ranges);
    if (!walk.opened()) {
        result.outcome = BatchEditOutcome::Failed;
        return result;
    }
    walk.readCompany();
    if (!walk.groupKnown(group, result)) {
        return result;
    }
    const runtime::RunMark mark(thread.process(), KvlDuzFiltreEkraniName,
                                rangeValues(ranges, "Grup Düzenle") + ", " +
                                    runtime::runValues({{"Yeni Grup Kodu", group}}));
    walk.run(result, [&](char* asset) {
        if (!blank(group)) {
            setText(asset, kvl::KORVELANGRUBU, group);
        }
        return true;
    });
    return result;
}

} // namespace korvelan::registry
