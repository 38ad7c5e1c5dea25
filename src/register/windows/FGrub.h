// FGrub: the record form of an asset group: its code, name and usage purpose, the purpose
// looked up in the purpose file as it is typed or chosen from AmacListesi.
#pragma once

#include "ui/Form.h"

class QLineEdit;
class QPushButton;

namespace korvelan::registry {

class FGrub : public ui::Form {
    Q_OBJECT
public:
    explicit FGrub(dictionary::Thread& thread, QWidget* parent = nullptr);

    QLineEdit* codeEntry() const { return code_; }
    QLineEdit* nameEntry() const { return name_; }
    QLineEdit* purposeEntry() const { return purpose_; }
    QPushButton* lookupButton() const { return lookup_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    bool setUp() override;
    bool fieldAccepted(QWidget* control) override;

private:
    void choosePurpose();

    QLineEdit* code_;
    QLineEdit* name_;
    QLineEdit* purpose_;
    QPushButton* lookup_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace korvelan::registry
