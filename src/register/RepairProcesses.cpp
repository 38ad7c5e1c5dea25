// The six repair processes and the rate-table rebuild: each one step per record of its
// driving file, on the walk of BatchProcess.
#include "register/RepairProcesses.h"

#include "dictionary/Field.h"
#include "dictionary/Messages.h"
#include "platform/calendar/Calendar.h"
#include "register/AssetRules.h"
#include "runtime/Accruals.h"
#include "runtime/ErrorManager.h"
#include "runtime/Process.h"
#include "runtime/RateTable.h"

namespace korvelan::registry {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
using dictionary::getReal;
using dictionary::setReal;

// The accrual record of the asset in the asset buffer into the accrual buffer; false when
// it has none (or it could not be read, which the process counts).
bool readAccruals(BatchProcess& p) {
    char* accruals = p.record(FileId::Tahakkuk);
    // The buffer is cleared first so that nothing of the previous asset's accruals stays beside
    // the code that the look-up goes by.
    p.thread().file(FileId::Tahakkuk).clear();
    copyCode(accruals, tah::KORVELANKODU, p.record(FileId::Korvelan), kvl::KORVELANKODU);
    return p.get(FileId::Tahakkuk, tah::keykod);
}

// The walk that four of the processes share: it follows no key, so the 0 in the key's place
// selects nothing.
BatchDriving assetsInRecordOrder() {
    return {FileId::Korvelan, false, 0};
}

} // namespace

int purchaseYear(const char* asset) {
    return calendar::fromDayNumber(dictionary::getDate(asset, kvl::ALIMTARIH)).year;
}

BatchOutcome GidereAtilmayan(runtime::Thread& thread, runtime::Ui& ui) {
    BatchProcess p(thread, ui, std::string(GidereAtilmayanName), {FileId::Tahakkuk, false, 0},
                   {FileId::Korvelan});
    return p.run([&] {
        char* accruals = p.record(FileId::Tahakkuk);
        // The walk drives the accrual file here and the asset is only looked up, for its first
        // fiscal year. Clearing the asset buffer leaves the current accrual record untouched.
        thread.file(FileId::Korvelan).clear();
        copyCode(p.record(FileId::Korvelan), kvl::KORVELANKODU, accruals, tah::KORVELANKODU);
        if (!p.get(FileId::Korvelan, kvl::keykod)) {
            return BatchStep::Next;
        }
        // Element 1 of an accrual array belongs to the first fiscal year, so a first year of 2004
        // puts 2006 at 2006 - 2004 + 1 = 3. A first year of 2007 gives 0, which the index check
        // below turns away before an array is touched.
        const int i = NotExpensedYear - firstFiscalYearOf(p.record(FileId::Korvelan)) + 1;
        if (!dictionary::validIndex(tah::BUYILGIDEREATILMAYANAMORTISMAN, i)) {
            return BatchStep::Next;
        }
        setReal(accruals, tah::BUYILGIDEREATILMAYANAMORTISMAN,
                getReal(accruals, tah::BUYILAYRILANAMORTISMAN, i), i);
        p.rewrite(FileId::Tahakkuk);
        return BatchStep::Next;
    });
}

BatchOutcome TasitDuzenle(runtime::Thread& thread, runtime::Ui& ui) {
    BatchProcess p(thread, ui, std::string(TasitDuzenleName),
                   {FileId::Tahakkuk, true, tah::keykod});
    return p.run([&] {
        char* accruals = p.record(FileId::Tahakkuk);
        // The loop begins at 2 because the amount of the first year has to stay.
        for (int year = 2; year <= runtime::RateTableYears; ++year) {
            setReal(accruals, tah::KISTSONYILGIDEREATILAN, 0, year);
        }
        // Unlike the other processes, this one acts on a failed rewrite by ending its walk: the
        // error text is taken from the accrual file, raised as a message, and Stop keeps the
        // remaining records from being visited.
        if (!p.rewrite(FileId::Tahakkuk)) {
            store::RecordFile& file = thread.file(FileId::Tahakkuk);
            thread.process().errors().raise(
                dictionary::msg::ProcessUpdateError,
                {std::string(TasitDuzenleView), {}, {}, file.errorText()});
            return BatchStep::Stop;
        }
        return BatchStep::Next;
    });
}

BatchOutcome TahMiktarYaz(runtime::Thread& thread, runtime::Ui& ui) {
    BatchProcess p(thread, ui, std::string(TahMiktarYazName), assetsInRecordOrder(),
                   {FileId::Tahakkuk});
    return p.run([&] {
        if (!readAccruals(p)) {
            return BatchStep::Next;
        }
        char* accruals = p.record(FileId::Tahakkuk);
        // Walking down from the last year makes the first hit the latest computed one. With years
        // 1 to 4 computed, 75 to 5 add up to 0 and are passed over, and the quantity goes into
        // element 4.
        for (int n = runtime::RateTableYears; n >= 1; --n) {
            // Both amounts are needed in the test: a fully depreciated asset has a remaining net
            // value of 0 but still counts through its accumulated depreciation.
            if (getReal(accruals, tah::BUYILBIRIKMISAMORTISMAN, n) +
                    getReal(accruals, tah::KALANNETDEGER, n) !=
                0) {
                setReal(accruals, tah::MIKTAR,
                        getReal(p.record(FileId::Korvelan), kvl::KALANMIKTAR), n);
                p.rewrite(FileId::Tahakkuk);
                // Without the break the same quantity would be written over the earlier computed
                // years too.
                break;
            }
        }
        return BatchStep::Next;
    });
}

