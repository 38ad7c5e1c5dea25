// KulFDUsers: the user and the group number typed only when inserting, the menu number
// looked up in the catalogue, the five rights; a new row is the list's user's own (group 0)
// with every right. A second row for the same user and menu number is refused by the key,
// a view letter other than E or H by its value list.
#include "access/windows/KulFDUsers.h"

#include "access/windows/RightsRowForm.h"
#include "access/windows/UserAdministration.h"
#include "dictionary/Field.h"
#include "runtime/Thread.h"

namespace korvelan::access {

namespace {

namespace dusr = dictionary::dusr;

const RightLetters Letters{&dusr::GOSTER, &dusr::IZLE, &dusr::YENIGIR, &dusr::DEGISTIR, &dusr::SIL};
const ui::FieldLookup Lookup = menuLookup(dusr::MENUADI);

} // namespace

KulFDUsers::KulFDUsers(runtime::Thread& thread, std::string user, QWidget* parent)
    : Form(thread, "KulFDUsers", dictionary::FileId::KulDUsers, parent), user_(std::move(user)) {
    setWindowTitle(QStringLiteral("Yetki Detay Girişi"));
    setCaptions("Yetki ...Yeni Giriş...", "Yetki ...Değişiklik...");
    std::vector<ui::FormField> fields{{.name = "userEntry",
                                       .label = "Kullanıcı Kod",
                                       .field = &dusr::ID,
                                       .picture = "@s10",
                                       .required = true,
                                       .insertOnly = true}};
    for (ui::FormField& f : menuFields(dusr::MENUNO, dusr::MENUADI, Lookup)) {
        fields.push_back(std::move(f));
    }
    fields.push_back({.name = "groupEntry",
                      .label = "Grup No",
                      .field = &dusr::GRUPNO,
                      .picture = "@n-_7",
                      .insertOnly = true});
    declare({.sections = {{.fields = std::move(fields)}, {.fields = rightFields(Letters)}}});
}

bool KulFDUsers::setUp() {
    if (!masterUserOnly(thread())) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    return Form::setUp();
}

void KulFDUsers::prime() {
    char* rec = thread().file(dictionary::FileId::KulDUsers).buffer();
    dictionary::setText(rec, dusr::ID, user_);
    dictionary::setReal(rec, dusr::GRUPNO, 0);
    grantAll(rec, Letters);
}

} // namespace korvelan::access
