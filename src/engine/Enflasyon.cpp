// The inflation adjustment run and its clearing. The run walks the asset file itself: it
// takes every asset of the code range whatever its group, purpose or no-calculation flag,
// and it tests the first fiscal year before it touches the remaining quantity. All
// adjustment arithmetic is in doubles without rounding.
#include "engine/Enflasyon.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "engine/BulkWork.h"
#include "engine/RunSupport.h"
#include "engine/YearCalculation.h"
#include "platform/calendar/Calendar.h"
#include "platform/text/Text.h"
#include "runtime/Journal.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "runtime/WriteFailures.h"

#include <algorithm>
#include <cmath>

namespace korvelan::engine {

namespace {

namespace deg = dictionary::deg;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
using dictionary::FileId;
using dictionary::getReal;
using dictionary::getText;
using dictionary::setReal;
using dictionary::setText;

// Elements 51 to 75 are not searched for the base value or the accumulated amount, but a
// building's charges are summed over up to 75 elements.
constexpr int CountedYears = 50; // the elements the base value and the accumulated look at
constexpr int Years = 75;

void plain(runtime::Thread& thread, const std::string& text) {
    thread.ui().message({}, text, runtime::Icon::None, std::string(texts::OkButton));
}

// One run over the asset file. Its steps hand records to each other through the thread's shared
// buffers: from asset() on, the asset buffer must keep the current asset until its quantity is
// written back. The parameters are held by reference and must outlive the run.
class InflationRun {
public:
    InflationRun(runtime::Thread& thread, const EnflasyonParams& params)
        : thread_(thread), files_(thread), params_(params) {}

    bool execute() {
        {
            // The inner block closes the progress window before any warning is shown.
            ProgressWindow window(thread_.ui(), EnflasyonCaption);
            if (openFiles()) {
                walk();
            }
        }
        // Failures go before a cancel: a run that had both shows the failure message, and either
        // way it returns false.
        if (failures_.any()) {
            warning(thread_, failures_.message() + "\n" + reachedText(report_));
            return false;
        }
        if (report_.cancelled) {
            warning(thread_, stoppedText(report_));
            return false;
        }
        return true;
    }

private:
    char* kvl() const { return thread_.file(FileId::Korvelan).buffer(); }
    char* tahBuffer() const { return thread_.file(FileId::Tahakkuk).buffer(); }

    bool openFiles() {
        for (FileId id : {FileId::Degerleme, FileId::Korvelan, FileId::SatKvl, FileId::Yasal}) {
            if (!files_.open(id)) {
                return false;
            }
        }
        store::RecordFile& company = thread_.file(FileId::Yasal);
        company.clear();
        if (company.set() != 0 || company.next() != 0) {
            company.clear();
        }
        return thread_.access(FileId::Tahakkuk).useFile();
    }

    // A failed write is kept in failures_ and told by execute() at the end, so the walk goes on to
    // the next asset.
    bool rewrite(FileId id) {
        store::RecordFile& file = thread_.file(id);
        return failures_.check(file, file.putChanges());
    }

    void walk() {
        store::RecordFile& assets = thread_.file(FileId::Korvelan);
        assets.clear();
        setText(kvl(), kvl::KORVELANKODU, params_.codeFrom);
        if (assets.setKeyFrom(kvl::keykod) != 0) {
            return;
        }
        QuickScan scan(thread_, failures_);
        const bool lastCodeGiven = !blank(params_.codeTo);
        const std::int64_t total = assets.records();
        std::int64_t walked = 0;
        // The window's Cancel stops the walk between two assets: each is done whole.
        while (thread_.access(FileId::Korvelan).next() == runtime::outcome::Done) {
            // The walk is in code order, so the first code above the last one ends it; a blank
            // last code lets it run to the end of the file.
            if (lastCodeGiven &&
                compareCodes(getText(kvl(), kvl::KORVELANKODU), params_.codeTo) > 0) {
                break;
            }
            if (asset()) {
                ++report_.calculated;
            }
            // The count includes assets that were left out, as the total is that of the whole
            // file. A range of 50 assets in a file of 200 therefore ends at a quarter.
            thread_.ui().progressPercent(percentOf(++walked, total));
            if (cancelled()) {
                break;
            }
        }
        // A walk that ended on a damaged file is not the end of the assets.
        failures_.readFailed(assets, assets.error());
    }

