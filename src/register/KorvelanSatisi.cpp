// The exit of an asset: its valuation and the two writes that record it or take it back.
// The exit record and the asset's remaining quantity are two files; each write goes into its
// own file's transaction, the asset's commit last, and when that commit fails the exit-file
// change already committed is undone, so a quantity never moves without its exit record.
#include "register/KorvelanSatisi.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/money/Money.h"
#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"
#include "runtime/Accruals.h"
#include "runtime/FileTransactions.h"
#include "runtime/FiscalYear.h"
#include "runtime/Journal.h"
#include "runtime/Thread.h"

#include <cstdlib>
#include <vector>

namespace korvelan::registry {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace sde = dictionary::sde;

// Values an exit from the images of the asset and its accrual record, then records or cancels it
// by changing the exit file and the asset's remaining quantity together. The valuation is
// calculation only and touches no file. Both writers follow one path: deal with changes left from
// earlier, open the files, read the records, join the exit file and then the asset file to the
// transactions, change each, and commit. Records travel in the thread's shared file buffers, so
// each read replaces what its buffer held before.
constexpr int Years = 75;

double cents(double value) {
    return money::roundTo(value, 0.01);
}

ExitWrite failed(FileId id, int error) {
    return {ExitOutcome::Failed, std::string(dictionary::layout(id).label), error};
}

// A failed commit: what it left is undone, or completed from the journal later.
ExitWrite failedCommit(const runtime::FileTransactions& transactions, int at) {
    // The commit reports a failure as a position in join order. Both writers join the exit file
    // first, so 0 names it and any other position names the asset file; another join order would
    // put the wrong file in the message.
    ExitWrite result = failed(at == 0 ? FileId::SatKvl : FileId::Korvelan, transactions.error());
    // Set when the undo did not go through, which makes failureText begin with the unfinished
    // message instead of the not-written one.
    result.unfinished = !transactions.undone();
    return result;
}

// Reads the asset of `code` into the asset file's buffer; false when it is not stored.
bool readAsset(runtime::Thread& thread, std::string_view code) {
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    assets.clear();
    dictionary::setText(assets.buffer(), kvl::KORVELANKODU, code);
    // On success the asset stays in the file's buffer, where the callers go on to read and change
    // it.
    return assets.get(kvl::keykod) == store::err::Ok;
}

// Reads the accrual record of `code` into the accrual file's buffer; false when none.
bool readAccruals(runtime::Thread& thread, std::string_view code) {
    store::RecordFile& accruals = thread.file(FileId::Tahakkuk);
    accruals.clear();
    dictionary::setText(accruals.buffer(), tah::KORVELANKODU, code);
    return accruals.get(tah::keykod) == store::err::Ok;
}

// The element of the exit's fiscal year in the asset's arrays (1 = its first fiscal year);
// 0 when either year is not a number.
int exitYearIndex(const char* exit, const char* asset) {
    const std::string exitYear(text::trimRight(dictionary::getText(exit, sde::SATISYIL)));
    const std::string firstYear(text::trimRight(dictionary::getText(asset, kvl::DONEMYILI)));
    char* end = nullptr;
    const long e = std::strtol(exitYear.c_str(), &end, 10);
    // strtol alone would take "2023x" as 2023 and an empty text as 0; asking for a non-empty text
    // read to its end turns both away.
    if (exitYear.empty() || *end != '\0') {
        return 0;
    }
    const long f = std::strtol(firstYear.c_str(), &end, 10);
    if (firstYear.empty() || *end != '\0') {
        return 0;
    }
    // Counts both ends: an exit in 2023 of an asset whose first fiscal year is 2020 gives 4.
    return static_cast<int>(e - f + 1);
}

// A change of the remaining quantity put on the asset in the buffer, inside its file's
// transaction.
int addToRemaining(store::RecordFile& assets, double change) {
    // Calculated from the buffer, so the asset must have been read into it first: 10 left and a
    // change of -3 stores 7.
    dictionary::setReal(assets.buffer(), kvl::KALANMIKTAR,
                        dictionary::getReal(assets.buffer(), kvl::KALANMIKTAR) + change);
    return assets.put();
}

} // namespace

std::string exitFiscalYear(std::int32_t day, int firstMonth) {
    const auto year = runtime::fiscalYearOf(day, firstMonth);
    // A day without a fiscal year gives an empty text, which exitYearIndex would read as 0.
    return year ? std::to_string(*year) : std::string();
}

