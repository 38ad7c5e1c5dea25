// Golden cases of whole calculation runs: a JSON file seeds the record files of a fresh
// data folder, runs the calculation steps it names with their parameters and answers, and
// states what the stored records and the shown messages must be afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::golden {

// One expectation that did not hold (or a fault in the case file itself: step 0 for the
// case as a whole, field "(case)" or "(seed)").
struct Failure {
    int step = 0; // 1-based step number
    std::string field;
    std::string expected;
    std::string got;
};

struct CaseResult {
    std::string file; // file name of the case
    std::string name; // the case's "name"
    std::vector<Failure> failures;
    bool passed() const { return failures.empty(); }
};

// Runs one case file in a temporary data folder of its own.
CaseResult runCaseFile(const std::filesystem::path& file);

// A one-asset accrual step as the per-asset window takes it.
struct WindowStep {
    std::string code;
    int year = 0;
    int month = 12;
    std::string revaluation;
    std::string currencyYear;
    std::uint8_t notExpensed = 0;
    std::uint8_t buildingContinue = 0;
    std::uint8_t TASMORA = 0;
    std::uint8_t previousPeriod = 0;
    std::uint8_t RUVEL = 0;
};
// Runs a case whose one-asset accrual steps go through `window` (on the case's Thread)
// instead of the run itself; every other step and every expectation as usual.
using WindowRunner = std::function<void(runtime::Thread&, const WindowStep&)>;
CaseResult runCaseFile(const std::filesystem::path& file, const WindowRunner& window);
// A one-asset step of a case as a caller takes it: an accrual step with its parameters, or
// a currency step (then only code, year and month count).
struct AssetStep {
    bool currency = false;
    WindowStep step;
};
using AssetStepRunner = std::function<void(runtime::Thread&, const AssetStep&)>;
// The records of the asset, accrual, previous-period accrual and exit files after a step,
// by file label, asset code and the record's number among that asset's ("SatKvl/A1#2"), as
// stored.
using StoredRecords = std::map<std::string, std::string>;
// Runs a case whose one-asset accrual and currency steps go through `runner` (on the case's
// Thread, answering the questions with their default buttons), every other step as usual,
// and returns the stored records after each step; expectations are not checked. A case
// file that cannot be run gives its failures in `result`.
std::vector<StoredRecords> runCaseSteps(const std::filesystem::path& file,
                                        const AssetStepRunner& runner, CaseResult& result);
// Runs a case given as JSON text; label stands for the file name in the result.
CaseResult runCaseText(const std::string& json, const std::string& label);

// The ".json" files of a folder, in name order.
std::vector<std::filesystem::path> caseFiles(const std::filesystem::path& folder);

// The line printed for a failure: case, step, field, expected, got.
std::string failureLine(const CaseResult& result, const Failure& failure);

} // namespace korvelan::golden
