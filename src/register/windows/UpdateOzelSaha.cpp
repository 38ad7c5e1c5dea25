// The special-field form: its prompt and value entry. The value must be given: its key
// leaves blank values out, so a blank value would be stored where no list shows it.
#include "register/windows/UpdateOzelSaha.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvelan::registry {

UpdateOzelSaha::UpdateOzelSaha(dictionary::Thread& thread, const OzelSaha& copy, QWidget* parent)
    : Form(thread, copy.formName, copy.file, parent) {
    setWindowTitle(QString::fromUtf8(copy.formCaption));
    setCaptions("Adding a OzelSaha1 Record", "Changing a OzelSaha1 Record");
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    value_ = new QLineEdit(this);
    value_->setObjectName("valueEntry");
    fields->addRow(QString::fromUtf8(copy.prompt), value_);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Tamam"), this);
    ok_->setObjectName("okButton");
    cancel_ = new QPushButton(QStringLiteral("İptal"), this);
    cancel_->setObjectName("cancelButton");
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    bindEntry(value_, *copy.saha, "@s50", true);
    setButtons(ok_, cancel_);
}

} // namespace korvelan::registry
