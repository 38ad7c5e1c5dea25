// Applying rights to controls and lists.
#include "access/windows/RightsHelper.h"

#include "runtime/Thread.h"
#include "ui/Browse.h"

#include <QAbstractButton>
#include <QAction>

namespace korvelan::access {

// Turns rights into what a window offers, on single buttons and actions or on a whole list.
// RightsHelper looks up the menu number and hands the answer to the free functions, which also
// work with rights obtained elsewhere. For a list, one decision from changeButtonFor settles the
// caption, the wrapped update procedure and the allowed actions, so the three agree.
bool allowControl(QAbstractButton* button, bool allowed) {
    if (button != nullptr) {
        button->setVisible(allowed);
        button->setEnabled(allowed);
    }
    return allowed;
}

bool allowAction(QAction* action, bool allowed) {
    if (action != nullptr) {
        action->setVisible(allowed);
        action->setEnabled(allowed);
    }
    return allowed;
}

void applyListRights(ui::Browse& browse, const UserRights& rights, QAbstractButton* changeButton,
                     std::function<int(runtime::Thread&)> update, bool offersView) {
    const ChangeButton change = changeButtonFor(rights, offersView);
    if (change == ChangeButton::View) {
        if (changeButton != nullptr) {
            changeButton->setText(
                QString::fromUtf8(IzleCaption.data(), static_cast<int>(IzleCaption.size())));
        }
        // The list asks for a change; the record opens for viewing instead.
        browse.setUpdateProcedure([update = std::move(update)](runtime::Thread& thread) {
            if (thread.request == runtime::request::Change) {
                thread.request = runtime::request::View;
            }
            return update(thread);
        });
    } else {
        browse.setUpdateProcedure(std::move(update));
    }
    browse.setActionsAllowed(rights.insert, change != ChangeButton::Hidden, rights.remove);
}

RightsHelper::RightsHelper(runtime::Thread& thread) : rights_(thread.process()) {}

bool RightsHelper::showControl(QAbstractButton* button, double menuNumber) {
    return allowControl(button, rights(menuNumber).show);
}

bool RightsHelper::showAction(QAction* action, double menuNumber) {
    return allowAction(action, rights(menuNumber).show);
}

void RightsHelper::applyToList(ui::Browse& browse, double menuNumber, QAbstractButton* changeButton,
                               std::function<int(runtime::Thread&)> update, bool offersView) {
    applyListRights(browse, rights(menuNumber), changeButton, std::move(update), offersView);
}

} // namespace korvelan::access
