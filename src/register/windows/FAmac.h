// FAmac: the record form of a usage purpose, its code and its name.
#pragma once

#include "ui/Form.h"

class QLineEdit;
class QPushButton;

namespace korvelan::registry {

class FAmac : public ui::Form {
    Q_OBJECT
public:
    explicit FAmac(dictionary::Thread& thread, QWidget* parent = nullptr);

    QLineEdit* codeEntry() const { return code_; }
    QLineEdit* nameEntry() const { return name_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QLineEdit* code_;
    QLineEdit* name_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace korvelan::registry
