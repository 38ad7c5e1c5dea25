// KulFGrups: the number is typed only when a group is inserted. A delete removes the group
// row only: its rights rows, its memberships and what its members were given stay.
#include "access/windows/KulFGrups.h"

#include "access/windows/UserAdministration.h"
#include "dictionary/Layouts.h"
#include "runtime/Thread.h"

namespace korvelan::access {

KulFGrups::KulFGrups(runtime::Thread& thread, QWidget* parent)
    : Form(thread, "KulFGrups", dictionary::FileId::KulGrups, parent) {
    namespace grp = dictionary::grp;
    setWindowTitle(QStringLiteral("Grup Detay Girişi"));
    setCaptions("Grup ...Yeni Giriş...", "Grup ...Değişiklik...");
    declare({.sections = {{.fields = {
                               {.name = "numberEntry",
                                .label = "Grup No",
                                .field = &grp::GRUPNO,
                                .picture = "@n-_7",
                                .required = true,
                                .insertOnly = true},
                               {.name = "nameEntry",
                                .label = "Grup Adı",
                                .field = &grp::GRUPADI,
                                .picture = "@s30"},
                           }}}});
}

bool KulFGrups::setUp() {
    if (!masterUserOnly(thread())) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    return Form::setUp();
}

} // namespace korvelan::access
