// Buildings and land in later years. Old-method buildings are charged on the historical
// amount within their life; new-method buildings as ordinary assets, optionally beyond
// their life at the first year's rate; land as ordinary assets on the historical amount,
// charged in full in its last year. An asset bought before the currency change is charged
// on its purchase amount in new lira in every year from the change on.
#include "engine/RuleSteps.h"

#include "platform/money/Money.h"
#include "runtime/Thread.h"

namespace korvelan::engine {

namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
using dictionary::getByte;

namespace {

// The charge on the historical amount: r of the amount ('N') or of the amount less the
// earlier charges ('H'); another method letter leaves the charge element as it is.
void chargeOnHistoricalAmount(YearContext& x, double amount, double lessForAccelerated) {
    const std::string how = method(x);
    if (noDepreciation(x)) {
        put(x.tah(), tah::BUYILAYRILANAMORTISMAN, x.i, 0);
    } else if (how == "N") {
        put(x.tah(), tah::BUYILAYRILANAMORTISMAN, x.i, monthsCharge(x, amount));
    } else if (how == "H") {
        put(x.tah(), tah::BUYILAYRILANAMORTISMAN, x.i,
            monthsCharge(x, amount - lessForAccelerated));
    }
}

void oldMethodBuilding(YearContext& x, const ValuesBefore& before) {
    if (x.work.L < x.i) {
        // Past its life the year is recorded with what element i holds.
        if (x.run.oneAsset) {
            x.warn(x.codeAsStored() + std::string(texts::BuildingLifeEnded));
        }
        return;
    }
    revalueLaterYear(x, before);
    if (!x.fromCopy && x.run.year == InflationBaseYear && adjustedBase(x) > 0) {
        const double adjusted = get(x.tah(), tah::DUZELTMEYEESASTUTAR);
        chargeOnHistoricalAmount(x, adjusted, get(x.tah(), tah::BINADUZDEGERLENMEMISBIRAMORT));
    } else {
        chargeOnHistoricalAmount(x, purchaseAmountOfYear(x), earlierCharges(x));
    }
    accumulateAndRemain(x);
}

void newMethodBuilding(YearContext& x, const ValuesBefore& before) {
    const bool goOn = x.run.buildingContinue;
    if (x.work.L <= x.i && goOn) {
        // Beyond its life the building goes on at the first year's rate, as the table
        // holds it.
        x.work.r = get(x.kvl(), kvl::AMORTISMANAYIRMAORANI, 1);
    }
    revalueLaterYear(x, before);
    chargeAsOrdinary(x);
    accumulateAndRemain(x);
    const bool whole = x.run.month == 12;
    if (x.i == x.work.L && !goOn) {
        takeTheRest(x, whole);
    } else if (get(x.tah(), tah::KALANNETDEGER, x.i) < 0) {
        takeTheRest(x, whole);
    }
}

} // namespace

double earlierCharges(const YearContext& x) {
    const bool convert = oldLiraPurchase(x);
    const int first = firstFiscalYear(x);
    double sum = 0;
    for (int k = 1; k < x.i; ++k) {
        const double charge = get(x.tah(), tah::BUYILAYRILANAMORTISMAN, k);
        const bool oldLira = convert && first + k - 1 < x.run.currencyYear;
        sum += oldLira ? charge / OldLiraPerNewLira : charge;
    }
    return sum;
}

void buildingLaterYear(YearContext& x, const ValuesBefore& before) {
    if (getByte(x.kvl(), kvl::BINAYENIHESAP) == 0) {
        oldMethodBuilding(x, before);
    } else {
        newMethodBuilding(x, before);
    }
}

void landLaterYear(YearContext& x, const ValuesBefore& before) {
    revalueLaterYear(x, before);
    chargeOnHistoricalAmount(x, purchaseAmountOfYear(x), earlierCharges(x));
    accumulateAndRemain(x);
    // The last year takes the rest whatever the flags and the write-off say.
    if (x.i == x.work.L) {
        takeTheRest(x, x.run.month == 12);
    }
}

} // namespace korvelan::engine
