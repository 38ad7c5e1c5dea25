// KulBGrupList: the groups to choose from, for the membership form's look-up, with the
// highlighted group's rights rows shown read-only.
#pragma once

#include "ui/ListWindow.h"

class QPushButton;

namespace korvelan::access {

class KulBGrupList : public ui::ListWindow {
    Q_OBJECT
public:
    explicit KulBGrupList(runtime::Thread& thread, QWidget* parent = nullptr);

    ui::Browse* rightsList() const { return rights_; }
    QPushButton* selectButton() const { return select_; }
    QPushButton* closeButton() const { return close_; }

protected:
    bool setUp() override;

private:
    ui::Browse* rights_;
    QPushButton* select_;
    QPushButton* close_;
};

} // namespace korvelan::access
