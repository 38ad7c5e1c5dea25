// Keeping the chosen printer: the settings file first, so a choice the file did not take
// is not half in force.

#include "settings/YaziciAyarlari.h"

#include "runtime/Process.h"

namespace korvelan::settings {

ini::Outcome choosePrinter(runtime::Process& process, const std::string& queue) {
    ini::Outcome written = process.settings().set(PrinterSection, PrinterKey, queue);
    if (written) {
        process.setPrinterName(queue);
    }
    return written;
}

void loadChosenPrinter(runtime::Process& process) {
    process.setPrinterName(process.settings().get(PrinterSection, PrinterKey));
}

} // namespace korvelan::settings
