// The two rules of the rate table. The rules are decimal: a rate or life of 14.28 or 4.2
// means exactly that, and a remainder such as 100 - 6 × 14.28 must come out as the double
// nearest 14.32, not as the sum of six binary approximations. So rates and lives are taken
// as whole millionths, the rules run in integers, and each result is one correctly rounded
// division of an exact integer (the nearest double to the decimal result).
#include "runtime/RateTable.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/money/Money.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace korvelan::runtime {

namespace {

namespace kvl = dictionary::kvl;

constexpr std::int64_t Scale = 1'000'000; // millionths
// Values beyond this are no rate or life of any table; the limit keeps the integers small.
constexpr double Largest = 1e9;

std::optional<std::int64_t> millionths(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= Largest) {
        return std::nullopt;
    }
    return std::llround(money::roundTo(value, 0.000001) * static_cast<double>(Scale));
}

double fromMillionths(std::int64_t value) {
    return static_cast<double>(value) / static_cast<double>(Scale);
}

void setRate(char* asset, std::int64_t year, std::int64_t value) {
    if (year >= 1 && year <= RateTableYears) {
        dictionary::setReal(asset, kvl::AMORTISMANAYIRMAORANI, fromMillionths(value),
                            static_cast<int>(year));
    }
}

void clearRates(char* asset) {
    for (int year = 1; year <= RateTableYears; ++year) {
        dictionary::setReal(asset, kvl::AMORTISMANAYIRMAORANI, 0, year);
    }
}

bool byHand(const char* asset) {
    return dictionary::getByte(asset, kvl::AMORTIMANORANELLEGIR) != 0;
}

// The life a rate gives: total / rate, raised to the next whole number when it has a
// fraction. None for a rate of 0 or less.
std::optional<std::int64_t> lifeOfRate(const char* asset, double rate) {
    const auto r = millionths(rate);
    if (!r || *r <= 0) {
        return std::nullopt;
    }
    const std::int64_t total = rateTableTotal(asset) * Scale;
    return (total + *r - 1) / *r;
}

} // namespace

int rateTableTotal(const char* asset) {
    return dictionary::getText(asset, kvl::HESAPSEKLI) == "H" ? 200 : 100;
}

RateTableOutcome ratesFromRate(char* asset, double rate) {
    if (byHand(asset)) {
        return RateTableOutcome::ByHand;
    }
    const auto life = lifeOfRate(asset, rate);
    if (!life) {
        return RateTableOutcome::NoRate;
    }
    const std::int64_t r = *millionths(rate);
    const std::int64_t total = rateTableTotal(asset) * Scale;
    clearRates(asset);
    dictionary::setReal(asset, kvl::AMORTISMANERITMEYILI, static_cast<double>(*life));
    for (std::int64_t year = 1; year < *life && year <= RateTableYears; ++year) {
        setRate(asset, year, r);
    }
    if (*life <= RateTableYears) {
        // The sum of the years before the last; a rate of the total or more makes the one
        // year the total, or what is left of it (a negative rate).
        const std::int64_t sum = *life == 1 ? r : (*life - 1) * r;
        setRate(asset, *life, sum == total ? total : total - sum);
    }
    return RateTableOutcome::Built;
}

RateTableOutcome ratesFromLife(char* asset) {
    if (byHand(asset)) {
        return RateTableOutcome::ByHand;
    }
    clearRates(asset);
    const auto life = millionths(dictionary::getReal(asset, kvl::AMORTISMANERITMEYILI));
    if (!life || *life < Scale) {
        // INT(L - 1) is 0 or less and INT(L) outside the table: the table stays all zero.
        return RateTableOutcome::Built;
    }
    const std::int64_t total = rateTableTotal(asset);
    const std::int64_t last = *life / Scale;             // INT(L)
    const std::int64_t before = (*life - Scale) / Scale; // INT(L - 1)
    // INT(total / L × 100) in hundredths, then as millionths.
    const std::int64_t each = (total * 100 * Scale / *life) * (Scale / 100);
    for (std::int64_t year = 1; year <= before && year <= RateTableYears; ++year) {
        setRate(asset, year, each);
    }
    const std::int64_t sum = before * each;
    setRate(asset, last, sum == total * Scale ? total * Scale : total * Scale - sum);
    return RateTableOutcome::Built;
}

bool rateFitsTable(const char* asset, double rate) {
    const auto life = lifeOfRate(asset, rate);
    return life && *life >= 1 && *life <= RateTableYears;
}

bool lifeFitsTable(double life) {
    return life >= 1 && life < RateTableYears + 1;
}

} // namespace korvelan::runtime
