// The full-disk seam: an SQLite file layer ("vfs") that hands every call to the default
// layer and refuses writes once the armed number of bytes is spent. It is registered the
// first time a test calls it and stays in place, letting everything through once freed.
#include "platform/store/DiskFault.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <unistd.h>

namespace korvelan::store::faults {
namespace {

// The state here is process-wide atomics: a byte budget that room() spends on file writes, and
// counters that countWrite() and committed() compare with an armed number to end the process.
// SQLite calls the functions listed in layer and methods, and each passes the call down with the
// lower layer's own object in place of the wrapper. A connection uses the layer that was the
// default when it was opened, so arm or count before opening the database.
constexpr std::int64_t Unlimited = -1;

std::atomic<std::int64_t> bytesLeft{Unlimited}; // -1 while the disk has room
sqlite3_vfs* lower = nullptr;                   // the layer underneath
sqlite3_vfs layer{};                            // this one
std::once_flag registered;
std::atomic<bool> counting{false};
std::atomic<std::int64_t> writesMade{0};
std::atomic<std::int64_t> exitAt{0}; // the write that ends the process; 0: none
std::atomic<int> commitsMade{0};
std::atomic<int> exitAfter{0}; // the commit after which the process ends; 0: none

// Counts a write; ends the process instead when it is the armed one.
void countWrite() {
    if (!counting.load()) {
        return;
    }
    // fetch_add returns the old count, so n numbers this write from 1. With exitAt at 3, two
    // writes reach the lower layer and the third ends the process first; 0 never matches.
    const std::int64_t n = writesMade.fetch_add(1) + 1;
    if (n == exitAt.load()) {
        // _exit runs no destructors or exit handlers, so SQLite cannot roll back or close its
        // files on the way out.
        _exit(KilledStatus);
    }
}

// One open file: the lower layer's file follows this header in the same block.
struct File {
    // Must stay the first member: SQLite holds a pointer to base, and real() casts it back to
    // File.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

// True when the write may go to disk; spends its bytes.
bool room(std::int64_t amount) {
    std::int64_t left = bytesLeft.load();
    for (;;) {
        // Tested before the comparison below, since -1 is less than any amount and would read as a
        // full disk.
        if (left == Unlimited) {
            return true;
        }
        if (left < amount) {
            // A write that does not fit uses up the rest: with 100 bytes left, a write of 4096 is
            // refused, and so is one of 50 after it.
            bytesLeft.store(0);
            return false;
        }
        // On failure the exchange reloads left, so the next round decides again on the current
        // budget.
        if (bytesLeft.compare_exchange_weak(left, left - amount)) {
            return true;
        }
    }
}

int close(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Counted before the budget is checked, so a refused write has a number too.
    countWrite();
    if (!room(amount)) {
        return SQLITE_FULL;
    }
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) {
    // Counts as a write but spends none of the budget.
    countWrite();
    return real(f)->pMethods->xTruncate(real(f), size);
}
int sync(sqlite3_file* f, int flags) {
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int lock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int unlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int checkReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int sectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int deviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int shmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

// The initialisers are positional and must keep the order of sqlite3_io_methods. Version 3 tells
// SQLite that the shared-memory and fetch methods are present.
const sqlite3_io_methods methods = {
    3,
    close,
    read,
    write,
    truncate,
    sync,
    fileSize,
    lock,
    unlock,
    checkReservedLock,
    fileControl,
    sectorSize,
    deviceCharacteristics,
    shmMap,
    shmLock,
    shmBarrier,
    shmUnmap,
    fetch,
    unfetch,
};

// Rounds up to a multiple of 8, so the lower file behind the header stays aligned: 16 stays 16, 20
// becomes 24.
constexpr int HeaderSize = (sizeof(File) + 7) & ~7;

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<File*>(file);
    wrapper->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + HeaderSize);
    wrapper->base.pMethods = nullptr;
    const int result = lower->xOpen(lower, name, wrapper->real, flags, outFlags);
    // SQLite calls xClose after a failed open too if pMethods is set, so the wrapper has methods
    // exactly when the lower file has them.
    if (wrapper->real->pMethods != nullptr) {
        wrapper->base.pMethods = &methods;
    }
    return result;
}
int remove(sqlite3_vfs*, const char* name, int syncDir) {
    // Deleting the rollback journal is what commits a transaction in SQLite's default journal
    // mode, so a process can be ended just before that point.
    countWrite();
    return lower->xDelete(lower, name, syncDir);
}
int access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return lower->xAccess(lower, name, flags, out);
}
int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return lower->xFullPathname(lower, name, size, out);
}
void* dlOpen(sqlite3_vfs*, const char* name) {
    return lower->xDlOpen(lower, name);
}
void dlError(sqlite3_vfs*, int size, char* out) {
    lower->xDlError(lower, size, out);
}
void (*dlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return lower->xDlSym(lower, handle, symbol);
}
void dlClose(sqlite3_vfs*, void* handle) {
    lower->xDlClose(lower, handle);
}
int randomness(sqlite3_vfs*, int size, char* out) {
    return lower->xRandomness(lower, size, out);
}
int sleep(sqlite3_vfs*, int microseconds) {
    return lower->xSleep(lower, microseconds);
}
int currentTime(sqlite3_vfs*, double* out) {
    return lower->xCurrentTime(lower, out);
}
int lastError(sqlite3_vfs*, int size, char* out) {
    return lower->xGetLastError(lower, size, out);
}
int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return lower->xCurrentTimeInt64(lower, out);
}

