// The accrual calculation run: set-up (files, company record, the year's coefficients,
// the rounding unit), the one-asset and range walks, the remaining-quantity steps from
// the asset's exits, the accrual record read or created, and the choice of the yearly
// calculation for each asset.
#include "engine/KvlHesabi.h"

#include "app/Ui.h"
#include "dictionary/Field.h"
#include "dictionary/Thread.h"
#include "engine/RunSupport.h"
#include "engine/YearCalculation.h"
#include "platform/calendar/Calendar.h"

#include <cstring>
#include <vector>

namespace korvelan::engine {

namespace deg = dictionary::deg;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;
namespace otah = dictionary::otah;
namespace sde = dictionary::sde;
namespace tah = dictionary::tah;
using dictionary::FileId;
using dictionary::getByte;
using dictionary::getDate;
using dictionary::getReal;
using dictionary::getShort;
using dictionary::getText;
using dictionary::setReal;
using dictionary::setShort;
using dictionary::setText;
using dictionary::Thread;

namespace {

inline constexpr int LineWidth = 60; // LINE1 of the run's window
inline constexpr std::string_view FirstExitYear = "0000";

class AccrualRun {
public:
    AccrualRun(Thread& thread, const KvlHesabiParams& params)
        : thread_(thread), params_(params), files_(thread) {}

    void execute() {
        if (params_.month < 1 || params_.month > 12) {
            warn(std::string(texts::MonthOutOfRange));
            return;
        }
        ProgressWindow window(thread_.ui(), texts::WindowCaption);
        if (!setUp()) {
            return;
        }
        if (run_.oneAsset) {
            oneAsset();
        } else {
            allInRanges();
        }
    }

private:
    char* kvl() { return thread_.file(FileId::Korvelan).buffer(); }
    char* tahBuffer() { return thread_.file(FileId::Tahakkuk).buffer(); }
    char* degBuffer() { return thread_.file(FileId::Degerleme).buffer(); }

    void warn(const std::string& text) { warning(thread_, text); }

    bool setUp() {
        for (FileId id : {FileId::Degerleme, FileId::Korvelan, FileId::OTahakkuk, FileId::SatKvl,
                          FileId::Yasal}) {
            if (!files_.open(id)) {
                return false;
            }
        }
        store::RecordFile& company = thread_.file(FileId::Yasal);
        company.clear();
        if (company.set() != 0 || company.next() != 0) {
            company.clear();
        }
        yearCoefficientsFound_ = fetchYearCoefficients();

        run_.year = params_.year;
        run_.month = params_.month;
        run_.currencyYearText = params_.currencyYear;
        run_.currencyYear = textNumber(params_.currencyYear);
        run_.unit = run_.year < run_.currencyYear ? 1.0 : 0.01;
        run_.revaluationAnswer = params_.revaluation.substr(0, 1) == "E";
        run_.oneAsset = params_.mode.substr(0, 1) != "E";
        run_.notExpensed = params_.notExpensed != 0;
        run_.buildingContinue = params_.buildingContinue != 0;
        run_.TASMORA = params_.TASMORA != 0;
        run_.previousPeriod = params_.previousPeriod != 0;
        run_.RUVEL = params_.RUVEL != 0;
        if (run_.month < 12) {
            work_.cutOff = calendar::dayNumber(run_.year, run_.month + 1, 1) - 1;
        }
        return true;
    }

    // The coefficient record of the calculated year into the buffer; cleared when missing.
    bool fetchYearCoefficients() {
        thread_.file(FileId::Degerleme).clear();
        setText(degBuffer(), deg::DEGERLEMEYILI, std::to_string(params_.year));
        return thread_.access(FileId::Degerleme).fetch(deg::KeyYil) == dictionary::outcome::Done;
    }

    void oneAsset() {
        store::RecordFile& asset = thread_.file(FileId::Korvelan);
        asset.clear();
        setText(kvl(), kvl::KORVELANKODU, params_.codeFrom);
        if (asset.get(kvl::keykod) != 0) {
            warn(paddedCode(params_.codeFrom) + std::string(texts::AssetNotFound));
            return;
        }
        if (getByte(kvl(), kvl::HESAPLAMA) != 0) {
            return;
        }
        remainingAsOfPeriod();
        if (getReal(kvl(), kvl::KALANMIKTAR) <= 0) {
            return;
        }
        const bool accrualReady = readOrCreateAccrual();
        showAsset();
        if (accrualReady && yearQualifies()) {
            calculateYear();
        }
        remainingOverAllExits();
    }

