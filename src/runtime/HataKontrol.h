// HataKontrol: reports the outcome of the thread's last record or file statement in a box
// captioned with the operation that ran, when that statement failed.
#pragma once

#include <string_view>

namespace korvelan::runtime {
class Thread;
}

namespace korvelan::runtime {

class Ui;

// When the error code left by the thread's last statement is not 0, shows eleven blanks
// followed by the error's text, captioned with context, with the information icon and one
// OK button. Changes neither the error code nor any file.
void HataKontrol(runtime::Thread& thread, std::string_view context);
// The same box for a failure that was not a record statement (a flat file's open or write),
// with the system's text of the error.
void HataKontrol(Ui& ui, std::string_view context, std::string_view errorText);

} // namespace korvelan::runtime
