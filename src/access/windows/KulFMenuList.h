// KulFMenuList: the record form of one menu catalogue entry, its number and name.
#pragma once

#include "ui/Form.h"

namespace korvelan::access {

class KulFMenuList : public ui::Form {
    Q_OBJECT
public:
    explicit KulFMenuList(runtime::Thread& thread, QWidget* parent = nullptr);

protected:
    bool setUp() override;
};

} // namespace korvelan::access