    void allInRanges() {
        if (run_.previousPeriod && blank(getText(degBuffer(), deg::ONCEKIDONEMHESAPLANANYIL)) &&
            getShort(degBuffer(), deg::ONCEKIDONEMHESAPLANANAY) == 0) {
            thread_.ui().message("", std::string(texts::NoPreviousPeriod), app::Icon::None,
                                 std::string(texts::OkButton));
            return;
        }
        if (yearCoefficientsFound_) {
            setText(degBuffer(), deg::HESAPLANANYIL, std::to_string(run_.year));
            setShort(degBuffer(), deg::HESAPLANANAY, static_cast<std::int16_t>(run_.month));
            thread_.file(FileId::Degerleme).put();
        }

        store::RecordFile& asset = thread_.file(FileId::Korvelan);
        asset.clear();
        setText(kvl(), kvl::KORVELANKODU, params_.codeFrom);
        if (asset.setKeyFrom(kvl::keykod) != 0 || !thread_.access(FileId::Tahakkuk).useFile()) {
            return;
        }
        QuickScan scan(thread_);
        const bool lastCodeGiven = !blank(params_.codeTo);
        while (thread_.access(FileId::Korvelan).next() == dictionary::outcome::Done) {
            const std::string code = getText(kvl(), kvl::KORVELANKODU);
            if (compareCodes(code, params_.codeFrom) < 0 ||
                (lastCodeGiven && compareCodes(code, params_.codeTo) > 0)) {
                break;
            }
            if (outsideRanges()) {
                continue;
            }
            remainingAsOfPeriod();
            if (getReal(kvl(), kvl::KALANMIKTAR) <= 0) {
                continue;
            }
            showAsset();
            if (yearQualifies() && readOrCreateAccrual()) {
                // Each asset starts from the year's record as stored: an earlier asset may
                // have cleared the buffer or left another year's record in it.
                fetchYearCoefficients();
                calculateYear();
            }
            remainingOverAllExits();
        }
    }

    // The range tests of range mode, in their order; the group is fetched for its purpose
    // only when the group itself is within range.
    bool outsideRanges() {
        const std::int32_t bought = getDate(kvl(), kvl::ALIMTARIH);
        if (bought < params_.dateFrom || (params_.dateTo != 0 && bought > params_.dateTo)) {
            return true;
        }
        const std::string group = getText(kvl(), kvl::KORVELANGRUBU);
        if (compareCodes(group, params_.groupFrom) < 0 ||
            (!blank(params_.groupTo) && compareCodes(group, params_.groupTo) > 0)) {
            return true;
        }
        store::RecordFile& groups = thread_.file(FileId::Grub);
        groups.clear();
        setText(groups.buffer(), grb::GRUBKODU, group);
        thread_.access(FileId::Grub).fetch(grb::KeyKod);
        const std::string purpose = getText(groups.buffer(), grb::AMACKODU);
        if (compareCodes(purpose, params_.purposeFrom) < 0 ||
            (!blank(params_.purposeTo) && compareCodes(purpose, params_.purposeTo) > 0)) {
            return true;
        }
        return getByte(kvl(), kvl::HESAPLAMA) != 0;
    }

    int firstFiscalYear() { return textNumber(getText(kvl(), kvl::DONEMYILI)); }

    int yearIndex() { return run_.year - firstFiscalYear() + 1; }

    bool yearQualifies() {
        const int i = yearIndex();
        return run_.year >= firstFiscalYear() && i >= 1 && i <= YearIndexLimit;
    }

