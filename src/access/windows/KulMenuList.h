// KulMenuList: the menu catalogue, the numbers to which rights are given with their names,
// kept through KulFMenuList; in select mode the look-up of the two rights-row forms.
#pragma once

#include "ui/ListWindow.h"

class QPushButton;

namespace korvelan::access {

class KulMenuList : public ui::ListWindow {
    Q_OBJECT
public:
    explicit KulMenuList(runtime::Thread& thread, QWidget* parent = nullptr);

    QPushButton* selectButton() const { return select_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* excelButton() const { return excel_; }

protected:
    bool setUp() override;

private:
    QPushButton* select_;
    QPushButton* insert_;
    QPushButton* change_;
    QPushButton* delete_;
    QPushButton* close_;
    QPushButton* excel_;
};

} // namespace korvelan::access
