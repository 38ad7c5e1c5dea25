// The foreign-currency depreciation run: set-up, the one-asset and range walks, the
// remaining quantity from the exits by exit year, and the first and later years of the
// currency amount: the first year by the rate (by part-year for vehicles), later years
// straight-line over the life, the last year taking the rest. No revaluation, no options.
#include "engine/DovizKvlHesabi.h"

#include "app/Ui.h"
#include "dictionary/Field.h"
#include "dictionary/Thread.h"
#include "engine/RuleSteps.h"
#include "engine/RunSupport.h"
#include "platform/money/Money.h"
#include "platform/text/Text.h"

#include <cstring>
#include <vector>

namespace korvelan::engine {

namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;
namespace sde = dictionary::sde;
namespace tah = dictionary::tah;
using dictionary::FileId;
using dictionary::getByte;
using dictionary::getDate;
using dictionary::getReal;
using dictionary::getShort;
using dictionary::getText;
using dictionary::setReal;
using dictionary::setText;
using dictionary::Thread;
using money::roundTo;

namespace {

inline constexpr int LineWidth = 40;          // LINE1 of the run's window
inline constexpr int CurrencyIndexLimit = 50; // year indexes the currency run writes
inline constexpr int NewRatesYear = 2004;     // the first year takes the new rate table
inline constexpr double CurrencyUnit = 0.01;  // every currency amount
inline constexpr std::string_view FirstExitYear = "0000";

class CurrencyRun {
public:
    CurrencyRun(Thread& thread, const DovizKvlHesabiParams& params)
        : thread_(thread), params_(params), files_(thread) {}

    void execute() {
        if (params_.month < 1 || params_.month > 12) {
            warning(thread_, std::string(texts::MonthOutOfRange));
            return;
        }
        ProgressWindow window(thread_.ui(), texts::CurrencyWindowCaption);
        if (!setUp()) {
            return;
        }
        if (params_.mode.substr(0, 1) == "E") {
            oneAsset_ = false;
            allInRanges();
        } else {
            oneAsset();
        }
    }

private:
    char* kvl() { return thread_.file(FileId::Korvelan).buffer(); }
    char* tah() { return thread_.file(FileId::Tahakkuk).buffer(); }

    bool setUp() {
        for (FileId id : {FileId::Korvelan, FileId::SatKvl, FileId::Yasal}) {
            if (!files_.open(id)) {
                return false;
            }
        }
        store::RecordFile& company = thread_.file(FileId::Yasal);
        company.clear();
        if (company.set() != 0 || company.next() != 0) {
            company.clear();
        }
        return true;
    }

    void oneAsset() {
        store::RecordFile& asset = thread_.file(FileId::Korvelan);
        asset.clear();
        setText(kvl(), kvl::KORVELANKODU, params_.codeFrom);
        if (asset.get(kvl::keykod) != 0) {
            warning(thread_, paddedCode(params_.codeFrom) + std::string(texts::AssetNotFound));
            return;
        }
        if (getByte(kvl(), kvl::HESAPLAMA) != 0 || !(getReal(kvl(), kvl::DOVIZTUTAR) > 0)) {
            return;
        }
        remainingAsOfYear();
        if (getReal(kvl(), kvl::KALANMIKTAR) <= 0) {
            return;
        }
        const bool accrualReady = readOrCreateAccrual();
        showAsset();
        if (accrualReady && yearQualifies()) {
            calculate();
        }
        remainingOverAllExits();
    }

    void allInRanges() {
        store::RecordFile& asset = thread_.file(FileId::Korvelan);
        asset.clear();
        setText(kvl(), kvl::KORVELANKODU, params_.codeFrom);
        if (asset.setKeyFrom(kvl::keykod) != 0 || !thread_.access(FileId::Tahakkuk).useFile()) {
            return;
        }
        QuickScan scan(thread_);
        const bool lastCodeGiven = !blank(params_.codeTo);
        while (asset.next() == 0) {
            const std::string code = getText(kvl(), kvl::KORVELANKODU);
            if (compareCodes(code, params_.codeFrom) < 0 ||
                (lastCodeGiven && compareCodes(code, params_.codeTo) > 0)) {
                break;
            }
            if (outsideRanges()) {
                continue;
            }
            remainingAsOfYear();
            if (getReal(kvl(), kvl::KALANMIKTAR) <= 0) {
                continue;
            }
            showAsset();
            if (yearQualifies() && readOrCreateAccrual()) {
                calculate();
            }
            remainingOverAllExits();
        }
    }

