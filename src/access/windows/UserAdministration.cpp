// The master-user gate and the report of a failed set of rights rows.
#include "access/windows/UserAdministration.h"

#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "ui/MessageBox.h"

namespace korvelan::access {

bool masterUserOnly(runtime::Thread& thread) {
    if (mayAdministerUsers(thread.process())) {
        return true;
    }
    ui::warn(thread.ui(), std::string(MasterOnly));
    return false;
}

bool reportRows(runtime::Thread& thread, std::string_view failed, const RowsWritten& written) {
    if (written.ok()) {
        return true;
    }
    ui::warn(thread.ui(), failureText(failed, written));
    return false;
}

ui::BrowseColumn menuNameColumn(const store::FieldDef& field, std::string_view group) {
    ui::BrowseColumn c{"Adı", &field, "@s36", std::string(group)};
    c.widest = std::string(36, '=');
    return c;
}

} // namespace korvelan::access