    // The asset's exits in key order (exit year, then as entered), read once for both
    // remaining-quantity steps: nothing the run writes between them changes the exits.
    void readExits() {
        exits_.clear();
        store::RecordFile& exits = thread_.file(FileId::SatKvl);
        const std::string code = getText(kvl(), kvl::KORVELANKODU);
        exits.clear();
        std::memcpy(exits.buffer() + sde::KORVELANKODU.offset, kvl() + kvl::KORVELANKODU.offset,
                    kvl::KORVELANKODU.size);
        setText(exits.buffer(), sde::SATISYIL, FirstExitYear);
        if (exits.setKeyFrom(sde::keykod) != 0) {
            return;
        }
        while (exits.next() == 0) {
            const char* e = exits.buffer();
            if (compareCodes(getText(e, sde::KORVELANKODU), code) != 0) {
                break;
            }
            exits_.push_back({textNumber(getText(e, sde::SATISYIL)), getDate(e, sde::SATISTARIH),
                              getReal(e, sde::SATISMIKTAR)});
        }
    }

    // The sum of the exit quantities: of every exit, or of those within the period.
    std::int32_t exitSum(bool withinPeriod) const {
        std::int32_t sum = 0;
        for (const Exit& e : exits_) {
            if (withinPeriod) {
                if (run_.month == 12) {
                    if (e.year > run_.year) {
                        break;
                    }
                } else if (e.date > work_.cutOff) {
                    // Exits of one year are kept in the order they were entered, so a
                    // later one may still be dated within the period.
                    continue;
                }
            }
            sum = addExit(sum, e.quantity);
        }
        return sum;
    }

    void remainingAsOfPeriod() {
        readExits();
        if (run_.year < firstFiscalYear()) {
            return;
        }
        setReal(kvl(), kvl::KALANMIKTAR, getReal(kvl(), kvl::MIKTAR) - exitSum(true));
        thread_.file(FileId::Korvelan).put();
    }

    void remainingOverAllExits() {
        setReal(kvl(), kvl::KALANMIKTAR, getReal(kvl(), kvl::MIKTAR) - exitSum(false));
        thread_.file(FileId::Korvelan).put();
    }

    // The asset's accrual record into the buffer, an empty one added when it has none.
    // False when there is none and none could be added: the year is then not calculated,
    // so that no other record is overwritten.
    bool readOrCreateAccrual() {
        if (!thread_.access(FileId::Tahakkuk).useFile()) {
            return false;
        }
        store::RecordFile& accruals = thread_.file(FileId::Tahakkuk);
        const auto setCode = [&] {
            accruals.clear();
            std::memcpy(tahBuffer() + tah::KORVELANKODU.offset, kvl() + kvl::KORVELANKODU.offset,
                        kvl::KORVELANKODU.size);
        };
        setCode();
        if (accruals.get(tah::keykod) == 0) {
            return true;
        }
        setCode();
        return accruals.add() == 0;
    }

    void showAsset() { thread_.ui().progressText(assetLine(kvl(), LineWidth)); }

    void readPreviousPeriodCopy() {
        store::RecordFile& copy = thread_.file(FileId::OTahakkuk);
        copy.clear();
        std::memcpy(copy.buffer() + otah::KORVELANKODU.offset, kvl() + kvl::KORVELANKODU.offset,
                    kvl::KORVELANKODU.size);
        if (copy.get(otah::keykod) != 0) {
            copy.clear();
        }
    }

    void calculateYear() {
        work_.c = 1;
        work_.revalued = 0;
        work_.r = 0;
        work_.L = 0;
        work_.vehicleCarry = 0;
        work_.savedAmount = 0;
        work_.amountConverted = false;
        YearContext x{thread_, run_, work_, yearIndex()};
        const bool firstYearOfAsset = run_.year == firstFiscalYear();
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

    Thread& thread_;
    const KvlHesabiParams& params_;
    OpenedFiles files_;
    RunValues run_;
    WorkingGroup work_;
    bool yearCoefficientsFound_ = false;
    struct Exit {
        int year;          // SDE:SATISYIL as a number
        std::int32_t date; // SDE:SATISTARIH
        double quantity;   // SDE:SATISMIKTAR
    };
    std::vector<Exit> exits_; // of the asset being calculated
};

} // namespace

void KvlHesabi(Thread& thread, const KvlHesabiParams& params) {
    dictionary::ProcedureScope scope(thread, "KvlHesabi");
    AccrualRun run(thread, params);
    run.execute();
}

} // namespace korvelan::engine
