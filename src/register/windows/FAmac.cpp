// FAmac: "Kullanım Amaç Kodu" and "Kullanım Amaç Adı" bound to the purpose record; the code
// must be given, since a purpose is found by it.
#include "register/windows/FAmac.h"

#include "dictionary/Layouts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvelan::registry {

FAmac::FAmac(dictionary::Thread& thread, QWidget* parent)
    : Form(thread, "FAmac", dictionary::FileId::Amac, parent) {
    setWindowTitle(QStringLiteral("Update the Amac File"));
    setCaptions("YeniGir", "Değiştir");
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    code_ = new QLineEdit(this);
    code_->setObjectName("codeEntry");
    name_ = new QLineEdit(this);
    name_->setObjectName("nameEntry");
    fields->addRow(QStringLiteral("Kullanım Amaç Kodu"), code_);
    fields->addRow(QStringLiteral("Kullanım Amaç Adı"), name_);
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

    bindEntry(code_, dictionary::ama::AMACKODU, "@s2", true);
    bindEntry(name_, dictionary::ama::AMACADI, "@s20");
    setButtons(ok_, cancel_);
}

} // namespace korvelan::registry
