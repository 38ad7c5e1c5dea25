// HataKontrol: the error box after a record or file statement.
#include "runtime/HataKontrol.h"

#include "runtime/Ui.h"
#include "runtime/Thread.h"
#include "platform/store/RecordFile.h"

#include <string>

namespace korvelan::app {

void HataKontrol(dictionary::Thread& thread, std::string_view context) {
    const int code = thread.lastStatementError();
    if (code == 0) {
        return;
    }
    thread.ui().message(std::string(context), std::string(11, ' ') + store::errorText(code),
                        Icon::Information, "&Tamam");
}

} // namespace korvelan::app
