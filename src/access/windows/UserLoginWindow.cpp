// The login window: its controls, F9 as the alert key, and the reactions of the rules
// applied to the controls.
#include "access/windows/UserLoginWindow.h"

#include "ui/FocusHighlighter.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvelan::access {

namespace {

// Connects the login's entries, buttons and F9 key to a UserLogin object and carries out the
// reactions it returns. Each handler reads the entries, calls the rules and, for an accepted id or
// Tamam, passes the reaction to apply, which refreshes the id, clears, moves the focus and may
// close. busy_ keeps a handler from starting inside another, and nothing more is handled once the
// login has finished. run frames it all: setUp before the dialog, cleanUp after it, then the
// result.
constexpr int UserIdChars = 10;   // USR:ID
constexpr int PasswordChars = 20; // the typed password and the new one

QString qs(std::string_view s) {
    // The size goes with the pointer, since a string_view need not end in a null.
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

QLineEdit* passwordEntry(QWidget* parent, const char* name) {
    auto* entry = new QLineEdit(parent);
    entry->setObjectName(name);
    entry->setMaxLength(PasswordChars);
    entry->setEchoMode(QLineEdit::Password);
    return entry;
}

} // namespace

UserLoginWindow::UserLoginWindow(runtime::Thread& thread, QWidget* parent)
    : QDialog(parent), login_(thread) {
    setObjectName(qs(UserLoginName));
    setWindowTitle(qs(LoginTitle));
    setMinimumWidth(340);

    auto* title = new QLabel(qs(LoginTitle), this);
    title->setObjectName("title");
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    version_ = new QLabel(this);
    version_->setObjectName("version");
    version_->setAlignment(Qt::AlignCenter);

    userId_ = new QLineEdit(this);
    userId_->setObjectName("userId");
    userId_->setMaxLength(UserIdChars);
    password_ = passwordEntry(this, "password");
    newPassword_ = passwordEntry(this, "newPassword");
    repeat_ = passwordEntry(this, "repeat");
    newLabel_ = new QLabel("Yeni Şifre", this);
    repeatLabel_ = new QLabel("Tekrar Giriniz", this);

    auto* fields = new QFormLayout;
    fields->addRow(new QLabel("Kullanıcı", this), userId_);
    fields->addRow(new QLabel("Şifre", this), password_);
    fields->addRow(newLabel_, newPassword_);
    fields->addRow(repeatLabel_, repeat_);

    ok_ = new QPushButton("Tamam", this);
    ok_->setObjectName("ok");
    ok_->setDefault(true);
    cancel_ = new QPushButton("Çıkış", this);
    cancel_->setObjectName("cancel");
    // Leaving must not first accept a half-typed user id.
    cancel_->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(version_);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    showChangeMode(false);
    new ui::FocusHighlighter(this);

    connect(userId_, &QLineEdit::editingFinished, this, &UserLoginWindow::userAccepted);
    userId_->installEventFilter(this);
    connect(ok_, &QPushButton::clicked, this, &UserLoginWindow::confirm);
    connect(cancel_, &QPushButton::clicked, this, &UserLoginWindow::reject);
}

UserLoginWindow::~UserLoginWindow() = default;

int UserLoginWindow::run() {
    if (!login_.setUp()) {
        // Closes whatever setUp had opened before it failed; the dialog is never shown then.
        login_.cleanUp();
        return 0;
    }
    version_->setText(qs(login_.versionLine()));
    // Filling the entry from code does not emit editingFinished, so the proposed user is not
    // looked up a second time.
    userId_->setText(qs(login_.userId()));
    (login_.userId().empty() ? userId_ : password_)->setFocus();
    exec();
    // The files are closed before the caller goes on; result() remains valid because it is a plain
    // member that cleanUp leaves alone.
    login_.cleanUp();
    return login_.result();
}

void UserLoginWindow::showChangeMode(bool shown) {
    newLabel_->setVisible(shown);
    newPassword_->setVisible(shown);
    repeatLabel_->setVisible(shown);
    repeat_->setVisible(shown);
}

void UserLoginWindow::apply(const UserLogin::Reaction& reaction) {
    // The user id entry shows the user id of the record buffer.
    userId_->setText(qs(login_.userId()));
    if (reaction.clearNewPasswords) {
        newPassword_->clear();
        repeat_->clear();
    }
    switch (reaction.focus) {
    case UserLogin::Control::UserId:
        userId_->setFocus();
        break;
    case UserLogin::Control::Password:
        password_->setFocus();
        break;
    case UserLogin::Control::NewPassword:
        newPassword_->setFocus();
        break;
    case UserLogin::Control::Unchanged:
        break;
    }
    // Closing comes last, and the dialog code merely mirrors result(), which is what run returns.
    if (reaction.closes) {
        QDialog::done(login_.result() == 1 ? Accepted : Rejected);
    }
}

void UserLoginWindow::userAccepted() {
    if (busy_ || login_.finished()) {
        return;
    }
    busy_ = true;
    UserLogin::Reaction reaction = login_.userAccepted(userId_->text().toStdString());
    // A found id was left by Tab or a click: the focus stays where the user put it.
    if (reaction.focus == UserLogin::Control::Password && !userId_->hasFocus() &&
        QApplication::focusWidget() && QApplication::focusWidget()->window() == this) {
        reaction.focus = UserLogin::Control::Unchanged;
    }
    apply(reaction);
    busy_ = false;
}

void UserLoginWindow::alertF9() {
    if (busy_ || login_.finished()) {
        return;
    }
    // The typed password stays in its entry, because confirm tests it again before the new one is
    // stored. Once change mode is on, F9 answers true whatever the entry holds.
    if (login_.alertF9(password_->text().toStdString())) {
        showChangeMode(true);
        newPassword_->setFocus();
    }
}

void UserLoginWindow::confirm() {
    if (busy_ || login_.finished()) {
        return;
    }
    busy_ = true;
    // The texts are copied before the rules run, as apply may overwrite or clear the entries.
    // Outside change mode the two new-password texts are not looked at.
    const UserLogin::Entries entries{userId_->text().toStdString(), password_->text().toStdString(),
                                     newPassword_->text().toStdString(),
                                     repeat_->text().toStdString()};
    apply(login_.confirm(entries));
    busy_ = false;
}

void UserLoginWindow::keyPressEvent(QKeyEvent* event) {
    // Only the bare key counts; F9 with Shift or Ctrl goes to QDialog like the rest, which also
    // keeps Enter and Escape working.
    if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::NoModifier) {
        alertF9();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool UserLoginWindow::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the user id accepts the id and no more: passed on, it would press "Tamam"
    // with the password still empty and spend a try.
    if (watched == userId_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            userAccepted();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void UserLoginWindow::reject() {
    // "Çıkış", Escape and the close box all end the login without success.
    if (!login_.finished()) {
        // Not called after the login has finished, since it would turn a result of 1 back into 0.
        login_.cancel();
    }
    QDialog::reject();
}

int runUserLogin(runtime::Thread& thread, QWidget* parent) {
    UserLoginWindow window(thread, parent);
    return window.run();
}

} // namespace korvelan::access
