// Writes that belong together but fall in several record files: each file has a database of
// its own, so one transaction cannot hold them all. Each file's writes go into its own
// transaction; nothing is committed until every write was taken, and the commits run in the
// order the files were joined, the file whose record makes the change visible last.
#pragma once

#include <cstddef>
#include <vector>

namespace korvelan::store {
class RecordFile;
}

namespace korvelan::runtime {

class FileTransactions {
public:
    FileTransactions() = default;
    // Rolls back whatever is still open: an early return never leaves a transaction behind.
    ~FileTransactions();
    FileTransactions(const FileTransactions&) = delete;
    FileTransactions& operator=(const FileTransactions&) = delete;

    // Begins a transaction on the file; the driver's code (0 when it began).
    int join(store::RecordFile& file);
    // Rolls back every open transaction.
    void rollback();
    // Commits the files in the order joined. On the first commit that fails, the files after
    // it are rolled back and its index is returned (those before it stay committed: the
    // caller undoes them); -1 when all were committed.
    int commit();
    // The driver's code of the commit that failed.
    int error() const { return error_; }

private:
    std::vector<store::RecordFile*> open_;
    int error_ = 0;
};

} // namespace korvelan::runtime