    // An asset whose first fiscal year is after the year is not touched; one whose first
    // year is before 1970 (a blank one too) neither.
    bool takesPart() const {
        const std::string first = getText(kvl(), kvl::DONEMYILI);
        // The upper limit is tested on the year as a number, the lower one on the stored text.
        return firstFiscalYear(kvl()) <= params_.year &&
               text::compare(first, FirstAdjustedYear, true) >= 0;
    }

    bool cancelled() {
        // Once seen, the request stays set in the report, where execute() finds it after the walk.
        if (!report_.cancelled && thread_.ui().cancelRequested()) {
            report_.cancelled = true;
        }
        return report_.cancelled;
    }

    // True when the asset's accrual record was adjusted and written.
    bool asset() {
        // This test stands before every write, so an asset that takes no part keeps its stored
        // quantity.
        if (!takesPart()) {
            return false;
        }
        if (failures_.readFailed(thread_.file(FileId::SatKvl), exits_.read(thread_))) {
            return false; // the quantity is not known: nothing of the asset is written
        }
        // For the length of the adjustment the remaining quantity is that of the calculated year.
        // With 10 bought, 3 gone in 2003 and 2 in 2005, a run for 2004 writes 7 here and 5 at the
        // end.
        setReal(kvl(), kvl::KALANMIKTAR,
                getReal(kvl(), kvl::MIKTAR) - exits_.upToYear(params_.year));
        rewrite(FileId::Korvelan);
        if (getReal(kvl(), kvl::KALANMIKTAR) <= 0) {
            return false;
        }
        thread_.ui().progressText(assetLine(kvl(), EnflasyonLineWidth));
        // Set before the accrual record is touched, so the report names this asset even when a
        // step below fails.
        report_.lastCode = codeAsStored(kvl());
        // adjust() works on the accrual buffer that the first call fills, so the order matters.
        // The result is kept rather than returned at once, because the quantity must be put back
        // on failure too.
        const bool adjusted = readOrCreateAccrual() && adjust();
        setReal(kvl(), kvl::KALANMIKTAR, getReal(kvl(), kvl::MIKTAR) - exits_.all());
        rewrite(FileId::Korvelan);
        return adjusted;
    }

    // The asset's accrual record into the buffer, an empty one added when it has none.
    // False when it could be neither read nor added: no other record is overwritten then.
    bool readOrCreateAccrual() {
        store::RecordFile& accruals = thread_.file(FileId::Tahakkuk);
        // Used before the search and again before the add, since an unsuccessful search may leave
        // something else in the buffer.
        const auto setCode = [&] {
            accruals.clear();
            copyAssetCode(accruals.buffer(), tah::KORVELANKODU, kvl());
        };
        setCode();
        const int found = accruals.get(tah::keykod);
        if (found == 0) {
            return true;
        }
        // A true read error stops here; a record that is simply not there goes on to be added.
        if (failures_.readFailed(accruals, found)) {
            return false;
        }
        setCode();
        // The new record holds just the code. adjustAccrual then finds no yearly values and falls
        // back on unit price times quantity, with nothing accumulated.
        return failures_.check(accruals, accruals.add());
    }

    // The coefficient record of the purchase year into its buffer; false (said) when the
    // asset has no purchase date or that year has no record.
    bool readCoefficients(const calendar::Ymd& bought, bool dated) {
        if (!dated) {
            plain(thread_, codeAsStored(kvl()) + std::string(NoPurchaseDate));
            return false;
        }
        store::RecordFile& coefficients = thread_.file(FileId::Degerleme);
        coefficients.clear();
        setText(coefficients.buffer(), deg::DEGERLEMEYILI, std::to_string(bought.year));
        const int found = coefficients.get(deg::KeyYil);
        if (found == 0) {
            return true;
        }
        // A read error is kept for the message at the end of the run, while a missing year is told
        // at once for the asset concerned.
        if (!failures_.readFailed(coefficients, found)) {
            plain(thread_, std::to_string(bought.year) + std::string(NoInflationCoefficient));
        }
        return false;
    }

