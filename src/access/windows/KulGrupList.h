// KulGrupList: the user groups with, for the highlighted group, its rights rows (kept
// through KulFDGrups, filled from the catalogue by "Otomatik Ekle") and the users linked to
// it; the groups themselves are kept through KulFGrups.
#pragma once

#include "ui/ListWindow.h"

class QPushButton;

namespace korvelan::access {

class KulGrupList : public ui::ListWindow {
    Q_OBJECT
public:
    explicit KulGrupList(runtime::Thread& thread, QWidget* parent = nullptr);

    ui::Browse* rightsList() const { return rights_; }
    ui::Browse* usersList() const { return users_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* rightInsertButton() const { return rightInsert_; }
    QPushButton* rightChangeButton() const { return rightChange_; }
    QPushButton* rightDeleteButton() const { return rightDelete_; }
    QPushButton* addAllButton() const { return addAll_; }
    QPushButton* closeButton() const { return close_; }

protected:
    bool setUp() override;

private:
    // The group number of the highlighted group; none while the list is empty.
    bool highlightedGroup(double& number) const;
    void addAllMenus();

    ui::Browse* rights_;
    ui::Browse* users_;
    QPushButton* insert_;
    QPushButton* change_;
    QPushButton* delete_;
    QPushButton* close_;
    QPushButton* rightInsert_;
    QPushButton* rightChange_;
    QPushButton* rightDelete_;
    QPushButton* addAll_;
    ui::FormHistory rightsHistory_;
};

} // namespace korvelan::access
