// The per-asset window's work. Years are four-character texts as the window holds them;
// they are compared as texts where the window compares them and as numbers where it counts.
// Every element index is kept within 1..75, and a write that fails is said and ends the
// step, so the window never shows a deletion that did not happen.
#include "engine/AmortismanHesabi.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "engine/DovizKvlHesabi.h"
#include "engine/KvlHesabi.h"
#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"
#include "runtime/FileTransactions.h"
#include "runtime/Journal.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <cstdlib>
#include <vector>

namespace korvelan::engine {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace deg = dictionary::deg;

constexpr int CountedYears = 50;
constexpr int Years = 75;

// The year texts as numbers; blank or not a number reads as 0.
int number(std::string_view text) {
    const std::string t(text::trimRight(text));
    char* end = nullptr;
    const long n = std::strtol(t.c_str(), &end, 10);
    return t.empty() || *end != '\0' ? 0 : static_cast<int>(n);
}

std::string trimmed(std::string_view text) {
    return std::string(text::trimRight(text));
}

void warn(runtime::Thread& thread, const std::string& text) {
    thread.ui().message("Uyarı Ekranı", text, runtime::Icon::Information, "&Tamam");
}

void plain(runtime::Thread& thread, const std::string& text) {
    thread.ui().message({}, text, runtime::Icon::None, "&Tamam");
}

bool confirm(runtime::Thread& thread, const std::string& text) {
    return thread.ui().message("Onay Ekranı", text, runtime::Icon::Warning, "&Evet|&Hayır", 2) == 1;
}

// The year's coefficient record into the coefficient buffer; false when it is not stored
// (the buffer is then cleared, so its kind reads blank).
bool readCoefficients(runtime::Thread& thread, std::string_view year) {
    store::RecordFile& coefficients = thread.file(FileId::Degerleme);
    coefficients.clear();
    dictionary::setText(coefficients.buffer(), deg::DEGERLEMEYILI, year);
    if (coefficients.get(deg::KeyYil) == store::err::Ok) {
        return true;
    }
    coefficients.clear();
    return false;
}

// The fifteen yearly value arrays of the accrual record, from the values before revaluation
// to the remaining currency value, in layout order.
std::vector<const store::FieldDef*> clearedArrays() {
    std::vector<const store::FieldDef*> arrays;
    for (const store::FieldDef& f : dictionary::layout(FileId::Tahakkuk).fields) {
        if (f.offset >= tah::YDOSABITKIYMETDEGERI.offset &&
            f.offset <= tah::KALANDOVIZDEGER.offset) {
            arrays.push_back(&f);
        }
    }
    return arrays;
}

// The last calculated year of the deletion: the count of the leading elements whose charge,
// remaining value and value after revaluation are not all 0 (of the first 50).
int deletableYearCount(const char* accrual) {
    for (int k = 1; k <= CountedYears; ++k) {
        if (dictionary::getReal(accrual, tah::BUYILAYRILANAMORTISMAN, k) +
                dictionary::getReal(accrual, tah::KALANNETDEGER, k) +
                dictionary::getReal(accrual, tah::YDSSABITKIYMETDEGERI, k) ==
            0) {
            return k - 1;
        }
    }
    return 0;
}

// Clears element i of the fifteen arrays and of the extra arrays given.
void clearYear(char* accrual, int i, std::initializer_list<const store::FieldDef*> extra) {
    if (i < 1 || i > Years) {
        return;
    }
    for (const store::FieldDef* f : clearedArrays()) {
        dictionary::setReal(accrual, *f, 0, i);
    }
    for (const store::FieldDef* f : extra) {
        if (f->type == store::FieldType::Short) {
            dictionary::setShort(accrual, *f, 0, i);
        } else {
            dictionary::setReal(accrual, *f, 0, i);
        }
    }
}

bool put(runtime::Thread& thread, FileId id) {
    store::RecordFile& f = thread.file(id);
    if (const int code = f.put(); code != store::err::Ok) {
        plain(thread, std::to_string(code) + " " + store::errorText(code));
        return false;
    }
    return true;
}

bool joined(runtime::Thread& thread, runtime::FileTransactions& together, FileId id) {
    if (const int code = together.join(thread.file(id)); code != store::err::Ok) {
        plain(thread, std::to_string(code) + " " + store::errorText(code));
        return false;
    }
    return true;
}

bool committed(runtime::Thread& thread, runtime::FileTransactions& together) {
    if (together.commit() >= 0) {
        plain(thread,
              std::to_string(together.error()) + " " + store::errorText(together.error()) +
                  (together.undone() ? std::string()
                                     : "\n" + std::string(runtime::texts::ChangeCompletedLater)));
        return false;
    }
    return true;
}

} // namespace

