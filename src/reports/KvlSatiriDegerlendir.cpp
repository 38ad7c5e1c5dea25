// The evaluation of one asset for a year-based report line, in its seventeen steps (the
// last, the line itself, is the runner's). Arrays are indexed by the asset's year index
// i = report year - KVL:DONEMYILI + 1; only years 1 to 74 are reported.
#include "reports/KvlSatiriDegerlendir.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "engine/RunSupport.h"
#include "engine/YearCalculation.h"
#include "platform/calendar/Calendar.h"
#include "platform/evaluator/Bindings.h"
#include "platform/evaluator/Value.h"
#include "platform/money/Money.h"
#include "platform/text/Text.h"
#include "runtime/Thread.h"

#include <cmath>

namespace korvelan::reports {

namespace deg = dictionary::deg;
namespace kvl = dictionary::kvl;
namespace otah = dictionary::otah;
namespace sde = dictionary::sde;
namespace tah = dictionary::tah;
namespace yas = dictionary::yas;
using dictionary::FileId;
using dictionary::getDate;
using dictionary::getReal;
using dictionary::getText;
using dictionary::setReal;
using dictionary::setText;
using store::FieldDef;

namespace {

constexpr int LastReportedIndex = 74;
// Amounts of fiscal years before this one are old lira.
constexpr int CurrencyChangeYear = 2005;
constexpr double OldLiraPerNewLira = 1'000'000;
constexpr double Kurus = 0.01;
// The type letter of land, which is never written off.
constexpr std::string_view LandType = "A";

// The accrual arrays converted at the last year with accumulated depreciation.
const FieldDef* const ConvertedArrays[] = {
    &tah::YDOSABITKIYMETDEGERI, &tah::YDOAMORTISMANDEGERI,   &tah::YDSSABITKIYMETDEGERI,
    &tah::YDSAMORTISMANDEGERI,  &tah::AMORTISMANFARKI,       &tah::ESKINETDEGER,
    &tah::YENINETDEGER,         &tah::DEGERLEMEFONU,         &tah::SABITKIYMETNETARTISI,
    &tah::BUYILAYRILANAMORTISMAN, &tah::KALANNETDEGER, &tah::BUYILGIDEREATILMAYANAMORTISMAN,
    &tah::BUYILBIRIKMISAMORTISMAN,
};
// The accrual's adjustment values, old lira by nature (they belong to 2004).
const FieldDef* const AdjustmentValues[] = {
    &tah::DUZELTMEYEESASTUTAR,
    &tah::DUZELTILMISBIRIKMISAMORTISMAN,
    &tah::DUZKISTSONYILGIDEREATILAN,
    &tah::BINADUZDEGERLENMEMISBIRAMORT,
};
// The amounts of an asset bought before the currency change, and of its exit record.
const FieldDef* const AssetAmounts[] = {
    &kvl::BIRIMTUTAR,          &kvl::TUTAR, &kvl::BIRIKMISDEGERLEMEFONU,
    &kvl::SERMAYEAKTARILANFON, &kvl::ENFLASYONAESASBIRIMTUTAR,
};
const FieldDef* const ExitAmounts[] = {
    &sde::ILKALIMBEDELI, &sde::BIRIKMISAMORTISMANFARKI, &sde::BIRIKMISDEGERLEMEFONU,
    &sde::TOPLAM,        &sde::GIDEREATILMAYANAMORTISMAN,
};
// The values an asset written off shows in proportion to what is left of it: every value
// array but the quantity and the depreciation difference.
const FieldDef* const RescaledArrays[] = {
    &tah::YDOSABITKIYMETDEGERI,       &tah::YDOAMORTISMANDEGERI,
    &tah::YDSSABITKIYMETDEGERI,       &tah::YDSAMORTISMANDEGERI,
    &tah::ESKINETDEGER,               &tah::YENINETDEGER,
    &tah::DEGERLEMEFONU,              &tah::SABITKIYMETNETARTISI,
    &tah::BUYILAYRILANAMORTISMAN,     &tah::DOVIZBUYILAYRILANAMORTISMAN,
    &tah::BUYILBIRIKMISAMORTISMAN,    &tah::DOVIZBUYILBIRIKMISAMORTISMAN,
    &tah::KALANNETDEGER,              &tah::KALANDOVIZDEGER,
    &tah::KISTSONYILGIDEREATILAN,
};

// The expressions a value column takes in place of a 0 in its last year.
constexpr std::string_view AdjustedAccumulated = "Tah:DuzeltilmisBirikmisAmortisman";
constexpr std::string_view Accumulated = "Tah:BuYilBirikmisAmortisman[";
constexpr std::string_view CurrencyAccumulated = "Tah:DovizBuYilBirikmisAmortisman[";
constexpr std::string_view CurrencyMark = "DOVIZ";

// An old-lira amount in new lira, to the kuruş.
double toNewLira(double oldLira) {
    return money::roundTo(oldLira / OldLiraPerNewLira, Kurus);
}

void convertField(char* rec, const FieldDef& field, int index = 1) {
    setReal(rec, field, toNewLira(getReal(rec, field, index)), index);
}

int yearOf(std::int32_t day) {
    return day == 0 ? 0 : calendar::fromDayNumber(day).year;
}

int monthOf(std::int32_t day) {
    return day == 0 ? 0 : calendar::fromDayNumber(day).month;
}

bool blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

KvlSatiriDegerlendir::KvlSatiriDegerlendir(runtime::Thread& thread, ReportRun& run,
                                           const AssetReportOptions& options)
    : thread_(thread), run_(run), options_(options),
      dateTo_(options.dateTo != 0 ? options.dateTo : calendar::dayNumber(3000, 1, 1)) {
    evaluator::Bindings& names = run_.evaluator().bindings();
    names.bindVariable("Yil", Yil);
    names.bindVariable("KvlYil", KvlYil);
    names.bindVariable("YDAF", YDAF);
    names.bindVariable("Katsayi", Katsayi);
    names.bindVariable("KalanMiktar", KalanMiktar);
    names.bindVariable("ILKDEGER", ILKDEGER);
    names.bindVariable("YTLILKDEGER", YTLILKDEGER);
    names.bindVariable("IlkAlimBedeli", IlkAlimBedeli);
    names.bindVariable("BirikmisAmortisman2003", BirikmisAmortisman2003);
    names.bindVariable("BILANCODEGER", BILANCODEGER);

    // The working year's record tells how far the last calculation went; a run only
    // reads, so it is read once.
    store::RecordFile& coefficients = thread_.file(FileId::Degerleme);
    coefficients.clear();
    setText(coefficients.buffer(), deg::DEGERLEMEYILI,
            getText(thread_.file(FileId::Yasal).buffer(), yas::CALISILANYIL));
    if (coefficients.get(deg::KeyYil) == 0) {
        workingYearFound_ = true;
        calculatedYear_ = engine::textNumber(getText(coefficients.buffer(), deg::HESAPLANANYIL));
        calculatedMonth_ = dictionary::getShort(coefficients.buffer(), deg::HESAPLANANAY);
    }
    coefficients.clear();
}

KvlSatiriDegerlendir::Outcome KvlSatiriDegerlendir::operator()(bool specialFields) {
    return tests(specialFields) ? evaluate() : Outcome::Skip;
}

// Steps 1 to 3.
bool KvlSatiriDegerlendir::tests(bool specialFields) {
    const char* asset = thread_.file(FileId::Korvelan).buffer();
    firstYear_ = engine::firstFiscalYear(asset);
    i_ = options_.year - firstYear_ + 1;

    if (specialFields) {
        const FieldDef* fields[] = {&kvl::OZELSAHA1, &kvl::OZELSAHA2, &kvl::OZELSAHA3};
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string_view wanted = text::trimRight(options_.special[k]);
            if (!blank(wanted) && getText(asset, *fields[k]) != wanted)
                return false;
        }
        const std::int32_t special = getDate(asset, kvl::OZELSAHATARIH);
        if (special < options_.specialDateFrom ||
            (options_.specialDateTo != 0 && special > options_.specialDateTo))
            return false;
    }

