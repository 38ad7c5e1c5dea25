// Transactions over several record files, journaled, then committed in order.
#include "runtime/FileTransactions.h"

#include "dictionary/Layouts.h"
#include "runtime/Journal.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <chrono>

namespace korvelan::runtime {

namespace {

// How long a change waits for another station's change to leave the journal.
constexpr std::chrono::milliseconds LockWait{10000};

} // namespace

FileTransactions::FileTransactions(Thread& thread)
    : thread_(thread), journal_(journalFolder(thread.process())) {}

FileTransactions::~FileTransactions() {
    rollback();
}

int FileTransactions::join(store::RecordFile& file) {
    if (open_.empty()) {
        if (const int locked = journal_.lock(LockWait); locked != store::err::Ok) {
            return locked;
        }
        // The caller finished what the journal held before it read. An entry found now,
        // with the lock held, was left by a change cut short on another station since: it
        // is finished, and this change, which may have read its records before, is
        // refused: nothing of it is written.
        std::vector<store::JournalEntry> left;
        const int read = journal_.entries(left);
        if (read != store::err::Ok || !left.empty()) {
            journal_.unlock();
            if (read == store::err::Ok) {
                finishLeftChanges(thread_.process(), thread_.ui());
            }
            return read != store::err::Ok ? read : store::err::AccessDenied;
        }
    }
    const int code = file.beginTransaction(true);
    if (code == store::err::Ok) {
        open_.push_back(&file);
        changes_.emplace_back();
        file.logChanges(&changes_.back());
        // The logs move when the list grows: each file points at its own again.
        for (std::size_t i = 0; i < open_.size(); ++i) {
            open_[i]->logChanges(&changes_[i]);
        }
    } else if (open_.empty()) {
        journal_.unlock();
    }
    return code;
}

void FileTransactions::release() {
    for (store::RecordFile* file : open_) {
        file->logChanges(nullptr);
    }
    open_.clear();
    changes_.clear();
    journal_.unlock();
}

void FileTransactions::rollback() {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        (*it)->rollbackTransaction();
    }
    release();
}

int FileTransactions::commit() {
    undone_ = true;
    store::JournalEntry entry;
    std::size_t filesChanged = 0;
    for (std::size_t i = 0; i < open_.size(); ++i) {
        for (const store::RecordChange& change : changes_[i]) {
            entry.records.push_back({open_[i]->name(), std::string(open_[i]->layout().label),
                                     change.position, change.before, change.after});
        }
        filesChanged += changes_[i].empty() ? 0 : 1;
    }
    // A change within one file is made whole by that file's own commit.
    const bool journaled = filesChanged > 1;
    if (journaled) {
        if (const int code = journal_.write(entry.records, entry.id); code != store::err::Ok) {
            error_ = code;
            rollback();
            return 0;
        }
    }
    for (std::size_t i = 0; i < open_.size(); ++i) {
        if (const int code = open_[i]->commitTransaction(); code != store::err::Ok) {
            error_ = code;
            for (std::size_t j = i + 1; j < open_.size(); ++j) {
                open_[j]->rollbackTransaction();
            }
            if (journaled) {
                // The files committed before go back to their images before the change;
                // a record another station changed meanwhile is named and left.
                std::vector<store::LeftRecord> left;
                undone_ =
                    i == 0 || (store::applyEntry(entry, false, layoutOf, left) == store::err::Ok &&
                               left.empty());
                if (undone_) {
                    undone_ = journal_.erase(entry.id) == store::err::Ok;
                }
            }
            release();
            return static_cast<int>(i);
        }
    }
    if (journaled) {
        // Every file holds the change. An entry left behind would be finished again later,
        // over records edited since, so its removal is not let go unsaid.
        if (const int code = journal_.erase(entry.id); code != store::err::Ok) {
            thread_.ui().message(std::string(texts::JournalCaption),
                                 std::string(texts::EntryNotRemoved) + store::errorText(code) +
                                     ", " + std::to_string(code),
                                 Icon::Warning, std::string(texts::JournalOk));
        }
    }
    release();
    return -1;
}

} // namespace korvelan::runtime
