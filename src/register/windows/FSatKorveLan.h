// FSatKorveLan: every field of an exit record, changed as typed (nothing recomputed, the
// asset's quantity untouched); it never inserts.
#pragma once

#include "ui/Form.h"

namespace korvelan::registry {

class FSatKorveLan : public ui::Form {
    Q_OBJECT
public:
    explicit FSatKorveLan(runtime::Thread& thread, QWidget* parent = nullptr);
};

} // namespace korvelan::registry
