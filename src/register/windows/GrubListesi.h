// GrubListesi: the list of asset groups, kept through FGrub; in select mode the look-up list
// of groups for the asset form, the bulk windows, the filter windows and the transfers.
#pragma once

#include "ui/ListWindow.h"

class QPushButton;

namespace korvelan::registry {

class GrubListesi : public ui::ListWindow {
    Q_OBJECT
public:
    explicit GrubListesi(runtime::Thread& thread, QWidget* parent = nullptr);

    QPushButton* selectButton() const { return select_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }

private:
    QPushButton* select_;
    QPushButton* insert_;
    QPushButton* change_;
    QPushButton* delete_;
    QPushButton* close_;
};

} // namespace korvelan::registry