BatchOutcome xxxx(runtime::Thread& thread, runtime::Ui& ui) {
    const std::int32_t lastShifted =
        calendar::dayNumber(ShiftedUpToYear, ShiftedUpToMonth, ShiftedUpToDay);
    BatchProcess p(thread, ui, std::string(xxxxName), assetsInRecordOrder(), {FileId::Tahakkuk});
    return p.run([&] {
        char* asset = p.record(FileId::Korvelan);
        // The purchase date alone decides, and nothing records that an asset was shifted: a run
        // repeated over the same assets moves them by one more year.
        if (dictionary::getDate(asset, kvl::ALIMTARIH) > lastShifted) {
            return BatchStep::Next;
        }
        // The text itself is kept, not the number, so that a restore puts back exactly what was
        // stored.
        const std::string oldYear = dictionary::getText(asset, kvl::DONEMYILI);
        dictionary::setText(asset, kvl::DONEMYILI, std::to_string(firstFiscalYearOf(asset) + 1));
        // The asset is written before its accruals are read, so a refused asset leaves both
        // records on the old year.
        if (!p.rewrite(FileId::Korvelan)) {
            return BatchStep::Next; // its accruals stay with the year it kept
        }
        // The asset's buffer is kept: the accrual look-up uses the accrual file only.
        if (!readAccruals(p)) {
            return BatchStep::Next;
        }
        char* accruals = p.record(FileId::Tahakkuk);
        for (const store::FieldDef* array : runtime::accrualTestArrays()) {
            // Amounts stay with their calendar year: 2002 is element 2 while the first year is
            // 2001, and element 1 once it is 2002. k must rise, since each element has to be read
            // before it is overwritten; falling, the last value would spread over the whole array.
            // The loop ends one short of the table so that k + 1 stays inside it.
            for (int k = 1; k < runtime::RateTableYears; ++k) {
                setReal(accruals, *array, getReal(accruals, *array, k + 1), k);
            }
        }
        if (!p.rewrite(FileId::Tahakkuk)) {
            // Accruals that could not follow: the first year goes back to where they are.
            dictionary::setText(asset, kvl::DONEMYILI, oldYear);
            p.rewrite(FileId::Korvelan);
        }
        return BatchStep::Next;
    });
}

BatchOutcome Korvelanxxxx(runtime::Thread& thread, runtime::Ui& ui) {
    BatchProcess p(thread, ui, std::string(KorvelanxxxxName), assetsInRecordOrder());
    return p.run([&] {
        char* asset = p.record(FileId::Korvelan);
        const int first = firstFiscalYearOf(asset);
        if (first <= 0 || first >= LifeTablesFrom) {
            return BatchStep::Next;
        }
        // A life of 10 with a first year of 2001 has used 2003 - 2001 + 1 = 3 years, so the new
        // life is 7. The old life is only read, so a second run gives the same result.
        setReal(asset, kvl::YAMORTISMANERITMEYILI,
                getReal(asset, kvl::AMORTISMANERITMEYILI) - (LastOldLifeYear - first + 1));
        p.rewrite(FileId::Korvelan);
        return BatchStep::Next;
    });
}

BatchOutcome Korvelanyyyy(runtime::Thread& thread, runtime::Ui& ui) {
    BatchProcess p(thread, ui, std::string(KorvelanyyyyName), assetsInRecordOrder());
    return p.run([&] {
        char* asset = p.record(FileId::Korvelan);
        // This is the field that Korvelanxxxx fills with the reduced life; run after it, this
        // process puts the full life back there.
        setReal(asset, kvl::YAMORTISMANERITMEYILI, getReal(asset, kvl::AMORTISMANERITMEYILI));
        for (int year = 1; year <= runtime::RateTableYears; ++year) {
            setReal(asset, kvl::YAMORTISMANAYIRMAORANI,
                    getReal(asset, kvl::AMORTISMANAYIRMAORANI, year), year);
        }
        // With the mark cleared, a later AmortismanOranDuzelt may recompute rates that it would
        // otherwise have left alone.
        dictionary::setByte(asset, kvl::AMORTIMANORANELLEGIR, 0);
        p.rewrite(FileId::Korvelan);
        return BatchStep::Next;
    });
}

void rebuildRateTable(char* asset) {
    // The purchase year chooses the source, not the first fiscal year: a purchase in 2003 is
    // rebuilt from its rate, one in 2004 from its life.
    if (purchaseYear(asset) < LifeTablesFrom) {
        // A rate of 0 or less gives no life: ratesFromRate then writes nothing.
        runtime::ratesFromRate(asset, getReal(asset, kvl::AMORTISMANAYIRMAORANI, 1));
    } else {
        runtime::ratesFromLife(asset);
    }
}

BatchOutcome AmortismanOranDuzelt(runtime::Thread& thread, runtime::Ui& ui) {
    BatchProcess p(thread, ui, std::string(AmortismanOranDuzeltName),
                   {FileId::Korvelan, true, kvl::keykod});
    return p.run([&] {
        // Rates typed by hand are left alone by the rules themselves.
        rebuildRateTable(p.record(FileId::Korvelan));
        // The rebuild changes only the record in the buffer; this rewrite is what stores it.
        p.rewrite(FileId::Korvelan);
        return BatchStep::Next;
    });
}

} // namespace korvelan::registry
