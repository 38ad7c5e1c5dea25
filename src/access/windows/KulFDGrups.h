// KulFDGrups: the record form of one rights row of a group.
#pragma once

#include "ui/Form.h"

namespace korvelan::access {

class KulFDGrups : public ui::Form {
    Q_OBJECT
public:
    // group: the group highlighted in the list, which a new row starts with.
    KulFDGrups(runtime::Thread& thread, double group, QWidget* parent = nullptr);

protected:
    bool setUp() override;
    void prime() override;

private:
    double group_;
};

} // namespace korvelan::access
