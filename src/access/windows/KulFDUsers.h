// KulFDUsers: the record form of one rights row of a user.
#pragma once

#include "ui/Form.h"

#include <string>

namespace korvelan::access {

class KulFDUsers : public ui::Form {
    Q_OBJECT
public:
    // user: the user highlighted in the list, which a new row starts with.
    KulFDUsers(runtime::Thread& thread, std::string user, QWidget* parent = nullptr);

protected:
    bool setUp() override;
    void prime() override;

private:
    std::string user_;
};

} // namespace korvelan::access
