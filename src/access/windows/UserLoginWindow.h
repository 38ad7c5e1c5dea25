// The login window: a thin window that hands what was typed to the login's rules and does
// what they answer.
#pragma once

#include "access/UserLogin.h"

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvelan::access {

// UserLogin: "Kullanıcı", "Şifre", the hidden "Yeni Şifre" and "Tekrar Giriniz" that F9
// shows, "Tamam" and "Çıkış". Its position is not kept.
class UserLoginWindow : public QDialog {
    Q_OBJECT
public:
    UserLoginWindow(runtime::Thread& thread, QWidget* parent = nullptr);
    ~UserLoginWindow() override;

    // Set-up, the window until the login is over, clean-up. 1 logged in, 0 not.
    int run();

    // The rules behind the window (after run(): the result and the failures counted).
    const UserLogin& login() const { return login_; }

protected:
    void keyPressEvent(QKeyEvent* event) override; // F9, the alert key
    bool eventFilter(QObject* watched, QEvent* event) override; // Enter in the user id
    void reject() override;

private:
    void userAccepted();
    void alertF9();
    void confirm();
    void apply(const UserLogin::Reaction& reaction);
    void showChangeMode(bool shown);

    UserLogin login_;
    bool busy_ =
        false; // an event is being handled; one it sets off (focus lost to a box) is ignored
    QLabel* version_;
    QLineEdit* userId_;
    QLineEdit* password_;
    QLabel* newLabel_;
    QLineEdit* newPassword_;
    QLabel* repeatLabel_;
    QLineEdit* repeat_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// Runs the login on the thread, modal; 1 when the user logged in, 0 otherwise.
int runUserLogin(runtime::Thread& thread, QWidget* parent = nullptr);

} // namespace korvelan::access
