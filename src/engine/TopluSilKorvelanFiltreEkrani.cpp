// The bulk deletion of a year. Both passes walk the assets in code order from the first
// code and stop past the last one (nothing in key order after it can be in the range).
// Each asset's accrual record is written before its rebuilt fund, and the asset only when
// that write went through; Cancel is looked at between two assets, so each asset is done
// whole or not at all. The year's coefficient record is not touched.
#include "engine/TopluSilKorvelanFiltreEkrani.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "engine/RunSupport.h"
#include "engine/YearCalculation.h"
#include "platform/text/Text.h"
#include "runtime/Journal.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

namespace korvelan::engine {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

constexpr int Years = 75;
constexpr int FundYears = 50;
constexpr std::size_t LineWidth = 60;

// The arrays whose following-year element tells that the next year is calculated.
const store::FieldDef* const FollowingYearArrays[] = {
    &tah::YDOSABITKIYMETDEGERI,   &tah::YDOAMORTISMANDEGERI,     &tah::YDSSABITKIYMETDEGERI,
    &tah::YDSAMORTISMANDEGERI,    &tah::AMORTISMANFARKI,         &tah::ESKINETDEGER,
    &tah::YENINETDEGER,           &tah::DEGERLEMEFONU,           &tah::SABITKIYMETNETARTISI,
    &tah::BUYILAYRILANAMORTISMAN, &tah::BUYILBIRIKMISAMORTISMAN, &tah::KALANNETDEGER,
};

// The arrays whose element of the year is cleared; the quantity, the month calculated to
// and the four adjustment values keep theirs.
const store::FieldDef* const ClearedArrays[] = {
    &tah::YDOSABITKIYMETDEGERI,
    &tah::YDOAMORTISMANDEGERI,
    &tah::YDSSABITKIYMETDEGERI,
    &tah::YDSAMORTISMANDEGERI,
    &tah::AMORTISMANFARKI,
    &tah::ESKINETDEGER,
    &tah::YENINETDEGER,
    &tah::DEGERLEMEFONU,
    &tah::SABITKIYMETNETARTISI,
    &tah::BUYILAYRILANAMORTISMAN,
    &tah::BUYILBIRIKMISAMORTISMAN,
    &tah::KALANNETDEGER,
    &tah::DOVIZBUYILAYRILANAMORTISMAN,
    &tah::DOVIZBUYILBIRIKMISAMORTISMAN,
    &tah::KALANDOVIZDEGER,
    &tah::KISTSONYILGIDEREATILAN,
    &tah::BUYILGIDEREATILMAYANAMORTISMAN,
};

char* kvlBuffer(runtime::Thread& thread) {
    return thread.file(FileId::Korvelan).buffer();
}

// Positions the asset file at the first code of the range.
int startWalk(runtime::Thread& thread, const CodeRanges& ranges) {
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    assets.clear();
    dictionary::setText(assets.buffer(), kvl::KORVELANKODU, ranges.codeFrom);
    return assets.setKeyFrom(kvl::keykod);
}

// The guard pass: true when an asset blocks the deletion (its messages shown). A walk
// that ended on an error blocks too, since what it did not reach is not known.
bool blocked(runtime::Thread& thread, const CodeRanges& ranges, const std::string& year,
             runtime::WriteFailures& failures) {
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    if (failures.readFailed(assets, startWalk(thread, ranges))) {
        return true;
    }
    while (thread.access(FileId::Korvelan).next() == runtime::outcome::Done) {
        const char* asset = kvlBuffer(thread);
        if (pastCodeRange(ranges, dictionary::getText(asset, kvl::KORVELANKODU))) {
            return false;
        }
        if (!withinRanges(thread, ranges) || dictionary::getByte(asset, kvl::HESAPLAMA) != 0) {
            continue;
        }
        const std::string transfer = dictionary::getText(asset, kvl::SERMAYEAKTARIMTARIHI);
        if (text::compare(transfer, year) >= 0) {
            thread.ui().message({}, codeAsStored(asset) + " " + transfer + " " + year,
                                runtime::Icon::None, std::string(texts::OkButton));
            thread.ui().message(std::string(texts::WarningCaption),
                                year + std::string(CapitalTransferSuffix), runtime::Icon::Warning,
                                std::string(texts::OkButton));
            return true;
        }
    }
    return failures.readFailed(assets, assets.error());
}

double followingYearSum(const char* accrual, int i) {
    double sum = 0;
    for (const store::FieldDef* f : FollowingYearArrays) {
        sum += dictionary::getReal(accrual, *f, i + 1);
    }
    return sum;
}

// One asset of the deletion pass, with the asset in its buffer and within the ranges.
void deleteFromAsset(runtime::Thread& thread, const std::string& year, DeleteYearResult& result,
                     runtime::WriteFailures& failures) {
    char* asset = kvlBuffer(thread);
    const std::string first = dictionary::getText(asset, kvl::DONEMYILI);
    if (dictionary::getByte(asset, kvl::HESAPLAMA) != 0 ||
        dictionary::getDate(asset, kvl::ALIMTARIH) == 0 || text::compare(year, first) < 0) {
        return;
    }
    const int i = textNumber(year) - textNumber(first) + 1;
    if (i < 1 || i > Years) {
        ++result.outsideLife;
        return;
    }
    thread.ui().progressText(assetLine(asset, LineWidth));
    store::RecordFile& accruals = thread.file(FileId::Tahakkuk);
    accruals.clear();
    copyAssetCode(accruals.buffer(), tah::KORVELANKODU, asset);
    const int found = accruals.get(tah::keykod);
    if (found != 0) {
        if (failures.readFailed(accruals, found)) {
            return; // not known to be missing: adding one could not be right
        }
        accruals.clear();
        copyAssetCode(accruals.buffer(), tah::KORVELANKODU, asset);
        if (failures.check(accruals, accruals.add())) {
            ++result.added;
        }
        return;
    }
    char* accrual = accruals.buffer();
    if (i < Years && followingYearSum(accrual, i) != 0) {
        return; // only the last calculated year of an asset can be deleted
    }
    for (const store::FieldDef* f : ClearedArrays) {
        dictionary::setReal(accrual, *f, 0, i);
    }
    if (!failures.check(accruals, accruals.putChanges())) {
        return;
    }
    double fund = 0;
    for (int j = 1; j <= FundYears; ++j) {
        fund += dictionary::getReal(accrual, tah::DEGERLEMEFONU, j);
    }
    dictionary::setReal(asset, kvl::BIRIKMISDEGERLEMEFONU,
                        fund - dictionary::getReal(asset, kvl::SERMAYEAKTARILANFON));
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    if (failures.check(assets, assets.putChanges())) {
        ++result.cleared;
    }
}

// How far a deletion that did not reach its end got.
std::string deletedText(const RunReport& report) {
    std::string text = std::to_string(report.calculated) + " korvelanın yılı silindi";
    if (!blank(report.lastCode)) {
        text += ", son silinen: " + std::string(text::trimRight(report.lastCode));
    }
    return text + ".";
}

} // namespace

