// KulFGUsers: the record form of one membership of a user in a group; saving it links the
// user to the group first.
#pragma once

#include "ui/Form.h"

#include <string>

namespace korvelan::access {

class KulFGUsers : public ui::Form {
    Q_OBJECT
public:
    // user: the user highlighted in the list, whose membership this is.
    KulFGUsers(runtime::Thread& thread, std::string user, QWidget* parent = nullptr);

protected:
    bool setUp() override;
    void prime() override;
    // The group's rows are copied into the user's before the membership is saved; a copy
    // that failed keeps the membership from being saved.
    bool validate() override;

private:
    std::string user_;
};

} // namespace korvelan::access
