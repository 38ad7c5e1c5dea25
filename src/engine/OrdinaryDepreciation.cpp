// The yearly depreciation of an ordinary asset, and the frame every asset type's year
// runs in: the first year, a later year with its checks on the previous year and the
// carrying-on of a fully depreciated asset, the common end (quantity scaling, rounding,
// the month), the accumulated revaluation fund, and the steps other types share.
// Values stay unrounded until a rule rounds them; formulas are evaluated left to right.
#include "engine/RuleSteps.h"

#include "engine/RunSupport.h"
#include "platform/money/Money.h"
#include "platform/text/Text.h"
#include "runtime/Thread.h"
#include "runtime/WriteFailures.h"

#include <array>

namespace korvelan::engine {

namespace deg = dictionary::deg;
namespace kvl = dictionary::kvl;
namespace otah = dictionary::otah;
namespace tah = dictionary::tah;
using dictionary::FileId;
using dictionary::getByte;
using dictionary::getShort;
using dictionary::getText;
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

void rewrite(YearContext& x, FileId id) {
    // A range run writes the asset once, after its calculation, with the quantity left
    // today; the fund set here goes with it.
    if (id == FileId::Korvelan && !x.run.oneAsset) {
        return;
    }
    store::RecordFile& file = x.thread.file(id);
    x.failures.check(file, file.putChanges());
}

bool ordinaryType(const std::string& type) {
    return type == "D" || type == "A" || type == "B";
}

// The twelve arrays at i scaled by divisor to the remaining quantity, or only rounded.
void scaleOrRound(YearContext& x, bool scale, double divisor) {
    const double remaining = get(x.kvl(), kvl::KALANMIKTAR);
    for (const FieldDef* f : ScaledArrays) {
        const double v = get(x.tah(), *f, x.i);
        put(x.tah(), *f, x.i, roundTo(scale ? v / divisor * remaining : v, x.run.unit));
    }
}

// The later year's quantity rule: scaled from the quantity the previous year (or, from
// the copy, the copied year) was calculated for when the quantity left differs; with
// nothing to divide by, only rounded.
void scaleLaterYear(YearContext& x) {
    const double remaining = get(x.kvl(), kvl::KALANMIKTAR);
    if (x.fromCopy) {
        const double copied = get(x.otah(), otah::MIKTAR, x.i);
        scaleOrRound(x, remaining != copied && copied != 0, copied);
        return;
    }
    const double previous = get(x.tah(), tah::MIKTAR, x.i - 1);
    scaleOrRound(x, remaining != get(x.kvl(), kvl::MIKTAR) && previous != 0, previous);
}

// The first year's value assignments when the coefficient applies: from the purchase
// amount, or from the copy's revalued values when recalculated from the copy.
void assignFirstYearValues(YearContext& x) {
    char* t = x.tah();
    double valueBefore = get(x.kvl(), kvl::TUTAR);
    if (x.fromCopy) {
        valueBefore = get(x.otah(), otah::YDSSABITKIYMETDEGERI, 1);
        double accumulatedBefore = get(x.otah(), otah::YDSAMORTISMANDEGERI, 1);
        if (accumulatedBefore == 0) {
            accumulatedBefore = get(x.otah(), otah::BUYILAYRILANAMORTISMAN, 1);
        }
        put(t, tah::YDOAMORTISMANDEGERI, 1, accumulatedBefore);
        put(t, tah::YDSAMORTISMANDEGERI, 1, accumulatedBefore * x.work.c);
    } else {
        put(t, tah::YDOAMORTISMANDEGERI, 1, 0);
    }
    put(t, tah::YDOSABITKIYMETDEGERI, 1, valueBefore);
    put(t, tah::YDSSABITKIYMETDEGERI, 1, valueBefore * x.work.c);
    put(t, tah::ESKINETDEGER, 1, valueBefore);
    put(t, tah::YENINETDEGER, 1, get(t, tah::YDSSABITKIYMETDEGERI, 1));
    put(t, tah::DEGERLEMEFONU, x.i, 0);
    put(t, tah::SABITKIYMETNETARTISI, 1, get(t, tah::YDSSABITKIYMETDEGERI, 1) - valueBefore);
}

// The first year's charge of ordinary assets, land and buildings.
void ordinaryFirstYearCharge(YearContext& x) {
    char* t = x.tah();
    if (noDepreciation(x)) {
        put(t, tah::BUYILAYRILANAMORTISMAN, 1, 0);
    } else if (x.work.revalued == 0) {
        put(t, tah::BUYILAYRILANAMORTISMAN, 1, monthsCharge(x, get(x.kvl(), kvl::TUTAR)));
    } else if (method(x) == "N") {
        put(t, tah::BUYILAYRILANAMORTISMAN, 1,
            monthsCharge(x, get(t, tah::YDSSABITKIYMETDEGERI, 1)));
    } else if (method(x) == "H") {
        put(t, tah::BUYILAYRILANAMORTISMAN, 1, monthsCharge(x, get(t, tah::YENINETDEGER, 1)));
    }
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
// recorded, and nothing else of the year is. From the copy the values start from the
// copy's, and neither the quantity nor the scaling is recorded.
void carryOnFullyDepreciated(YearContext& x) {
    char* t = x.tah();
    const int p = x.i - 1;
    double valueBefore = 0;
    double accumulatedBefore = 0;
    if (x.fromCopy) {
        valueBefore = roundTo(get(x.otah(), otah::YDSSABITKIYMETDEGERI, x.i), CarriedValueUnit);
        accumulatedBefore =
            roundTo(get(x.otah(), otah::BUYILBIRIKMISAMORTISMAN, x.i), CarriedValueUnit);
    } else if (x.run.year == InflationBaseYear) {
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
    if (!x.fromCopy) {
        const double remaining = get(x.kvl(), kvl::KALANMIKTAR);
        put(t, tah::MIKTAR, x.i, remaining);
        const double previous = get(t, tah::MIKTAR, p);
        if (remaining != get(x.kvl(), kvl::MIKTAR)) {
            scaleOrRound(x, previous != 0, previous);
        }
    }
    rewrite(x, FileId::Tahakkuk);
}

// The revaluation, charge and year end of an ordinary asset in a later year.
void ordinaryLaterYear(YearContext& x, const ValuesBefore& before) {
    revalueLaterYear(x, before);
    chargeAsOrdinary(x);
    accumulateAndRemain(x);
    const bool writeOff = writeOffApplies(x);
    if ((x.i == x.work.L && !noDepreciation(x)) || writeOff) {
        takeTheRest(x, x.run.month == 12 || writeOff);
    }
}

} // namespace

// --- Steps shared by the types ----------------------------------------------------------------

bool noDepreciation(const YearContext& x) {
    return getByte(x.kvl(), kvl::AMORTISMANAYIRMA) != 0;
}

std::string method(const YearContext& x) {
    return getText(x.kvl(), kvl::HESAPSEKLI);
}

std::string assetType(const YearContext& x) {
    return getText(x.kvl(), kvl::AMORTISMANAYIRMASEKLI);
}

std::string partYearMode(const YearContext& x) {
    return getText(x.kvl(), kvl::KISTHESAPSEKLI);
}

int firstFiscalYear(const YearContext& x) {
    return firstFiscalYear(x.kvl());
}

int purchaseMonth(const YearContext& x) {
    return getShort(x.kvl(), kvl::DONEMAY);
}

double monthsCharge(const YearContext& x, double base) {
    return roundTo(x.work.r / 100 * base / 12 * x.run.month, x.run.unit);
}

double adjustedBase(const YearContext& x) {
    return get(x.tah(), tah::DUZELTMEYEESASTUTAR) +
           get(x.tah(), tah::DUZELTILMISBIRIKMISAMORTISMAN);
}

bool adjustmentContinues(const YearContext& x) {
    return getByte(x.deg(), deg::KALANSIFIRENFDEVAM) != 0 &&
           getText(x.deg(), deg::HESAPSEKLI) == "E" && x.run.year >= InflationBaseYear;
}

bool oldLiraPurchase(const YearContext& x) {
    return x.run.year >= x.run.currencyYear &&
           text::compare(getText(x.kvl(), kvl::DONEMYILI), x.run.currencyYearText) < 0;
}

double purchaseAmountOfYear(const YearContext& x) {
    const double amount = get(x.kvl(), kvl::TUTAR);
    return oldLiraPurchase(x) ? amount / OldLiraPerNewLira : amount;
}

bool writeOffApplies(const YearContext& x) {
    return !x.fromCopy && x.run.year == textNumber(getText(x.kvl(), kvl::SIFIRLAMAYILI)) &&
           getShort(x.kvl(), kvl::SIFIRLAMAAYI) <= x.run.month;
}

ValuesAfter revalueValues(YearContext& x, const ValuesBefore& before) {
    char* t = x.tah();
    const int i = x.i;
    const double c = x.work.c;
    put(t, tah::YDOSABITKIYMETDEGERI, i, before.value);
    put(t, tah::YDOAMORTISMANDEGERI, i, before.accumulated);
    put(t, tah::YDSSABITKIYMETDEGERI, i, before.value * c);
    put(t, tah::YDSAMORTISMANDEGERI, i, before.accumulated * c);
    const ValuesAfter after{get(t, tah::YDSSABITKIYMETDEGERI, i),
                            get(t, tah::YDSAMORTISMANDEGERI, i)};
    put(t, tah::AMORTISMANFARKI, i, after.accumulated - before.accumulated);
    return after;
}

void revalueLaterYear(YearContext& x, const ValuesBefore& before) {
    char* t = x.tah();
    const int i = x.i;
    const ValuesAfter after = revalueValues(x, before);
    put(t, tah::ESKINETDEGER, i, before.value - before.accumulated);
    put(t, tah::YENINETDEGER, i, after.value - after.accumulated);
    double fund = 0;
    if (getText(x.deg(), deg::HESAPSEKLI) == "D") {
        fund = get(t, tah::YENINETDEGER, i) - get(t, tah::ESKINETDEGER, i);
    }
    if ((x.run.year >= InflationBaseYear && adjustedBase(x) > 0) || x.fromCopy) {
        fund = 0;
    }
    put(t, tah::DEGERLEMEFONU, i, fund);
    put(t, tah::SABITKIYMETNETARTISI, i, after.value - before.value);
}

void chargeAsOrdinary(YearContext& x) {
    char* t = x.tah();
    const std::string how = method(x);
    if (noDepreciation(x)) {
        put(t, tah::BUYILAYRILANAMORTISMAN, x.i, 0);
    } else if (x.run.RUVEL && ruvelCharge(x)) {
        return;
    } else if (how == "N") {
        put(t, tah::BUYILAYRILANAMORTISMAN, x.i,
            monthsCharge(x, get(t, tah::YDSSABITKIYMETDEGERI, x.i)));
    } else if (how == "H") {
        put(t, tah::BUYILAYRILANAMORTISMAN, x.i, monthsCharge(x, get(t, tah::YENINETDEGER, x.i)));
    }
}

void accumulateAndRemain(YearContext& x) {
    char* t = x.tah();
    put(t, tah::BUYILBIRIKMISAMORTISMAN, x.i,
        get(t, tah::BUYILAYRILANAMORTISMAN, x.i) + get(t, tah::YDSAMORTISMANDEGERI, x.i));
    put(t, tah::KALANNETDEGER, x.i,
        get(t, tah::YDSSABITKIYMETDEGERI, x.i) - get(t, tah::BUYILBIRIKMISAMORTISMAN, x.i));
}

void takeTheRest(YearContext& x, bool whole) {
    char* t = x.tah();
    const int i = x.i;
    const double charge = get(t, tah::BUYILAYRILANAMORTISMAN, i);
    const double remaining = get(t, tah::KALANNETDEGER, i);
    const double taken =
        roundTo(whole ? charge + remaining : (charge + remaining) / 12 * x.run.month, x.run.unit);
    put(t, tah::BUYILAYRILANAMORTISMAN, i, taken);
    put(t, tah::BUYILBIRIKMISAMORTISMAN, i, taken + get(t, tah::YDSAMORTISMANDEGERI, i));
    put(t, tah::KALANNETDEGER, i,
        whole ? 0 : get(t, tah::YDSSABITKIYMETDEGERI, i) - get(t, tah::BUYILBIRIKMISAMORTISMAN, i));
}

// --- The yearly calculations --------------------------------------------------------------------

void fundStep(YearContext& x) {
    double sum = 0;
    for (int k = 1; k <= FundIndexLimit; ++k) {
        sum += get(x.tah(), tah::DEGERLEMEFONU, k);
    }
    put(x.kvl(), kvl::BIRIKMISDEGERLEMEFONU, 1, sum - get(x.kvl(), kvl::SERMAYEAKTARILANFON));
}

YearOutcome firstYear(YearContext& x) {
    char* t = x.tah();
    const int m = x.run.month;
    if (m < purchaseMonth(x)) {
        return YearOutcome::Stopped;
    }
    if (x.fromCopy) {
        coefficientPreviousPeriod(x, true);
    } else {
        coefficientFirstYear(x);
    }
    rateAndLife(x);
    capAcceleratedRate(x);
    tasmoraConvert(x);

    // Values and charge. A type letter no rule knows gets neither: the year is recorded
    // from what the record already holds (the copy's values excepted).
    const std::string type = assetType(x);
    const bool vehicle = type == "T";
    const bool revalued = x.work.revalued != 0;
    if (revalued && (x.fromCopy || ordinaryType(type) || vehicle)) {
        assignFirstYearValues(x);
    }
    if (ordinaryType(type)) {
        ordinaryFirstYearCharge(x);
    } else if (vehicle) {
        vehicleFirstYearCharge(x);
    }

    const double amount = get(x.kvl(), kvl::TUTAR);
    const double remainingQuantity = get(x.kvl(), kvl::KALANMIKTAR);
    const double charge = get(t, tah::BUYILAYRILANAMORTISMAN, 1);
    const double carry = vehicle ? get(t, tah::KISTSONYILGIDEREATILAN, 1) : 0;
    const std::string mode = vehicle ? partYearMode(x) : std::string();
    double accumulated = charge;
    if (mode == "P") {
        accumulated = charge + carry;
    } else if (mode == "U" && x.fromCopy) {
        accumulated = get(x.otah(), otah::BUYILBIRIKMISAMORTISMAN, 1) * x.work.c + charge;
    }
    const double base = revalued ? get(t, tah::YENINETDEGER, 1) : amount;
    put(t, tah::MIKTAR, 1, remainingQuantity);
    put(t, tah::BUYILBIRIKMISAMORTISMAN, 1, accumulated);
    put(t, tah::KALANNETDEGER, 1, mode == "O" ? base - (accumulated + carry) : base - accumulated);

    // Scaled to the quantity left. The carry is never scaled: the record keeps it whole and
    // mode 'O' subtracts it whole from every later year's new net value, so the remaining
    // value of mode 'O' sheds the carry once more before it is scaled.
    const double divisor = x.fromCopy ? get(x.otah(), otah::MIKTAR, 1) : get(x.kvl(), kvl::MIKTAR);
    if (remainingQuantity != divisor && divisor != 0) {
        const auto scale = [&](double v) {
            return roundTo(v / divisor * remainingQuantity, x.run.unit);
        };
        const auto scaled = [&](const FieldDef& f) { put(t, f, 1, scale(get(t, f, 1))); };
        scaled(tah::BUYILBIRIKMISAMORTISMAN);
        const double remainingValue = get(t, tah::KALANNETDEGER, 1);
        put(t, tah::KALANNETDEGER, 1, scale(mode == "O" ? remainingValue - carry : remainingValue));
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
    if (!x.fromCopy) {
        setShort(t, tah::HESAPLANANAY, static_cast<std::int16_t>(m), 1);
    }
    // The not-expensed value is the year's charge as recorded.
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
    if (x.run.year <= firstFiscalYear(x) || p < 1) {
        return YearOutcome::Stopped;
    }
    if (x.fromCopy) {
        coefficientPreviousPeriod(x, false);
    } else {
        coefficientLaterYear(x);
    }

    const bool goOn = get(t, tah::BUYILAYRILANAMORTISMAN, p) > 0 || !noDepreciation(x) ||
                      get(t, tah::KALANNETDEGER, p) > 0 || (!x.fromCopy && adjustmentContinues(x));
    if (!goOn) {
        if (x.run.oneAsset) {
            x.warn(x.codeAsStored() + std::string(x.fromCopy ? texts::PreviousYearNeededFromCopy
                                                             : texts::PreviousYearNeeded));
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
    if (!partYearRateAndLife(x)) {
        return YearOutcome::Stopped;
    }
    capAcceleratedRate(x);

    const ValuesBefore before = x.fromCopy ? valuesFromCopy(x) : valuesBefore(x);
    const std::string type = assetType(x);
    if (type == "D") {
        ordinaryLaterYear(x, before);
    } else if (type == "B") {
        buildingLaterYear(x, before);
    } else if (type == "A") {
        landLaterYear(x, before);
    } else if (type == "T") {
        vehicleLaterYear(x, before);
    }
    // A type letter no rule knows: the year is recorded with what element i holds.
    laterYearCommonEnd(x);
    return YearOutcome::Written;
}

void laterYearCommonEnd(YearContext& x) {
    char* t = x.tah();
    put(t, tah::MIKTAR, x.i, get(x.kvl(), kvl::KALANMIKTAR));
    scaleLaterYear(x);
    if (!x.fromCopy) {
        put(t, tah::KISTSONYILGIDEREATILAN, x.i,
            roundTo(get(t, tah::KISTSONYILGIDEREATILAN, x.i), x.run.unit));
    }
    // The not-expensed value is the year's charge as recorded, scaled with the others.
    put(t, tah::BUYILGIDEREATILMAYANAMORTISMAN, x.i,
        x.run.notExpensed ? get(t, tah::BUYILAYRILANAMORTISMAN, x.i) : 0);
    setShort(t, tah::HESAPLANANAY, static_cast<std::int16_t>(x.run.month), x.i);
    rewrite(x, FileId::Tahakkuk);
    fundStep(x);
    rewrite(x, FileId::Korvelan);
}

} // namespace korvelan::engine
