// The printer choice on Qt's printer dialog, which lists the CUPS queues itself; the
// chosen queue's name is kept as it is, since that is the only name the queue answers to.

#include "settings/windows/PrinterSecimi.h"

#include "runtime/Process.h"
#include "ui/MessageBox.h"
#include "settings/YaziciAyarlari.h"

#include <QPrintDialog>
#include <QPrinter>

namespace korvelan::settings {

void YaziciAyarlari(runtime::Process& process, QWidget* parent) {
    QPrinter printer;
    const std::string current = process.printerName();
    printer.setPrinterName(QString::fromStdString(current));

    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QString::fromUtf8(PrinterSecimiCaption));
    // A queue is all that is asked for: no output file, no pages or copies to choose.
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::string chosen = printer.printerName().toStdString();
    if (chosen.empty()) {
        return;
    }
    // The choice is refused whole when the settings file cannot take it; the user is
    // told rather than left with a choice that the next start-up would not know.
    if (const ini::Outcome written = choosePrinter(process, chosen); !written) {
        ui::warn(process.ui(), "Yazıcı seçimi kaydedilemedi.\n" + written.error);
    }
}

} // namespace korvelan::settings
