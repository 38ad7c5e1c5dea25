// The rights check: the master flag first, then the user's row for the menu number.
#include "access/Rights.h"

#include "runtime/Process.h"
#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"

namespace korvelan::access {

namespace dusr = dictionary::dusr;

namespace {

bool grants(const char* record, const store::FieldDef& field) {
    return record[field.offset] == Granted;
}

} // namespace

UserRights rightsOfRow(const char* record) {
    // The values fill UserRights by position, so their order must stay that of its members: show,
    // view, insert, change, remove.
    return {grants(record, dusr::GOSTER), grants(record, dusr::IZLE), grants(record, dusr::YENIGIR),
            grants(record, dusr::DEGISTIR), grants(record, dusr::SIL)};
}

ChangeButton changeButtonFor(const UserRights& rights, bool offersView) {
    if (rights.change) {
        return ChangeButton::Change;
    }
    return offersView && rights.view ? ChangeButton::View : ChangeButton::Hidden;
}

Rights::Rights(runtime::Process& process) : process_(process) {}

// Defined here because the header only forward-declares RecordFile, and unique_ptr needs the
// complete type to delete it.
Rights::~Rights() = default;

UserRights Rights::check(double menuNumber) {
    if (process_.GloMasterUser) {
        return UserRights::all();
    }
    const std::string_view user = text::trimRight(process_.GloKullaniciId);
    if (user.empty()) {
        return {};
    }
    // The open is tried once per object: file_ is set even when it fails, and opened_ then stays
    // false, so later checks for a non-master deny without trying again.
    if (!file_) {
        file_ =
            std::make_unique<store::RecordFile>(dictionary::layout(dictionary::FileId::KulDUsers));
        opened_ = file_->open(process_.fileName(dictionary::FileId::KulDUsers),
                              store::OpenMode::ReadOnly) == store::err::Ok;
    }
    if (!opened_) {
        return {};
    }
    char* rec = file_->buffer();
    file_->clear();
    dictionary::setText(rec, dusr::ID, user);
    dictionary::setReal(rec, dusr::MENUNO, menuNumber);
    // The buffer serves both ways: it holds the user and menu number as the key going in, and rec
    // points at the row found when the read succeeds.
    if (file_->get(dusr::IdKey) != store::err::Ok) {
        return {};
    }
    return rightsOfRow(rec);
}

} // namespace korvelan::access
