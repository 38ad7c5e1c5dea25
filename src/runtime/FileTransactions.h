// Writes that belong together but fall in several record files: each file has a database of
// its own, so one transaction cannot hold them all. Each file's writes go into its own
// transaction, which notes every record it changes; before the first file commits, the
// records' positions and images before and after are written to the data folder's journal,
// so that a process that ends between two commits leaves an entry which whoever opens the
// folder next finishes: the change is whole or absent, whenever the process stops. The
// commits run in the order the files were joined, the file whose record makes the change
// visible last.
#pragma once

#include "platform/store/Journal.h"
#include "platform/store/RecordFile.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace korvelan::runtime {

class Thread;

namespace texts {
// Our text after a failed commit that could not be undone: the journal completes it.
inline constexpr std::string_view ChangeCompletedLater =
    "Değişiklik şimdi tamamlanamadı; veri klasörünün bir sonraki açılışında tamamlanacak.";
} // namespace texts

class FileTransactions {
public:
    // The journal of the thread's data folder; its messages on the thread's Ui.
    explicit FileTransactions(Thread& thread);
    // Rolls back whatever is still open: an early return never leaves a transaction behind.
    ~FileTransactions();
    FileTransactions(const FileTransactions&) = delete;
    FileTransactions& operator=(const FileTransactions&) = delete;

    // Begins a transaction on the file; the driver's code (0 when it began). The first join
    // finishes what the journal holds from a change cut short (and then refuses, with 5:
    // the caller read its records before) and takes the journal's change lock, held until
    // the commit or the rollback. A caller finishes what the journal holds
    // (finishLeftChanges) before it reads the records it changes.
    int join(store::RecordFile& file);
    // Rolls back every open transaction.
    void rollback();
    // Commits the files in the order joined: -1 when all were committed. Otherwise the
    // index of the file whose commit failed (0 when the journal could not be written); the
    // files after it are rolled back and those before it undone from the journal's images,
    // and undone() says whether that left nothing of the change. When it did not, the
    // entry stays in the journal and the change is completed when the folder is next opened.
    int commit();
    // The driver's code of the commit that failed.
    int error() const { return error_; }
    bool undone() const { return undone_; }

private:
    void release();

    Thread& thread_;
    store::Journal journal_;
    std::vector<store::RecordFile*> open_;
    std::vector<std::vector<store::RecordChange>> changes_; // each open file's, in order
    int error_ = 0;
    bool undone_ = true;
};

} // namespace korvelan::runtime
