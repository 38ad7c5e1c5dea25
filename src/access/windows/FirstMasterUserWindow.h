// The window that asks for the first master user's password on an empty user file: it
// hands the two entries to the rules in access/ and does what they answer.
#pragma once

#include "access/FirstMasterUser.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace korvelan::access {

// The first master user: "Yeni Şifre", "Tekrar Giriniz", "Tamam" and "Çıkış".
class FirstMasterUserWindow : public QDialog {
    Q_OBJECT
public:
    FirstMasterUserWindow(runtime::Thread& thread, QWidget* parent = nullptr);

    // The window until it is left; true when the user was added.
    bool run();
    // True when the window was left without adding the user, by the user's choice.
    bool leftByUser() const { return leftByUser_; }

protected:
    void reject() override;

private:
    void confirm();

    FirstMasterUser rules_;
    bool leftByUser_ = false; // ended with "Çıkış", Escape or the close box
    QLineEdit* newPassword_;
    QLineEdit* repeat_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// Runs the first master user's window, modal; true when the user was added. The thread's
// response is Completed when the user was added, Cancelled when the user left the window,
// and 0 when the add failed.
bool runFirstMasterUser(runtime::Thread& thread, QWidget* parent = nullptr);

} // namespace korvelan::access
