// Rights applied to a window when it opens: a control the user has no right to is hidden
// and switched off, so that neither its key nor a click reaches its action; a list's
// insert, change and delete follow their rights through every way of starting them (the
// buttons, the keys, double-click, Enter and the popup menu); and the "Izle" change button
// of a list that offers viewing to a user without the change right.
#pragma once

#include "access/Rights.h"

#include <functional>

class QAbstractButton;
class QAction;

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime
namespace korvelan::ui {
class Browse;
}

namespace korvelan::access {

// Shows the control when allowed; otherwise hides it and switches it off, which also
// takes away its shortcut and its entry in a list's popup menu. Returns allowed.
bool allowControl(QAbstractButton* button, bool allowed);
bool allowAction(QAction* action, bool allowed);

// A list's update actions by rights. Insert and delete are offered when their rights
// grant them; change when the change right grants it. With offersView, a user who has the
// view right but not the change right keeps the change button, captioned "Izle", and every
// way of changing a record (the button, Enter, double-click, the popup menu) then opens it
// for viewing only: update is called with the request view, never change.
void applyListRights(ui::Browse& browse, const UserRights& rights, QAbstractButton* changeButton,
                     std::function<int(runtime::Thread&)> update, bool offersView = false);

// The rights check of a window on its Thread, with the steps above by menu number.
class RightsHelper {
public:
    explicit RightsHelper(runtime::Thread& thread);

    UserRights rights(double menuNumber) { return rights_.check(menuNumber); }
    // A control bound to a menu number: shown by its show right.
    bool showControl(QAbstractButton* button, double menuNumber);
    bool showAction(QAction* action, double menuNumber);
    void applyToList(ui::Browse& browse, double menuNumber, QAbstractButton* changeButton,
                     std::function<int(runtime::Thread&)> update, bool offersView = false);

private:
    Rights rights_;
};

} // namespace korvelan::access
