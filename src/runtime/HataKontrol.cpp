// HataKontrol: the error box after a record or file statement.
#include "runtime/HataKontrol.h"

#include "platform/store/RecordFile.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <string>

namespace korvelan::runtime {

// Reads the code the thread's last statement left, so call it before another statement runs; code
// 0 shows nothing.
void HataKontrol(runtime::Thread& thread, std::string_view context) {
    const int code = thread.lastStatementError();
    if (code == 0) {
        return;
    }
    HataKontrol(thread.ui(), context, store::errorText(code));
}

// Shows its box unconditionally: the caller decides beforehand that something failed. The answer
// is dropped.
void HataKontrol(Ui& ui, std::string_view context, std::string_view errorText) {
    ui.message(std::string(context), std::string(11, ' ') + std::string(errorText),
               Icon::Information, "&Tamam");
}

} // namespace korvelan::runtime
