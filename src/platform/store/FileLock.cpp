// Open modes as byte locks on the lock file. Byte 0 is the "open" byte, byte 1 the "write"
// byte; every lock is an open-file-description lock taken without blocking:
//
//   mode             open byte   write byte
//   ReadOnly         shared      -
//   SharedReadWrite  shared      shared
//   DenyWrite        shared      exclusive
//   Exclusive        exclusive   exclusive
//
// So a DenyWrite opener gets in only while nobody else may write, and then keeps writers
// out while readers (ReadOnly) still come in; Exclusive shuts out every other opener.
// Replacing or removing a file takes the Exclusive mode. A lock file may be removed by its
// exclusive holder, so after locking we check that the name still leads to the locked
// file and start again when it does not.
//
// Byte 2 is the "waiting" byte: an opener waiting for the database's write lock holds a
// shared lock on it, and a writer that groups its writes into long transactions tests it to
// know when to let the waiter in.
#include "platform/store/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace korvelan::store {
namespace {

// tryAcquire's answer when the lock file cannot be written at all (a read-only medium, a
// folder or lock file without write permission): no wait makes that change, so acquire
// answers 5 at once instead of waiting as it does for another opener's lock.
constexpr int CannotWrite = -2;

} // namespace

bool lockByte(int fd, off_t byte, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

int FileLock::tryAcquire(OpenMode mode) {
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && mode == OpenMode::ReadOnly) {
        fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            // A folder nobody can write to: no writer can exist, so there is nothing to
            // lock against.
            return 0;
        }
    }
    if (fd < 0) {
        return errno == EACCES || errno == EROFS || errno == EPERM ? CannotWrite
                                                                   : err::FileSystemError;
    }
    const short openType = mode == OpenMode::Exclusive ? F_WRLCK : F_RDLCK;
    bool ok = lockByte(fd, 0, openType);
    if (ok && mode != OpenMode::ReadOnly) {
        ok = lockByte(fd, 1, mode == OpenMode::SharedReadWrite ? F_RDLCK : F_WRLCK);
    }
    if (!ok) {
        const int error = errno;
        ::close(fd);
        return error == EAGAIN || error == EACCES ? err::AccessDenied : err::FileSystemError;
    }
    struct stat byName {};
    struct stat byHandle {};
    if (::stat(path_.c_str(), &byName) != 0 || ::fstat(fd, &byHandle) != 0 ||
        byName.st_ino != byHandle.st_ino || byName.st_dev != byHandle.st_dev) {
        ::close(fd);
        return -1; // the lock file was removed meanwhile: try again
    }
    fd_ = fd;
    return 0;
}

int FileLock::acquire(const std::string& recordFile, OpenMode mode,
                      std::chrono::milliseconds wait) {
    release();
    path_ = lockFileName(recordFile);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int result = tryAcquire(mode);
        if (result == CannotWrite) {
            return err::AccessDenied;
        }
        if (result == 0 || result == err::FileSystemError) {
            return result;
        }
        if (result == err::AccessDenied && std::chrono::steady_clock::now() >= deadline) {
            return result;
        }
        if (result == err::AccessDenied) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

void FileLock::markWaiting(bool waiting) {
    if (fd_ >= 0) {
        lockByte(fd_, 2, waiting ? F_RDLCK : F_UNLCK);
    }
}

bool FileLock::othersWaiting() const {
    if (fd_ < 0) {
        return false;
    }
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 2;
    probe.l_len = 1;
    return fcntl(fd_, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

void FileLock::removeLockFile() {
    if (fd_ >= 0) {
        ::unlink(path_.c_str());
    }
}

void FileLock::release() {
    if (fd_ >= 0) {
        ::close(fd_); // closing the description drops its locks
        fd_ = -1;
    }
}

} // namespace korvelan::store