DeleteYearResult topluSil(runtime::Thread& thread, const CodeRanges& ranges,
                          const std::string& year) {
    DeleteYearResult result;
    if (blank(year)) {
        result.outcome = DeleteYearOutcome::FocusYear;
        return result;
    }
    if (!fourDigitYear(year)) {
        warning(thread, std::string(YearNotFourDigits));
        result.outcome = DeleteYearOutcome::YearRefused;
        return result;
    }
    runtime::OpenedFiles files(thread,
                               {FileId::Amac, FileId::Korvelan, FileId::Grub, FileId::Tahakkuk});
    if (!files.ok()) {
        result.outcome = DeleteYearOutcome::Stopped;
        return result;
    }
    runtime::Ui& ui = thread.ui();
    if (ui.message("Onay Ekranı", year + std::string(BulkDeleteQuestionSuffix),
                   runtime::Icon::Warning, "&Evet|&Hayır", 2) != 1) {
        result.outcome = DeleteYearOutcome::Declined;
        return result;
    }
    if (!thread.access(FileId::Tahakkuk).useFile()) {
        result.outcome = DeleteYearOutcome::Stopped;
        return result;
    }
    runtime::WriteFailures failures;
    RunReport report;
    LandedAssets landed; // of the assets whose year was cleared
    {
        const runtime::RunMark mark(
            thread.process(), TopluSilKorvelanName,
            runtime::runValues(
                {{"Amaç Kodu", runtime::rangeValue(ranges.purposeFrom, ranges.purposeTo)},
                 {"Grup Kodu", runtime::rangeValue(ranges.groupFrom, ranges.groupTo)},
                 {"Korvelan Kodu", runtime::rangeValue(ranges.codeFrom, ranges.codeTo)},
                 {"Silinecek Hesap Yılı", year}}));
        ProgressWindow window(ui, TopluSilKorvelanCaption);
        if (blocked(thread, ranges, year, failures)) {
            if (failures.any()) {
                warning(thread, failures.message());
                result.outcome = DeleteYearOutcome::Stopped;
            } else {
                result.outcome = DeleteYearOutcome::Blocked;
            }
            return result;
        }
        store::RecordFile& assets = thread.file(FileId::Korvelan);
        {
            QuickScan scan(thread, failures);
            const std::int64_t total = assets.records();
            std::int64_t walked = 0;
            int code = startWalk(thread, ranges);
            for (; code == 0 && thread.access(FileId::Korvelan).next() == runtime::outcome::Done;
                 ui.progressPercent(percentOf(++walked, total))) {
                if (ui.cancelRequested()) {
                    report.cancelled = true;
                    break;
                }
                if (pastCodeRange(ranges,
                                  dictionary::getText(kvlBuffer(thread), kvl::KORVELANKODU))) {
                    break;
                }
                if (withinRanges(thread, ranges)) {
                    const std::int64_t before = result.cleared;
                    const std::int64_t refusedBefore = failures.writes();
                    landed.begin(thread);
                    deleteFromAsset(thread, year, result, failures);
                    if (result.cleared != before) {
                        landed.end(thread, failures.writes() != refusedBefore,
                                   codeAsStored(kvlBuffer(thread)));
                    }
                }
            }
            failures.readFailed(assets, code != 0 ? code : assets.error());
        }
        // The quick scan has ended: an asset whose writes went with a group whose commit
        // failed is neither counted nor named as cleared.
        result.cleared = landed.settle(thread);
        report.lastCode = landed.lastLanded();
    }
    report.calculated = result.cleared;
    if (failures.any()) {
        report.failed = true;
        warning(thread, failures.message() + "\n" + deletedText(report));
    } else if (report.cancelled) {
        warning(thread, std::string(texts::StoppedByUser) + " " + deletedText(report));
    }
    if (!report.complete()) {
        result.outcome = DeleteYearOutcome::Stopped;
        result.line = deletedText(report);
        return result;
    }
    if (result.outsideLife > 0) {
        warning(thread, std::to_string(result.outsideLife) + std::string(OutsideLifeSuffix));
    }
    result.outcome = DeleteYearOutcome::Deleted;
    result.line = std::string(DeletionDone);
    return result;
}

} // namespace korvelan::engine
