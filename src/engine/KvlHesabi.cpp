// The accrual calculation run: set-up (files, company record, the year's coefficients,
// the rounding unit), what its walks add to the shared frame (the previous-period check
// and the year's mark, the purchase-date range, the exits that count up to the calculated
// month) and the choice of the yearly calculation for each asset.
#include "engine/KvlHesabi.h"

#include "dictionary/Field.h"
#include "engine/RunSupport.h"
#include "engine/YearCalculation.h"
#include "platform/calendar/Calendar.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <cstring>

namespace korvelan::engine {

namespace deg = dictionary::deg;
namespace kvl = dictionary::kvl;
namespace otah = dictionary::otah;
using dictionary::FileId;
using dictionary::getDate;
using dictionary::getShort;
using dictionary::getText;
using dictionary::setShort;
using dictionary::setText;
using runtime::Thread;

namespace {

constexpr RunShape Shape{texts::WindowCaption, 60, YearIndexLimit}; // LINE1 of 60

class AccrualRun final : public AssetRun {
public:
    AccrualRun(Thread& thread, const KvlHesabiParams& params)
        : AssetRun(thread, Shape, rangesOf(params), params.year, params.month), params_(params) {}

private:
    char* degBuffer() { return thread_.file(FileId::Degerleme).buffer(); }

    bool setUp() override {
        if (!openFiles({FileId::Degerleme, FileId::Korvelan, FileId::OTahakkuk, FileId::SatKvl,
                        FileId::Yasal})) {
            return false;
        }
        readCompanyRecord();
        yearCoefficientsFound_ = fetchYearCoefficients();

        run_.year = params_.year;
        run_.month = params_.month;
        run_.currencyYearText = params_.currencyYear;
        run_.currencyYear = textNumber(params_.currencyYear);
        run_.unit = run_.year < run_.currencyYear ? 1.0 : 0.01;
        run_.revaluationAnswer = params_.revaluation.substr(0, 1) == "E";
        run_.oneAsset = oneAsset();
        run_.notExpensed = params_.notExpensed != 0;
        run_.buildingContinue = params_.buildingContinue != 0;
        run_.TASMORA = params_.TASMORA != 0;
        run_.previousPeriod = params_.previousPeriod != 0;
        run_.RUVEL = params_.RUVEL != 0;
        if (!run_.oneAsset) {
            run_.coefficients = &coefficientImages_;
        }
        if (run_.month < 12) {
            work_.cutOff = calendar::dayNumber(run_.year, run_.month + 1, 1) - 1;
        }
        return true;
    }

    // The coefficient record of the calculated year into the buffer; cleared when missing.
    bool fetchYearCoefficients() {
        thread_.file(FileId::Degerleme).clear();
        setText(degBuffer(), deg::DEGERLEMEYILI, std::to_string(params_.year));
        return thread_.access(FileId::Degerleme).fetch(deg::KeyYil) == runtime::outcome::Done;
    }

    // The year's record into the buffer as it was read at set-up (the run writes it only
    // after its last asset).
    void restoreYearCoefficients() {
        if (yearImage_.empty()) {
            yearCoefficientsFound_ = fetchYearCoefficients();
            yearImage_.assign(degBuffer(), thread_.file(FileId::Degerleme).length());
            return;
        }
        std::memcpy(degBuffer(), yearImage_.data(), yearImage_.size());
    }

    // A previous-period run needs the year's previous-period mark.
    bool beforeWalk() override {
        if (run_.previousPeriod && blank(getText(degBuffer(), deg::ONCEKIDONEMHESAPLANANYIL)) &&
            getShort(degBuffer(), deg::ONCEKIDONEMHESAPLANANAY) == 0) {
            thread_.ui().message("", std::string(texts::NoPreviousPeriod), runtime::Icon::None,
                                 std::string(texts::OkButton));
            return false;
        }
        return true;
    }

    // The year's record is marked as calculated up to the month only once every asset
    // was calculated and written: a run that failed or was cut off leaves the mark as it
    // was. The record is read again, since the calculations read other years into it.
    void afterWalk() override {
        if (yearCoefficientsFound_ && fetchYearCoefficients()) {
            setText(degBuffer(), deg::HESAPLANANYIL, std::to_string(run_.year));
            setShort(degBuffer(), deg::HESAPLANANAY, static_cast<std::int16_t>(run_.month));
            rewrite(FileId::Degerleme);
        }
    }

    // The walk reads through the asset file's access object.
    bool nextAsset() override {
        return thread_.access(FileId::Korvelan).next() == runtime::outcome::Done;
    }

    bool outsideOwnRanges() override {
        const std::int32_t bought = getDate(kvl(), kvl::ALIMTARIH);
        return bought < params_.dateFrom || (params_.dateTo != 0 && bought > params_.dateTo);
    }

    // The exits up to the calculated month: by exit year for a whole year, else by date.
    std::int32_t exitsOfPeriod() const override {
        return run_.month == 12 ? exits().upToYear(run_.year) : exits().upToDay(work_.cutOff);
    }

    void readPreviousPeriodCopy() {
        store::RecordFile& copy = thread_.file(FileId::OTahakkuk);
        copy.clear();
        copyAssetCode(copy.buffer(), otah::KORVELANKODU, kvl());
        if (copy.get(otah::keykod) != 0) {
            copy.clear();
        }
    }

    void calculate() override {
        if (!oneAsset()) {
            // Each asset starts from the year's record as stored: an earlier asset may have
            // cleared the buffer or left another year's record in it.
            restoreYearCoefficients();
        }
        work_.c = 1;
        work_.revalued = 0;
        work_.r = 0;
        work_.L = 0;
        work_.vehicleCarry = 0;
        work_.savedAmount = 0;
        work_.amountConverted = false;
        YearContext x{thread_, run_, work_, failures(), yearIndex()};
        const bool firstYearOfAsset = run_.year == firstFiscalYear(kvl());
        if (!run_.previousPeriod) {
            if (firstYearOfAsset) {
                firstYear(x);
            } else {
                laterYear(x);
            }
            return;
        }
        readPreviousPeriodCopy();
        if (!firstYearOfAsset) {
            previousPeriodLaterYear(x);
        } else if (run_.month == getShort(kvl(), kvl::DONEMAY)) {
            firstYear(x);
        } else {
            previousPeriodFirstYear(x);
        }
    }

    const KvlHesabiParams& params_;
    RunValues run_;
    WorkingGroup work_;
    bool yearCoefficientsFound_ = false;
    std::string yearImage_;               // the year's record (or a cleared one) as first read
    CoefficientImages coefficientImages_; // the years the calculations read, read once
};

} // namespace

bool KvlHesabi(Thread& thread, const KvlHesabiParams& params, RunReport* report) {
    runtime::ProcedureScope scope(thread, "KvlHesabi");
    AccrualRun run(thread, params);
    return run.execute(report);
}

} // namespace korvelan::engine
