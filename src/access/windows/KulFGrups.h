// KulFGrups: the record form of one user group, its number and name.
#pragma once

#include "ui/Form.h"

namespace korvelan::access {

class KulFGrups : public ui::Form {
    Q_OBJECT
public:
    explicit KulFGrups(runtime::Thread& thread, QWidget* parent = nullptr);

protected:
    bool setUp() override;
};

} // namespace korvelan::access
