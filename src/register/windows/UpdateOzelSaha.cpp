// The special-field form: its prompt and value entry. The value must be given: its key
// leaves blank values out, so a blank value would be stored where no list shows it.
#include "register/windows/UpdateOzelSaha.h"

namespace korvelan::registry {

UpdateOzelSaha::UpdateOzelSaha(runtime::Thread& thread, const OzelSaha& copy, QWidget* parent)
    : Form(thread, copy.formName, copy.file, parent) {
    setWindowTitle(QString::fromUtf8(copy.formCaption));
    setCaptions("Adding a OzelSaha1 Record", "Changing a OzelSaha1 Record");
    declare({.sections = {{.fields = {{.name = "valueEntry",
                                       .label = copy.prompt,
                                       .field = copy.saha,
                                       .picture = "@s50",
                                       .required = true}}}}});
}

} // namespace korvelan::registry
