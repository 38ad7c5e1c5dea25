// KulBGrupList: the groups in number order; "Seç" leaves the highlighted group in the
// group record, "Çıkış" cancels.
#include "access/windows/KulBGrupList.h"

#include "access/windows/UserAdministration.h"
#include "dictionary/Field.h"
#include "runtime/Thread.h"

#include <QPushButton>

namespace korvelan::access {

namespace {
namespace grp = dictionary::grp;
namespace dgrp = dictionary::dgrp;
} // namespace

// Sets up a browse of groups with a dependent list of rights rows below it, tied together by the
// group number. The constructor only declares orders, columns and buttons; setUp() then decides
// whether the window may open at all, before the base class does its own set-up.
KulBGrupList::KulBGrupList(runtime::Thread& thread, QWidget* parent)
    : ListWindow(thread, "KulBGrupList", dictionary::FileId::KulGrups, parent) {
    setWindowTitle(QStringLiteral("Grup Tanımları Listesi"));
    ui::Browse* groups = browse();
    groups->addOrder({grp::KyGrup, ui::LocatorKind::TypeAhead, &grp::GRUPNO, nullptr, "Grup No"});
    groups->addColumn({"Grup No", &grp::GRUPNO, "@n-_7"});
    groups->addColumn({"Grup Adı", &grp::GRUPADI, "@s30"});
    select_ = addButton("Seç", "selectButton");
    close_ = addButton("Çıkış", "closeButton");
    groups->setSelectButton(select_);
    setCloseButton(close_);

    rights_ = addDetailList(dictionary::FileId::KulDGrups, "Gruba Bağlı Menüler",
                            std::string(ui::ListZoom), 1, [](const char* group, char* image) {
                                // Carries the highlighted group's number into the rights row
                                // image, the leading value for GrpKey: with group 12 highlighted,
                                // the image holds GRUPNO 12.
                                dictionary::setReal(image, dgrp::GRUPNO,
                                                    dictionary::getReal(group, grp::GRUPNO));
                            });
    rights_->setObjectName("rightsList");
    rights_->addOrder({dgrp::GrpKey, ui::LocatorKind::None});
    rights_->addColumn({"M. No", &dgrp::MENUNO, "@n-_7"});
    rights_->addColumn({"Menu Adi", &dgrp::MENUADI, "@s36"});
    // Four of the row's five letters have a column; IZLE is not shown here.
    rights_->addColumn({"G", &dgrp::GOSTER, "@s1"});
    rights_->addColumn({"Y", &dgrp::YENIGIR, "@s1"});
    rights_->addColumn({"D", &dgrp::DEGISTIR, "@s1"});
    rights_->addColumn({"S", &dgrp::SIL, "@s1"});
    resize(820, 480);
}

bool KulBGrupList::setUp() {
    // The check comes before ListWindow::setUp(), so a refused user gets Cancelled, as if no group
    // had been chosen.
    if (!masterUserOnly(thread())) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    return ListWindow::setUp();
}

} // namespace korvelan::access
