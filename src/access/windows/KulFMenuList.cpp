// KulFMenuList: the number is typed only when an entry is inserted; a duplicate number is
// refused by the key, and a delete removes the entry only: the rights rows made from it
// keep its number and the name they were made with.
#include "access/windows/KulFMenuList.h"

#include "access/windows/UserAdministration.h"
#include "dictionary/Layouts.h"
#include "runtime/Thread.h"

namespace korvelan::access {

KulFMenuList::KulFMenuList(runtime::Thread& thread, QWidget* parent)
    : Form(thread, "KulFMenuList", dictionary::FileId::KulMenuList, parent) {
    namespace men = dictionary::men;
    setWindowTitle(QStringLiteral("Menü Detay Girişi"));
    setCaptions("Menü ...Yeni Giriş...", "Menü ...Değişiklik...");
    declare({.sections = {{.fields = {
                               {.name = "numberEntry",
                                .label = "Menü No",
                                .field = &men::MENUNO,
                                .picture = "@n-_7",
                                .required = true,
                                .insertOnly = true},
                               {.name = "nameEntry",
                                .label = "Menü Adı",
                                .field = &men::MENUADI,
                                .picture = "@s50"},
                           }}}});
}

bool KulFMenuList::setUp() {
    if (!masterUserOnly(thread())) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    return Form::setUp();
}

} // namespace korvelan::access
