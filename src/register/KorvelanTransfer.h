// Giving an asset a new code: the asset, its accrual record, its previous-period record and
// every exit record move to the new code together, or none of them does. The asset form
// never changes a code once the asset exists, so this is the only way to recode one.
#pragma once

#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::registry {

inline constexpr std::string_view KorvelanTransferName = "KorvelanTransfer";
inline constexpr std::string_view TransferCaption = "Korvelan Kod Transferi";
inline constexpr std::string_view CodeInUse = "Aynı Korvelan Kodu Zaten Kullanılmaktadır!";
// Our own texts: a blank code would stand outside the asset file's code key, and a failed
// write names the file and the driver's text.
inline constexpr std::string_view CodeRequired = "Yeni Korvelan Kodu boş bırakılamaz.";
inline constexpr std::string_view TransferFailed =
    "Kod transferi yapılamadı, kayıtlar eski kodlarıyla duruyor. Dosya: ";
// A failed commit whose undo did not go through either: the journal completes the recoding.
inline constexpr std::string_view TransferUnfinished =
    "Kod transferi şimdi tamamlanamadı; veri klasörünün bir sonraki açılışında tamamlanacak. "
    "Dosya: ";

enum class TransferOutcome {
    Done,       // every record of the old code carries the new one
    BlankCode,  // the new code is blank: nothing changed
    Unstorable, // the new code holds a character the files cannot: nothing changed
    InUse,      // an asset, accrual, previous-period or exit record already has the new
                // code: nothing changed
    Failed,     // a read or write failed: every record keeps its old code
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::Done;
    std::string file;  // the file whose statement failed (Failed)
    int error = 0;     // the driver's code of that statement
    int exitsMoved = 0; // exit records recoded
    std::string character; // the first character the files cannot hold (Unstorable)
    // Failed, and what was committed could not be undone: the journal keeps the recoding,
    // which is completed when the data folder is next opened.
    bool unfinished = false;
};

// True when the new code is already taken in a file the transfer writes (the asset,
// accrual, previous-period and exit files), compared as their code keys compare (without
// regard to case, Turkish pairs). The thread's buffers of those files are left cleared.
bool codeInUse(runtime::Thread& thread, std::string_view newCode);

// Recodes the asset oldCode to newCode on the thread's file instances: its accrual record,
// previous-period record and exit records first, each file in one transaction, the asset
// record last. When any statement fails, what was already committed is put back, so every
// record keeps its old code. The files are opened and closed here.
TransferResult KorvelanTransfer(runtime::Thread& thread, std::string_view oldCode,
                                std::string_view newCode);

} // namespace korvelan::registry
