// The capital transfer with its three walks over the asset file (total, distribution,
// correction), its cancellation, and the rebuild of the accumulated fund. Amounts are
// doubles and nothing is rounded. A transfer replaces the asset's transferred amount, so
// its fund changes by the difference between the former amount and the new one: the fund
// stays the sum of the yearly funds less what went to capital, as every other step that
// rebuilds it computes it.
#include "engine/SermayeAkt.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "engine/BulkWork.h"
#include "engine/RunSupport.h"
#include "engine/YearCalculation.h"
#include "platform/evaluator/Picture.h"
#include "platform/text/Text.h"
#include "runtime/Journal.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "runtime/WriteFailures.h"

#include <algorithm>

namespace korvelan::engine {

namespace {

namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
using dictionary::FileId;
using dictionary::getReal;
using dictionary::getText;
using dictionary::setReal;
using dictionary::setText;

constexpr int FundYears = 50; // the yearly funds the accumulated fund sums
constexpr int Years = 75;

bool confirm(runtime::Thread& thread, const std::string& text) {
    return thread.ui().message("Onay Ekranı", text, runtime::Icon::Warning, "&Evet|&Hayır", 2) == 1;
}

// The year of both buttons: blank puts the focus on it; one that is no number would let
// every asset fail the first-year test without a word, so it is refused.
bool yearRefused(runtime::Thread& thread, std::string_view year, TransferOutcome& outcome) {
    if (text::trimRight(year).empty()) {
        outcome = TransferOutcome::FocusYear;
        return true;
    }
    if (!fourDigitYear(text::trimRight(year))) {
        warning(thread, std::string(YearNotFourDigits));
        outcome = TransferOutcome::YearRefused;
        return true;
    }
    return false;
}

void plain(runtime::Thread& thread, const std::string& text) {
    thread.ui().message({}, text, runtime::Icon::None, std::string(texts::OkButton));
}

// The walks of the transfer window over the asset file, with the files they use.
class TransferWalk {
public:
    TransferWalk(runtime::Thread& thread, const TransferParams& params, const LineShown& line)
        : thread_(thread), files_(thread), params_(params), line_(line),
          year_(textNumber(params.year)) {}

    bool open() {
        return files_.open(FileId::Korvelan) && thread_.access(FileId::Tahakkuk).useFile();
    }

    char* kvl() const { return thread_.file(FileId::Korvelan).buffer(); }
    char* tahBuffer() const { return thread_.file(FileId::Tahakkuk).buffer(); }
    runtime::WriteFailures& failures() { return failures_; }
    int year() const { return year_; }

    // Calls each for every asset of the code range, in code order, until it answers false.
    template <class Each> void walk(Each each) {
        store::RecordFile& assets = thread_.file(FileId::Korvelan);
        assets.clear();
        setText(kvl(), kvl::KORVELANKODU, params_.codeFrom);
        if (failures_.readFailed(assets, assets.setKeyFrom(kvl::keykod))) {
            return;
        }
        const bool lastCodeGiven = !blank(params_.codeTo);
        int code = 0;
        while ((code = assets.next()) == 0) {
            if (lastCodeGiven &&
                compareCodes(getText(kvl(), kvl::KORVELANKODU), params_.codeTo) > 0) {
                return;
            }
            if (!each()) {
                return;
            }
        }
        failures_.readFailed(assets, code);
    }

    // Held, and first calculated not after the year.
    bool eligible() const {
        return getReal(kvl(), kvl::KALANMIKTAR) > 0 && firstFiscalYear(kvl()) <= year_;
    }
    // YIL - KVL:DONEMYILI + 1, at most 75.
    int yearIndex() const { return std::min(year_ - firstFiscalYear(kvl()) + 1, Years); }

    void show(const std::string& prefix) const {
        if (line_) {
            line_(text::cutToBytes(prefix + codeAsStored(kvl()) + " " +
                                       getText(kvl(), kvl::KORVELANADI),
                                   TransferLineWidth));
        }
    }
    void showText(std::string_view text) const {
        if (line_) {
            line_(text::cutToBytes(text, TransferLineWidth));
        }
    }

    // The asset's accrual record into the buffer. False when it has none (an empty one is
    // added) or it could not be read: the asset is then left out of the pass.
    bool readAccrual() {
        store::RecordFile& accruals = thread_.file(FileId::Tahakkuk);
        const auto setCode = [&] {
            accruals.clear();
            copyAssetCode(accruals.buffer(), tah::KORVELANKODU, kvl());
        };
        setCode();
        const int found = accruals.get(tah::keykod);
        if (found == 0) {
            return true;
        }
        if (!failures_.readFailed(accruals, found)) {
            setCode();
            failures_.check(accruals, accruals.add());
        }
        return false;
    }