int calculatedYearCount(const char* accrual) {
    for (int k = 1; k <= CountedYears; ++k) {
        if (dictionary::getReal(accrual, tah::BUYILAYRILANAMORTISMAN, k) +
                dictionary::getReal(accrual, tah::KALANNETDEGER, k) +
                dictionary::getReal(accrual, tah::BUYILBIRIKMISAMORTISMAN, k) ==
            0) {
            return k - 1;
        }
    }
    return 0;
}

bool readAsset(runtime::Thread& thread, std::string_view code) {
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    assets.clear();
    dictionary::setText(assets.buffer(), kvl::KORVELANKODU, code);
    if (assets.get(kvl::keykod) != store::err::Ok) {
        return false;
    }
    if (!thread.relation(FileId::Tahakkuk).open()) {
        return true;
    }
    store::RecordFile& accruals = thread.file(FileId::Tahakkuk);
    accruals.clear();
    dictionary::setText(accruals.buffer(), tah::KORVELANKODU, code);
    if (accruals.get(tah::keykod) != store::err::Ok) {
        accruals.clear();
        dictionary::setText(accruals.buffer(), tah::KORVELANKODU, code);
        accruals.add();
    }
    thread.relation(FileId::Tahakkuk).close();
    return true;
}

std::string proposedYear(runtime::Thread& thread) {
    const char* asset = thread.file(FileId::Korvelan).buffer();
    const int first = number(dictionary::getText(asset, kvl::DONEMYILI));
    return std::to_string(first + calculatedYearCount(thread.file(FileId::Tahakkuk).buffer()));
}

CalcOutcome calculateYear(runtime::Thread& thread, std::string& year,
                          const CalculationOptions& options) {
    const std::string code =
        trimmed(dictionary::getText(thread.file(FileId::Korvelan).buffer(), kvl::KORVELANKODU));
    const std::string first =
        trimmed(dictionary::getText(thread.file(FileId::Korvelan).buffer(), kvl::DONEMYILI));
    if (text::compare(year, first, true) < 0) {
        warn(thread, std::string(YearBeforeFirst));
        year = first;
        return CalcOutcome::BeforeFirstYear;
    }
    readCoefficients(thread, year);
    if (text::trimRight(dictionary::getText(thread.file(FileId::Degerleme).buffer(),
                                            deg::HESAPSEKLI))
            .empty()) {
        plain(thread, year + std::string(NoKindSuffix));
        return CalcOutcome::NoKind;
    }
    KvlHesabiParams accrual;
    accrual.mode = "H";
    accrual.codeFrom = code;
    accrual.revaluation = options.revaluation;
    accrual.currencyYear = options.currencyYear;
    accrual.year = static_cast<std::int16_t>(number(year));
    accrual.month = options.month;
    accrual.notExpensed = options.notExpensed;
    accrual.buildingContinue = options.buildingContinue;
    accrual.TASMORA = options.TASMORA;
    accrual.previousPeriod = options.previousPeriod;
    accrual.RUVEL = options.RUVEL;
    const bool accrued = KvlHesabi(thread, accrual);
    DovizKvlHesabiParams currency;
    currency.mode = "H";
    currency.codeFrom = code;
    currency.year = accrual.year;
    currency.month = options.month;
    const bool converted = accrued && DovizKvlHesabi(thread, currency);
    readAsset(thread, code);
    if (!converted) {
        return CalcOutcome::Failed;
    }
    year = std::to_string(number(year) + 1);
    return CalcOutcome::Calculated;
}