ExitValues valueExit(const char* asset, const char* accrual, double quantity) {
    ExitValues v;
    if (quantity == 0) {
        return v;
    }
    // The accrual record may be null. Every element then reads as 0, last stays 0, the yearly sums
    // add nothing, and the cost comes from the asset's own unit price.
    const auto at = [&](const store::FieldDef& field, int index) {
        return accrual ? dictionary::getReal(accrual, field, index) : 0.0;
    };
    int last = 0;
    // Walks back from year 75 to the latest year whose accumulated depreciation and net value do
    // not sum to 0. With values in years 1 to 5 only, last becomes 5.
    for (int n = Years; n >= 1 && last == 0; --n) {
        if (at(tah::BUYILBIRIKMISAMORTISMAN, n) + at(tah::KALANNETDEGER, n) != 0) {
            last = n;
        }
    }
    const double remaining = dictionary::getReal(asset, kvl::KALANMIKTAR);
    const auto share = [&](double value) {
        // Spreads a value over the units still held: 500 with 10 remaining and 4 leaving gives
        // 200. The remaining quantity must be the one before the exit, so the valuation has to run
        // before recordExit lowers it. With none remaining the share is 0 instead of a division by
        // zero.
        return remaining == 0 ? 0.0 : cents(value / remaining * quantity);
    };
    if (last > 0) {
        v.lastNet = share(at(tah::KALANNETDEGER, last));
        v.lastGross = share(at(tah::YDSSABITKIYMETDEGERI, last));
    }
    const double base = accrual ? dictionary::getReal(accrual, tah::DUZELTMEYEESASTUTAR) : 0.0;
    // The accrual record's base amount is preferred and spread over the remaining units: 1200 with
    // 10 left is 120 each, so 480 for 4 units. Without a base, or with nothing remaining, the
    // asset's unit price stands in.
    const double unit = base != 0 && remaining != 0 ? base / remaining
                                                    : dictionary::getReal(asset, kvl::BIRIMTUTAR);
    v.firstCost = cents(unit * quantity);
    for (int j = 1; j <= last; ++j) {
        // Each year is divided by the quantity of that same year, not by today's remainder,
        // because the units held may have differed: 300 over 10 units, with 4 leaving, adds 120.
        const double yearQuantity = at(tah::MIKTAR, j);
        if (yearQuantity == 0) {
            continue; // no units that year: no share to take
        }
        // Rounded year by year, so the result is a sum of whole cents and can differ slightly from
        // rounding the sum once.
        v.depreciationDiff += cents(at(tah::AMORTISMANFARKI, j) / yearQuantity * quantity);
        v.revaluationFund += cents(at(tah::DEGERLEMEFONU, j) / yearQuantity * quantity);
    }
    // Has to stand after the loop and before the total, which takes in the reduced fund.
    v.revaluationFund -= dictionary::getReal(asset, kvl::SERMAYEAKTARILANFON);
    v.total = v.depreciationDiff + v.revaluationFund + v.firstCost;
    for (int j = 1; j <= Years; ++j) {
        v.notExpensed += at(tah::BUYILGIDEREATILMAYANAMORTISMAN, j);
    }
    return v;
}

// Changes only the image in memory; recordExit later stores the image it is given as it stands,
// apart from the asset code.
void setExitValues(char* exitRecord, const ExitValues& v) {
    dictionary::setReal(exitRecord, sde::SONNETDEGER, v.lastNet);
    dictionary::setReal(exitRecord, sde::SONBRUTDEGER, v.lastGross);
    dictionary::setReal(exitRecord, sde::ILKALIMBEDELI, v.firstCost);
    dictionary::setReal(exitRecord, sde::BIRIKMISAMORTISMANFARKI, v.depreciationDiff);
    dictionary::setReal(exitRecord, sde::BIRIKMISDEGERLEMEFONU, v.revaluationFund);
    dictionary::setReal(exitRecord, sde::TOPLAM, v.total);
    dictionary::setReal(exitRecord, sde::GIDEREATILMAYANAMORTISMAN, v.notExpensed);
}

ExitWrite recordExit(runtime::Thread& thread, std::string_view code, const char* exitRecord) {
    runtime::finishLeftChanges(thread.process(), thread.ui());
    runtime::OpenedFiles files(thread, {FileId::Korvelan, FileId::SatKvl});
    if (!files.ok()) {
        return failed(files.failed(), thread.file(files.failed()).error());
    }
    store::RecordFile& exits = thread.file(FileId::SatKvl);
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    // Read before the exit is built, because the exit takes its code from this record; a code that
    // cannot be read ends here with nothing written.
    if (!readAsset(thread, code)) {
        return failed(FileId::Korvelan, assets.error());
    }
    // Copies a full record length, so exitRecord must point to at least exits.length() bytes.
    std::copy(exitRecord, exitRecord + exits.length(), exits.buffer());
    dictionary::setText(exits.buffer(), sde::KORVELANKODU,
                        dictionary::getText(assets.buffer(), kvl::KORVELANKODU));
    const double quantity = dictionary::getReal(exits.buffer(), sde::SATISMIKTAR);

    runtime::FileTransactions transactions(thread);
    // Joined first on purpose: failedCommit relies on the exit file being at position 0.
    if (const int code1 = transactions.join(exits); code1 != store::err::Ok) {
        return failed(FileId::SatKvl, code1);
    }
    if (const int added = exits.add(); added != store::err::Ok) {
        return failed(FileId::SatKvl, added);
    }
    if (const int began = transactions.join(assets); began != store::err::Ok) {
        return failed(FileId::Korvelan, began);
    }
    if (const int put = addToRemaining(assets, -quantity); put != store::err::Ok) {
        return failed(FileId::Korvelan, put);
    }
    // A negative result is success; 0 or more is the position of the file whose commit failed.
    if (const int at = transactions.commit(); at >= 0) {
        return failedCommit(transactions, at);
    }
    return {};
}

