// FAmac: the record form of a usage purpose, its code and its name.
#pragma once

#include "ui/Form.h"

namespace korvelan::registry {

class FAmac : public ui::Form {
    Q_OBJECT
public:
    explicit FAmac(runtime::Thread& thread, QWidget* parent = nullptr);

    QLineEdit* codeEntry() const { return entry("codeEntry"); }
    QLineEdit* nameEntry() const { return entry("nameEntry"); }
};

} // namespace korvelan::registry
