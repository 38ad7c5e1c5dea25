// The previous-period mode: a year recalculated from the copy of the accrual record taken
// at the end of an earlier calculation period. The year's calculations run as usual from
// the copy's revalued values, with the coefficient from the month the copy was taken at,
// no fund, no write-off, and the quantity scaled from the copy's quantity.
#include "engine/RuleSteps.h"

#include "runtime/Thread.h"

namespace korvelan::engine {

namespace otah = dictionary::otah;

ValuesBefore valuesFromCopy(const YearContext& x) {
    return {get(x.otah(), otah::YDSSABITKIYMETDEGERI, x.i),
            get(x.otah(), otah::YDSAMORTISMANDEGERI, x.i)};
}

YearOutcome previousPeriodFirstYear(YearContext& x) {
    x.fromCopy = true;
    return firstYear(x);
}

YearOutcome previousPeriodLaterYear(YearContext& x) {
    x.fromCopy = true;
    return laterYear(x);
}

} // namespace korvelan::engine
