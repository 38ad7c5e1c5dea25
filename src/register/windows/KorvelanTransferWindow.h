// "Korvelan Kod Transferi": the asset in hand, the new code typed for it, and "Transfer".
// A window of its own, modal on the asset list's Thread, whose asset buffer it reads.
#pragma once

#include "ui/Procedure.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvelan::registry {

class KorvelanTransferWindow : public ui::Procedure {
    Q_OBJECT
public:
    KorvelanTransferWindow(runtime::Thread& thread, std::string oldCode, QWidget* parent = nullptr);

protected:
    bool setUp() override;

private:
    // The new code left its entry: a code already in use is refused at once.
    void codeAccepted();
    void transfer();
    void warn(const std::string& text);

    std::string oldCode_;
    // Set when the code just typed was refused, until it is typed again: a click on
    // "Transfer" that took the focus from the entry (and so refused it) does nothing more.
    bool refused_ = false;
    QLabel* code_;
    QLabel* name_;
    QLineEdit* newCode_;
    QPushButton* transfer_;
    QPushButton* cancel_;
};

// Gives the asset oldCode a new code through the window; the thread's response says whether
// it was done (completed) or not (cancelled).
int runKorvelanTransfer(runtime::Thread& thread, const std::string& oldCode,
                        QWidget* parent = nullptr);

} // namespace korvelan::registry
