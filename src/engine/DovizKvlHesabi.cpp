// The foreign-currency depreciation run: set-up, what its walks add to the shared frame
// (only assets with a currency amount, exits counted by exit year), and the first and
// later years of the currency amount: the first year by the rate (by part-year for
// vehicles), later years straight-line over the life, the last year taking the rest. No
// revaluation, no options.
#include "engine/DovizKvlHesabi.h"

#include "dictionary/Field.h"
#include "engine/RuleSteps.h"
#include "engine/RunSupport.h"
#include "platform/money/Money.h"
#include "runtime/Thread.h"

namespace korvelan::engine {

namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
using dictionary::FileId;
using dictionary::getDate;
using dictionary::getReal;
using dictionary::getShort;
using dictionary::getText;
using dictionary::setReal;
using money::roundTo;
using runtime::Thread;

namespace {

inline constexpr int CurrencyIndexLimit = 50; // year indexes the currency run writes
inline constexpr int NewRatesYear = 2004;     // the first year takes the new rate table
inline constexpr double CurrencyUnit = 0.01;  // every currency amount

constexpr RunShape Shape{texts::CurrencyWindowCaption, 40, CurrencyIndexLimit}; // LINE1 of 40

class CurrencyRun final : public AssetRun {
public:
    CurrencyRun(Thread& thread, const DovizKvlHesabiParams& params)
        : AssetRun(thread, Shape, rangesOf(params), params.year, params.month), params_(params) {}

private:
    char* tah() { return thread_.file(FileId::Tahakkuk).buffer(); }

    bool setUp() override {
        if (!openFiles({FileId::Korvelan, FileId::SatKvl, FileId::Yasal})) {
            return false;
        }
        readCompanyRecord();
        return true;
    }

    // The walk reads the asset file with the plain record statement.
    bool nextAsset() override { return thread_.file(FileId::Korvelan).next() == 0; }

    bool barredFromRun() override { return !(getReal(kvl(), kvl::DOVIZTUTAR) > 0); }

    std::int32_t exitsOfPeriod() const override { return exits().upToYear(params_.year); }

    // The quantity left after the exits of the years up to lastYear.
    double quantityAfterYear(int lastYear) const {
        return getReal(kvl(), kvl::MIKTAR) - exits().upToYear(lastYear);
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

    void calculate() override {
        if (params_.year == firstFiscalYear(kvl())) {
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
        rewrite(FileId::Tahakkuk);
    }

    void laterYear(int i) {
        char* t = tah();
        if (params_.year <= firstFiscalYear(kvl()) || i < 2) {
            return;
        }
        if (!(getReal(t, tah::DOVIZBUYILAYRILANAMORTISMAN, i - 1) > 0)) {
            if (oneAsset()) {
                warning(thread_,
                        codeAsStored(kvl()) + std::string(texts::CurrencyPreviousYearNeeded));
            }
            return;
        }
        if (getReal(t, tah::KALANDOVIZDEGER, i - 1) == 0) {
            if (oneAsset()) {
                warning(thread_,
                        codeAsStored(kvl()) + std::string(texts::CurrencyFullyDepreciated));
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
        rewrite(FileId::Tahakkuk);
    }

    const DovizKvlHesabiParams& params_;
};

} // namespace

bool DovizKvlHesabi(Thread& thread, const DovizKvlHesabiParams& params, RunReport* report) {
    runtime::ProcedureScope scope(thread, "DovizKvlHesabi");
    CurrencyRun run(thread, params);
    return run.execute(report);
}

} // namespace korvelan::engine
