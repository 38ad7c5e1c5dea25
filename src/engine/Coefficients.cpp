// The revaluation or inflation coefficient c of the calculated year. Up to 2004 it comes
// from dividing two months' index values (or from the annual revaluation rate); from 2005
// on the calculated month's value plus 1 is the coefficient of an inflation-adjusted year.
// A year recalculated from the previous-period copy divides by the index value of the
// month the copy was taken at.
#include "engine/YearCalculation.h"

#include "dictionary/Field.h"
#include "platform/money/Money.h"
#include "runtime/Thread.h"

#include <cmath>
#include <cstring>
#include <string>

namespace korvelan::engine {

namespace deg = dictionary::deg;
namespace kvl = dictionary::kvl;
using dictionary::FileId;
using dictionary::getByte;
using dictionary::getReal;
using dictionary::getShort;
using dictionary::getText;

namespace {

void clearCoefficients(YearContext& x) {
    x.thread.file(FileId::Degerleme).clear();
}

bool inflationKind(const YearContext& x) {
    return getText(x.deg(), deg::HESAPSEKLI) == "E";
}

} // namespace

bool revaluationWanted(const YearContext& x) {
    return x.run.revaluationAnswer && getByte(x.kvl(), kvl::DEGERLEME) == 0;
}

namespace {

// The record of a year as the driver gives it, or as the run read it before: a range run
// reads each year once.
bool readCoefficients(YearContext& x) {
    store::RecordFile& file = x.thread.file(FileId::Degerleme);
    CoefficientImages* images = x.run.coefficients;
    if (!images) {
        return x.thread.access(FileId::Degerleme).fetch(deg::KeyYil) == runtime::outcome::Done;
    }
    const std::string year = getText(x.deg(), deg::DEGERLEMEYILI);
    auto known = images->find(year);
    if (known == images->end()) {
        const bool found =
            x.thread.access(FileId::Degerleme).fetch(deg::KeyYil) == runtime::outcome::Done;
        known = images
                    ->emplace(year, found ? std::optional<std::string>(
                                                std::string(file.buffer(), file.length()))
                                          : std::nullopt)
                    .first;
    }
    if (!known->second) {
        return false;
    }
    std::memcpy(file.buffer(), known->second->data(), known->second->size());
    return true;
}

} // namespace

bool fetchCoefficients(YearContext& x, std::string_view yearText) {
    clearCoefficients(x);
    dictionary::setText(x.deg(), deg::DEGERLEMEYILI, yearText);
    if (readCoefficients(x)) {
        return true;
    }
    // Whatever year was missing, the message names the calculated one.
    clearCoefficients(x);
    x.warn(std::to_string(x.run.year) + std::string(texts::CoefficientsMissing));
    return false;
}

double indexRatio(double current, double base) {
    if (base == 0) {
        return 1;
    }
    const double ratio = money::roundTo(current / base, CoefficientUnit);
    return std::isfinite(ratio) ? ratio : 1;
}

namespace {

// From 2005 on: the calculated month's index value plus 1 in an inflation-adjusted year.
// The first year takes 1 in the purchase month, except when recalculated from the copy.
void coefficientFromMonth(YearContext& x, bool firstYear, bool purchaseMonthRule) {
    auto& w = x.work;
    const int m = x.run.month;
    if (inflationKind(x)) {
        w.c = getReal(x.deg(), deg::TEFEORANI, m) + 1;
        if (firstYear) {
            w.revalued = 1;
        }
    }
    if (firstYear && purchaseMonthRule && m == getShort(x.kvl(), kvl::DONEMAY)) {
        w.c = 1;
    }
}

} // namespace

void coefficientFirstYear(YearContext& x) {
    auto& w = x.work;
    w.c = 1;
    w.revalued = 0;
    if (!revaluationWanted(x)) {
        clearCoefficients(x);
        return;
    }
    const int m = x.run.month;
    if (x.run.year >= NewLiraRulesYear) {
        coefficientFromMonth(x, true, true);
        return;
    }
    fetchCoefficients(x, getText(x.kvl(), kvl::DONEMYILI));
    w.baseIndex = getReal(x.deg(), deg::TEFEORANI, getShort(x.kvl(), kvl::DONEMAY));
    fetchCoefficients(x, std::to_string(x.run.year));
    w.currentIndex = getReal(x.deg(), deg::TEFEORANI, m);
    if (inflationKind(x) && x.run.year >= InflationBaseYear) {
        w.c = indexRatio(w.currentIndex, w.baseIndex);
        w.revalued = 1;
    } else {
        w.c = 1;
    }
}

void coefficientLaterYear(YearContext& x) {
    auto& w = x.work;
    w.c = 1;
    if (!revaluationWanted(x)) {
        clearCoefficients(x);
        return;
    }
    const int m = x.run.month;
    if (x.run.year >= NewLiraRulesYear) {
        coefficientFromMonth(x, false, false);
        return;
    }
    fetchCoefficients(x, std::to_string(x.run.year - 1));
    w.baseIndex = getReal(x.deg(), deg::TEFEORANI, 12);
    fetchCoefficients(x, std::to_string(x.run.year));
    w.currentIndex = getReal(x.deg(), deg::TEFEORANI, m);
    if (inflationKind(x) && x.run.year >= InflationBaseYear) {
        w.c = indexRatio(w.currentIndex, w.baseIndex);
    } else {
        // A missing record reads as zeros, which gives 1.
        w.c = getReal(x.deg(), deg::DEGERLEMEORANI) / 100 + 1;
    }
}

void coefficientPreviousPeriod(YearContext& x, bool firstYear) {
    auto& w = x.work;
    w.c = 1;
    if (firstYear) {
        w.revalued = 0;
    }
    if (!revaluationWanted(x)) {
        clearCoefficients(x);
        return;
    }
    if (x.run.year >= NewLiraRulesYear) {
        coefficientFromMonth(x, firstYear, false);
        return;
    }
    // The base is the index value of the month the copy was taken at, in the record of
    // the year it was taken in; the buffer holds the calculated year's record here.
    fetchCoefficients(x, getText(x.deg(), deg::ONCEKIDONEMHESAPLANANYIL));
    w.baseIndex = getReal(x.deg(), deg::TEFEORANI, getShort(x.deg(), deg::ONCEKIDONEMHESAPLANANAY));
    fetchCoefficients(x, std::to_string(x.run.year));
    w.currentIndex = getReal(x.deg(), deg::TEFEORANI, x.run.month);
    if (inflationKind(x) && x.run.year >= InflationBaseYear) {
        w.c = indexRatio(w.currentIndex, w.baseIndex);
        if (firstYear) {
            w.revalued = 1;
        }
    } else if (!firstYear) {
        w.c = getReal(x.deg(), deg::DEGERLEMEORANI) / 100 + 1;
    }
}

} // namespace korvelan::engine