DeleteOutcome deleteYear(runtime::Thread& thread, std::string& year) {
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    char* asset = assets.buffer();
    if (dictionary::getByte(asset, kvl::HESAPLAMA) != 0) {
        return DeleteOutcome::Nothing;
    }
    const std::string code = trimmed(dictionary::getText(asset, kvl::KORVELANKODU));
    // A change cut short that the journal still holds is finished before the accrual
    // record is read: the deletion writes it and the asset together.
    runtime::finishLeftChanges(thread.process(), thread.ui());
    if (!thread.relation(FileId::Tahakkuk).open()) {
        return DeleteOutcome::Failed;
    }
    struct Close {
        runtime::Thread& t;
        ~Close() { t.relation(FileId::Tahakkuk).close(); }
    } close{thread};
    store::RecordFile& accruals = thread.file(FileId::Tahakkuk);
    accruals.clear();
    dictionary::setText(accruals.buffer(), tah::KORVELANKODU, code);
    if (accruals.get(tah::keykod) != store::err::Ok) {
        accruals.clear();
        dictionary::setText(accruals.buffer(), tah::KORVELANKODU, code);
        if (const int added = accruals.add(); added != store::err::Ok) {
            plain(thread, std::to_string(added) + " " + store::errorText(added));
            return DeleteOutcome::Failed;
        }
    }
    char* accrual = accruals.buffer();
    readCoefficients(thread, year);
    const int firstYear = number(dictionary::getText(asset, kvl::DONEMYILI));
    const int typed = number(year);
    const int i = typed - firstYear + 1;

    // A year past the life, when the coefficient record lets write-offs go on, is cleared
    // on its own question first.
    const double life = dictionary::getReal(asset, kvl::AMORTISMANERITMEYILI);
    if (dictionary::getByte(thread.file(FileId::Degerleme).buffer(), deg::KALANSIFIRENFDEVAM) != 0 &&
        life + firstYear < typed && confirm(thread, year + std::string(PastLifeQuestionSuffix))) {
        clearYear(accrual, i, {&tah::HESAPLANANAY, &tah::BUYILGIDEREATILMAYANAMORTISMAN});
        if (!put(thread, FileId::Tahakkuk)) {
            return DeleteOutcome::Failed;
        }
    }

    const int d = deletableYearCount(accrual);
    const int last = firstYear + d - 1;
    if (typed < last) {
        warn(thread, std::string(DeleteFirstPrefix) + std::to_string(last) +
                         std::string(DeleteFirstSuffix));
        return DeleteOutcome::NotLastYear;
    }
    if (typed > last) {
        return DeleteOutcome::Nothing;
    }
    const int transferYear = number(dictionary::getText(asset, kvl::SERMAYEAKTARIMTARIHI));
    if (transferYear != 0 && transferYear >= last) {
        warn(thread, std::to_string(last) + std::string(TransferredSuffix));
        return DeleteOutcome::Transferred;
    }
    if (d == 0) {
        warn(thread, std::string(AllYearsDeleted));
        return DeleteOutcome::AllDeleted;
    }
    year = std::to_string(last);
    if (confirm(thread, year + std::string(DeleteQuestionSuffix))) {
        clearYear(accrual, d,
                  {&tah::KISTSONYILGIDEREATILAN, &tah::HESAPLANANAY,
                   &tah::BUYILGIDEREATILMAYANAMORTISMAN});
        double fund = 0;
        for (int j = 1; j <= CountedYears; ++j) {
            fund += dictionary::getReal(accrual, tah::DEGERLEMEFONU, j);
        }
        dictionary::setReal(asset, kvl::BIRIKMISDEGERLEMEFONU,
                            fund - dictionary::getReal(asset, kvl::SERMAYEAKTARILANFON));
        // The cleared year and the fund rebuilt without it are stored together: an asset
        // whose fund still counts a year that is gone would carry it into the next run.
        runtime::FileTransactions together(thread);
        if (!joined(thread, together, FileId::Tahakkuk) || !put(thread, FileId::Tahakkuk) ||
            !joined(thread, together, FileId::Korvelan) || !put(thread, FileId::Korvelan) ||
            !committed(thread, together)) {
            return DeleteOutcome::Failed;
        }
        return DeleteOutcome::Deleted;
    }
    // Declined: the asset is written back all the same, as its buffer stands.
    if (!put(thread, FileId::Korvelan)) {
        return DeleteOutcome::Failed;
    }
    return DeleteOutcome::Declined;
}

} // namespace korvelan::engine
