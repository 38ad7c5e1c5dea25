// The bulk depreciation window's work. The runs work on the window's thread and share its
// buffers, so the records written after them are read again first. A run that was stopped
// or failed has said how far it got; the month of the year is then not marked as
// calculated, while the working year, which only says where the user works, is still
// written.
#include "engine/TopluKorvelanFiltreEkrani.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "engine/BulkWork.h"
#include "engine/RunSupport.h"
#include "engine/YearCalculation.h"
#include "platform/text/Text.h"
#include "runtime/Journal.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

namespace korvelan::engine {

namespace {

using dictionary::FileId;
namespace deg = dictionary::deg;
namespace yas = dictionary::yas;

// The window's files, open while it is.
constexpr std::initializer_list<FileId> Files = {FileId::Amac, FileId::Degerleme, FileId::Korvelan,
                                                 FileId::Yasal, FileId::Grub};

bool ask(runtime::Thread& thread, std::string_view text) {
    return thread.ui().message(std::string(texts::WarningCaption), std::string(text),
                               runtime::Icon::Information, "&Evet|&Hayır", 1) == 1;
}

std::int16_t yearNumber(std::string_view year) {
    return static_cast<std::int16_t>(textNumber(std::string(text::trimRight(year))));
}

// The year's own checks before anything is run or written: blank moves the focus, a year
// that is not four digits is refused.
BulkOutcome checkYear(runtime::Thread& thread, const std::string& year, bool& ok) {
    ok = false;
    if (blank(year)) {
        return BulkOutcome::FocusYear;
    }
    if (!fourDigitYear(text::trimRight(year))) {
        warning(thread, std::string(YearNotFourDigits));
        return BulkOutcome::YearRefused;
    }
    ok = true;
    return BulkOutcome::Calculated;
}

// Step 5: the working year into the company record; the month into the year's coefficient
// record when it exists and the runs went through (or were not asked for).
void writeYearAndMonth(runtime::Thread& thread, const TopluKorvelan& w, bool markMonth) {
    readWorkingYear(thread);
    store::RecordFile& company = thread.file(FileId::Yasal);
    dictionary::setText(company.buffer(), yas::CALISILANYIL, w.YIL);
    runtime::WriteFailures failures;
    failures.check(company, company.putChanges());
    if (markMonth && fetchCoefficients(thread, w.YIL)) {
        store::RecordFile& coefficients = thread.file(FileId::Degerleme);
        dictionary::setShort(coefficients.buffer(), deg::HESAPLANANAY, w.AY);
        failures.check(coefficients, coefficients.putChanges());
    }
    if (failures.any()) {
        warning(thread, failures.message());
    }
}

// Both accrual walks of the bulk run take the same register range, year and month from the
// filter; only the local-currency walk adds its own options on top.
template <class Params> void fillBulkRange(Params& p, const TopluKorvelan& w) {
    p.mode = "E";
    p.codeFrom = w.DKODBAS;
    p.codeTo = w.DKODSON;
    p.purposeFrom = w.BAMC;
    p.purposeTo = w.SAMC;
    p.groupFrom = w.BGRP;
    p.groupTo = w.SGRP;
    p.year = yearNumber(w.YIL);
    p.month = w.AY;
}

// The window's values a run takes, for its line in the journal: the button, the ranges,
// the year and month and, for the accrual run, its options.
std::string bulkValues(const TopluKorvelan& w, std::string_view button, bool options) {
    using runtime::checkValue;
    using runtime::rangeValue;
    std::string values = runtime::runValues({{"İşlem", std::string(button)},
                                             {"Amaç Kodu", rangeValue(w.BAMC, w.SAMC)},
                                             {"Grup Kodu", rangeValue(w.BGRP, w.SGRP)},
                                             {"Korvelan Kodu", rangeValue(w.DKODBAS, w.DKODSON)},
                                             {"Yıl", w.YIL},
                                             {"Dönemi", std::to_string(w.AY)}});
    if (!options) {
        return values;
    }
    return values + ", " +
           runtime::runValues(
               {{"Alım Tarihi", rangeValue(runtime::dateValue(w.BTRH), runtime::dateValue(w.STRH))},
                {"Enflasyon/Değerleme UygulansınMı?", w.DEGYAP},
                {"YTL Yılı", w.YTLYIL},
                {"Ruvel", checkValue(w.RUVEL != 0)},
                {"Tasmora", checkValue(w.TASMORA != 0)},
                {"Bina Son Yıl Olmaksızın Amortisman Ayırmaya Devam et",
                 checkValue(w.BINASONYILYOK != 0)},
                {"Amortisman Gidere Atılmasın", checkValue(w.GIDEREATILMAYAN != 0)},
                {"Önceki Dönemden Hesapla", checkValue(w.ODNMHSPL != 0)}});
}

} // namespace

KvlHesabiParams bulkAccrualParams(const TopluKorvelan& w) {
    KvlHesabiParams p;
    fillBulkRange(p, w);
    p.revaluation = w.DEGYAP;
    p.currencyYear = w.YTLYIL;
    p.dateFrom = w.BTRH;
    p.dateTo = w.STRH;
    p.notExpensed = w.GIDEREATILMAYAN;
    p.buildingContinue = w.BINASONYILYOK;
    p.TASMORA = w.TASMORA;
    p.previousPeriod = w.ODNMHSPL;
    p.RUVEL = w.RUVEL;
    return p;
}

DovizKvlHesabiParams bulkCurrencyParams(const TopluKorvelan& w) {
    DovizKvlHesabiParams p;
    fillBulkRange(p, w);
    return p;
}

void setUpTopluKorvelan(runtime::Thread& thread) {
    runtime::OpenedFiles files(thread, {FileId::Degerleme, FileId::Yasal});
    if (files.ok()) {
        fetchCoefficients(thread, readWorkingYear(thread));
    }
}

BulkOutcome topluHesapla(runtime::Thread& thread, const TopluKorvelan& w) {
    runtime::OpenedFiles files(thread, Files);
    if (!files.ok()) {
        return BulkOutcome::Stopped;
    }
    const std::string working = readWorkingYear(thread);
    if (text::compare(w.YIL, working) < 0 && !ask(thread, YearBelowWorkingYear)) {
        return BulkOutcome::Declined;
    }
    bool ok = false;
    if (const BulkOutcome refused = checkYear(thread, w.YIL, ok); !ok) {
        return refused;
    }
    if (!ask(thread, DeletePeriodFirst)) {
        writeYearAndMonth(thread, w, true);
        return BulkOutcome::NotRun;
    }
    const runtime::RunMark mark(thread.process(), TopluKorvelanName,
                                bulkValues(w, TopluHesaplaButton, true));
    RunReport accrual;
    KvlHesabi(thread, bulkAccrualParams(w), &accrual);
    RunReport currency;
    if (accrual.complete()) {
        DovizKvlHesabi(thread, bulkCurrencyParams(w), &currency);
    }
    const bool complete = accrual.complete() && currency.complete();
    writeYearAndMonth(thread, w, complete);
    return complete ? BulkOutcome::Calculated : BulkOutcome::Stopped;
}

BulkOutcome topluDovizHesapla(runtime::Thread& thread, const TopluKorvelan& w) {
    runtime::OpenedFiles files(thread, Files);
    if (!files.ok()) {
        return BulkOutcome::Stopped;
    }
    bool ok = false;
    if (const BulkOutcome refused = checkYear(thread, w.YIL, ok); !ok) {
        return refused;
    }
    const runtime::RunMark mark(thread.process(), TopluKorvelanName,
                                bulkValues(w, TopluDovizHesaplaButton, false));
    RunReport currency;
    DovizKvlHesabi(thread, bulkCurrencyParams(w), &currency);
    return currency.complete() ? BulkOutcome::Calculated : BulkOutcome::Stopped;
}

} // namespace korvelan::engine
