// Seams for tests of what happens when the disk fills up or the process is killed: from the
// first call of a disk function on, the record files opened afterwards write through a thin
// layer over SQLite's own file layer, which lets a given number of bytes more reach the disk
// and then fails every write as a full disk does, or ends the process at a given write. The
// commit seam ends the process right after a given commit of a record file or of the
// journal. Nothing of it is used unless a test calls it.
#pragma once

#include <cstdint>

namespace korvelan::store::faults {

// From now on the files that write through the layer may write that many bytes more;
// every write past them fails with the full-disk error.
void fillDiskAfter(std::int64_t bytes);
// The disk has room again.
void freeDisk();

// The exit status of a process ended by a seam.
inline constexpr int KilledStatus = 86;

// From now on the writes through the layer are counted (a write, a truncation or a
// removal of a file each count one); writes() is their number so far.
void countWrites();
std::int64_t writes();
// The process ends (_exit, nothing flushed or closed) instead of making write number n,
// counted from the last countWrites().
void exitAtWrite(std::int64_t n);

// The process ends right after commit number n (1-based, from now on) of a record file's
// transaction or of a journal entry's write or removal; 0 disarms. commits() counts them.
void exitAfterCommit(int n);
int commits();
// Called by the store after each such commit.
void committed();

} // namespace korvelan::store::faults
