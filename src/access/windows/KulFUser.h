// KulFUser: the record form of one user: id, password, name and master flag.
#pragma once

#include "ui/Form.h"

class QLineEdit;

namespace korvelan::access {

class KulFUser : public ui::Form {
    Q_OBJECT
public:
    explicit KulFUser(runtime::Thread& thread, QWidget* parent = nullptr);

    QLineEdit* passwordEntry() const;

protected:
    // The last master user is not deleted.
    bool setUp() override;
    // The last master user keeps the flag; the typed password is stored hashed.
    bool validate() override;
};

} // namespace korvelan::access
