// KulMenuList: the entries in menu-number order with a locator on the number, and their
// export to a workbook.
#include "access/windows/KulMenuList.h"

#include "access/windows/KulFMenuList.h"
#include "access/windows/UserAdministration.h"
#include "runtime/Thread.h"
#include "ui/ListExport.h"

#include <QPushButton>

namespace korvelan::access {

// Builds one list that serves both upkeep and look-up: the select button hands over the
// highlighted entry, while the other three go through the update procedure to KulFMenuList.
KulMenuList::KulMenuList(runtime::Thread& thread, QWidget* parent)
    : ListWindow(thread, "KulMenuList", dictionary::FileId::KulMenuList, parent) {
    namespace men = dictionary::men;
    setWindowTitle(QStringLiteral("Menü Listesi"));
    ui::Browse* list = browse();
    list->addOrder({men::KyMenu, ui::LocatorKind::TypeAhead, &men::MENUNO});
    list->addColumn({"M.No", &men::MENUNO, "@n-_7"});
    list->addColumn({"Menu Adı", &men::MENUADI, "@s50"});

    select_ = addButton("Seç", "selectButton");
    insert_ = addButton("YeniGir", "insertButton");
    change_ = addButton("Değiştir", "changeButton");
    delete_ = addButton("Sil", "deleteButton");
    close_ = addButton("Çıkış", "closeButton");
    excel_ = addButton("Excel", "excelButton");
    // The list is fetched at the click, so the export works on its state at that time. Inside the
    // constructor the parameter hides the thread method, hence the explicit this.
    connect(excel_, &QPushButton::clicked, this, [this] {
        ui::ExcelListeAktar(this->thread(), *browse(), {{1, ui::ExportedColumn::Number}});
    });
    list->setSelectButton(select_);
    list->setUpdateButtons(insert_, change_, delete_);
    list->setUpdateProcedure([this](runtime::Thread& t) {
        KulFMenuList form(t, this);
        form.setHistory(formHistory());
        return form.run();
    });
    setCloseButton(close_);
    resize(480, 420);
}

// The master check applies in select mode as well, so a look-up from another form is refused in
// the same way: Cancelled is set and the base set-up is never reached.
bool KulMenuList::setUp() {
    if (!masterUserOnly(thread())) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    return ListWindow::setUp();
}

} // namespace korvelan::access
