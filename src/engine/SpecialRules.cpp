// The steps where buildings, land, vehicles, the previous-period mode and the TASMORA and
// RUVEL options depart from the ordinary yearly calculation. The program does not carry
// those rules yet: wherever one of them would apply, its step answers NotBuilt and the
// calculation writes nothing for the year, so no asset gets figures from the wrong rules.
#include "engine/YearCalculation.h"

#include "dictionary/Field.h"
#include "dictionary/Thread.h"

namespace korvelan::engine {

namespace kvl = dictionary::kvl;
using dictionary::getText;

RuleOutcome tasmoraConvert(YearContext& x) {
    return x.run.TASMORA ? RuleOutcome::NotBuilt : RuleOutcome::NotApplicable;
}

void tasmoraRestore(YearContext& x) {
    if (x.work.savedAmount != 0) {
        dictionary::setReal(x.kvl(), kvl::TUTAR, x.work.savedAmount);
        x.work.savedAmount = 0;
    }
}

RuleOutcome otherTypeFirstYear(YearContext&) {
    return RuleOutcome::NotBuilt;
}

RuleOutcome partYearRateAndLife(YearContext& x) {
    return getText(x.kvl(), kvl::KISTHESAPSEKLI) == "U" ? RuleOutcome::NotBuilt
                                                        : RuleOutcome::NotApplicable;
}

RuleOutcome otherTypeLaterYear(YearContext&, const ValuesBefore&) {
    return RuleOutcome::NotBuilt;
}

RuleOutcome ruvelCharge(YearContext&) {
    return RuleOutcome::NotBuilt;
}

YearOutcome previousPeriodFirstYear(YearContext&) {
    return YearOutcome::NotBuilt;
}

YearOutcome previousPeriodLaterYear(YearContext&) {
    return YearOutcome::NotBuilt;
}

} // namespace korvelan::engine