    bool rewriteAsset() {
        store::RecordFile& assets = thread_.file(FileId::Korvelan);
        return failures_.check(assets, assets.putChanges());
    }

    // Ends a transfer or a cancellation: the failure message, or the text of its end.
    bool finish(std::string_view done) {
        if (failures_.any()) {
            warning(thread_, failures_.message());
            return false;
        }
        showText(done);
        return true;
    }

private:
    runtime::Thread& thread_;
    runtime::OpenedFiles files_;
    const TransferParams& params_;
    const LineShown& line_;
    int year_;
    runtime::WriteFailures failures_;
};

} // namespace

namespace {

// The window's values a transfer or its cancellation runs with, for its journal line.
std::string transferValues(const TransferParams& params, std::string_view button) {
    return runtime::runValues(
        {{"İşlem", std::string(button)},
         {"Korvelan Kodu", runtime::rangeValue(params.codeFrom, params.codeTo)},
         {"Sermayeye Aktarım Yılı", params.year},
         {"Sermayeye Aktarılacak Tutar", runtime::numberValue(params.amount)}});
}

} // namespace

double accumulatedFund(const char* asset, const char* accrual) {
    double sum = 0;
    if (accrual) {
        for (int k = 1; k <= FundYears; ++k) {
            sum += getReal(accrual, tah::DEGERLEMEFONU, k);
        }
    }
    return sum - getReal(asset, kvl::SERMAYEAKTARILANFON);
}

TransferResult SermayeyeAktar(runtime::Thread& thread, const TransferParams& params,
                              const LineShown& line) {
    runtime::ProcedureScope scope(thread, std::string(SermayeAktFiltreName));
    TransferResult result;
    if (yearRefused(thread, params.year, result.outcome)) {
        return result;
    }
    // A negative amount would raise every fund it was spread over.
    if (params.amount < 0) {
        warning(thread, std::string(NegativeAmount));
        result.outcome = TransferOutcome::Refused;
        return result;
    }
    if (!confirm(thread, std::string(TransferQuestionPrefix) + params.year +
                             std::string(TransferQuestionSuffix))) {
        return result;
    }
    const runtime::RunMark mark(thread.process(), SermayeAktFiltreName,
                                transferValues(params, "Sermayeye Aktar"));
    TransferWalk w(thread, params, line);
    result.outcome = TransferOutcome::Failed;
    if (!w.open()) {
        return result;
    }

    // Total pass.
    double o = 0;
    w.walk([&] {
        if (!w.eligible()) {
            return true;
        }
        w.show(std::string(TotalLinePrefix));
        if (w.readAccrual()) {
            for (int k = 1; k <= w.yearIndex(); ++k) {
                o += getReal(w.tahBuffer(), tah::DEGERLEMEFONU, k);
            }
        }
        return true;
    });
    result.total = o;
    if (w.failures().any()) {
        w.finish({});
        return result;
    }
    double amount = params.amount == 0 ? o : params.amount;
    if (amount > o) {
        plain(thread, std::string(AboveFundPrefix) + evaluator::formatPicture(o, AboveFundPicture) +
                          std::string(AboveFundSuffix));
        result.outcome = TransferOutcome::Refused;
        return result;
    }
    // No fund and nothing asked: there is no share to take, and no asset is to be marked as
    // transferred for it.
    if (o == 0) {
        warning(thread, std::string(NoFundToTransfer));
        result.outcome = TransferOutcome::Refused;
        return result;
    }
    result.amount = amount;
    const double r = amount / o;

    // Distribution pass.
    double transferred = 0;
    w.walk([&] {
        if (!w.eligible()) {
            return true;
        }
        w.show({});
        if (!w.readAccrual()) {
            return true;
        }
        double share = 0;
        for (int k = 1; k <= w.yearIndex(); ++k) {
            share += getReal(w.tahBuffer(), tah::DEGERLEMEFONU, k) * r;
        }
        char* asset = w.kvl();
        const double former = getReal(asset, kvl::SERMAYEAKTARILANFON);
        setReal(asset, kvl::SERMAYEAKTARILANFON, share);
        setText(asset, kvl::SERMAYEAKTARIMTARIHI, params.year);
        setReal(asset, kvl::BIRIKMISDEGERLEMEFONU,
                getReal(asset, kvl::BIRIKMISDEGERLEMEFONU) + former - share);
        if (w.rewriteAsset()) {
            transferred += share;
        }
        return true;
    });
    result.transferred = transferred;

    // Correction pass: the first eligible asset takes what the shares missed.
    if (!w.failures().any() && transferred != amount) {
        const double d = transferred - amount;
        w.walk([&] {
            if (!w.eligible()) {
                return true;
            }
            char* asset = w.kvl();
            setReal(asset, kvl::BIRIKMISDEGERLEMEFONU,
                    getReal(asset, kvl::BIRIKMISDEGERLEMEFONU) + d);
            setReal(asset, kvl::SERMAYEAKTARILANFON, getReal(asset, kvl::SERMAYEAKTARILANFON) - d);
            w.rewriteAsset();
            return false;
        });
    }
    if (w.finish(TransferDone)) {
        result.outcome = TransferOutcome::Done;
    }
    return result;
}

TransferOutcome AktarimIptali(runtime::Thread& thread, const TransferParams& params,
                              const LineShown& line) {
    runtime::ProcedureScope scope(thread, std::string(SermayeAktFiltreName));
    TransferOutcome refused = TransferOutcome::Refused;
    if (yearRefused(thread, params.year, refused)) {
        return refused;
    }
    if (!confirm(thread, std::string(CancelQuestionPrefix) + params.year +
                             std::string(CancelQuestionSuffix))) {
        return TransferOutcome::Declined;
    }
    const runtime::RunMark mark(thread.process(), SermayeAktFiltreName,
                                transferValues(params, "Aktarım İptali"));
    TransferWalk w(thread, params, line);
    if (!w.open()) {
        return TransferOutcome::Failed;
    }
    const std::string year(text::trimRight(params.year));
    w.walk([&] {
        char* asset = w.kvl();
        if (getText(asset, kvl::SERMAYEAKTARIMTARIHI) != year ||
            firstFiscalYear(asset) > w.year()) {
            return true;
        }
        w.show({});
        // An asset without an accrual record has no yearly fund: it is cancelled on the
        // empty record just added, so that no transfer of the year is left behind.
        const bool hasAccrual = w.readAccrual();
        setReal(asset, kvl::SERMAYEAKTARILANFON, 0);
        setText(asset, kvl::SERMAYEAKTARIMTARIHI, "");
        setReal(asset, kvl::BIRIKMISDEGERLEMEFONU,
                accumulatedFund(asset, hasAccrual ? w.tahBuffer() : nullptr));
        w.rewriteAsset();
        return true;
    });
    return w.finish(CancelDone) ? TransferOutcome::Done : TransferOutcome::Failed;
}

RebuildResult BrkmsDegFonDuzelt(runtime::Thread& thread, runtime::Ui& ui) {
    runtime::ProcedureScope scope(thread, std::string(BrkmsDegFonDuzeltName));
    RebuildResult result;
    runtime::OpenedFiles files(thread);
    if (!files.open(FileId::Korvelan) || !thread.access(FileId::Tahakkuk).useFile()) {
        result.opened = false;
        return result;
    }
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    store::RecordFile& accruals = thread.file(FileId::Tahakkuk);
    runtime::WriteFailures failures;
    {
        const runtime::RunMark mark(thread.process(), BrkmsDegFonDuzeltName, {});
        ProgressWindow window(ui, {});
        const std::int64_t total = std::max<std::int64_t>(assets.records(), 1);
        assets.send("QUICKSCAN=on");
        assets.clear();
        int code = assets.setKeyFrom(dictionary::kvl::keykod);
        while (code == 0 && (code = assets.next()) == 0) {
            const std::int64_t walked = ++result.walked;
            char* asset = assets.buffer();
            accruals.clear();
            copyAssetCode(accruals.buffer(), tah::KORVELANKODU, asset);
            const int found = accruals.get(tah::keykod);
            if (failures.readFailed(accruals, found)) {
                continue; // its yearly funds are not known: the asset is left as it is
            }
            setReal(asset, kvl::BIRIKMISDEGERLEMEFONU,
                    accumulatedFund(asset, found == 0 ? accruals.buffer() : nullptr));
            if (failures.check(assets, assets.putChanges())) {
                ++result.rebuilt;
            }
            if (showWalkStep(ui, assetLine(asset, TransferLineWidth), walked, total)) {
                result.cancelled = true;
                break;
            }
        }
        endQuickWalk(assets, code, failures, result.rebuilt);
    }
    if (warnOfFailures(ui, failures)) {
        result.failed = true;
    }
    return result;
}

} // namespace korvelan::engine
