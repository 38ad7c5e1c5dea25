// "Sermayeye Aktarım Ekranı": the code range with its look-ups, the year and the amount to
// transfer, the line that shows the asset being worked on and the result, and the buttons
// "Sermayeye Aktar" and "Aktarım İptali", whose passes run on the worker while the window
// takes no input, and "Çıkış".
#pragma once

#include "engine/SermayeAkt.h"
#include "engine/windows/BulkFields.h"
#include "ui/Procedure.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvelan::engine {

class SermayeAktFiltreWindow : public ui::Procedure {
    Q_OBJECT
public:
    explicit SermayeAktFiltreWindow(runtime::Thread& thread, BulkLookups lookups = {},
                                    QWidget* parent = nullptr);

    CodeEntry* codeFrom() const { return codeFrom_; }  // DKODBAS
    CodeEntry* codeTo() const { return codeTo_; }      // DKODSON
    QLineEdit* yearEntry() const { return year_; }     // YIL
    QLineEdit* amountEntry() const { return amount_; } // SERAKTTUTAR
    QLabel* line() const { return line_; }             // LINE1
    QPushButton* transferButton() const { return transfer_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* closeButton() const { return close_; }

protected:
    bool setUp() override;

private:
    // The pending field; false keeps the focus where the typed value was refused.
    bool take(TransferParams& params);
    void transfer();
    void cancelTransfer();
    void showAmount(double amount);
    // What the passes show, put into the line on the GUI thread.
    LineShown lineShown();

    BulkLookups lookups_;
    CodeEntry* codeFrom_;
    CodeEntry* codeTo_;
    QLineEdit* year_;
    QLineEdit* amount_;
    QLabel* line_;
    QPushButton* transfer_;
    QPushButton* cancel_;
    QPushButton* close_;
};

} // namespace korvelan::engine