    const std::string method = getText(asset, kvl::HESAPSEKLI);
    if (options_.method != 'T' && std::string(1, options_.method) != method)
        return false;
    if (i_ < 1 || i_ > LastReportedIndex)
        return false;
    const std::int32_t bought = getDate(asset, kvl::ALIMTARIH);
    return bought >= options_.dateFrom && bought <= dateTo_;
}

// Steps 4 to 16.
KvlSatiriDegerlendir::Outcome KvlSatiriDegerlendir::evaluate() {
    converted_ = 0;
    Yil = static_cast<std::int16_t>(i_);
    KvlYil = options_.year;

    readRecords();
    if (options_.leaveOutEnded &&
        !(getReal(thread_.file(FileId::Tahakkuk).buffer(), tah::BUYILAYRILANAMORTISMAN, i_) > 0))
        return Outcome::Skip;
    readExitOfYear();
    if (options_.exits == 'H' &&
        !(getReal(thread_.file(FileId::SatKvl).buffer(), sde::SATISMIKTAR) > 0))
        return Outcome::Skip;

    readExits();
    remainingQuantity();
    coefficient();
    revaluationFund();
    // The exit buffer holds the report year's exit again.
    store::RecordFile& exit = thread_.file(FileId::SatKvl);
    std::copy(exitOfYear_.begin(), exitOfYear_.end(), exit.buffer());

    switch (run_.applyRecordFilters()) {
    case FilterOutcome::Stop:
        return Outcome::Stop;
    case FilterOutcome::LeaveOut:
        return Outcome::Skip;
    case FilterOutcome::Keep:
        break;
    }

    if (options_.year >= CurrencyChangeYear)
        convert();
    openingValues();
    rescaleWrittenOff();
    if (!run_.evaluateColumns([this](ReportColumn& c) { substitute(c); }))
        return Outcome::Stop;
    return Outcome::Take;
}

// The asset's accrual and previous-period records; cleared when it has none.
void KvlSatiriDegerlendir::readRecords() {
    const char* asset = thread_.file(FileId::Korvelan).buffer();
    const std::string code = getText(asset, kvl::KORVELANKODU);
    const auto read = [&](FileId id, const FieldDef& codeField, int key) {
        store::RecordFile& f = thread_.file(id);
        f.clear();
        setText(f.buffer(), codeField, code);
        if (f.get(key) != 0)
            f.clear();
    };
    read(FileId::Tahakkuk, tah::KORVELANKODU, tah::keykod);
    read(FileId::OTahakkuk, otah::KORVELANKODU, otah::keykod);
}

// The first exit record of the asset in the report year, in key order; cleared when none.
bool KvlSatiriDegerlendir::readExitOfYear() {
    const char* asset = thread_.file(FileId::Korvelan).buffer();
    const std::string code = getText(asset, kvl::KORVELANKODU);
    const std::string year = std::to_string(options_.year);
    store::RecordFile& exits = thread_.file(FileId::SatKvl);
    exits.clear();
    setText(exits.buffer(), sde::KORVELANKODU, code);
    setText(exits.buffer(), sde::SATISYIL, year);
    bool found = false;
    if (exits.setKeyFrom(sde::keykod) == 0 && exits.next() == 0) {
        const char* e = exits.buffer();
        found = engine::compareCodes(getText(e, sde::KORVELANKODU), code) == 0 &&
                getText(e, sde::SATISYIL) == year;
    }
    if (!found)
        exits.clear();
    exitOfYear_.assign(exits.buffer(), exits.buffer() + exits.length());
    return found;
}

// The asset's exits in key order (exit year, then as entered), from year "0000" on: one
// walk serves both the remaining quantity and the revaluation fund.
void KvlSatiriDegerlendir::readExits() {
    exits_.clear();
    const char* asset = thread_.file(FileId::Korvelan).buffer();
    const std::string code = getText(asset, kvl::KORVELANKODU);
    store::RecordFile& exits = thread_.file(FileId::SatKvl);
    exits.clear();
    setText(exits.buffer(), sde::KORVELANKODU, code);
    setText(exits.buffer(), sde::SATISYIL, "0000");
    if (exits.setKeyFrom(sde::keykod) != 0)
        return;
    while (exits.next() == 0) {
        const char* e = exits.buffer();
        if (engine::compareCodes(getText(e, sde::KORVELANKODU), code) != 0)
            break;
        exits_.push_back({engine::textNumber(getText(e, sde::SATISYIL)),
                          getDate(e, sde::SATISTARIH), getReal(e, sde::SATISMIKTAR),
                          getReal(e, sde::BIRIKMISDEGERLEMEFONU)});
    }
}

// Step 5: the quantity bought less the exits up to the report year; in the year the last
// calculation reached, only those up to the month it reached. The count ends at the first
// exit that does not qualify, even when a later one of the same year would.
void KvlSatiriDegerlendir::remainingQuantity() {
    if (options_.year < firstYear_)
        return;
    const bool calculatedThisYear = workingYearFound_ && calculatedYear_ == options_.year;
    KalanMiktar = getReal(thread_.file(FileId::Korvelan).buffer(), kvl::MIKTAR);
    for (const Exit& e : exits_) {
        if (calculatedThisYear && e.year == calculatedYear_) {
            if (calculatedMonth_ < monthOf(e.date))
                break;
        } else if (e.year > options_.year) {
            break;
        }
        KalanMiktar -= e.quantity;
    }
}

// Step 6: the coefficient of the purchase month; the purchase year's record stays in the
// buffer for the columns. An asset without a purchase date has no month and so no
// coefficient.
void KvlSatiriDegerlendir::coefficient() {
    const std::int32_t bought = getDate(thread_.file(FileId::Korvelan).buffer(), kvl::ALIMTARIH);
    store::RecordFile& coefficients = thread_.file(FileId::Degerleme);
    coefficients.clear();
    Katsayi = 0;
    if (bought == 0)
        return;
    setText(coefficients.buffer(), deg::DEGERLEMEYILI, std::to_string(yearOf(bought)));
    if (coefficients.get(deg::KeyYil) != 0) {
        coefficients.clear();
        return;
    }
    Katsayi = getReal(coefficients.buffer(), deg::KATSAYIORANI, monthOf(bought));
}

// Step 7: the revaluation fund of the years up to the report year, less the fund that
// left with each year's exits.
void KvlSatiriDegerlendir::revaluationFund() {
    const char* accrual = thread_.file(FileId::Tahakkuk).buffer();
    YDAF = 0;
    for (int k = 1; k <= i_; ++k) {
        const int year = firstYear_ + k - 1;
        double left = 0;
        for (const Exit& e : exits_) {
            if (e.year == year)
                left += e.revaluation;
        }
        YDAF = YDAF + getReal(accrual, tah::DEGERLEMEFONU, k) - left;
    }
}

int KvlSatiriDegerlendir::lastAccumulated(int from) const {
    const char* accrual = thread_.file(FileId::Tahakkuk).buffer();
    for (int j = std::min(from, static_cast<int>(tah::BUYILBIRIKMISAMORTISMAN.dim)); j >= 1; --j) {
        if (getReal(accrual, tah::BUYILBIRIKMISAMORTISMAN, j) != 0)
            return j;
    }
    return 0;
}

// Step 10: old-lira amounts in new lira, in the buffers only, for report years from the
// currency change on.
void KvlSatiriDegerlendir::convert() {
    char* accrual = thread_.file(FileId::Tahakkuk).buffer();
    char* asset = thread_.file(FileId::Korvelan).buffer();
    char* exit = thread_.file(FileId::SatKvl).buffer();
    const int j = lastAccumulated(i_);
    if (j >= 1 && firstYear_ + j - 1 < CurrencyChangeYear) {
        for (const FieldDef* f : ConvertedArrays)
            convertField(accrual, *f, j);
        converted_ = j;
    }
    for (const FieldDef* f : AdjustmentValues)
        convertField(accrual, *f);
    if (firstYear_ < CurrencyChangeYear)
        convertField(accrual, tah::KISTSONYILGIDEREATILAN, 1);
    if (yearOf(getDate(asset, kvl::ALIMTARIH)) < CurrencyChangeYear) {
        for (const FieldDef* f : AssetAmounts)
            convertField(asset, *f);
        for (const FieldDef* f : ExitAmounts)
            convertField(exit, *f);
    }
}

// Steps 11 to 14.
void KvlSatiriDegerlendir::openingValues() {
    char* accrual = thread_.file(FileId::Tahakkuk).buffer();
    const char* asset = thread_.file(FileId::Korvelan).buffer();
    const bool firstYear = firstYear_ == options_.year;
    const double amount = getReal(asset, kvl::TUTAR);

    ILKDEGER = firstYear ? amount : getReal(accrual, tah::YDOSABITKIYMETDEGERI, i_);
    // An asset written off before the 2004 adjustment shows its adjustment base as both
    // its value and its accumulated depreciation (an index outside the array reads 0).
    if (ILKDEGER == 0 &&
        getReal(accrual, tah::YDOSABITKIYMETDEGERI, (CurrencyChangeYear - firstYear_)) == 0) {
        const double w = money::roundTo(getReal(accrual, tah::DUZELTMEYEESASTUTAR), Kurus);
        ILKDEGER = w;
        for (const FieldDef* f : {&tah::YDOAMORTISMANDEGERI, &tah::YDSSABITKIYMETDEGERI,
                                  &tah::YDSAMORTISMANDEGERI, &tah::BUYILBIRIKMISAMORTISMAN})
            setReal(accrual, *f, w, i_);
    }
    YTLILKDEGER = options_.year < CurrencyChangeYear ? 1 : ILKDEGER;

    IlkAlimBedeli = amount;

    // The accumulated depreciation of fiscal year 2003 (or the last year before it that
    // has one) in new lira. When the conversion above has already put that element into
    // new lira, it is taken as it stands.
    BirikmisAmortisman2003 = 0;
    const int l = 2004 - firstYear_;
    if (l >= 1) {
        const int found = lastAccumulated(l);
        if (found >= 1) {
            const double value = getReal(accrual, tah::BUYILBIRIKMISAMORTISMAN, found);
            BirikmisAmortisman2003 = found == converted_ ? value : toNewLira(value);
        }
    }

    BILANCODEGER = firstYear ? amount : getReal(accrual, tah::YDSSABITKIYMETDEGERI, i_);
}

// Step 15: an asset past its life (land aside) shows its values in proportion to the
// quantity left at the report year: of the year it was written off in, the quantity then
// (or, when none is known, the quantity left today) stands for the whole.
void KvlSatiriDegerlendir::rescaleWrittenOff() {
    const char* asset = thread_.file(FileId::Korvelan).buffer();
    char* accrual = thread_.file(FileId::Tahakkuk).buffer();
    if (!(options_.year > firstYear_ + getReal(asset, kvl::AMORTISMANERITMEYILI)) ||
        getText(asset, kvl::AMORTISMANAYIRMASEKLI) == LandType)
        return;
    int m = i_;
    double h = 0;
    for (int k = 1; k <= i_ - 1; ++k) {
        if (getReal(accrual, tah::KALANNETDEGER, k) == 0) {
            m = k;
            h = std::trunc(getReal(accrual, tah::MIKTAR, k));
            break;
        }
    }
    if (h == 0)
        h = std::trunc(getReal(asset, kvl::KALANMIKTAR));
    // Nothing is left of the asset to stand for the whole: its values stay as stored
    // rather than becoming a division by zero.
    if (h == 0)
        return;
    for (const FieldDef* f : RescaledArrays)
        setReal(accrual, *f, money::roundTo(getReal(accrual, *f, m) / h * KalanMiktar, Kurus), m);
}

// Step 16: a value column of an asset not to be calculated, or of a sold asset, takes the
// value of the last year with accumulated depreciation; of a current asset, a 0 takes the
// accumulated depreciation of the last year before the report year that has one.
void KvlSatiriDegerlendir::substitute(ReportColumn& column) {
    if (column.ntlk != 'D')
        return;
    const char* asset = thread_.file(FileId::Korvelan).buffer();
    const auto reevaluateAtLastYear = [&] {
        const int j = lastAccumulated(i_);
        if (j < 1)
            return;
        Yil = static_cast<std::int16_t>(j);
        run_.computeValue(column);
        Yil = static_cast<std::int16_t>(i_);
    };
    if (dictionary::getByte(asset, kvl::HESAPLAMA) != 0) {
        reevaluateAtLastYear();
        return;
    }
    if (options_.exits == 'H') {
        reevaluateAtLastYear();
        return;
    }
    if (column.deger[0] != 0 || column.sonYilYaz.substr(0, 1) != "E")
        return;
    evaluator::Evaluator& ev = run_.evaluator();
    if (options_.year == 2003 &&
        getReal(thread_.file(FileId::Tahakkuk).buffer(), tah::DUZELTMEYEESASTUTAR) > 0) {
        column.deger[0] = evaluator::readNumber(ev.evaluate(AdjustedAccumulated));
        return;
    }
    const int j = lastAccumulated(i_ - 1);
    if (j < 1)
        return;
    // The names fold İ, ı and i alike, so "Doviz" is found however it is written.
    const bool currency =
        evaluator::foldName(column.fieldKod).find(CurrencyMark) != std::string::npos;
    const std::string expression =
        std::string(currency ? CurrencyAccumulated : Accumulated) + std::to_string(j) + "]";
    column.deger[0] = evaluator::readNumber(ev.evaluate(expression));
}

} // namespace korvelan::reports