    // The range tests in their order: group, purpose (from the group's record), the
    // no-calculation flag, the currency amount.
    bool outsideRanges() {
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
        return getByte(kvl(), kvl::HESAPLAMA) != 0 || !(getReal(kvl(), kvl::DOVIZTUTAR) > 0);
    }

    int firstFiscalYear() { return textNumber(getText(kvl(), kvl::DONEMYILI)); }
    int yearIndex() { return params_.year - firstFiscalYear() + 1; }
    bool yearQualifies() {
        const int i = yearIndex();
        return params_.year >= firstFiscalYear() && i >= 1 && i <= CurrencyIndexLimit;
    }

    // The asset's exits in key order (exit year, then as entered).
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
            exits_.push_back({textNumber(getText(e, sde::SATISYIL)), getReal(e, sde::SATISMIKTAR)});
        }
    }

    // The quantity left after the exits of the years up to lastYear.
    double quantityAfterYear(int lastYear) const {
        std::int32_t sum = 0;
        for (const Exit& e : exits_) {
            if (e.year > lastYear) {
                break;
            }
            sum = addExit(sum, e.quantity);
        }
        return getReal(thread_.file(FileId::Korvelan).buffer(), kvl::MIKTAR) - sum;
    }

    void remainingAsOfYear() {
        readExits();
        if (params_.year < firstFiscalYear()) {
            return;
        }
        setReal(kvl(), kvl::KALANMIKTAR, quantityAfterYear(params_.year));
        thread_.file(FileId::Korvelan).put();
    }

    void remainingOverAllExits() {
        std::int32_t sum = 0;
        for (const Exit& e : exits_) {
            sum = addExit(sum, e.quantity);
        }
        setReal(kvl(), kvl::KALANMIKTAR, getReal(kvl(), kvl::MIKTAR) - sum);
        thread_.file(FileId::Korvelan).put();
    }

