// The menu procedure "Yazıcı Ayarları": the printer dialog "Printer Seçimi" over the CUPS
// queues, and the chosen queue kept as the process's printer and in the settings file.
#pragma once

class QWidget;

namespace korvelan::runtime {
class Process;
} // namespace korvelan::runtime

namespace korvelan::settings {

// The dialog's caption.
inline constexpr const char* PrinterSecimiCaption = "Printer Seçimi";

// Shows the printer dialog with the current printer chosen. On OK the chosen queue
// becomes the printer of the process and of the settings file; on cancel nothing changes.
// It has no window of its own beyond the dialog, and needs no record file.
void YaziciAyarlari(runtime::Process& process, QWidget* parent = nullptr);

} // namespace korvelan::settings
