// The asset register's rules on record images, and the accrual-file steps of its delete.
#include "register/AssetRules.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/money/Money.h"
#include "runtime/Accruals.h"
#include "runtime/FiscalYear.h"
#include "runtime/Thread.h"

#include <charconv>

namespace korvelan::registry {

namespace {

namespace kvl = dictionary::kvl;
using dictionary::FileId;

// Changes record images in memory through the dictionary's field accessors; nothing here stores
// the changed asset itself. The edit rules fill an amount or a price only while it is still 0, so
// a value already there survives later edits of the fields it came from. The accrual steps at the
// end do work on files: each opens its file for one scope, loads the record by asset code, and
// keeps "not found" apart from a read that failed.
double real(const char* asset, const store::FieldDef& field) {
    return dictionary::getReal(asset, field);
}

// The record of an asset code in the accrual or previous-period file: the code into the
// buffer, then a get by the code key. The driver's code (0 when found).
int getByCode(store::RecordFile& file, const store::FieldDef& codeField, int key,
              const std::string& code) {
    // Cleared first, so nothing of the record read before stays in the buffer beside the new code.
    file.clear();
    dictionary::setText(file.buffer(), codeField, code);
    return file.get(key);
}

// Keeps a file open through its relation object for a scope.
class Opened {
public:
    Opened(runtime::Thread& thread, FileId id) : thread_(thread), id_(id) {
        ok_ = thread_.relation(id_).open();
    }
    // Closes only after an open that succeeded, so opens and closes stay paired on every return
    // path of the callers.
    ~Opened() {
        if (ok_) {
            thread_.relation(id_).close();
        }
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    bool ok() const { return ok_; }

private:
    runtime::Thread& thread_;
    FileId id_;
    bool ok_ = false;
};

} // namespace

bool assetHeld(const char* asset) {
    return real(asset, kvl::KALANMIKTAR) > 0;
}

void primeNewAsset(char* asset) {
    dictionary::setText(asset, kvl::HESAPSEKLI, "N");
    dictionary::setText(asset, kvl::AMORTISMANAYIRMASEKLI, "D");
    // Written although it is empty: on a copy, the image may still carry the other asset's mode.
    dictionary::setText(asset, kvl::KISTHESAPSEKLI, "");
}

void primeCopiedAsset(char* asset) {
    dictionary::setReal(asset, kvl::SERMAYEAKTARILANFON, 0);
    dictionary::setReal(asset, kvl::BIRIKMISDEGERLEMEFONU, 0);
    dictionary::setText(asset, kvl::SERMAYEAKTARIMTARIHI, "");
    // Taken from the full quantity, not from the source's remainder: a source of 10 with 4 left
    // gives a copy with 10 held.
    dictionary::setReal(asset, kvl::KALANMIKTAR, real(asset, kvl::MIKTAR));
}

void quantityChanged(char* asset) {
    // With a unit price of 25 and a quantity of 4, an amount of 0 becomes 100. Changing the
    // quantity to 5 afterwards leaves the 100 but moves the held quantity to 5.
    if (real(asset, kvl::TUTAR) == 0) {
        dictionary::setReal(asset, kvl::TUTAR,
                            real(asset, kvl::BIRIMTUTAR) * real(asset, kvl::MIKTAR));
    }
    dictionary::setReal(asset, kvl::KALANMIKTAR, real(asset, kvl::MIKTAR));
}

void unitPriceChanged(char* asset) {
    if (real(asset, kvl::TUTAR) == 0) {
        dictionary::setReal(asset, kvl::TUTAR,
                            real(asset, kvl::BIRIMTUTAR) * real(asset, kvl::MIKTAR));
    }
    // Tested apart from the amount, so the inflation base is filled even when an amount was
    // already there.
    if (real(asset, kvl::ENFLASYONAESASBIRIMTUTAR) == 0) {
        dictionary::setReal(asset, kvl::ENFLASYONAESASBIRIMTUTAR, real(asset, kvl::BIRIMTUTAR));
    }
}

void amountChanged(char* asset) {
    const double quantity = real(asset, kvl::MIKTAR);
    // The quantity test keeps the division from a zero divisor. An amount of 1000 for 3 units
    // gives a price of 333, and the amount stays 1000 instead of becoming 999.
    if (real(asset, kvl::BIRIMTUTAR) == 0 && quantity != 0) {
        dictionary::setReal(asset, kvl::BIRIMTUTAR,
                            money::roundTo(real(asset, kvl::TUTAR) / quantity, 1));
    }
}

void currencyUnitPriceChanged(char* asset) {
    // The same fill-once rule as for the local price, but the inflation base is left alone.
    if (real(asset, kvl::DOVIZTUTAR) == 0) {
        dictionary::setReal(asset, kvl::DOVIZTUTAR,
                            real(asset, kvl::DOVIZBIRIMTUTAR) * real(asset, kvl::MIKTAR));
    }
}

void currencyAmountChanged(char* asset) {
    const double quantity = real(asset, kvl::MIKTAR);
    if (real(asset, kvl::DOVIZBIRIMTUTAR) == 0 && quantity != 0) {
        dictionary::setReal(asset, kvl::DOVIZBIRIMTUTAR,
                            money::roundTo(real(asset, kvl::DOVIZTUTAR) / quantity, 1));
    }
}

bool deriveFirstFiscalYear(char* asset, const char* company) {
    namespace yas = dictionary::yas;
    const auto start = runtime::firstFiscalYear(
        dictionary::getDate(asset, kvl::ALIMTARIH),
        runtime::periodMonth(dictionary::getText(company, yas::DONEMBASIAY)),
        runtime::periodMonth(dictionary::getText(company, yas::DONEMSONUAY)));
    // Leaves before either write, so year and month change together or not at all.
    if (!start) {
        return false;
    }
    dictionary::setText(asset, kvl::DONEMYILI, std::to_string(start->year));
    dictionary::setShort(asset, kvl::DONEMAY, static_cast<std::int16_t>(start->month));
    return true;
}

int firstFiscalYearOf(const char* asset) {
    const std::string text = dictionary::getText(asset, kvl::DONEMYILI);
    int year = 0;
    // from_chars does not skip leading blanks, so the parse starts at the first other character.
    // It stops at the first non-digit, so " 2019 " gives 2019.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return 0;
    }
    const auto [end, problem] =
        std::from_chars(text.data() + first, text.data() + text.size(), year);
    return problem == std::errc() ? year : 0;
}

AccrualLocks accrualLocks(const char* accrualRecord) {
    AccrualLocks locks;
    if (accrualRecord == nullptr) {
        return locks;
    }
    locks.firstYear = runtime::accrualsExist(accrualRecord, 1);
    for (int year = 1; year <= runtime::RateTableYears; ++year) {
        // Years count from 1 and the array from 0: year 1 lands in years[0], with the same test as
        // firstYear.
        locks.years[static_cast<std::size_t>(year - 1)] =
            runtime::accrualsExist(accrualRecord, year);
    }
    return locks;
}

FirstYearAccruals firstYearAccruals(runtime::Thread& thread, const std::string& code) {
    const Opened opened(thread, FileId::Tahakkuk);
    if (!opened.ok()) {
        return FirstYearAccruals::Unreadable;
    }
    store::RecordFile& accruals = thread.file(FileId::Tahakkuk);
    const int found =
        getByCode(accruals, dictionary::tah::KORVELANKODU, dictionary::tah::keykod, code);
    // Only a missing record means that nothing was calculated; any other error has to stay
    // distinct, or an unreadable file would pass for an asset without accruals.
    if (found == store::err::RecordNotFound) {
        return FirstYearAccruals::None;
    }
    if (found != store::err::Ok) {
        return FirstYearAccruals::Unreadable;
    }
    return runtime::accrualsExist(accruals.buffer(), 1) ? FirstYearAccruals::Calculated
                                                        : FirstYearAccruals::None;
}

bool removeAccrualRecords(runtime::Thread& thread, const std::string& code) {
    // Plain record deletes: through the relation object the accrual record's delete would
    // cascade into the asset file, where nothing of the code is left to delete anyway.
    const auto removeOne = [&](FileId id, const store::FieldDef& codeField, int key) {
        const Opened opened(thread, id);
        if (!opened.ok()) {
            return false;
        }
        store::RecordFile& file = thread.file(id);
        const int found = getByCode(file, codeField, key, code);
        // Nothing to remove counts as success, so an asset that never had such a record reports no
        // failure.
        if (found == store::err::RecordNotFound) {
            return true;
        }
        return found == store::err::Ok && file.remove() == store::err::Ok;
    };
    // Both removals run before their results are combined; joining the calls directly with &&
    // would skip the second file whenever the first one failed.
    const bool accruals =
        removeOne(FileId::Tahakkuk, dictionary::tah::KORVELANKODU, dictionary::tah::keykod);
    const bool previous =
        removeOne(FileId::OTahakkuk, dictionary::otah::KORVELANKODU, dictionary::otah::keykod);
    return accruals && previous;
}

} // namespace korvelan::registry
