// The data folder's journal: an SQLite database of our own beside the record files. It holds
// the changes over several record files while they commit (every record's position and its
// images before and after), so that a change cut short by the end of the process is finished
// by whoever opens the folder next, and the lines of the long runs that are going on, so
// that a run cut short is named afterwards. The protocol is described in Journal.cpp.
#pragma once

#include "platform/store/Layout.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::store {

// The journal's name in the data folder; its lock file is beside it ("-lock").
inline constexpr std::string_view JournalName = "Korvelan.Gunluk";

// One record of a journaled change.
struct JournaledRecord {
    std::string file;          // the record file's full name
    std::string label;         // its layout's label: finishing opens it with that layout
    std::int64_t position = 0; // the record's position
    std::vector<char> before;  // its image before the change; empty: no record stood there
    std::vector<char> after;   // ...and after it; empty: the record was deleted
};

struct JournalEntry {
    std::int64_t id = 0;
    std::vector<JournaledRecord> records; // in the order the files commit
};

// A record that finishing an entry left as it stands, and why.
struct LeftRecord {
    std::string file;          // the record file's full name
    std::int64_t position = 0; // the record's position
    int code = 0;              // 0: it holds neither image (changed since); else the driver's
};

// A long run's line: which run, with what values, where, by whom and since when.
struct RunLine {
    std::int64_t id = 0;
    std::string run;
    std::string values;
    std::string station;
    std::string user;
    std::string started;
};

// The layout of a record file by its label; nullptr for a label not known.
using LayoutOf = std::function<const FileLayout*(std::string_view label)>;

class Journal {
public:
    // The journal of the data folder (the folder of the record files).
    explicit Journal(std::string folder);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    const std::string& fileName() const { return name_; }

    // The change lock, held from before a change's entry is written until the entry is
    // removed, and while entries are finished: no two stations work on entries at once,
    // and an entry found while holding it belongs to a change that no longer runs.
    // Waits up to wait; 0, 5 when another holder kept it, 90 when it cannot be had.
    int lock(std::chrono::milliseconds wait);
    void unlock();

    // With the change lock held. Writes an entry in one synced transaction (id: its
    // number); removes it; reads every entry there is (none when there is no journal).
    int write(const std::vector<JournaledRecord>& records, std::int64_t& id);
    int erase(std::int64_t id);
    int entries(std::vector<JournalEntry>& out);

    // A run's line: written (its id set) and marked as running while this instance holds
    // it, until endRun() or the instance's end; the change lock is taken for the moment.
    int startRun(RunLine& line, std::chrono::milliseconds wait);
    int endRun();
    // The lines of runs no longer running (their station ended them without removing the
    // line), taken out of the journal.
    int takeAbandonedRuns(std::vector<RunLine>& out, std::chrono::milliseconds wait);

    // Lets the connection go (the next statement makes one again).
    void disconnect();

private:
    int connect(bool create);

    std::string folder_;
    std::string name_;
    void* db_ = nullptr;   // the connection while one is needed (sqlite3*)
    int lockFd_ = -1;      // the lock file while the change lock or a run mark is held
    bool locked_ = false;  // the change lock is held
    std::int64_t run_ = 0; // the run line marked as running; 0: none
};

// Finishes every entry the journal of the folder holds, forward: a record that still holds
// its image before the change gets its image after it, one that holds the image after is
// left, one that holds neither (changed since by another station) is left alone and named in
// left. Takes the change lock (waiting up to wait). An entry is removed once each of its
// files has been finished; one that could not be (a file that cannot be opened or written
// now) stays for the next time. finished: the entries finished and removed. 0, or the
// first failure's code.
int finishJournal(const std::string& folder, const LayoutOf& layoutOf,
                  std::chrono::milliseconds wait, std::vector<LeftRecord>& left, int& finished);

// Brings each record of the entry from one of its images to the other (forward: from before
// to after; else back), as finishJournal does; the entry itself is not touched.
int applyEntry(const JournalEntry& entry, bool forward, const LayoutOf& layoutOf,
               std::vector<LeftRecord>& left);

} // namespace korvelan::store
