// The lock file beside a record file ("<name>-lock") that carries the open modes across
// processes and stations: open-file-description byte locks, which also make two instances
// in one process conflict. The protocol is described in FileLock.cpp.
#pragma once

#include "platform/store/RecordFile.h"

#include <chrono>
#include <string>

#include <sys/types.h>

namespace korvelan::store {

// Takes (F_RDLCK, F_WRLCK) or gives back (F_UNLCK) an open-file-description lock on one byte
// of the open file fd without waiting; true when it was had.
bool lockByte(int fd, off_t byte, short type);

class FileLock {
public:
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the locks of the mode for the record file of that name, waiting up to wait
    // for a conflicting opener to go. 0, 5 when another opener's mode excludes this one or
    // (at once, without waiting) when a mode that writes is asked for where the lock file
    // cannot be written, 90 when the lock file cannot be made for another reason.
    int acquire(const std::string& recordFile, OpenMode mode, std::chrono::milliseconds wait);
    // Marks this opener as waiting for the database's write lock, or as no longer waiting.
    // A writer that keeps a transaction open commits it when it sees a mark.
    void markWaiting(bool waiting);
    // True when another opener marked itself waiting.
    bool othersWaiting() const;
    // Removes the lock file; only while this lock is held in the exclusive mode.
    void removeLockFile();
    void release();
    bool held() const { return fd_ >= 0; }

    static std::string lockFileName(const std::string& recordFile) { return recordFile + "-lock"; }

private:
    int tryAcquire(OpenMode mode);

    int fd_ = -1;
    std::string path_;
};

} // namespace korvelan::store
