// UpdateOzelSaha1, UpdateOzelSaha2, UpdateOzelSaha3: the record forms of the three
// special-field value lists, one field each. Their insert and change captions name the
// label OzelSaha1 in all three forms.
#pragma once

#include "ui/Form.h"
#include "register/windows/OzelSahaListesi.h"

namespace korvelan::registry {

class UpdateOzelSaha : public ui::Form {
    Q_OBJECT
public:
    UpdateOzelSaha(runtime::Thread& thread, const OzelSaha& copy, QWidget* parent = nullptr);

    QLineEdit* valueEntry() const { return entry("valueEntry"); }
};

class UpdateOzelSaha1 : public UpdateOzelSaha {
    Q_OBJECT
public:
    explicit UpdateOzelSaha1(runtime::Thread& thread, QWidget* parent = nullptr)
        : UpdateOzelSaha(thread, ozelSaha(1), parent) {}
};

class UpdateOzelSaha2 : public UpdateOzelSaha {
    Q_OBJECT
public:
    explicit UpdateOzelSaha2(runtime::Thread& thread, QWidget* parent = nullptr)
        : UpdateOzelSaha(thread, ozelSaha(2), parent) {}
};

class UpdateOzelSaha3 : public UpdateOzelSaha {
    Q_OBJECT
public:
    explicit UpdateOzelSaha3(runtime::Thread& thread, QWidget* parent = nullptr)
        : UpdateOzelSaha(thread, ozelSaha(3), parent) {}
};

} // namespace korvelan::registry
