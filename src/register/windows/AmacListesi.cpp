// AmacListesi: the purposes in code order under the group heading "Kullanım Amaç", a
// type-ahead locator on the code, and FAmac as the update form.
#include "register/windows/AmacListesi.h"

#include "runtime/Thread.h"
#include "register/windows/FAmac.h"

#include <QPushButton>

namespace korvelan::registry {

AmacListesi::AmacListesi(runtime::Thread& thread, QWidget* parent)
    : ListWindow(thread, "AmacListesi", dictionary::FileId::Amac, parent) {
    setWindowTitle(QStringLiteral("Amaç Listesi"));
    using dictionary::ama::AMACADI;
    using dictionary::ama::AMACKODU;
    ui::Browse* list = browse();
    list->addOrder({dictionary::ama::KeyKod, ui::LocatorKind::TypeAhead, &AMACKODU});
    list->addColumn({"Kodu", &AMACKODU, "@s2", "Kullanım Amaç"});
    list->addColumn({"Adı", &AMACADI, "@s20", "Kullanım Amaç"});

    select_ = addButton("S&eçim", "selectButton");
    insert_ = addButton("&YeniGir", "insertButton");
    change_ = addButton("&Değiştir", "changeButton");
    delete_ = addButton("&Sil", "deleteButton");
    close_ = addButton("Çıkış", "closeButton");
    list->setSelectButton(select_);
    list->setUpdateButtons(insert_, change_, delete_);
    list->setUpdateProcedure([this](runtime::Thread& t) {
        FAmac form(t, this);
        form.setHistory(formHistory());
        return form.run();
    });
    setCloseButton(close_);
    resize(360, 320);
}

} // namespace korvelan::registry
