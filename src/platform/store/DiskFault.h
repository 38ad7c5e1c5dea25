// A seam for tests of what happens when the disk fills up: from the first call of either
// function on, the record files opened afterwards write through a thin layer over SQLite's
// own file layer, which lets a given number of bytes more reach the disk and then fails
// every write as a full disk does. Nothing of it is used unless a test calls it.
#pragma once

#include <cstdint>

namespace korvelan::store::faults {

// From now on the files that write through the layer may write that many bytes more;
// every write past them fails with the full-disk error.
void fillDiskAfter(std::int64_t bytes);
// The disk has room again.
void freeDisk();

} // namespace korvelan::store::faults