    bool adjust() {
        const std::int32_t day = dictionary::getDate(kvl(), kvl::ALIMTARIH);
        const calendar::Ymd bought = calendar::fromDayNumber(day);
        // Day number 0 means no purchase date; the date converted from it is never used, as this
        // call then returns false.
        if (!readCoefficients(bought, day != 0)) {
            return false;
        }
        AdjustmentInput in;
        // The coefficient is the purchase month's element in the purchase year's record, not one
        // of the calculated year.
        in.coefficient =
            getReal(thread_.file(FileId::Degerleme).buffer(), deg::KATSAYIORANI, bought.month);
        // This is the quantity asset() has just set for the calculated year, so adjust() must run
        // before the quantity is put back.
        in.quantity = getReal(kvl(), kvl::KALANMIKTAR);
        in.basisUnitPrice = getReal(kvl(), kvl::ENFLASYONAESASBIRIMTUTAR);
        in.unitPrice = getReal(kvl(), kvl::BIRIMTUTAR);
        // This compares the calendar year of the purchase date, whereas yearCount below starts
        // from the first fiscal year.
        in.boughtInYear = bought.year == params_.year;
        in.building = getText(kvl(), kvl::HESAPSEKLI) == "H" &&
                      getText(kvl(), kvl::AMORTISMANAYIRMASEKLI) == "B";
        // Both end years count: from 2001 to 2004 gives 4. The upper limit keeps the sum of
        // charges within the 75 elements.
        in.yearCount = std::clamp(params_.year - firstFiscalYear(kvl()) + 1, 1, Years);
        adjustAccrual(tahBuffer(), in);
        return rewrite(FileId::Tahakkuk);
    }

