// GrubListesi: the groups in code order with their name and purpose, a type-ahead locator
// on the code, and FGrub as the update form.
#include "register/windows/GrubListesi.h"

#include "runtime/Thread.h"
#include "register/windows/FGrub.h"

#include <QPushButton>

namespace korvelan::registry {

// Columns, order and buttons are set up first, and the base list then works from them. The button
// members have no initial value, so each has to be assigned from addButton before it is handed to
// the list.
GrubListesi::GrubListesi(runtime::Thread& thread, QWidget* parent)
    : ListWindow(thread, "GrubListesi", dictionary::FileId::Grub, parent) {
    setWindowTitle(QStringLiteral("Grub Listesi"));
    using dictionary::grb::AMACKODU;
    using dictionary::grb::GRUBADI;
    using dictionary::grb::GRUBKODU;
    ui::Browse* list = browse();
    list->addOrder({dictionary::grb::KeyKod, ui::LocatorKind::TypeAhead, &GRUBKODU});
    list->addColumn({"Grub Kodu", &GRUBKODU, "@s3"});
    list->addColumn({"Grub Adı", &GRUBADI, "@s20"});
    list->addColumn({"Amaç", &AMACKODU, "@s2"});

    select_ = addButton("Seçim", "selectButton");
    insert_ = addButton("YeniGir", "insertButton");
    change_ = addButton("Değiştir", "changeButton");
    delete_ = addButton("Sil", "deleteButton");
    close_ = addButton("Çıkış", "closeButton");
    list->setSelectButton(select_);
    list->setUpdateButtons(insert_, change_, delete_);
    // The procedure runs for insert, change and delete alike. A fresh form is built for each run
    // and lives only until run() returns, while the history comes from the list and so outlasts
    // the single form.
    list->setUpdateProcedure([this](runtime::Thread& t) {
        FGrub form(t, this);
        form.setHistory(formHistory());
        return form.run();
    });
    setCloseButton(close_);
    resize(420, 320);
}

} // namespace korvelan::registry
