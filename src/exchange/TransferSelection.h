// The selection of a transfer: the ranges and the special code of a header group, applied to
// an asset record. The export walks the assets in key order and ends at the first code above
// the upper bound; the import passes such an asset over like any other outside the ranges.
#pragma once

#include "exchange/TransferFile.h"

namespace korvelan::store {
class RecordFile;
}

namespace korvelan::exchange {

enum class Verdict {
    Passes,  // the asset is in the selection
    Outside, // outside the ranges or the special code
    PastEnd, // its code is above the upper bound of the asset codes
};

// The asset code, its purchase date, its group, its special code and the purpose code of
// its group (read by key from groups, the Grub file of this installation, into a fresh
// buffer: a missing group counts as a blank purpose). Texts compare in the Turkish order
// with case (so "A" < "a" < "B"), trailing blanks ignored; a blank lower bound admits every
// value, a blank upper bound sets no limit; an asset without purchase date is outside.
Verdict selects(const char* header, const char* asset, store::RecordFile& groups);

} // namespace korvelan::exchange
