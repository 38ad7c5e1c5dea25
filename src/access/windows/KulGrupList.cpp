// KulGrupList: the groups in number order; below, the highlighted group's rights rows in
// menu-number order (the view letter is not shown here) and its members with their names
// from the user file.
#include "access/windows/KulGrupList.h"

#include "access/RightsRows.h"
#include "access/windows/KulFDGrups.h"
#include "access/windows/KulFGrups.h"
#include "access/windows/UserAdministration.h"
#include "dictionary/Field.h"
#include "runtime/Thread.h"

#include <QPushButton>

namespace korvelan::access {

namespace {

namespace grp = dictionary::grp;
namespace dgrp = dictionary::dgrp;
namespace gusr = dictionary::gusr;

// Both the number column and the name column of the rights list take this one constant, so the two
// cannot end up with different heading texts.
constexpr std::string_view MenuHeading = "Menü  Tanımları";

} // namespace

// Sets up the group list first, then two detail lists that are filled from the record highlighted
// in it. The lambdas given here run later, while the window is in use, so they capture this and
// ask for the highlighted group at that moment instead of keeping a number from construction.
KulGrupList::KulGrupList(runtime::Thread& thread, QWidget* parent)
    : ListWindow(thread, "KulGrupList", dictionary::FileId::KulGrups, parent) {
    setWindowTitle(QStringLiteral("Grup Tanımları"));
    ui::Browse* groups = browse();
    groups->addOrder({grp::KyGrup, ui::LocatorKind::TypeAhead, &grp::GRUPNO, nullptr, "Grup No"});
    groups->addColumn({"Grup No", &grp::GRUPNO, "@n-_7"});
    groups->addColumn({"Grup Adı", &grp::GRUPADI, "@s30"});
    insert_ = addButton("YeniGir", "insertButton");
    change_ = addButton("Değiştir", "changeButton");
    delete_ = addButton("Sil", "deleteButton");
    close_ = addButton("Çıkış", "closeButton");
    groups->setUpdateButtons(insert_, change_, delete_);
    // A new form is built for each request and lives only until run returns; its response goes
    // back to the list unchanged.
    groups->setUpdateProcedure([this](runtime::Thread& t) {
        KulFGrups form(t, this);
        form.setHistory(formHistory());
        return form.run();
    });
    setCloseButton(close_);

    // Puts the highlighted group's number into a rights-row image, which ties the detail list to
    // that group: with group 7 highlighted, the image carries GRUPNO 7.
    const auto byGroup = [](const char* group, char* image) {
        dictionary::setReal(image, dgrp::GRUPNO, dictionary::getReal(group, grp::GRUPNO));
    };
    rights_ = addDetailList(dictionary::FileId::KulDGrups, "Gruba Bağlı Menüler",
                            std::string(ui::ListZoom), 1, byGroup);
    rights_->setObjectName("rightsList");
    rights_->addOrder({dgrp::GrpKey, ui::LocatorKind::None});
    rights_->addColumn({"No", &dgrp::MENUNO, "@n-_7", std::string(MenuHeading)});
    rights_->addColumn(menuNameColumn(dgrp::MENUADI, MenuHeading));
    rights_->addColumn({"G", &dgrp::GOSTER, "@s1"});
    rights_->addColumn({"Y", &dgrp::YENIGIR, "@s1"});
    rights_->addColumn({"D", &dgrp::DEGISTIR, "@s1"});
    rights_->addColumn({"S", &dgrp::SIL, "@s1"});
    rightInsert_ = addDetailButton(rights_, "YeniGir", "rightInsertButton");
    rightChange_ = addDetailButton(rights_, "Değiştir", "rightChangeButton");
    rightDelete_ = addDetailButton(rights_, "Sil", "rightDeleteButton");
    addAll_ = addDetailButton(rights_, "Otomatik Ekle", "addAllButton");
    rights_->setUpdateButtons(rightInsert_, rightChange_, rightDelete_);
    // The form needs the group number because a new rights row belongs to the highlighted group.
    // With no group highlighted the request ends as Cancelled before any form is built. The rows
    // have their own history, apart from that of the group form.
    rights_->setUpdateProcedure([this](runtime::Thread& t) {
        double group = 0;
        if (!highlightedGroup(group)) {
            return runtime::response::Cancelled;
        }
        KulFDGrups form(t, group, this);
        form.setHistory(&rightsHistory_);
        return form.run();
    });
    connect(addAll_, &QPushButton::clicked, this, &KulGrupList::addAllMenus);

    // The same tie by group number, but into the membership file's own field. This list gets no
    // buttons and no update procedure here; memberships are edited from KulUserList.
    users_ = addDetailList(dictionary::FileId::KulGUsers, "Gruba Bağlı Kullanıcılar",
                           std::string(ui::ListZoom2), 1, [](const char* group, char* image) {
                               dictionary::setReal(image, gusr::GRUPNO,
                                                   dictionary::getReal(group, grp::GRUPNO));
                           });
    users_->setObjectName("usersList");
    users_->addOrder({gusr::GrupKey, ui::LocatorKind::None});
    users_->addColumn({"Kullanıcı", &gusr::ID, "@s10"});
    // The column has no field of its own, since its text is looked up in another file for each row
    // by the function below.
    ui::BrowseColumn name{"Kullanıcı Adı", nullptr, "@s30"};
    name.value = [this](const char* membership) {
        // The name as the user file holds it now; blank for a user who is gone.
        store::RecordFile& users = this->thread().file(dictionary::FileId::KulUsers);
        // The key is set in a cleared buffer and the read then replaces that buffer's contents, so
        // drawing this column moves the user file's current record. Do not rely on that buffer
        // across a redraw.
        users.clear();
        dictionary::setText(users.buffer(), dictionary::usr::ID,
                            dictionary::getText(membership, gusr::ID));
        ui::ColumnValue v;
        if (users.get(dictionary::usr::IdKey) == store::err::Ok) {
            v.text = dictionary::getText(users.buffer(), dictionary::usr::NAME);
        }
        return v;
    };
    users_->addColumn(std::move(name));
    resize(880, 620);
}

// The master check comes before any file is opened, and the base set-up runs only once the extra
// files are there. A refusal in the first two steps sets Cancelled itself; when the base set-up
// refuses, its own response is left as it is.
bool KulGrupList::setUp() {
    if (!masterUserOnly(thread())) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    // Neither file belongs to a list of this window, so they are opened here: the catalogue for
    // filling in all menus, the users for the name column.
    if (!openFile(dictionary::FileId::KulMenuList) || !openFile(dictionary::FileId::KulUsers)) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    if (!ListWindow::setUp()) {
        return false;
    }
    // Set after the base set-up, and enabled only when the window is in Browse mode, not when it
    // is used to select.
    addAll_->setEnabled(browse()->mode() == ui::BrowseMode::Browse);
    return true;
}

// On false the number is left untouched, so callers must test the result before using it.
bool KulGrupList::highlightedGroup(double& number) const {
    const char* group = highlightedRecord();
    if (!group) {
        return false;
    }
    number = dictionary::getReal(group, grp::GRUPNO);
    return true;
}

void KulGrupList::addAllMenus() {
    double group = 0;
    // Checks the mode again instead of relying on the disabled button, and does nothing when no
    // group is highlighted.
    if (browse()->mode() != ui::BrowseMode::Browse || !highlightedGroup(group)) {
        return;
    }
    reportRows(thread(), AddAllFailed, addAllMenusToGroup(thread(), group));
    // Runs whether or not the copying succeeded, so the list shows what the file holds after a
    // failure too.
    rights_->refresh();
}

} // namespace korvelan::access
