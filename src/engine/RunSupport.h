// What the accrual run and the foreign-currency run share around their calculations: the
// frame of a run over assets (its window, the one-asset case and the walk over the ranges,
// and around each asset the remaining quantity, the accrual record and the progress line),
// the asset's exits, the files a run opens and closes, the driver's batch mode over a range
// walk, the comparison of codes and the 32-bit sum of exit quantities.
#pragma once

#include "dictionary/Layouts.h"
#include "runtime/Thread.h"
#include "runtime/WriteFailures.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::runtime {
class Ui;
} // namespace korvelan::runtime
namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::engine {

bool blank(std::string_view s);
// Codes compare as the keys order them: in the collation order without regard to case,
// trailing blanks ignored.
int compareCodes(std::string_view a, std::string_view b);
// A text parameter as the 15-character code field holds it, trailing blanks kept.
std::string paddedCode(std::string_view code);
// The asset code of a KVL record as stored, trailing blanks kept, for code-led messages.
std::string codeAsStored(const char* kvlRecord);
// Copies the asset code of a KVL record into the code field of another record, as stored.
void copyAssetCode(char* record, const store::FieldDef& codeField, const char* kvlRecord);
// KVL:DONEMYILI, the asset's first fiscal year, as a number.
int firstFiscalYear(const char* kvlRecord);
// Adds an exit quantity to the 32-bit whole-number sum, cutting toward zero.
std::int32_t addExit(std::int32_t sum, double quantity);
// The progress line of an asset: its code as stored, a blank and its clipped name, cut
// to width bytes.
std::string assetLine(const char* kvlRecord, std::size_t width);
// Shows a warning box (caption "Uyarı Ekranı", button "&Tamam").
void warning(runtime::Thread& thread, const std::string& text);

// A run's files are opened through their relation objects and closed when the run ends.
using runtime::OpenedFiles;

// A range run walks the asset file as a batch: the driver may group the writes to the
// asset and accrual files (or the files given) into bounded transactions, all committed
// when the walk ends. The writes that a failed group took with it are counted as the
// run's failures then.
class QuickScan {
public:
    QuickScan(runtime::Thread& thread, runtime::WriteFailures& failures);
    QuickScan(runtime::Thread& thread, runtime::WriteFailures& failures,
              std::initializer_list<dictionary::FileId> files);
    ~QuickScan();
    QuickScan(const QuickScan&) = delete;
    QuickScan& operator=(const QuickScan&) = delete;

private:
    runtime::Thread& thread_;
    runtime::WriteFailures& failures_;
    std::vector<dictionary::FileId> files_;
};

// How far a range run got: the assets it calculated, the last one it reached, and whether
// the user stopped it or a read or write failed. A run that did not go to its end stamps
// nothing as done.
struct RunReport {
    std::int64_t calculated = 0; // assets whose year was calculated and written
    std::string lastCode;        // the last asset reached, as stored
    bool cancelled = false;      // the user stopped the walk (between two assets)
    bool failed = false;         // a read or write failed (the run said which)
    bool complete() const { return !cancelled && !failed; }
};

// The sentence a stopped walk ends with: "İşlem kullanıcı isteğiyle durduruldu. 1200
// korvelan hesaplandı, son hesaplanan: B00001200."; the count and the last code stand
// beside a failure's message too.
std::string stoppedText(const RunReport& report);
std::string reachedText(const RunReport& report);

// The percent of a walk done, for the progress bar: done of total, at most 100.
int percentOf(std::int64_t done, std::int64_t total);

// One step of a walk over a file: line and the percent of walked out of total shown on the
// progress window, then the window's Cancel heard. True when the user cancelled.
bool showWalkStep(runtime::Ui& ui, const std::string& line, std::int64_t walked,
                  std::int64_t total);
// The end of a walk over file under QUICKSCAN: a read error that stopped it (code) counted,
// QUICKSCAN off, and the writes a failed commit took with it taken off written and counted.
void endQuickWalk(store::RecordFile& file, int code, runtime::WriteFailures& failures,
                  std::int64_t& written);
// The failures' message in a warning box (as warning() shows it) on ui; true when anything
// failed.
bool warnOfFailures(runtime::Ui& ui, const runtime::WriteFailures& failures);

// The assets of a walk whose writes all landed, in the asset and accrual files or in the
// files given. A write under the quick scan answers before its group commits, and a group
// whose commit fails takes its writes with it, so an asset is counted once the groups that
// hold its writes have committed; at the walk's end, when the quick scan is off, every
// asset is settled one way or the other.
class LandedAssets {
public:
    LandedAssets(); // over the asset and accrual files
    // The one file the assets' writes go to.
    explicit LandedAssets(dictionary::FileId file);

    // Before the asset's first write.
    void begin(runtime::Thread& thread);
    // After its last write; refused: one of its writes answered with an error. code: the
    // asset's, as a message names the last one landed.
    void end(runtime::Thread& thread, bool refused, const std::string& code = {});
    // The assets known to have landed so far.
    std::int64_t settle(runtime::Thread& thread);
    // The code of the last asset known to have landed (blank: none, or none given).
    const std::string& lastLanded() const { return lastLanded_; }

private:
    struct Writes {
        std::int64_t after[2] = {0, 0}; // the last write of each file before the asset's first
        std::int64_t upTo[2] = {0, 0};  // its last write to each file
        std::string code;
    };
    dictionary::FileId files_[2];
    int fileCount_;
    std::deque<Writes> pending_; // ended, not yet settled
    Writes current_;
    std::int64_t landed_ = 0;
    std::string lastLanded_;
};

// A run's window: open while the run works, its line showing the asset.
class ProgressWindow {
public:
    ProgressWindow(runtime::Ui& ui, std::string_view caption);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

private:
    runtime::Ui& ui_;
};

// The exits of one asset in key order (exit year, then as entered), read once for both
// remaining-quantity steps: nothing a run writes between them changes the exits.
class AssetExits {
public:
    // Reads the exits of the asset in the thread's asset buffer; the code the walk of the
    // exit file ended on (33 at its end, 0 at the first exit of another asset).
    int read(runtime::Thread& thread);

    // The 32-bit sums of the exit quantities: of every exit; of the exits up to the first
    // one of a year after lastYear; of every exit dated up to lastDay, wherever it stands
    // (exits of one year are kept in the order they were entered, so a later one may still
    // be dated earlier).
    std::int32_t all() const;
    std::int32_t upToYear(int lastYear) const;
    std::int32_t upToDay(std::int32_t lastDay) const;

private:
    struct Exit {
        int year;          // SDE:SATISYIL as a number
        std::int32_t date; // SDE:SATISTARIH
        double quantity;   // SDE:SATISMIKTAR
    };
    std::vector<Exit> exits_;
};

// The parameters both runs take first, in their order.
struct RunRanges {
    std::string_view mode;        // "E" every asset within the ranges; anything else one asset
    std::string_view codeFrom;    // the asset's code, or the first code of the range
    std::string_view codeTo;      // last code; blank = no upper bound
    std::string_view purposeFrom; // first usage-purpose code
    std::string_view purposeTo;   // last purpose; blank = no upper bound
    std::string_view groupFrom;   // first group code
    std::string_view groupTo;     // last group; blank = no upper bound
};

// The ranges of a run's parameters, which both runs name alike.
template <class Params> RunRanges rangesOf(const Params& p) {
    return {p.mode, p.codeFrom, p.codeTo, p.purposeFrom, p.purposeTo, p.groupFrom, p.groupTo};
}

// What tells one run over assets from the other, besides its own steps.
struct RunShape {
    std::string_view caption; // of the run's window
    std::size_t lineWidth;    // of its LINE1
    int yearIndexLimit;       // the highest year index it calculates
};

// The frame of a run over assets. For one asset: found by its code (a warning when it is
// not), not marked for no calculation, its remaining quantity as of the period, its
// accrual record read or created, the progress line, the calculation when the year
// qualifies, the remaining quantity over all exits. For the ranges: the same for every
// asset from the first code on, in code order, within the code, group and purpose ranges.
// A run gives its set-up, its own tests, the exits that count for its period and its
// calculation.
class AssetRun {
public:
    AssetRun(const AssetRun&) = delete;
    AssetRun& operator=(const AssetRun&) = delete;

    // Refuses a month outside 1..12 with a warning; otherwise opens the window, sets up
    // and runs the one asset or the ranges. A run in which a write or a read failed ends
    // with the message of what failed, and a range walk the user stopped with the count of
    // what it calculated; false then. report, when given, says how far the run got.
    bool execute(RunReport* report = nullptr);

protected:
    AssetRun(runtime::Thread& thread, const RunShape& shape, const RunRanges& ranges, int year,
             int month);
    ~AssetRun() = default;

    char* kvl() const;
    bool oneAsset() const { return oneAsset_; }
    // Y - KVL:DONEMYILI + 1.
    int yearIndex() const;
    const AssetExits& exits() const { return exits_; }
    // Opens the files through their relation objects, up to the first that fails.
    bool openFiles(std::initializer_list<dictionary::FileId> ids);
    // Rewrites the current record of a file with the fields the run changed in it, onto
    // the record as stored now (another station's edit of other fields is kept), counting
    // a failure.
    bool rewrite(dictionary::FileId id);
    runtime::WriteFailures& failures() { return failures_; }
    // The first Yasal record into its buffer, a cleared buffer when there is none.
    void readCompanyRecord();

    runtime::Thread& thread_;

private:
    // Before any asset: false ends the run.
    virtual bool setUp() = 0;
    // Range mode, before the walk: false ends the run.
    virtual bool beforeWalk() { return true; }
    // Range mode, after a walk that went to its end with every write done.
    virtual void afterWalk() {}
    // The next asset of the walk into the buffer; false when there is none.
    virtual bool nextAsset() = 0;
    // The run's own range tests, made before those of group and purpose.
    virtual bool outsideOwnRanges() { return false; }
    // The run's own reason not to calculate an asset, tested after the no-calculation flag.
    virtual bool barredFromRun() { return false; }
    // The exit sum that makes the remaining quantity as of the calculated period.
    virtual std::int32_t exitsOfPeriod() const = 0;
    // The yearly calculation, with the asset and its accrual record in the buffers.
    virtual void calculate() = 0;

    void calculateOneAsset();
    void walkRanges();
    bool outsideRanges();
    bool notCalculated();
    bool yearQualifies() const;
    bool remainingAsOfPeriod();
    void remainingOverAllExits();
    bool readOrCreateAccrual();
    void showAsset();

    OpenedFiles files_;
    RunShape shape_;
    RunRanges ranges_;
    int year_;
    int month_;
    bool oneAsset_;
    AssetExits exits_; // of the asset being calculated
    runtime::WriteFailures failures_;
    RunReport report_;
    LandedAssets landed_; // of a range walk, for report_.calculated
    // A range walk writes each asset once, when it is done with it: its remaining quantity
    // as of the period is pending in the buffer until then.
    bool assetPending_ = false;
    std::map<std::string, std::string> purposes_; // the purpose of each group read so far
};

} // namespace korvelan::engine