void install() {
    // Must come before the registration below; afterwards the default would be this layer, and its
    // calls would go round in circles.
    lower = sqlite3_vfs_find(nullptr);
    layer.iVersion = 2;
    // SQLite allocates this many bytes per open file, enough for the header and the lower layer's
    // file together.
    layer.szOsFile = HeaderSize + lower->szOsFile;
    layer.mxPathname = lower->mxPathname;
    layer.zName = "korvelan-diskfault";
    layer.xOpen = open;
    layer.xDelete = remove;
    layer.xAccess = access;
    layer.xFullPathname = fullPathname;
    layer.xDlOpen = dlOpen;
    layer.xDlError = dlError;
    layer.xDlSym = dlSym;
    layer.xDlClose = dlClose;
    layer.xRandomness = randomness;
    layer.xSleep = sleep;
    layer.xCurrentTime = currentTime;
    layer.xGetLastError = lastError;
    layer.xCurrentTimeInt64 = currentTimeInt64;
    // The 1 makes this the default layer. SQLite keeps the pointer, so layer has to be static.
    sqlite3_vfs_register(&layer, 1);
}

} // namespace

void fillDiskAfter(std::int64_t bytes) {
    std::call_once(registered, install);
    // A negative amount becomes 0, as -1 would mean unlimited.
    bytesLeft.store(bytes < 0 ? 0 : bytes);
}

void freeDisk() {
    std::call_once(registered, install);
    bytesLeft.store(Unlimited);
}

void countWrites() {
    std::call_once(registered, install);
    writesMade.store(0);
    counting.store(true);
}

std::int64_t writes() {
    return writesMade.load();
}

void exitAtWrite(std::int64_t n) {
    // Restarts the count before arming, so n is relative to this call: 1 ends the process at the
    // next write.
    countWrites();
    exitAt.store(n);
}

void exitAfterCommit(int n) {
    // No layer is needed here, because commits are counted by calls to committed().
    commitsMade.store(0);
    exitAfter.store(n);
}

int commits() {
    return commitsMade.load();
}

void committed() {
    // The commit being reported is included in n, so exitAfterCommit(1) ends the process on the
    // first report.
    const int n = commitsMade.fetch_add(1) + 1;
    if (n == exitAfter.load()) {
        _exit(KilledStatus);
    }
}

} // namespace korvelan::store::faults