    runtime::Thread& thread_;
    runtime::OpenedFiles files_;
    const EnflasyonParams& params_;
    AssetExits exits_;
    runtime::WriteFailures failures_;
    RunReport report_; // how far the walk got
};

} // namespace

// Changes the buffer alone; the caller writes the record. None of the fields set here is read
// here, so repeating the run with the same input replaces the results instead of adjusting them
// twice.
void adjustAccrual(char* accrual, const AdjustmentInput& in) {
    // A basis unit price of 100, a quantity of 5 and a coefficient of 2.4 give 1200.
    const double base = in.basisUnitPrice * in.quantity * in.coefficient;
    setReal(accrual, tah::DUZELTMEYEESASTUTAR, base);

    double x = in.unitPrice * in.quantity;
    if (!in.boughtInYear) {
        // The last value before the first zero wins: with 600, 750 and 0 in elements 2 to 4, x
        // becomes 750. A zero in element 2 keeps the purchase amount.
        for (int k = 2; k <= CountedYears; ++k) {
            const double revalued = getReal(accrual, tah::YDSSABITKIYMETDEGERI, k);
            if (revalued == 0) {
                break;
            }
            x = revalued;
        }
    }
    double accumulated = 0;
    for (int k = 1; k <= CountedYears; ++k) {
        const double value = getReal(accrual, tah::BUYILBIRIKMISAMORTISMAN, k);
        if (value == 0) {
            break;
        }
        // Each element is already a running total, so the latest one replaces the sum and is not
        // added to it. Values after a gap are not reached.
        accumulated = value;
    }

    const double d = base - x;
    // Without a base value there is nothing to measure the adjusted base against.
    const double ratio = x == 0 ? 0.0 : std::fabs(d / x);
    // For a positive x this scales v by base / x. With base 1200 and x 500 the ratio is 1.4 and
    // 100 becomes 240; with base 450 it is 0.1 and 100 becomes 90. A ratio of 0 leaves v
    // unchanged.
    const auto adjusted = [&](double v) { return d < 0 ? v - v * ratio : v * ratio + v; };

    setReal(accrual, tah::DUZELTILMISBIRIKMISAMORTISMAN, adjusted(accumulated));
    setReal(accrual, tah::DUZKISTSONYILGIDEREATILAN,
            adjusted(getReal(accrual, tah::KISTSONYILGIDEREATILAN, 1)));
    // For other assets the field keeps what it held. The old-method building calculation deducts
    // it from the adjusted base under method H in the inflation base year.
    if (in.building) {
        double charges = 0;
        for (int k = 1; k <= in.yearCount; ++k) {
            charges += getReal(accrual, tah::BUYILAYRILANAMORTISMAN, k);
        }
        setReal(accrual, tah::BINADUZDEGERLENMEMISBIRAMORT, adjusted(charges));
    }
}

bool EnflasyonDuzeltmeHesabi(runtime::Thread& thread, const EnflasyonParams& params) {
    runtime::ProcedureScope scope(thread, std::string(EnflasyonDuzeltmeHesabiName));
    InflationRun run(thread, params);
    return run.execute();
}

FrontOutcome topluEnflasyonHesapla(runtime::Thread& thread, const TopluEnflasyon& w) {
    // A year of nothing but blanks counts as empty and sends the user back to the field without a
    // message.
    const std::string year(text::trimRight(w.YIL));
    if (year.empty()) {
        return FrontOutcome::FocusYear;
    }
    // A year that is no number would leave every asset out without a word.
    if (!fourDigitYear(year)) {
        warning(thread, std::string(YearNotFourDigits));
        return FrontOutcome::YearRefused;
    }
    EnflasyonParams p;
    // Four digits give at most 9999, which fits the 16-bit year.
    p.year = static_cast<std::int16_t>(textNumber(year));
    p.month = w.AY;
    p.mode = "E";
    p.codeFrom = w.DKODBAS;
    p.codeTo = w.DKODSON;
    // The mark is a local object and so lasts until the run below has returned.
    const runtime::RunMark mark(
        thread.process(), TopluEnflasyonFiltreEkraniName,
        runtime::runValues({{"İşlem", "Toplu Hesapla"},
                            {"Korvelan Kodu", runtime::rangeValue(w.DKODBAS, w.DKODSON)},
                            {"Korvelan Hesaplama Yılı", w.YIL},
                            {"Dönemi", std::to_string(w.AY)}}));
    // A cancelled run returns false as well and is reported as Failed.
    return EnflasyonDuzeltmeHesabi(thread, p) ? FrontOutcome::Calculated : FrontOutcome::Failed;
}

ClearResult TopluEnflasyonSil(runtime::Thread& thread, std::string_view codeFrom,
                              std::string_view codeTo) {
    runtime::ProcedureScope scope(thread, std::string(TopluEnflasyonSilName));
    ClearResult result;
    // A blank last code becomes a fixed upper code here, whereas the adjustment run then has no
    // upper bound at all.
    const std::string upper = blank(codeTo) ? std::string(ClearedUpTo) : std::string(codeTo);
    runtime::OpenedFiles files(thread);
    if (!files.open(FileId::Tahakkuk)) {
        result.failed = true;
        return result;
    }
    store::RecordFile& accruals = thread.file(FileId::Tahakkuk);
    runtime::Ui& ui = thread.ui();
    runtime::WriteFailures failures;
    {
        const runtime::RunMark mark(
            thread.process(), TopluEnflasyonFiltreEkraniName,
            runtime::runValues({{"İşlem", "Enflasyon Sil"},
                                {"Korvelan Kodu", runtime::rangeValue(codeFrom, codeTo)}}));
        ProgressWindow window(ui, {});
        // At least 1, so that an empty file cannot give a total of zero for the progress.
        const std::int64_t total = std::max<std::int64_t>(accruals.records(), 1);
        std::int64_t walked = 0;
        accruals.send("QUICKSCAN=on");
        accruals.clear();
        setText(accruals.buffer(), tah::KORVELANKODU, codeFrom);
        int code = accruals.setKeyFrom(tah::keykod);
        // code keeps the status of the last read: 0 when a break left the loop, another value when
        // reading itself ended. endQuickWalk is given it to deal with the end of the walk.
        while (code == 0 && (code = accruals.next()) == 0) {
            char* record = accruals.buffer();
            if (compareCodes(getText(record, tah::KORVELANKODU), upper) > 0) {
                break;
            }
            ++walked;
            // These are the four fields adjustAccrual sets, and a field added there must be added
            // here too. The yearly elements it calculates from stay as they are.
            for (const store::FieldDef* f :
                 {&tah::DUZELTMEYEESASTUTAR, &tah::DUZELTILMISBIRIKMISAMORTISMAN,
                  &tah::DUZKISTSONYILGIDEREATILAN, &tah::BINADUZDEGERLENMEMISBIRAMORT}) {
                setReal(record, *f, 0);
            }
            // A record that could not be written is not counted, but the walk goes on.
            if (failures.check(accruals, accruals.putChanges())) {
                ++result.cleared;
            }
            // Cancel is looked at after the write, so the current record is finished before the
            // walk stops.
            if (showWalkStep(ui, getText(record, tah::KORVELANKODU), walked, total)) {
                result.cancelled = true;
                break;
            }
        }
        endQuickWalk(accruals, code, failures, result.cleared);
    }
    // Warned after the block, when the progress window and the run mark are gone.
    if (warnOfFailures(ui, failures)) {
        result.failed = true;
    }
    return result;
}

} // namespace korvelan::engine
