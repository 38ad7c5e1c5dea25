// The two options of the calculation windows. TASMORA takes the first year of an asset
// bought before 2005 on its purchase amount in new lira, without changing the stored
// amount; RUVEL spreads the revalued net value of a later year over the asset's new life.
#include "engine/RuleSteps.h"

#include "platform/calendar/Calendar.h"
#include "platform/money/Money.h"
#include "runtime/Thread.h"

namespace korvelan::engine {

namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
using money::roundTo;

namespace {

inline constexpr int TasmoraLimitYear = 2005; // purchases before 1 January are converted

} // namespace

void tasmoraConvert(YearContext& x) {
    x.work.amountConverted = false;
    if (!x.run.TASMORA || x.fromCopy) {
        return;
    }
    const std::int32_t bought = dictionary::getDate(x.kvl(), kvl::ALIMTARIH);
    if (bought >= calendar::dayNumber(TasmoraLimitYear, 1, 1)) {
        return;
    }
    x.work.savedAmount = get(x.kvl(), kvl::TUTAR);
    put(x.kvl(), kvl::TUTAR, 1, roundTo(x.work.savedAmount / OldLiraPerNewLira, x.run.unit));
    x.work.amountConverted = true;
}

void tasmoraRestore(YearContext& x) {
    // Only what this calculation converted goes back: the saved amount of an earlier
    // asset of a range run must never reach this one.
    if (x.work.amountConverted) {
        put(x.kvl(), kvl::TUTAR, 1, x.work.savedAmount);
    }
    x.work.amountConverted = false;
    x.work.savedAmount = 0;
}

bool ruvelCharge(YearContext& x) {
    const std::string how = method(x);
    const double newLife = get(x.kvl(), kvl::YAMORTISMANERITMEYILI);
    // Without a new life there is nothing to spread over: the rate table holds.
    if (noDepreciation(x) || (how != "N" && how != "H") || !(newLife > 0)) {
        return false;
    }
    put(x.tah(), tah::BUYILAYRILANAMORTISMAN, x.i,
        roundTo(1 / newLife * get(x.tah(), tah::YENINETDEGER, x.i) / 12 * x.run.month, x.run.unit));
    return true;
}

} // namespace korvelan::engine
