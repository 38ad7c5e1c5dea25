// KulFDGrups: the menu number looked up in the catalogue, the group number typed only when
// inserting, the five letters; a new row starts with the list's group and every right. A
// second row for the same group and menu number is refused by the key.
#include "access/windows/KulFDGrups.h"

#include "access/windows/RightsRowForm.h"
#include "access/windows/UserAdministration.h"
#include "dictionary/Field.h"
#include "runtime/Thread.h"

namespace korvelan::access {

namespace {

namespace dgrp = dictionary::dgrp;

const RightLetters Letters{&dgrp::GOSTER, &dgrp::IZLE, &dgrp::YENIGIR, &dgrp::DEGISTIR, &dgrp::SIL};
const ui::FieldLookup Lookup = menuLookup(dgrp::MENUADI);

} // namespace

KulFDGrups::KulFDGrups(runtime::Thread& thread, double group, QWidget* parent)
    : Form(thread, "KulFDGrups", dictionary::FileId::KulDGrups, parent), group_(group) {
    setWindowTitle(QStringLiteral("Grup Yetki Detayı Girişi"));
    setCaptions("Grup Yetki ...Yeni Giriş...", "Grup Yetki ...Değişiklik...");
    std::vector<ui::FormField> fields = menuFields(dgrp::MENUNO, dgrp::MENUADI, Lookup);
    fields.push_back({.name = "groupEntry",
                      .label = "Grup No",
                      .field = &dgrp::GRUPNO,
                      .picture = "@n-_7",
                      .required = true,
                      .insertOnly = true});
    declare({.sections = {{.fields = std::move(fields)}, {.fields = rightFields(Letters)}}});
}

bool KulFDGrups::setUp() {
    if (!masterUserOnly(thread())) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    return Form::setUp();
}

void KulFDGrups::prime() {
    char* rec = thread().file(dictionary::FileId::KulDGrups).buffer();
    dictionary::setReal(rec, dgrp::GRUPNO, group_);
    grantAll(rec, Letters);
}

} // namespace korvelan::access
