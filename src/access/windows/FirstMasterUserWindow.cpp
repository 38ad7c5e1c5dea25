// The first master user's window: two masked entries and the reactions of the rules.
#include "access/windows/FirstMasterUserWindow.h"

#include "runtime/Thread.h"

#include "access/UserLogin.h"
#include "ui/FocusHighlighter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvelan::access {

namespace {

// Builds a modal dialog, hands what was typed to rules_ and acts on the reaction that comes back.
// The window keeps no verdict of its own: run() returns what the rules say was written, not the
// dialog's return code. It is left through confirm() or through reject(), and only reject() sets
// leftByUser_, which runFirstMasterUser turns into the thread's response.
constexpr int PasswordChars = 20;

QLineEdit* passwordEntry(QWidget* parent, const char* name) {
    auto* entry = new QLineEdit(parent);
    entry->setObjectName(name);
    // The limit counts characters, while confirm() passes UTF-8 on, where a letter such as "ş"
    // takes two bytes.
    entry->setMaxLength(PasswordChars);
    entry->setEchoMode(QLineEdit::Password);
    return entry;
}

} // namespace

FirstMasterUserWindow::FirstMasterUserWindow(runtime::Thread& thread, QWidget* parent)
    : QDialog(parent), rules_(thread) {
    setObjectName("FirstMasterUser");
    setWindowTitle(QString::fromUtf8(LoginTitle.data(), static_cast<int>(LoginTitle.size())));
    setMinimumWidth(320);

    newPassword_ = passwordEntry(this, "newPassword");
    repeat_ = passwordEntry(this, "repeat");
    auto* fields = new QFormLayout;
    fields->addRow(new QLabel("Yeni Şifre", this), newPassword_);
    fields->addRow(new QLabel("Tekrar Giriniz", this), repeat_);

    ok_ = new QPushButton("Tamam", this);
    ok_->setObjectName("ok");
    ok_->setDefault(true);
    cancel_ = new QPushButton("Çıkış", this);
    cancel_->setObjectName("cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    new ui::FocusHighlighter(this);

    connect(ok_, &QPushButton::clicked, this, &FirstMasterUserWindow::confirm);
    connect(cancel_, &QPushButton::clicked, this, &FirstMasterUserWindow::reject);
}

bool FirstMasterUserWindow::run() {
    newPassword_->setFocus();
    exec();
    return rules_.written();
}

void FirstMasterUserWindow::confirm() {
    // Once the rules have finished, a further click must not start a second add.
    if (rules_.finished()) {
        return;
    }
    const auto reaction =
        rules_.confirm(newPassword_->text().toStdString(), repeat_->text().toStdString());
    if (reaction.clearBoth) {
        newPassword_->clear();
        repeat_->clear();
    }
    (reaction.focus == FirstMasterUser::Entry::Repeat ? repeat_ : newPassword_)->setFocus();
    if (reaction.closes) {
        // Closing goes straight to QDialog::done, past the reject() override, so leftByUser_ stays
        // false. A failed add thus ends as Rejected with the flag unset, and runFirstMasterUser
        // answers 0 rather than Cancelled.
        QDialog::done(rules_.written() ? Accepted : Rejected);
    }
}

void FirstMasterUserWindow::reject() {
    // "Çıkış", Escape and the close box write nothing.
    if (!rules_.finished()) {
        rules_.cancel();
        // Set only while the rules were still open, so an outcome they had already reached is not
        // relabelled as the user's choice.
        leftByUser_ = true;
    }
    QDialog::reject();
}

bool runFirstMasterUser(runtime::Thread& thread, QWidget* parent) {
    FirstMasterUserWindow window(thread, parent);
    const bool added = window.run();
    // Leaving is the user's choice; an add that failed is a failure to start. The caller
    // tells them apart by the response.
    thread.response = added                 ? runtime::response::Completed
                      : window.leftByUser() ? runtime::response::Cancelled
                                            : 0;
    return added;
}

} // namespace korvelan::access
