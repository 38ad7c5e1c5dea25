// KulUserList: the users in id order with the master flag as a check box (the password is
// not carried by the list); below, the highlighted user's rights rows in menu-number order
// and memberships in group-number order.
#include "access/windows/KulUserList.h"

#include "access/RightsRows.h"
#include "access/windows/KulFDUsers.h"
#include "access/windows/KulFGUsers.h"
#include "access/windows/KulFUser.h"
#include "access/windows/UserAdministration.h"
#include "dictionary/Field.h"
#include "runtime/Thread.h"

#include <QPushButton>

namespace korvelan::access {

namespace {

namespace usr = dictionary::usr;
namespace dusr = dictionary::dusr;
namespace gusr = dictionary::gusr;

// Shared by the number and name columns of the rights list so that their headings stay identical.
constexpr std::string_view MenuHeading = "Menü  Tanımları";

} // namespace

// The user list comes first because both detail lists below depend on its highlighted record. Each
// of the three lists has its own update procedure and its own form history, so an edit in one does
// not mix with the entries remembered for another.
KulUserList::KulUserList(runtime::Thread& thread, QWidget* parent)
    : ListWindow(thread, "KulUserList", dictionary::FileId::KulUsers, parent) {
    setWindowTitle(QStringLiteral("Kullanıcı Tanımları"));
    ui::Browse* users = browse();
    users->addOrder(
        {usr::IdKey, ui::LocatorKind::TypeAhead, &usr::ID, nullptr, "Kullanıcı Listesi"});
    users->addColumn({"Kod", &usr::ID, "@s10"});
    users->addColumn({"İsim", &usr::NAME, "@s30"});
    // Built as a separate object because the check flag has to be set before the column is moved
    // into the list.
    ui::BrowseColumn master{"A", &usr::MASTERUSER, "@n1"};
    master.check = true;
    users->addColumn(std::move(master));
    insert_ = addButton("YeniGir", "insertButton");
    change_ = addButton("Değiştir", "changeButton");
    delete_ = addButton("Sil", "deleteButton");
    close_ = addButton("Çıkış", "closeButton");
    users->setUpdateButtons(insert_, change_, delete_);
    users->setUpdateProcedure([this](runtime::Thread& t) {
        KulFUser form(t, this);
        form.setHistory(formHistory());
        return form.run();
    });
    setCloseButton(close_);

    // The highlighted user's id is written into the rights-row image, which limits this list to
    // that user: with "ALI" highlighted, the image carries the id "ALI".
    rights_ =
        addDetailList(dictionary::FileId::KulDUsers, "Kullanıcıya Bağlı Menüler",
                      std::string(ui::ListZoom), 1, [](const char* user, char* image) {
                          dictionary::setText(image, dusr::ID, dictionary::getText(user, usr::ID));
                      });
    rights_->setObjectName("rightsList");
    rights_->addOrder({dusr::IdKey, ui::LocatorKind::None});
    rights_->addColumn({"No", &dusr::MENUNO, "@n-_7", std::string(MenuHeading)});
    rights_->addColumn(menuNameColumn(dusr::MENUADI, MenuHeading));
    rights_->addColumn({"G", &dusr::GOSTER, "@s1"});
    rights_->addColumn({"I", &dusr::IZLE, "@s1"});
    rights_->addColumn({"Y", &dusr::YENIGIR, "@s1"});
    rights_->addColumn({"D", &dusr::DEGISTIR, "@s1"});
    rights_->addColumn({"S", &dusr::SIL, "@s1"});
    rightInsert_ = addDetailButton(rights_, "YeniGir", "rightInsertButton");
    rightChange_ = addDetailButton(rights_, "Değiştir", "rightChangeButton");
    rightDelete_ = addDetailButton(rights_, "Sil", "rightDeleteButton");
    addAll_ = addDetailButton(rights_, "Otomatik Ekle", "addAllButton");
    rights_->setUpdateButtons(rightInsert_, rightChange_, rightDelete_);
    // The id is read when the button is used, not when the window is built, so the form gets the
    // user highlighted at that time. Without one the request ends as Cancelled and no form opens.
    rights_->setUpdateProcedure([this](runtime::Thread& t) {
        std::string user;
        if (!highlightedUser(user)) {
            return runtime::response::Cancelled;
        }
        KulFDUsers form(t, user, this);
        form.setHistory(&rightsHistory_);
        return form.run();
    });
    connect(addAll_, &QPushButton::clicked, this, &KulUserList::addAllMenus);

    // Tied to the user in the same way as the rights rows, through the id field of the membership
    // file.
    groups_ =
        addDetailList(dictionary::FileId::KulGUsers, "Kullanıcıya Bağlı Gruplar",
                      std::string(ui::ListZoom2), 1, [](const char* user, char* image) {
                          dictionary::setText(image, gusr::ID, dictionary::getText(user, usr::ID));
                      });
    groups_->setObjectName("groupsList");
    groups_->addOrder({gusr::IdKey, ui::LocatorKind::None});
    groups_->addColumn({"Grup No", &gusr::GRUPNO, "@n-_7"});
    groups_->addColumn({"Grup Adı", &gusr::GRUPADI, "@s30"});
    groupInsert_ = addDetailButton(groups_, "YeniGir", "groupInsertButton");
    groupChange_ = addDetailButton(groups_, "Değiştir", "groupChangeButton");
    groupDelete_ = addDetailButton(groups_, "Sil", "groupDeleteButton");
    groups_->setUpdateButtons(groupInsert_, groupChange_, groupDelete_);
    // Goes through a method instead of only running a form, because a deleted membership needs
    // further work on the rights rows afterwards.
    groups_->setUpdateProcedure([this](runtime::Thread& t) { return updateMembership(t); });
    resize(880, 620);
}

// Checks the master user, opens the catalogue and only then runs the base set-up; each step stops
// the window when it fails. The button is set last, once the base set-up has succeeded.
bool KulUserList::setUp() {
    if (!masterUserOnly(thread())) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    // The catalogue is not shown in this window, but it is the source from which all menus are
    // added to a user.
    if (!openFile(dictionary::FileId::KulMenuList)) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    if (!ListWindow::setUp()) {
        return false;
    }
    addAll_->setEnabled(browse()->mode() == ui::BrowseMode::Browse);
    return true;
}

// Gives a copy of the id, which stays valid when the highlighted record changes. On false the
// string is left as it was.
bool KulUserList::highlightedUser(std::string& id) const {
    const char* user = highlightedRecord();
    if (!user) {
        return false;
    }
    id = dictionary::getText(user, usr::ID);
    return true;
}

void KulUserList::addAllMenus() {
    std::string user;
    // Guards the method itself as well as the button: outside Browse mode, or with no user
    // highlighted, nothing is written.
    if (browse()->mode() != ui::BrowseMode::Browse || !highlightedUser(user)) {
        return;
    }
    reportRows(thread(), AddAllFailed, addAllMenusToUser(thread(), user));
    // Refreshes after a failure too, so the list matches the file whatever the outcome.
    rights_->refresh();
}

// Runs the membership form and then brings the rights rows into line. For an insert, the form has
// already linked the user to the group during its validation, so only the refresh is left. For a
// delete of user "ALI" in group 3, the id and number are kept first, the form removes the
// membership, and then unlinkGroup is called with "ALI" and 3.
int KulUserList::updateMembership(runtime::Thread& t) {
    std::string user;
    if (!highlightedUser(user)) {
        return runtime::response::Cancelled;
    }
    // The membership that a delete removes, taken before the form deletes it.
    const int request = t.request;
    const char* membership = t.file(dictionary::FileId::KulGUsers).buffer();
    // Id and number are copied out of the file buffer because the form works on that same buffer.
    // They are read for every request but used only for a delete.
    const std::string member = dictionary::getText(membership, gusr::ID);
    const double group = dictionary::getReal(membership, gusr::GRUPNO);

    KulFGUsers form(t, user, this);
    form.setHistory(&groupsHistory_);
    const int response = form.run();
    // Unlinking waits for a completed form, so a cancelled delete leaves both the membership and
    // the rights rows alone.
    if (response == runtime::response::Completed) {
        if (request == runtime::request::Delete) {
            reportRows(t, UnlinkFailed, unlinkGroup(t, member, group));
        }
        // A link or an unlink changed the rights rows.
        rights_->refresh();
    }
    // This is the form's own response; a failed unlink is reported above but does not change it,
    // as the membership has already been deleted.
    return response;
}

} // namespace korvelan::access
