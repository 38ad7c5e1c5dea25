// The pieces the accrual and foreign-currency runs share around their calculations: the
// frame of a run over assets with its walks and per-asset steps, and the small helpers.
#include "engine/RunSupport.h"

#include "dictionary/Field.h"
#include "engine/YearCalculation.h"
#include "platform/text/Text.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace korvelan::engine {

namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;
namespace sde = dictionary::sde;
namespace tah = dictionary::tah;
using dictionary::FileId;
using dictionary::getByte;
using dictionary::getDate;
using dictionary::getReal;
using dictionary::getText;
using dictionary::setReal;
using dictionary::setText;

namespace {

// The default QuickScan and the default LandedAssets both take their files from here, so the
// writes followed for an asset go to the same two files whose writes are being grouped.
constexpr FileId BatchFiles[] = {FileId::Korvelan, FileId::Tahakkuk};
// Lowest year text for the exit key: placed after an asset's code, it starts the read at or before
// that asset's earliest exit year.
constexpr std::string_view FirstExitYear = "0000";

} // namespace

bool blank(std::string_view s) {
    return text::trimRight(s).empty();
}

int compareCodes(std::string_view a, std::string_view b) {
    return text::compare(a, b, false);
}

// The local array carries no terminating zero, so its size is passed along explicitly. A code
// shorter than the field comes back with its padding, which makes it look in a message like a code
// read from a record.
std::string paddedCode(std::string_view code) {
    char stored[kvl::KORVELANKODU.size];
    text::putPadded(stored, sizeof stored, code);
    return text::toUtf8(std::string_view(stored, sizeof stored));
}

std::string codeAsStored(const char* kvlRecord) {
    const auto& code = kvl::KORVELANKODU;
    return text::toUtf8(std::string_view(kvlRecord + code.offset, code.size));
}

// The bytes are copied without conversion or padding, so the target field must be at least as wide
// as KVL:KORVELANKODU.
void copyAssetCode(char* record, const store::FieldDef& codeField, const char* kvlRecord) {
    std::memcpy(record + codeField.offset, kvlRecord + kvl::KORVELANKODU.offset,
                kvl::KORVELANKODU.size);
}

int firstFiscalYear(const char* kvlRecord) {
    return textNumber(getText(kvlRecord, kvl::DONEMYILI));
}

