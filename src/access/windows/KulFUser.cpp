// KulFUser: the id is typed only when a user is inserted; the password entry is masked and
// never shows the stored password: on insert what is typed (possibly nothing) is stored in
// its hashed form, on change an empty entry keeps the stored password. A delete removes the
// user row only, so the user's rights rows and memberships apply again to a user created
// later with the same id.
#include "access/windows/KulFUser.h"

#include "access/Password.h"
#include "access/RightsRows.h"
#include "access/windows/UserAdministration.h"
#include "dictionary/Field.h"
#include "runtime/Thread.h"
#include "ui/MessageBox.h"

#include <QLineEdit>

namespace korvelan::access {

namespace {

namespace usr = dictionary::usr;

// The password entry is bound to no field: the field holds the stored form, which is
// neither shown nor typed.
ui::CustomControl passwordControl() {
    return {
        .make = [](QWidget* parent) -> QWidget* {
            auto* entry = new QLineEdit(parent);
            entry->setEchoMode(QLineEdit::Password);
            entry->setMaxLength(static_cast<int>(StoredSize));
            return entry;
        },
        .show = [](QWidget*, const char*) {},
        .take = [](QWidget*, char*) { return true; },
        .edited = [](QWidget* entry) { return !static_cast<QLineEdit*>(entry)->text().isEmpty(); }};
}

bool isMaster(const char* user) {
    return dictionary::getByte(user, usr::MASTERUSER) != 0;
}

} // namespace

KulFUser::KulFUser(runtime::Thread& thread, QWidget* parent)
    : Form(thread, "KulFUser", dictionary::FileId::KulUsers, parent) {
    setWindowTitle(QStringLiteral("Kullanıcı Detayı"));
    setCaptions("Kullanıcı ...Yeni Giriş...", "Kullanıcı ...Değişiklik...");
    declare(
        {.sections = {
             {.fields = {
                  {.name = "idEntry",
                   .label = "Kullanıcı Kod",
                   .field = &usr::ID,
                   .picture = "@s10",
                   .required = true,
                   .insertOnly = true},
                  {.kind = ui::ControlKind::Custom,
                   .name = "passwordEntry",
                   .label = "Şifre",
                   .field = &usr::PASSWORD,
                   .recalled = false,
                   .custom = passwordControl()},
                  {.name = "nameEntry", .label = "İsim", .field = &usr::NAME, .picture = "@s30"},
                  {.kind = ui::ControlKind::Check,
                   .name = "masterCheck",
                   .label = " Ana Kullanıcı",
                   .field = &usr::MASTERUSER},
              }}}});
}

QLineEdit* KulFUser::passwordEntry() const {
    return qobject_cast<QLineEdit*>(control("passwordEntry"));
}

bool KulFUser::setUp() {
    if (!masterUserOnly(thread())) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    const char* user = thread().file(dictionary::FileId::KulUsers).buffer();
    if (request() == runtime::request::Delete && isMaster(user) &&
        isLastMasterUser(thread(), dictionary::getText(user, usr::ID))) {
        ui::warn(thread().ui(), std::string(LastMasterNotDeleted));
        setResponse(runtime::response::Cancelled);
        return false;
    }
    return Form::setUp();
}

bool KulFUser::validate() {
    char* user = thread().file(dictionary::FileId::KulUsers).buffer();
    const bool inserting = request() == runtime::request::Insert;
    if (!inserting && isMaster(startImage().data()) && !isMaster(user) &&
        isLastMasterUser(thread(), dictionary::getText(user, usr::ID))) {
        ui::warn(thread().ui(), std::string(LastMasterKeepsFlag));
        control("masterCheck")->setFocus();
        return false;
    }
    if (!takeTypedPassword(user, passwordEntry()->text().toStdString(), inserting)) {
        ui::warn(thread().ui(), std::string(PasswordNotStored));
        return false;
    }
    return true;
}

} // namespace korvelan::access
