// Vehicles: the first year's charge by part-year mode with the carry of the part of a
// full year's charge that the first year did not take, and the later years with the
// carry revalued and taken in the last year; the part-year mode 'U', which charges one
// month per calculation, runs one year longer and changes the rate and life of any type.
#include "engine/RuleSteps.h"

#include "platform/calendar/Calendar.h"
#include "platform/money/Money.h"
#include "runtime/Thread.h"

namespace korvelan::engine {

namespace deg = dictionary::deg;
namespace kvl = dictionary::kvl;
namespace otah = dictionary::otah;
namespace tah = dictionary::tah;
namespace yas = dictionary::yas;
using dictionary::getText;
using money::roundTo;

namespace {

// The year end of mode 'U': the charge absorbs the remaining value in the last month of
// the life. The accumulated depreciation stays as it was.
void absorbRemaining(char* t, int i) {
    put(t, tah::BUYILAYRILANAMORTISMAN, i,
        get(t, tah::BUYILAYRILANAMORTISMAN, i) + get(t, tah::KALANNETDEGER, i));
    put(t, tah::KALANNETDEGER, i, 0);
}

} // namespace

int monthsToFiscalYearEnd(std::int32_t purchaseDay, const char* yasRecord) {
    const int p = calendar::fromDayNumber(purchaseDay).month;
    const int b = textNumber(getText(yasRecord, yas::DONEMBASIAY));
    const int e = textNumber(getText(yasRecord, yas::DONEMSONUAY));
    return p >= b ? 12 - (p - b) : e - p + 1;
}

bool partYearRateAndLife(YearContext& x) {
    if (partYearMode(x) != "U") {
        return true;
    }
    const int bought = purchaseMonth(x);
    if (bought > 1) {
        // A purchase after the first fiscal month starts a life one year longer: the
        // first year is a part year, and each later year takes the rate of the year of
        // the life it stands for, the one before its own.
        x.work.L += 1;
        x.work.r = get(x.kvl(), kvl::AMORTISMANAYIRMAORANI, x.i - 1);
    }
    if (assetType(x) != "T") {
        return true;
    }
    if (x.work.L < x.i) {
        return false;
    }
    return !(x.work.L == x.i && bought > 1 && x.run.month > bought - 1);
}

void vehicleFirstYearCharge(YearContext& x) {
    char* t = x.tah();
    const std::string mode = partYearMode(x);
    const bool revalued = x.work.revalued != 0;
    const double r = x.work.r;
    const double f = monthsToFiscalYearEnd(dictionary::getDate(x.kvl(), kvl::ALIMTARIH), x.yas());
    const double n = x.run.month - purchaseMonth(x) + 1;
    const double amount = get(x.kvl(), kvl::TUTAR);
    const double base = revalued ? get(t, tah::YDSSABITKIYMETDEGERI, 1) : amount;
    const auto setCharge = [&](double v) {
        put(t, tah::BUYILAYRILANAMORTISMAN, 1, roundTo(v, x.run.unit));
    };
    if (noDepreciation(x)) {
        put(t, tah::BUYILAYRILANAMORTISMAN, 1, 0);
    } else if (mode == "Y") {
        setCharge(r / 100 * (base / 12 * f) / 12 * n);
    } else if (mode == "A" || mode == "O" || mode == "P") {
        setCharge(r / 100 * base / 12 * n);
    } else if (mode == "U" && revalued) {
        setCharge(r / 100 * base / 12);
    }

    const double charge = get(t, tah::BUYILAYRILANAMORTISMAN, 1);
    double carry = 0;
    if (!revalued) {
        // From the copy every mode carries, 'U' included.
        carry = mode == "U" && !x.fromCopy ? 0 : r / 100 * amount - charge;
    } else if (mode != "U") {
        carry = x.fromCopy ? r / 100 * get(t, tah::YDSSABITKIYMETDEGERI, 1) -
                                 get(t, tah::BUYILBIRIKMISAMORTISMAN, 1)
                           : r / 100 * amount - charge;
    }
    put(t, tah::KISTSONYILGIDEREATILAN, 1, carry);
}

void vehicleLaterYear(YearContext& x, const ValuesBefore& before) {
    char* t = x.tah();
    const int i = x.i;
    const int m = x.run.month;
    const double c = x.work.c;
    const std::string mode = partYearMode(x);
    const bool currencyChange = x.run.year == x.run.currencyYear;

    const ValuesAfter after = revalueValues(x, before);
    const double valueAfter = after.value;
    const double accumulatedAfter = after.accumulated;

    // v: the carry of an asset bought before the currency change, in new lira, as the
    // record holds it before this calculation.
    double& v = x.work.vehicleCarry;
    v = 0;
    if (!x.fromCopy && oldLiraPurchase(x)) {
        v = roundTo(get(t, tah::KISTSONYILGIDEREATILAN, i) / OldLiraPerNewLira, x.run.unit);
    }

    double oldNet = before.value - before.accumulated;
    double newNet = valueAfter - accumulatedAfter;
    if (mode == "O") {
        const double previousCarry = get(t, tah::KISTSONYILGIDEREATILAN, i - 1);
        double carry = previousCarry * c;
        if (x.fromCopy) {
            oldNet = i == 2 ? get(t, tah::YDOSABITKIYMETDEGERI, i) -
                                  get(t, tah::YDOAMORTISMANDEGERI, i) -
                                  get(t, tah::KISTSONYILGIDEREATILAN, i)
                            : get(t, tah::KALANNETDEGER, i - 1);
        } else {
            if (get(t, tah::YDSSABITKIYMETDEGERI, i - 1) > 0) {
                oldNet = get(t, tah::KALANNETDEGER, i - 1);
                if (currencyChange) {
                    oldNet = roundTo(oldNet / OldLiraPerNewLira, x.run.unit);
                }
            } else {
                oldNet = before.value - before.accumulated - v;
            }
            if (currencyChange) {
                carry = previousCarry / OldLiraPerNewLira * c;
            }
        }
        put(t, tah::KISTSONYILGIDEREATILAN, i, carry);
        newNet = valueAfter - (accumulatedAfter + carry);
    }
    put(t, tah::ESKINETDEGER, i, oldNet);
    put(t, tah::YENINETDEGER, i, newNet);
    double fund = 0;
    if (getText(x.deg(), deg::HESAPSEKLI) == "D") {
        fund = newNet - oldNet;
    }
    if ((x.run.year >= InflationBaseYear && adjustedBase(x) > 0) || x.fromCopy) {
        fund = 0;
    }
    put(t, tah::DEGERLEMEFONU, i, fund);
    put(t, tah::SABITKIYMETNETARTISI, i, valueAfter - before.value);

    // The charge: one month of the year in mode 'U', else the months calculated.
    const std::string how = method(x);
    const double months = mode == "U" ? 1 : m;
    const auto charge = [&](double base) {
        put(t, tah::BUYILAYRILANAMORTISMAN, i,
            roundTo(x.work.r / 100 * base / 12 * months, x.run.unit));
    };
    if (noDepreciation(x)) {
        put(t, tah::BUYILAYRILANAMORTISMAN, i, 0);
    } else if (how == "N") {
        charge(valueAfter);
    } else if (how == "H") {
        charge(newNet);
    }
    double accumulated = get(t, tah::BUYILAYRILANAMORTISMAN, i) + accumulatedAfter;
    if (mode == "U" && x.fromCopy) {
        // Monthly from the copy: one more month on what the copy had accumulated.
        accumulated = get(x.otah(), otah::BUYILBIRIKMISAMORTISMAN, i) * c +
                      get(t, tah::BUYILAYRILANAMORTISMAN, i);
    }
    put(t, tah::BUYILBIRIKMISAMORTISMAN, i, accumulated);
    put(t, tah::KALANNETDEGER, i, valueAfter - accumulated);

    if (mode == "P" && getText(x.deg(), deg::HESAPSEKLI) == "E" &&
        x.run.year >= InflationBaseYear) {
        const double carried = x.run.year == InflationBaseYear
                                   ? get(t, tah::DUZKISTSONYILGIDEREATILAN)
                                   : get(t, tah::KISTSONYILGIDEREATILAN, i - 1);
        put(t, tah::KISTSONYILGIDEREATILAN, i, carried * c);
    }

    const bool writeOff = writeOffApplies(x);
    if (!((i == x.work.L && !noDepreciation(x)) || writeOff)) {
        return;
    }
    const int bought = purchaseMonth(x);
    if (mode == "U") {
        if ((bought == 1 && m == 12) || writeOff) {
            absorbRemaining(t, i);
        }
        if (bought > 1 && m == bought - 1) {
            absorbRemaining(t, i);
        }
        return;
    }
    const bool whole = m == 12 || writeOff;
    if (mode == "O" || mode == "P") {
        // From the copy the year's carry element stands where v stands otherwise.
        const double extra = x.fromCopy ? get(t, tah::KISTSONYILGIDEREATILAN, i) : v;
        const double yearCharge = get(t, tah::BUYILAYRILANAMORTISMAN, i);
        const double remaining = get(t, tah::KALANNETDEGER, i);
        const double taken = roundTo(whole ? remaining + extra + yearCharge
                                           : (yearCharge + remaining + extra) / 12 * m,
                                     x.run.unit);
        put(t, tah::BUYILAYRILANAMORTISMAN, i, taken);
        if (mode == "P") {
            const double total = taken + accumulatedAfter - extra;
            put(t, tah::BUYILBIRIKMISAMORTISMAN, i, total);
            put(t, tah::KALANNETDEGER, i, whole ? 0 : valueAfter - (total + extra));
        } else {
            const double total = taken + accumulatedAfter;
            put(t, tah::BUYILBIRIKMISAMORTISMAN, i, total);
            put(t, tah::KALANNETDEGER, i, whole ? 0 : valueAfter - total);
        }
        return;
    }
    takeTheRest(x, whole);
}

} // namespace korvelan::engine