    bool readOrCreateAccrual() {
        if (!thread_.access(FileId::Tahakkuk).useFile()) {
            return false;
        }
        store::RecordFile& accruals = thread_.file(FileId::Tahakkuk);
        const auto setCode = [&] {
            accruals.clear();
            std::memcpy(tah() + tah::KORVELANKODU.offset, kvl() + kvl::KORVELANKODU.offset,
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

    std::string codeAsStored() {
        const auto& code = kvl::KORVELANKODU;
        return text::toUtf8(std::string_view(kvl() + code.offset, code.size));
    }

    // A: the currency amount of the quantity left.
    double amount() {
        const double bought = getReal(kvl(), kvl::MIKTAR);
        const double left = getReal(kvl(), kvl::KALANMIKTAR);
        const double currency = getReal(kvl(), kvl::DOVIZTUTAR);
        if (left != bought && bought != 0) {
            return roundTo(currency / bought * left, CurrencyUnit);
        }
        return currency;
    }

    void calculate() {
        if (params_.year == firstFiscalYear()) {
            firstYear();
        } else {
            laterYear(yearIndex());
        }
    }

    void firstYear() {
        const int m = params_.month;
        const int bought = getShort(kvl(), kvl::DONEMAY);
        // Nothing is charged before the asset was bought.
        if (m < bought) {
            return;
        }
        const double rho = params_.year < NewRatesYear
                               ? getReal(kvl(), kvl::AMORTISMANAYIRMAORANI, 1)
                               : getReal(kvl(), kvl::YAMORTISMANAYIRMAORANI, 1);
        const double a = amount();
        const std::string type = getText(kvl(), kvl::AMORTISMANAYIRMASEKLI);
        char* t = tah();
        if (type == "D" || type == "A" || type == "B") {
            setReal(t, tah::DOVIZBUYILAYRILANAMORTISMAN,
                    roundTo(rho / 100 * a / 12 * m, CurrencyUnit), 1);
        } else if (type == "T") {
            double charge = 0;
            if (getText(kvl(), kvl::KISTHESAPSEKLI) == "A") {
                // The months from the purchase month to the calculated one, both counted
                // in the fiscal year.
                charge = rho / 100 * a / 12 * (m - bought + 1);
            } else {
                const double f = monthsToFiscalYearEnd(getDate(kvl(), kvl::ALIMTARIH),
                                                       thread_.file(FileId::Yasal).buffer());
                charge = rho / 100 * (a / 12 * f) / 12 * m;
            }
            setReal(t, tah::DOVIZBUYILAYRILANAMORTISMAN, roundTo(charge, CurrencyUnit), 1);
        }
        const double charge = getReal(t, tah::DOVIZBUYILAYRILANAMORTISMAN, 1);
        setReal(t, tah::MIKTAR, getReal(kvl(), kvl::KALANMIKTAR), 1);
        setReal(t, tah::DOVIZBUYILBIRIKMISAMORTISMAN, charge, 1);
        setReal(t, tah::KALANDOVIZDEGER, a - charge, 1);
        thread_.file(FileId::Tahakkuk).put();
    }

    void laterYear(int i) {
        char* t = tah();
        if (params_.year <= firstFiscalYear() || i < 2) {
            return;
        }
        if (!(getReal(t, tah::DOVIZBUYILAYRILANAMORTISMAN, i - 1) > 0)) {
            if (oneAsset_) {
                warning(thread_, codeAsStored() + std::string(texts::CurrencyPreviousYearNeeded));
            }
            return;
        }
        if (getReal(t, tah::KALANDOVIZDEGER, i - 1) == 0) {
            if (oneAsset_) {
                warning(thread_, codeAsStored() + std::string(texts::CurrencyFullyDepreciated));
            }
            return;
        }
        const int m = params_.month;
        const double a = amount();
        const double life = getReal(kvl(), kvl::AMORTISMANERITMEYILI);
        const double left = getReal(kvl(), kvl::KALANMIKTAR);
        // The previous accumulated value is in the quantity its year was calculated for;
        // it is brought to this year's quantity once, never again in later years.
        double previous = getReal(t, tah::DOVIZBUYILBIRIKMISAMORTISMAN, i - 1);
        const double previousQuantity = quantityAfterYear(params_.year - 1);
        if (left != previousQuantity && previousQuantity > 0) {
            previous = roundTo(previous / previousQuantity * left, CurrencyUnit);
        }
        const bool lastYear = i == life;
        double charge = 0;
        if (lastYear) {
            charge = m == 12 ? a - previous : roundTo((a - previous) / 12 * m, CurrencyUnit);
        } else if (life > 0) {
            charge = roundTo(a / life / 12 * m, CurrencyUnit);
        }
        setReal(t, tah::DOVIZBUYILAYRILANAMORTISMAN, charge, i);
        setReal(t, tah::DOVIZBUYILBIRIKMISAMORTISMAN, previous + charge, i);
        setReal(t, tah::KALANDOVIZDEGER, lastYear && m == 12 ? 0 : a - (previous + charge), i);
        thread_.file(FileId::Tahakkuk).put();
    }

    Thread& thread_;
    const DovizKvlHesabiParams& params_;
    OpenedFiles files_;
    bool oneAsset_ = true;
    struct Exit {
        int year;        // SDE:SATISYIL as a number
        double quantity; // SDE:SATISMIKTAR
    };
    std::vector<Exit> exits_; // of the asset being calculated
};

} // namespace

void DovizKvlHesabi(Thread& thread, const DovizKvlHesabiParams& params) {
    dictionary::ProcedureScope scope(thread, "DovizKvlHesabi");
    CurrencyRun run(thread, params);
    run.execute();
}

} // namespace korvelan::engine
