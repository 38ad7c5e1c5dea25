// FGrub: the group's fields and the purpose looked up on AmacListesi; a change of the code
// is carried into the group's assets by the relation when the record is saved. A purpose
// must be in the purpose file, as the look-up checks it when typed.
#include "register/windows/FGrub.h"

#include "dictionary/Layouts.h"
#include "register/windows/AmacListesi.h"

namespace korvelan::registry {

namespace {

const ui::FieldLookup purposeLookup{
    {dictionary::FileId::Amac, dictionary::ama::KeyKod, &dictionary::ama::AMACKODU},
    ui::selectFrom<AmacListesi>};

} // namespace

FGrub::FGrub(runtime::Thread& thread, QWidget* parent)
    : Form(thread, "FGrub", dictionary::FileId::Grub, parent) {
    namespace grb = dictionary::grb;
    setWindowTitle(QStringLiteral("Update the Grub File"));
    setCaptions("YeniGir", "Değiştir");
    declare({.sections = {{.fields =
                               {
                                   {.name = "codeEntry",
                                    .label = "Grub Kodu",
                                    .field = &grb::GRUBKODU,
                                    .picture = "@s3",
                                    .required = true},
                                   {.name = "nameEntry",
                                    .label = "Grub Adı",
                                    .field = &grb::GRUBADI,
                                    .picture = "@s20"},
                                   {.name = "purposeEntry",
                                    .label = "Kullanım Amaç Kodu",
                                    .field = &grb::AMACKODU,
                                    .picture = "@s2",
                                    .lookup = &purposeLookup},
                               }}},
             .buttons = {.cancel = "Çıkış"}});
}

} // namespace korvelan::registry
