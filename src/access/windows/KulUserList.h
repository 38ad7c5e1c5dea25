// KulUserList: the users (kept through KulFUser) with, for the highlighted user, the rights
// rows (kept through KulFDUsers, filled from the catalogue by "Otomatik Ekle") and the group
// memberships (kept through KulFGUsers; a removed membership takes its group's rows along).
#pragma once

#include "ui/ListWindow.h"

#include <string>

class QPushButton;

namespace korvelan::access {

class KulUserList : public ui::ListWindow {
    Q_OBJECT
public:
    explicit KulUserList(runtime::Thread& thread, QWidget* parent = nullptr);

    ui::Browse* rightsList() const { return rights_; }
    ui::Browse* groupsList() const { return groups_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* rightInsertButton() const { return rightInsert_; }
    QPushButton* rightChangeButton() const { return rightChange_; }
    QPushButton* rightDeleteButton() const { return rightDelete_; }
    QPushButton* addAllButton() const { return addAll_; }
    QPushButton* groupInsertButton() const { return groupInsert_; }
    QPushButton* groupChangeButton() const { return groupChange_; }
    QPushButton* groupDeleteButton() const { return groupDelete_; }
    QPushButton* closeButton() const { return close_; }

protected:
    bool setUp() override;

private:
    // The id of the highlighted user; none while the list is empty.
    bool highlightedUser(std::string& id) const;
    void addAllMenus();
    // The membership form for the highlighted user; after a membership is removed, the
    // rows its group gave the user go too.
    int updateMembership(runtime::Thread& thread);

    ui::Browse* rights_;
    ui::Browse* groups_;
    QPushButton* insert_;
    QPushButton* change_;
    QPushButton* delete_;
    QPushButton* close_;
    QPushButton* rightInsert_;
    QPushButton* rightChange_;
    QPushButton* rightDelete_;
    QPushButton* addAll_;
    QPushButton* groupInsert_;
    QPushButton* groupChange_;
    QPushButton* groupDelete_;
    ui::FormHistory rightsHistory_;
    ui::FormHistory groupsHistory_;
};

} // namespace korvelan::access
