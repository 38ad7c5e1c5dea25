// The yearly depreciation of an ordinary asset: the first year, a later year with its
// checks on the previous year and the carrying-on of a fully depreciated asset, the common
// end (quantity scaling, rounding, the month) and the accumulated revaluation fund.
// Values stay unrounded until a rule rounds them; formulas are evaluated left to right.
#include "engine/YearCalculation.h"

#include "dictionary/Field.h"
#include "dictionary/Thread.h"
#include "platform/money/Money.h"
#include "platform/text/Text.h"

#include <array>

namespace korvelan::engine {

namespace deg = dictionary::deg;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
using dictionary::FileId;
using dictionary::getByte;
using dictionary::getReal;
using dictionary::getShort;
using dictionary::getText;
using dictionary::setReal;
using dictionary::setShort;
using money::roundTo;
using store::FieldDef;

namespace {

// The arrays that the common end scales or rounds: the ten from the value before
// revaluation to the year's charge (layout order), the accumulated depreciation and the
// remaining net value.
constexpr std::array<const FieldDef*, 12> ScaledArrays{
    &tah::YDOSABITKIYMETDEGERI,   &tah::YDOAMORTISMANDEGERI,     &tah::YDSSABITKIYMETDEGERI,
    &tah::YDSAMORTISMANDEGERI,    &tah::AMORTISMANFARKI,         &tah::ESKINETDEGER,
    &tah::YENINETDEGER,           &tah::DEGERLEMEFONU,           &tah::SABITKIYMETNETARTISI,
    &tah::BUYILAYRILANAMORTISMAN, &tah::BUYILBIRIKMISAMORTISMAN, &tah::KALANNETDEGER};

double get(const char* rec, const FieldDef& f, int i = 1) {
    return getReal(rec, f, i);
}
void put(char* rec, const FieldDef& f, int i, double v) {
    setReal(rec, f, v, i);
}

bool noDepreciation(const YearContext& x) {
    return getByte(x.kvl(), kvl::AMORTISMANAYIRMA) != 0;
}

std::string method(const YearContext& x) {
    return getText(x.kvl(), kvl::HESAPSEKLI);
}

// The fully depreciated asset of an inflation-adjusted year from 2004 on, whose
// coefficient record says it goes on being adjusted.
bool adjustmentContinues(const YearContext& x) {
    return getByte(x.deg(), deg::KALANSIFIRENFDEVAM) != 0 &&
           getText(x.deg(), deg::HESAPSEKLI) == "E" && x.run.year >= InflationBaseYear;
}

double adjustedBase(const YearContext& x) {
    return get(x.tah(), tah::DUZELTMEYEESASTUTAR) +
           get(x.tah(), tah::DUZELTILMISBIRIKMISAMORTISMAN);
}

// r = the rate of the year index, L = the life; the accelerated method takes at most 50.
void rateAndLife(YearContext& x) {
    x.work.r = get(x.kvl(), kvl::AMORTISMANAYIRMAORANI, x.i);
    x.work.L = get(x.kvl(), kvl::AMORTISMANERITMEYILI);
}

void capAcceleratedRate(YearContext& x) {
    if (method(x) == "H" && x.work.r > AcceleratedRateLimit) {
        x.work.r = AcceleratedRateLimit;
    }
}

// r / 100 * base / 12 * m, rounded to u.
double monthsCharge(const YearContext& x, double base) {
    return roundTo(x.work.r / 100 * base / 12 * x.run.month, x.run.unit);
}

void rewrite(YearContext& x, FileId id) {
    x.thread.file(id).put();
}

// The twelve arrays at i scaled from the quantity prevQuantity to the remaining quantity,
// or, when there is nothing to scale by, only rounded to u.
void scaleOrRound(YearContext& x, double prevQuantity) {
    const double remaining = get(x.kvl(), kvl::KALANMIKTAR);
    const bool scale = remaining != get(x.kvl(), kvl::MIKTAR) && prevQuantity != 0;
    for (const FieldDef* f : ScaledArrays) {
        const double v = get(x.tah(), *f, x.i);
        put(x.tah(), *f, x.i, roundTo(scale ? v / prevQuantity * remaining : v, x.run.unit));
    }
}

// Scales the twelve arrays at i as the common end does, leaving them as they are when the
// whole quantity remains.
void scaleOnly(YearContext& x, double prevQuantity) {
    const double remaining = get(x.kvl(), kvl::KALANMIKTAR);
    if (remaining == get(x.kvl(), kvl::MIKTAR)) {
        return;
    }
    scaleOrRound(x, prevQuantity);
}

// The first year's value and charge steps of every type that follows the ordinary rules.
void ordinaryFirstYearValues(YearContext& x) {
    char* t = x.tah();
    const double amount = get(x.kvl(), kvl::TUTAR);
    const std::string how = method(x);
    if (x.work.revalued != 0) {
        put(t, tah::YDOSABITKIYMETDEGERI, 1, amount);
        put(t, tah::YDOAMORTISMANDEGERI, 1, 0);
        put(t, tah::YDSSABITKIYMETDEGERI, 1, amount * x.work.c);
        put(t, tah::ESKINETDEGER, 1, amount);
        put(t, tah::YENINETDEGER, 1, get(t, tah::YDSSABITKIYMETDEGERI, 1));
        put(t, tah::DEGERLEMEFONU, x.i, 0);
        put(t, tah::SABITKIYMETNETARTISI, 1, get(t, tah::YDSSABITKIYMETDEGERI, 1) - amount);
        if (noDepreciation(x)) {
            put(t, tah::BUYILAYRILANAMORTISMAN, 1, 0);
        } else if (how == "N") {
            put(t, tah::BUYILAYRILANAMORTISMAN, 1,
                monthsCharge(x, get(t, tah::YDSSABITKIYMETDEGERI, 1)));
        } else if (how == "H") {
            put(t, tah::BUYILAYRILANAMORTISMAN, 1, monthsCharge(x, get(t, tah::YENINETDEGER, 1)));
        }
        return;
    }
    put(t, tah::BUYILAYRILANAMORTISMAN, 1, noDepreciation(x) ? 0 : monthsCharge(x, amount));
}

// The fallback value of a later year whose previous year has no revalued value: the
// purchase amount of the quantity the previous year was calculated for, so that it
// matches the accumulated depreciation carried from that year.
double purchaseAmountOfPreviousQuantity(const YearContext& x) {
    const double amount = get(x.kvl(), kvl::TUTAR);
    const double bought = get(x.kvl(), kvl::MIKTAR);
    const double previous = get(x.tah(), tah::MIKTAR, x.i - 1);
    if (previous == bought || previous == 0 || bought == 0) {
        return amount;
    }
    return amount / bought * previous;
}

ValuesBefore valuesBefore(const YearContext& x) {
    const char* t = x.tah();
    const int p = x.i - 1;
    ValuesBefore b;
    if (x.run.year == InflationBaseYear && adjustedBase(x) > 0) {
        b.value = get(t, tah::DUZELTMEYEESASTUTAR);
        b.accumulated = get(t, tah::DUZELTILMISBIRIKMISAMORTISMAN);
        return b;
    }
    const double previousValue = get(t, tah::YDSSABITKIYMETDEGERI, p);
    const double value = previousValue > 0 ? previousValue : purchaseAmountOfPreviousQuantity(x);
    const std::string firstYear = getText(x.kvl(), kvl::DONEMYILI);
    if (x.run.year == x.run.currencyYear && text::compare(firstYear, x.run.currencyYearText) < 0) {
        b.accumulated =
            roundTo(get(t, tah::BUYILBIRIKMISAMORTISMAN, p) / OldLiraPerNewLira, x.run.unit);
        b.value = roundTo(value / OldLiraPerNewLira, x.run.unit);
        return b;
    }
    b.accumulated = get(t, tah::BUYILBIRIKMISAMORTISMAN, p);
    b.value = value;
    return b;
}

// A fully depreciated asset carried on without a charge: its values are revalued and
// recorded, and nothing else of the year is.
void carryOnFullyDepreciated(YearContext& x) {
    char* t = x.tah();
    const int p = x.i - 1;
    double valueBefore = 0;
    double accumulatedBefore = 0;
    if (x.run.year == InflationBaseYear) {
        valueBefore = get(t, tah::DUZELTMEYEESASTUTAR);
        accumulatedBefore = get(t, tah::DUZELTILMISBIRIKMISAMORTISMAN);
    } else if (x.run.year == NewLiraRulesYear) {
        valueBefore =
            roundTo(get(t, tah::YDSSABITKIYMETDEGERI, p) / OldLiraPerNewLira, CarriedValueUnit);
        accumulatedBefore =
            roundTo(get(t, tah::BUYILBIRIKMISAMORTISMAN, p) / OldLiraPerNewLira, CarriedValueUnit);
    } else {
        valueBefore = roundTo(get(t, tah::YDSSABITKIYMETDEGERI, p), CarriedValueUnit);
        accumulatedBefore = roundTo(get(t, tah::BUYILBIRIKMISAMORTISMAN, p), CarriedValueUnit);
    }
    const double valueAfter = roundTo(valueBefore * x.work.c, CarriedValueUnit);
    const double accumulatedAfter = roundTo(accumulatedBefore * x.work.c, CarriedValueUnit);
    put(t, tah::YDOSABITKIYMETDEGERI, x.i, valueBefore);
    put(t, tah::YDOAMORTISMANDEGERI, x.i, accumulatedBefore);
    put(t, tah::YDSSABITKIYMETDEGERI, x.i, valueAfter);
    put(t, tah::YDSAMORTISMANDEGERI, x.i, accumulatedAfter);
    put(t, tah::AMORTISMANFARKI, x.i,
        roundTo(accumulatedAfter - accumulatedBefore, CarriedValueUnit));
    put(t, tah::BUYILBIRIKMISAMORTISMAN, x.i, accumulatedAfter);
    put(t, tah::SABITKIYMETNETARTISI, x.i, roundTo(valueAfter - valueBefore, CarriedValueUnit));
    put(t, tah::MIKTAR, x.i, get(x.kvl(), kvl::KALANMIKTAR));
    scaleOnly(x, get(t, tah::MIKTAR, p));
    rewrite(x, FileId::Tahakkuk);
}

// The revaluation, charge and year end of an ordinary asset in a later year.
RuleOutcome ordinaryLaterYear(YearContext& x, const ValuesBefore& before) {
    char* t = x.tah();
    const int i = x.i;
    const int m = x.run.month;
    const double c = x.work.c;

    put(t, tah::YDOSABITKIYMETDEGERI, i, before.value);
    put(t, tah::YDOAMORTISMANDEGERI, i, before.accumulated);
    put(t, tah::YDSSABITKIYMETDEGERI, i, before.value * c);
    put(t, tah::YDSAMORTISMANDEGERI, i, before.accumulated * c);
    const double valueAfter = get(t, tah::YDSSABITKIYMETDEGERI, i);
    const double accumulatedAfter = get(t, tah::YDSAMORTISMANDEGERI, i);
    put(t, tah::AMORTISMANFARKI, i, accumulatedAfter - before.accumulated);
    put(t, tah::ESKINETDEGER, i, before.value - before.accumulated);
    put(t, tah::YENINETDEGER, i, valueAfter - accumulatedAfter);
    double fund = 0;
    if (getText(x.deg(), deg::HESAPSEKLI) == "D") {
        fund = get(t, tah::YENINETDEGER, i) - get(t, tah::ESKINETDEGER, i);
    }
    if (x.run.year >= InflationBaseYear && adjustedBase(x) > 0) {
        fund = 0;
    }
    put(t, tah::DEGERLEMEFONU, i, fund);
    put(t, tah::SABITKIYMETNETARTISI, i, valueAfter - before.value);

    const std::string how = method(x);
    if (noDepreciation(x)) {
        put(t, tah::BUYILAYRILANAMORTISMAN, i, 0);
    } else if (x.run.RUVEL) {
        const RuleOutcome ruvel = ruvelCharge(x);
        if (ruvel == RuleOutcome::NotBuilt || ruvel == RuleOutcome::Stop) {
            return ruvel;
        }
    } else if (how == "N") {
        put(t, tah::BUYILAYRILANAMORTISMAN, i, monthsCharge(x, valueAfter));
    } else if (how == "H") {
        put(t, tah::BUYILAYRILANAMORTISMAN, i, monthsCharge(x, get(t, tah::YENINETDEGER, i)));
    }
    put(t, tah::BUYILBIRIKMISAMORTISMAN, i,
        get(t, tah::BUYILAYRILANAMORTISMAN, i) + accumulatedAfter);
    put(t, tah::KALANNETDEGER, i, valueAfter - get(t, tah::BUYILBIRIKMISAMORTISMAN, i));

    const bool writeOff = x.run.year == textNumber(getText(x.kvl(), kvl::SIFIRLAMAYILI)) &&
                          getShort(x.kvl(), kvl::SIFIRLAMAAYI) <= m;
    const bool lifeEnds = i == x.work.L && !noDepreciation(x);
    if (lifeEnds || writeOff) {
        const bool whole = m == 12 || writeOff;
        const double charge = get(t, tah::BUYILAYRILANAMORTISMAN, i);
        const double remaining = get(t, tah::KALANNETDEGER, i);
        const double taken =
            roundTo(whole ? charge + remaining : (charge + remaining) / 12 * m, x.run.unit);
        put(t, tah::BUYILAYRILANAMORTISMAN, i, taken);
        put(t, tah::BUYILBIRIKMISAMORTISMAN, i, taken + accumulatedAfter);
        put(t, tah::KALANNETDEGER, i,
            whole ? 0 : valueAfter - get(t, tah::BUYILBIRIKMISAMORTISMAN, i));
    }
    return RuleOutcome::Applied;
}

} // namespace

void fundStep(YearContext& x) {
    double sum = 0;
    for (int k = 1; k <= FundIndexLimit; ++k) {
        sum += get(x.tah(), tah::DEGERLEMEFONU, k);
    }
    setReal(x.kvl(), kvl::BIRIKMISDEGERLEMEFONU, sum - get(x.kvl(), kvl::SERMAYEAKTARILANFON));
}

YearOutcome firstYear(YearContext& x) {
    char* t = x.tah();
    const int m = x.run.month;
    if (m < getShort(x.kvl(), kvl::DONEMAY)) {
        return YearOutcome::Stopped;
    }
    coefficientFirstYear(x);
    rateAndLife(x);
    capAcceleratedRate(x);
    if (tasmoraConvert(x) == RuleOutcome::NotBuilt) {
        return YearOutcome::NotBuilt;
    }
    const std::string type = getText(x.kvl(), kvl::AMORTISMANAYIRMASEKLI);
    if (type == "D" || type == "A" || type == "B") {
        ordinaryFirstYearValues(x);
    } else {
        const RuleOutcome other = otherTypeFirstYear(x);
        if (other == RuleOutcome::NotBuilt) {
            tasmoraRestore(x);
            return YearOutcome::NotBuilt;
        }
        if (other == RuleOutcome::Stop) {
            tasmoraRestore(x);
            return YearOutcome::Stopped;
        }
    }

    const double amount = get(x.kvl(), kvl::TUTAR);
    const double bought = get(x.kvl(), kvl::MIKTAR);
    const double remainingQuantity = get(x.kvl(), kvl::KALANMIKTAR);
    const bool revalued = x.work.revalued != 0;
    put(t, tah::MIKTAR, 1, remainingQuantity);
    put(t, tah::BUYILBIRIKMISAMORTISMAN, 1, get(t, tah::BUYILAYRILANAMORTISMAN, 1));
    put(t, tah::KALANNETDEGER, 1,
        (revalued ? get(t, tah::YENINETDEGER, 1) : amount) -
            get(t, tah::BUYILBIRIKMISAMORTISMAN, 1));

    if (remainingQuantity != bought && bought != 0) {
        const auto scaled = [&](const FieldDef& f) {
            put(t, f, 1, roundTo(get(t, f, 1) / bought * remainingQuantity, x.run.unit));
        };
        scaled(tah::BUYILBIRIKMISAMORTISMAN);
        scaled(tah::KALANNETDEGER);
        if (revalued) {
            scaled(tah::YDOSABITKIYMETDEGERI);
            scaled(tah::YDSSABITKIYMETDEGERI);
            put(t, tah::ESKINETDEGER, 1, get(t, tah::YDOSABITKIYMETDEGERI, 1));
            put(t, tah::YENINETDEGER, 1, get(t, tah::YDSSABITKIYMETDEGERI, 1));
        }
    }
    for (const FieldDef* f : ScaledArrays) {
        put(t, *f, 1, roundTo(get(t, *f, 1), x.run.unit));
    }
    setShort(t, tah::HESAPLANANAY, static_cast<std::int16_t>(m), 1);
    put(t, tah::BUYILGIDEREATILMAYANAMORTISMAN, 1,
        x.run.notExpensed ? get(t, tah::BUYILAYRILANAMORTISMAN, 1) : 0);
    rewrite(x, FileId::Tahakkuk);

    tasmoraRestore(x);
    fundStep(x);
    rewrite(x, FileId::Korvelan);
    return YearOutcome::Written;
}

YearOutcome laterYear(YearContext& x) {
    const char* t = x.tah();
    const int p = x.i - 1;
    if (x.run.year <= textNumber(getText(x.kvl(), kvl::DONEMYILI)) || p < 1) {
        return YearOutcome::Stopped;
    }
    coefficientLaterYear(x);

    const bool goOn = get(t, tah::BUYILAYRILANAMORTISMAN, p) > 0 || !noDepreciation(x) ||
                      get(t, tah::KALANNETDEGER, p) > 0 || adjustmentContinues(x);
    if (!goOn) {
        if (x.run.oneAsset) {
            x.warn(x.codeAsStored() + std::string(texts::PreviousYearNeeded));
        }
        return YearOutcome::Stopped;
    }
    if (get(t, tah::KALANNETDEGER, p) == 0) {
        if (adjustmentContinues(x)) {
            carryOnFullyDepreciated(x);
            return YearOutcome::Written;
        }
        if (x.run.oneAsset) {
            x.warn(x.codeAsStored() + std::string(texts::FullyDepreciated));
        }
        return YearOutcome::Stopped;
    }

    rateAndLife(x);
    switch (partYearRateAndLife(x)) {
    case RuleOutcome::NotBuilt:
        return YearOutcome::NotBuilt;
    case RuleOutcome::Stop:
        return YearOutcome::Stopped;
    default:
        break;
    }
    capAcceleratedRate(x);

    const ValuesBefore before = valuesBefore(x);
    const RuleOutcome typed = getText(x.kvl(), kvl::AMORTISMANAYIRMASEKLI) == "D"
                                  ? ordinaryLaterYear(x, before)
                                  : otherTypeLaterYear(x, before);
    if (typed == RuleOutcome::NotBuilt) {
        return YearOutcome::NotBuilt;
    }
    if (typed == RuleOutcome::Stop) {
        return YearOutcome::Stopped;
    }
    laterYearCommonEnd(x);
    return YearOutcome::Written;
}

void laterYearCommonEnd(YearContext& x) {
    char* t = x.tah();
    put(t, tah::MIKTAR, x.i, get(x.kvl(), kvl::KALANMIKTAR));
    scaleOrRound(x, get(t, tah::MIKTAR, x.i - 1));
    put(t, tah::KISTSONYILGIDEREATILAN, x.i,
        roundTo(get(t, tah::KISTSONYILGIDEREATILAN, x.i), x.run.unit));
    put(t, tah::BUYILGIDEREATILMAYANAMORTISMAN, x.i,
        x.run.notExpensed ? get(t, tah::BUYILAYRILANAMORTISMAN, x.i) : 0);
    setShort(t, tah::HESAPLANANAY, static_cast<std::int16_t>(x.run.month), x.i);
    rewrite(x, FileId::Tahakkuk);
    fundStep(x);
    rewrite(x, FileId::Korvelan);
}

} // namespace korvelan::engine
