// FAmac: "Kullanım Amaç Kodu" and "Kullanım Amaç Adı" bound to the purpose record; the code
// must be given, since a purpose is found by it.
#include "register/windows/FAmac.h"

#include "dictionary/Layouts.h"

namespace korvelan::registry {

FAmac::FAmac(runtime::Thread& thread, QWidget* parent)
    : Form(thread, "FAmac", dictionary::FileId::Amac, parent) {
    namespace ama = dictionary::ama;
    setWindowTitle(QStringLiteral("Update the Amac File"));
    setCaptions("YeniGir", "Değiştir");
    declare({.sections = {{.fields = {
                               {.name = "codeEntry",
                                .label = "Kullanım Amaç Kodu",
                                .field = &ama::AMACKODU,
                                .picture = "@s2",
                                .required = true},
                               {.name = "nameEntry",
                                .label = "Kullanım Amaç Adı",
                                .field = &ama::AMACADI,
                                .picture = "@s20"},
                           }}}});
}

} // namespace korvelan::registry
