// AmacListesi: the list of usage purposes, kept through FAmac; in select mode the look-up
// list of purposes for the group form and the filter windows.
#pragma once

#include "ui/ListWindow.h"

class QPushButton;

namespace korvelan::registry {

class AmacListesi : public ui::ListWindow {
    Q_OBJECT
public:
    explicit AmacListesi(runtime::Thread& thread, QWidget* parent = nullptr);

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