// The fraction is dropped at each addition, not once at the end, so the result can differ from the
// truncated true sum. Two exits of 2.5 give trunc(0 + 2.5) = 2, then trunc(2 + 2.5) = 4, not 5.
// The sum is formed in double, which holds every 32-bit integer exactly, and is held at the 32-bit
// limits because converting an out-of-range double to an integer is undefined.
std::int32_t addExit(std::int32_t sum, double quantity) {
    const double total = std::trunc(static_cast<double>(sum) + quantity);
    // Written as a negated comparison so that a NaN, for which every ordering test is false, also
    // ends here and never reaches the cast.
    if (!(total > std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (total >= std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(total);
}

std::string assetLine(const char* kvlRecord, std::size_t width) {
    std::string line = codeAsStored(kvlRecord);
    line += ' ';
    line += getText(kvlRecord, kvl::KORVELANADI);
    return text::cutToBytes(line, width);
}

void warning(runtime::Thread& thread, const std::string& text) {
    thread.ui().message(std::string(texts::WarningCaption), text, runtime::Icon::Information,
                        std::string(texts::OkButton));
}

QuickScan::QuickScan(runtime::Thread& thread, runtime::WriteFailures& failures)
    : QuickScan(thread, failures, {BatchFiles[0], BatchFiles[1]}) {}

QuickScan::QuickScan(runtime::Thread& thread, runtime::WriteFailures& failures,
                     std::initializer_list<FileId> files)
    : thread_(thread), failures_(failures), files_(files) {
    for (FileId id : files_) {
        thread_.file(id).send("QUICKSCAN=on");
    }
}

// The object must be gone before anyone judges the run's failures or its landed count, because the
// last groups are only decided here.
QuickScan::~QuickScan() {
    for (FileId id : files_) {
        // A commit that fails here is counted with the writes it lost.
        store::RecordFile& file = thread_.file(id);
        // The order matters: switching the mode off commits the group still open, and only then
        // can its lost writes be counted.
        file.send("QUICKSCAN=off");
        failures_.countLost(file);
    }
}

std::string stoppedText(const RunReport& report) {
    std::string text = std::string(texts::StoppedByUser) + " " + std::to_string(report.calculated) +
                       std::string(texts::AssetsCalculated);
    if (!blank(report.lastCode)) {
        text += std::string(texts::LastCalculated) + std::string(text::trimRight(report.lastCode));
    }
    return text + ".";
}

std::string reachedText(const RunReport& report) {
    std::string text = std::to_string(report.calculated) + std::string(texts::AssetsCalculated);
    if (!blank(report.lastCode)) {
        text += std::string(texts::LastReached) + std::string(text::trimRight(report.lastCode));
    }
    return text + ".";
}

// Integer division rounds down, so 1 of 3 shows 33. An empty total counts as finished, which also
// avoids dividing by zero, and a walk that passes more records than were counted at its start
// stays at 100.
int percentOf(std::int64_t done, std::int64_t total) {
    if (total <= 0) {
        return 100;
    }
    return static_cast<int>(std::min<std::int64_t>(done * 100 / total, 100));
}

bool showWalkStep(runtime::Ui& ui, const std::string& line, std::int64_t walked,
                  std::int64_t total) {
    ui.progressText(line);
    ui.progressPercent(percentOf(walked, total));
    return ui.cancelRequested();
}

void endQuickWalk(store::RecordFile& file, int code, runtime::WriteFailures& failures,
                  std::int64_t& written) {
    failures.readFailed(file, code);
    failures.endBatchMode(file, written);
}

bool warnOfFailures(runtime::Ui& ui, const runtime::WriteFailures& failures) {
    if (!failures.any()) {
        return false;
    }
    ui.message(std::string(texts::WarningCaption), failures.message(), runtime::Icon::Information,
               std::string(texts::OkButton));
    return true;
}

ProgressWindow::ProgressWindow(runtime::Ui& ui, std::string_view caption) : ui_(ui) {
    ui_.progressOpen(std::string(caption));
}

ProgressWindow::~ProgressWindow() {
    ui_.progressClose();
}

// --- The assets that landed -------------------------------------------------------------

LandedAssets::LandedAssets() : files_{BatchFiles[0], BatchFiles[1]}, fileCount_(2) {}

// The second slot only fills the array: every loop stops at fileCount_, so it is not consulted.
LandedAssets::LandedAssets(FileId file) : files_{file, file}, fileCount_(1) {}

// Notes where each file's write counter stands. Together with the position noted by end() this
// brackets the asset's own writes, so nothing may be written for the asset before this call. A
// begin() without a matching end() is harmless to the queue, as the next begin() overwrites it.
void LandedAssets::begin(runtime::Thread& thread) {
    for (int i = 0; i < fileCount_; ++i) {
        current_.after[i] = thread.file(files_[i]).lastWrite();
    }
}

// A refused asset is not queued at all and so can never be counted. Any other asset is queued with
// its write range, and settling at once keeps the queue down to assets whose groups are still
// open.
void LandedAssets::end(runtime::Thread& thread, bool refused, const std::string& code) {
    if (refused) {
        return;
    }
    for (int i = 0; i < fileCount_; ++i) {
        current_.upTo[i] = thread.file(files_[i]).lastWrite();
    }
    current_.code = code;
    pending_.push_back(current_);
    settle(thread);
}

// Works through the queue from its oldest asset and stops at the first one still open. Assets are
// queued in the order they were written, so those behind it end no earlier. With a bracket of 10
// to 12 in a file, an asset waits while that file is settled up to 11 and is decided once it
// reaches 12; it counts only if its writes landed in every file followed.
std::int64_t LandedAssets::settle(runtime::Thread& thread) {
    std::int64_t settledNow[2] = {0, 0};
    for (int i = 0; i < fileCount_; ++i) {
        settledNow[i] = thread.file(files_[i]).settledWrites();
    }
    const auto settled = [&](const Writes& w) {
        for (int i = 0; i < fileCount_; ++i) {
            if (w.upTo[i] > settledNow[i]) {
                return false;
            }
        }
        return true;
    };
    while (!pending_.empty() && settled(pending_.front())) {
        const Writes& w = pending_.front();
        bool all = true;
        for (int i = 0; i < fileCount_; ++i) {
            all = all && thread.file(files_[i]).landed(w.after[i], w.upTo[i]);
        }
        if (all) {
            ++landed_;
            // The code must be copied before pop_front(), since w refers to the element that call
            // destroys.
            lastLanded_ = w.code;
        }
        pending_.pop_front();
    }
    return landed_;
}

// --- The asset's exits ------------------------------------------------------------------

int AssetExits::read(runtime::Thread& thread) {
    // Emptied before anything can fail, so that a failed read does not leave the previous asset's
    // exits to be summed for this one.
    exits_.clear();
    const char* asset = thread.file(FileId::Korvelan).buffer();
    const std::string code = getText(asset, kvl::KORVELANKODU);
    store::RecordFile& exits = thread.file(FileId::SatKvl);
    exits.clear();
    copyAssetCode(exits.buffer(), sde::KORVELANKODU, asset);
    setText(exits.buffer(), sde::SATISYIL, FirstExitYear);
    // The code just placed in the buffer and the lowest year form the starting key; a failure to
    // position goes back to the caller as the read's result.
    if (const int set = exits.setKeyFrom(sde::keykod); set != 0) {
        return set;
    }
    while (exits.next() == 0) {
        const char* e = exits.buffer();
        if (compareCodes(getText(e, sde::KORVELANKODU), code) != 0) {
            return 0;
        }
        exits_.push_back({textNumber(getText(e, sde::SATISYIL)), getDate(e, sde::SATISTARIH),
                          getReal(e, sde::SATISMIKTAR)});
    }
    return exits.error();
}

std::int32_t AssetExits::all() const {
    std::int32_t sum = 0;
    for (const Exit& e : exits_) {
        sum = addExit(sum, e.quantity);
    }
    return sum;
}

// Stopping at the first later year relies on the key order in which read() stored the exits. With
// 10 in 2003, 5 in 2004 and 2 in 2005, a lastYear of 2004 gives 15.
std::int32_t AssetExits::upToYear(int lastYear) const {
    std::int32_t sum = 0;
    for (const Exit& e : exits_) {
        if (e.year > lastYear) {
            break;
        }
        sum = addExit(sum, e.quantity);
    }
    return sum;
}

std::int32_t AssetExits::upToDay(std::int32_t lastDay) const {
    std::int32_t sum = 0;
    for (const Exit& e : exits_) {
        // A later date is skipped rather than ending the loop, because dates need not rise within
        // a year.
        if (e.date <= lastDay) {
            sum = addExit(sum, e.quantity);
        }
    }
    return sum;
}

// --- The frame of a run over assets -----------------------------------------------------

AssetRun::AssetRun(runtime::Thread& thread, const RunShape& shape, const RunRanges& ranges,
                   int year, int month)
    : thread_(thread), files_(thread), shape_(shape), ranges_(ranges), year_(year), month_(month),
      oneAsset_(ranges.mode.substr(0, 1) != "E") {}

char* AssetRun::kvl() const {
    return thread_.file(FileId::Korvelan).buffer();
}

// The first fiscal year has index 1: for 2004, the year 2006 gives 2006 - 2004 + 1 = 3. A year
// before the first one gives 0 or less, which yearQualifies() turns away.
int AssetRun::yearIndex() const {
    return year_ - firstFiscalYear(kvl()) + 1;
}

bool AssetRun::openFiles(std::initializer_list<FileId> ids) {
    for (FileId id : ids) {
        if (!files_.open(id)) {
            return false;
        }
    }
    return true;
}

void AssetRun::readCompanyRecord() {
    store::RecordFile& company = thread_.file(FileId::Yasal);
    company.clear();
    if (company.set() != 0 || company.next() != 0) {
        company.clear();
    }
}

bool AssetRun::rewrite(FileId id) {
    store::RecordFile& file = thread_.file(id);
    return failures_.check(file, file.putChanges());
}

bool AssetRun::execute(RunReport* report) {
    // Its destructor copies report_ to the caller on whichever return is taken, so the early exits
    // need no copy of their own. It has to stay declared ahead of them.
    struct Tell {
        RunReport* to;
        const RunReport& from;
        ~Tell() {
            if (to) {
                *to = from;
            }
        }
    } tell{report, report_};
    // Both this refusal and a setUp() that answers false return true: the result tells that
    // nothing failed and nobody stopped the run, not that an asset was calculated.
    if (month_ < 1 || month_ > 12) {
        warning(thread_, std::string(texts::MonthOutOfRange));
        return true;
    }
    {
        // The enclosing block closes the window before the closing messages below are shown.
        ProgressWindow window(thread_.ui(), shape_.caption);
        if (!setUp()) {
            return true;
        }
        if (oneAsset_) {
            calculateOneAsset();
        } else if (beforeWalk()) {
            walkRanges();
        }
    }
    // Failure is looked at before cancellation, so a walk that was stopped and also lost a write
    // reports the failure.
    if (failures_.any()) {
        report_.failed = true;
        // The count is left out for one asset because only a range walk fills report_.calculated
        // and report_.lastCode.
        warning(thread_, oneAsset_ ? failures_.message()
                                   : failures_.message() + "\n" + reachedText(report_));
        return false;
    }
    if (report_.cancelled) {
        warning(thread_, stoppedText(report_));
        return false;
    }
    return true;
}

void AssetRun::calculateOneAsset() {
    store::RecordFile& asset = thread_.file(FileId::Korvelan);
    asset.clear();
    setText(kvl(), kvl::KORVELANKODU, ranges_.codeFrom);
    if (asset.get(kvl::keykod) != 0) {
        warning(thread_, paddedCode(ranges_.codeFrom) + std::string(texts::AssetNotFound));
        return;
    }
    if (notCalculated() || !remainingAsOfPeriod()) {
        return;
    }
    // With nothing left at the period, the run ends here and the record keeps the period's
    // quantity that remainingAsOfPeriod() has already written.
    if (getReal(kvl(), kvl::KALANMIKTAR) <= 0) {
        return;
    }
    // This comes before the year test, so an accrual record may be added even for a year that does
    // not qualify; the range walk tests the year first.
    const bool accrualReady = readOrCreateAccrual();
    showAsset();
    if (accrualReady && yearQualifies()) {
        calculate();
    }
    // Must follow calculate(), which runs while KVL:KALANMIKTAR still holds the period's quantity.
    // Of 10 bought, with 3 gone by the period and 2 later, the calculation sees 7 and the record
    // ends with 5.
    remainingOverAllExits();
}

void AssetRun::walkRanges() {
    store::RecordFile& asset = thread_.file(FileId::Korvelan);
    asset.clear();
    setText(kvl(), kvl::KORVELANKODU, ranges_.codeFrom);
    if (asset.setKeyFrom(kvl::keykod) != 0 || !thread_.access(FileId::Tahakkuk).useFile()) {
        return;
    }
    {
        QuickScan scan(thread_, failures_);
        // The exits are only read, asset by asset beside the walk.
        const store::ReadBatches exitReads(thread_.file(FileId::SatKvl));
        const bool lastCodeGiven = !blank(ranges_.codeTo);
        // Counts the whole asset file, not the chosen range, so the bar of a narrow range can end
        // well short of 100.
        const std::int64_t total = asset.records();
        std::int64_t walked = 0;
        runtime::Ui& ui = thread_.ui();
        // Cancel is looked at between two assets, so every asset is written whole or not.
        for (; nextAsset(); ui.progressPercent(percentOf(++walked, total))) {
            if (ui.cancelRequested()) {
                report_.cancelled = true;
                break;
            }
            const std::string code = getText(kvl(), kvl::KORVELANKODU);
            // A code on either side of the range ends the walk instead of being skipped, so
            // nextAsset() has to deliver assets in code order.
            if (compareCodes(code, ranges_.codeFrom) < 0 ||
                (lastCodeGiven && compareCodes(code, ranges_.codeTo) > 0)) {
                break;
            }
            assetPending_ = false;
            if (outsideRanges() || !remainingAsOfPeriod()) {
                continue;
            }
            if (getReal(kvl(), kvl::KALANMIKTAR) <= 0) {
                // The flag is set only if remainingAsOfPeriod() changed the quantity. For a year
                // before the asset's first fiscal year it did not, and there is nothing to write.
                if (assetPending_) {
                    rewrite(FileId::Korvelan);
                }
                continue;
            }
            showAsset();
            report_.lastCode = codeAsStored(kvl());
            // Must stand before readOrCreateAccrual(), whose added record can be the asset's first
            // write.
            landed_.begin(thread_);
            // Compared again after the asset's last write: a changed count means that one of its
            // own writes was refused.
            const std::int64_t refusedBefore = failures_.writes();
            const bool calculated = yearQualifies() && readOrCreateAccrual();
            if (calculated) {
                calculate();
            }
            // Runs for assets that were not calculated too; they get their remaining quantity but
            // are not counted as landed.
            remainingOverAllExits();
            if (calculated) {
                landed_.end(thread_, failures_.writes() != refusedBefore);
            }
        }
        // A walk that ended on a damaged file is not the end of the assets.
        failures_.readFailed(asset, asset.error());
    }
    // The quick scan is off: every group has committed or failed.
    report_.calculated = landed_.settle(thread_);
    if (!failures_.any() && !report_.cancelled) {
        afterWalk();
    }
}

// The range tests in their order: the run's own, the group, the purpose (the group is
// fetched for it only when the group itself is within range), then whether the asset is
// calculated at all.
bool AssetRun::outsideRanges() {
    if (outsideOwnRanges()) {
        return true;
    }
    const std::string group = getText(kvl(), kvl::KORVELANGRUBU);
    if (compareCodes(group, ranges_.groupFrom) < 0 ||
        (!blank(ranges_.groupTo) && compareCodes(group, ranges_.groupTo) > 0)) {
        return true;
    }
    // A walk reads each group once: nothing it writes changes them.
    auto known = purposes_.find(group);
    if (known == purposes_.end()) {
        store::RecordFile& groups = thread_.file(FileId::Grub);
        groups.clear();
        setText(groups.buffer(), grb::GRUBKODU, group);
        thread_.access(FileId::Grub).fetch(grb::KeyKod);
        known = purposes_.emplace(group, getText(groups.buffer(), grb::AMACKODU)).first;
    }
    const std::string& purpose = known->second;
    if (compareCodes(purpose, ranges_.purposeFrom) < 0 ||
        (!blank(ranges_.purposeTo) && compareCodes(purpose, ranges_.purposeTo) > 0)) {
        return true;
    }
    return notCalculated();
}

bool AssetRun::notCalculated() {
    return getByte(kvl(), kvl::HESAPLAMA) != 0 || barredFromRun();
}

// The year is not before the asset's first fiscal year and its index within the run's.
bool AssetRun::yearQualifies() const {
    const int i = yearIndex();
    // With a first fiscal year of 2004 and a limit of 10, the years 2004 to 2013 qualify.
    return year_ >= firstFiscalYear(kvl()) && i >= 1 && i <= shape_.yearIndexLimit;
}

// False when the asset's exits could not be read: its quantity is not known, so nothing
// of it is calculated or written.
bool AssetRun::remainingAsOfPeriod() {
    if (failures_.readFailed(thread_.file(FileId::SatKvl), exits_.read(thread_))) {
        return false;
    }
    // The stored quantity stays as it is, and true lets the asset go on: yearQualifies() then
    // prevents the calculation, while the quantity over all exits is still written.
    if (year_ < firstFiscalYear(kvl())) {
        return true;
    }
    setReal(kvl(), kvl::KALANMIKTAR, getReal(kvl(), kvl::MIKTAR) - exitsOfPeriod());
    if (oneAsset_) {
        rewrite(FileId::Korvelan);
    } else {
        assetPending_ = true;
    }
    return true;
}

void AssetRun::remainingOverAllExits() {
    // Uses the exits that remainingAsOfPeriod() read, so that step must have succeeded for the
    // same asset first.
    setReal(kvl(), kvl::KALANMIKTAR, getReal(kvl(), kvl::MIKTAR) - exits_.all());
    rewrite(FileId::Korvelan);
}

// The asset's accrual record into the buffer, an empty one added when it has none. False
// when there is none and none could be added: the year is then not calculated, so that no
// other record is overwritten.
bool AssetRun::readOrCreateAccrual() {
    if (!thread_.access(FileId::Tahakkuk).useFile()) {
        return false;
    }
    store::RecordFile& accruals = thread_.file(FileId::Tahakkuk);
    const auto setCode = [&] {
        accruals.clear();
        copyAssetCode(accruals.buffer(), tah::KORVELANKODU, kvl());
    };
    setCode();
    const int found = accruals.get(tah::keykod);
    if (found == 0) {
        return true;
    }
    if (failures_.readFailed(accruals, found)) {
        return false; // not known to be missing: adding one could not be right
    }
    // The record is built afresh, since the unsuccessful get may have changed the buffer; the new
    // record then starts cleared except for its code.
    setCode();
    return failures_.check(accruals, accruals.add());
}

void AssetRun::showAsset() {
    thread_.ui().progressText(assetLine(kvl(), shape_.lineWidth));
}

} // namespace korvelan::engine