namespace {

// Unreadable is kept apart from Refused so that cancelExit can report a file error instead of a
// refusal.
enum class Check { Allowed, Refused, Unreadable };

// The cancellation's test on open files: the exit read at its position, then its asset and
// accrual record; no asset or no accrual record leaves nothing calculated to keep.
Check checkCancellation(runtime::Thread& thread, std::int64_t exitPosition) {
    store::RecordFile& exits = thread.file(FileId::SatKvl);
    if (exits.getByPosition(exitPosition) != store::err::Ok) {
        return Check::Unreadable;
    }
    const std::string code = dictionary::getText(exits.buffer(), sde::KORVELANKODU);
    if (!readAsset(thread, code) || !readAccruals(thread, code)) {
        return Check::Allowed;
    }
    // Only the exit's own fiscal year is tested: accruals calculated for that year refuse the
    // cancellation.
    const int index = exitYearIndex(exits.buffer(), thread.file(FileId::Korvelan).buffer());
    return runtime::accrualsExist(thread.file(FileId::Tahakkuk).buffer(), index) ? Check::Refused
                                                                                 : Check::Allowed;
}

} // namespace

bool cancellationAllowed(runtime::Thread& thread, std::int64_t exitPosition) {
    runtime::OpenedFiles files(thread, {FileId::Korvelan, FileId::SatKvl, FileId::Tahakkuk});
    // Folds a refusal and an unreadable exit into one false; cancelExit is the one that tells them
    // apart.
    return files.ok() && checkCancellation(thread, exitPosition) == Check::Allowed;
}

ExitWrite cancelExit(runtime::Thread& thread, std::int64_t exitPosition) {
    runtime::finishLeftChanges(thread.process(), thread.ui());
    runtime::OpenedFiles files(thread, {FileId::Korvelan, FileId::SatKvl, FileId::Tahakkuk});
    if (!files.ok()) {
        return failed(files.failed(), thread.file(files.failed()).error());
    }
    // Tested here again whatever cancellationAllowed said earlier, since accruals may have been
    // calculated in between.
    switch (checkCancellation(thread, exitPosition)) {
    case Check::Refused:
        return {ExitOutcome::Refused, {}, 0};
    case Check::Unreadable:
        return failed(FileId::SatKvl, thread.file(FileId::SatKvl).error());
    case Check::Allowed:
        break;
    }
    store::RecordFile& exits = thread.file(FileId::SatKvl);
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    if (const int got = exits.getByPosition(exitPosition); got != store::err::Ok) {
        return failed(FileId::SatKvl, got);
    }
    const std::string code = dictionary::getText(exits.buffer(), sde::KORVELANKODU);
    const double quantity = dictionary::getReal(exits.buffer(), sde::SATISMIKTAR);
    const bool assetStored = readAsset(thread, code);

    runtime::FileTransactions transactions(thread);
    if (const int began = transactions.join(exits); began != store::err::Ok) {
        return failed(FileId::SatKvl, began);
    }
    // Read again once the file has joined, so that remove works on the record as read inside the
    // transaction.
    if (const int got = exits.getByPosition(exitPosition); got != store::err::Ok) {
        return failed(FileId::SatKvl, got);
    }
    if (const int removed = exits.remove(); removed != store::err::Ok) {
        return failed(FileId::SatKvl, removed);
    }
    // Without an asset in the buffer there is no quantity to give back: the exit file joins alone
    // and is still position 0 if the commit fails.
    if (assetStored) {
        if (const int began = transactions.join(assets); began != store::err::Ok) {
            return failed(FileId::Korvelan, began);
        }
        // The reverse of recordExit: 7 left and an exit of 3 give 10 again.
        if (const int put = addToRemaining(assets, quantity); put != store::err::Ok) {
            return failed(FileId::Korvelan, put);
        }
    }
    if (const int at = transactions.commit(); at >= 0) {
        return failedCommit(transactions, at);
    }
    return {};
}

// Puts the opening message, the file's label, two blanks and the store's text for the error code
// together. It suits a failed write; a refusal carries no file and an error of 0.
std::string ExitWrite::failureText() const {
    return std::string(unfinished ? ExitUnfinished : ExitNotWritten) + file + "  " +
           store::errorText(error);
}

} // namespace korvelan::registry
