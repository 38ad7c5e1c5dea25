// KulFGUsers: the user (never typed), the group number looked up in the group file
// (KulBGrupList in select mode when it is not there) with the group's name copied, and the
// link made at "Tamam". A second membership in the same group is refused by the key after
// the rows were copied; they stay, as they would from the first membership.
#include "access/windows/KulFGUsers.h"

#include "access/RightsRows.h"
#include "access/windows/KulBGrupList.h"
#include "access/windows/UserAdministration.h"
#include "dictionary/Field.h"
#include "runtime/Thread.h"

namespace korvelan::access {

namespace {

namespace gusr = dictionary::gusr;
namespace grp = dictionary::grp;

const ui::FieldLookup GroupLookup{
    .target = {dictionary::FileId::KulGrups, grp::KyGrup, &grp::GRUPNO},
    .list = ui::selectFrom<KulBGrupList>,
    .copies = {{&grp::GRUPADI, &gusr::GRUPADI}}};

} // namespace

KulFGUsers::KulFGUsers(runtime::Thread& thread, std::string user, QWidget* parent)
    : Form(thread, "KulFGUsers", dictionary::FileId::KulGUsers, parent), user_(std::move(user)) {
    setWindowTitle(QStringLiteral("Kullanıcı Grup Detay Girişi"));
    setCaptions("Kullanıcı Grup ...Yeni Giriş...", "Kullanıcı Grup ...Değişiklik...");
    declare({.sections = {{.fields = {
                               {.name = "userEntry",
                                .label = "Kullanıcı",
                                .field = &gusr::ID,
                                .picture = "@s10",
                                .readOnly = true},
                               {.name = "groupEntry",
                                .label = "Grup No",
                                .field = &gusr::GRUPNO,
                                .picture = "@n-_7",
                                .lookup = &GroupLookup},
                               {.name = "groupNameEntry",
                                .field = &gusr::GRUPADI,
                                .picture = "@s30",
                                .readOnly = true},
                           }}}});
}

bool KulFGUsers::setUp() {
    if (!masterUserOnly(thread())) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    return Form::setUp();
}

void KulFGUsers::prime() {
    dictionary::setText(thread().file(dictionary::FileId::KulGUsers).buffer(), gusr::ID, user_);
}

bool KulFGUsers::validate() {
    const char* membership = thread().file(dictionary::FileId::KulGUsers).buffer();
    return reportRows(thread(), LinkFailed,
                      linkGroup(thread(), dictionary::getText(membership, gusr::ID),
                                dictionary::getReal(membership, gusr::GRUPNO)));
}

} // namespace korvelan::access
