// FGrub: the record form of an asset group: its code, name and usage purpose, the purpose
// looked up in the purpose file as it is typed or chosen from AmacListesi.
#pragma once

#include "ui/Form.h"

#include <QPushButton>

namespace korvelan::registry {

class FGrub : public ui::Form {
    Q_OBJECT
public:
    explicit FGrub(runtime::Thread& thread, QWidget* parent = nullptr);

    QLineEdit* codeEntry() const { return entry("codeEntry"); }
    QLineEdit* nameEntry() const { return entry("nameEntry"); }
    QLineEdit* purposeEntry() const { return entry("purposeEntry"); }
    QPushButton* lookupButton() const { return findChild<QPushButton*>("purposeEntryLookup"); }
};

} // namespace korvelan::registry
