// The frame of the register's one-pass batch processes (the rate-table rebuild and the
// repairs): the driving file walked once, in record order or in the order of one of its
// keys, as a quick scan behind the progress window with its percent done and its Cancel;
// each record handed to the process's step, and every write counted, so a process in which
// one failed says so at the end.
#pragma once

#include "dictionary/Layouts.h"
#include "runtime/Thread.h"
#include "runtime/WriteFailures.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace korvelan::runtime {
class Ui;
} // namespace korvelan::runtime

namespace korvelan::registry {

// How the driving file is walked.
struct BatchDriving {
    dictionary::FileId file;
    bool byKey = false; // false: record order
    int key = 0;        // the key of a walk by key
};

// What a step tells the walk.
enum class BatchStep {
    Next, // go on with the next record
    Stop, // end the process here (the step has said why)
};

// How a process ended.
struct BatchOutcome {
    std::int64_t walked = 0;  // records handed to the step
    std::int64_t written = 0; // writes done
    bool cancelled = false;   // the user stopped the walk
    bool stopped = false;     // a step ended the process
    bool failed = false;      // a write or a read failed (the message was shown)
    bool opened = true;       // false: a file could not be opened (the access layer said why)
};

class BatchProcess {
public:
    // The files are opened through their relation objects, the driving file first; the
    // process's name is registered with the thread while it runs.
    BatchProcess(runtime::Thread& thread, runtime::Ui& ui, std::string name, BatchDriving driving,
                 std::initializer_list<dictionary::FileId> alsoOpen = {});
    BatchProcess(const BatchProcess&) = delete;
    BatchProcess& operator=(const BatchProcess&) = delete;

    // Walks the driving file and hands each record (in the driving file's buffer) to step.
    // Cancel is asked for before each record, so a record's step is done whole or not at
    // all. Failed writes and reads are counted; when any was, their message is shown once
    // the walk has ended.
    BatchOutcome run(const std::function<BatchStep()>& step);

    runtime::Thread& thread() { return thread_; }
    runtime::Ui& ui() { return ui_; }
    char* record(dictionary::FileId id) { return thread_.file(id).buffer(); }

    // Rewrites the current record of a file with the fields the step changed in it, onto
    // the record as stored now, so that another station's edit of other fields is kept;
    // false (and counted) when it was not written.
    bool rewrite(dictionary::FileId id);
    // Reads a record by key into the file's buffer, whose key fields the caller has set.
    // True when it was found; a read that failed for another reason than "not found" is
    // counted.
    bool get(dictionary::FileId id, int key);
    runtime::WriteFailures& failures() { return failures_; }

private:
    runtime::Thread& thread_;
    runtime::Ui& ui_;
    std::string name_;
    BatchDriving driving_;
    std::vector<dictionary::FileId> files_;
    runtime::WriteFailures failures_;
    std::int64_t written_ = 0;
};

// The asset code of a record as stored (trailing blanks kept) copied into another record's
// code field, for the look-ups of the accrual record of an asset and the asset of one.
void copyCode(char* to, const store::FieldDef& toField, const char* from,
              const store::FieldDef& fromField);

} // namespace korvelan::registry
