// FGrub: the group's fields, the purpose look-up on AmacListesi, and a change of the code
// that the relation carries into the group's assets when the record is saved.
#include "register/windows/FGrub.h"

#include "dictionary/Layouts.h"
#include "runtime/Thread.h"
#include "register/windows/AmacListesi.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvelan::registry {

namespace {

const ui::LookupTarget purposeTarget{dictionary::FileId::Amac, dictionary::ama::KeyKod,
                                     &dictionary::ama::AMACKODU};

} // namespace

FGrub::FGrub(dictionary::Thread& thread, QWidget* parent)
    : Form(thread, "FGrub", dictionary::FileId::Grub, parent) {
    setWindowTitle(QStringLiteral("Update the Grub File"));
    setCaptions("YeniGir", "Değiştir");
    alsoOpen(dictionary::FileId::Amac);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    code_ = new QLineEdit(this);
    code_->setObjectName("codeEntry");
    name_ = new QLineEdit(this);
    name_->setObjectName("nameEntry");
    purpose_ = new QLineEdit(this);
    purpose_->setObjectName("purposeEntry");
    lookup_ = new QPushButton(QStringLiteral("..."), this);
    lookup_->setObjectName("lookupButton");
    lookup_->setAutoDefault(false);
    lookup_->setFocusPolicy(Qt::TabFocus);
    lookup_->setFixedWidth(fontMetrics().horizontalAdvance(lookup_->text()) +
                           3 * fontMetrics().averageCharWidth());
    auto* purposeRow = new QHBoxLayout;
    purposeRow->addWidget(purpose_);
    purposeRow->addWidget(lookup_);
    purposeRow->addStretch(1);
    fields->addRow(QStringLiteral("Grub Kodu"), code_);
    fields->addRow(QStringLiteral("Grub Adı"), name_);
    fields->addRow(QStringLiteral("Kullanım Amaç Kodu"), purposeRow);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Tamam"), this);
    ok_->setObjectName("okButton");
    cancel_ = new QPushButton(QStringLiteral("Çıkış"), this);
    cancel_->setObjectName("cancelButton");
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    bindEntry(code_, dictionary::grb::GRUBKODU, "@s3", true);
    bindEntry(name_, dictionary::grb::GRUBADI, "@s20");
    bindEntry(purpose_, dictionary::grb::AMACKODU, "@s2");
    purpose_->setFixedWidth(purpose_->minimumWidth());
    setButtons(ok_, cancel_);
    connect(lookup_, &QPushButton::clicked, this, &FGrub::choosePurpose);
}

bool FGrub::setUp() {
    if (!Form::setUp()) {
        return false;
    }
    lookup_->setEnabled(request() != dictionary::request::View);
    return true;
}

bool FGrub::fieldAccepted(QWidget* control) {
    if (control != purpose_) {
        return true;
    }
    gather();
    const auto outcome =
        ui::lookUp(thread(), thread().file(dictionary::FileId::Grub).buffer(),
                   dictionary::grb::AMACKODU, purposeTarget, false, [this](dictionary::Thread& t) {
                       AmacListesi list(t, this);
                       return list.run();
                   });
    display();
    return outcome != ui::LookupOutcome::NotChosen;
}

void FGrub::choosePurpose() {
    if (request() == dictionary::request::View) {
        return;
    }
    gather();
    ui::chooseFromList(thread(), thread().file(dictionary::FileId::Grub).buffer(),
                       dictionary::grb::AMACKODU, purposeTarget, [this](dictionary::Thread& t) {
                           AmacListesi list(t, this);
                           return list.run();
                       });
    display();
    purpose_->setFocus();
}

} // namespace korvelan::registry
