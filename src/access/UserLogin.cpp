// The login's rules: set-up of the proposed user and the version line, the user id check,
// the password check with its count of failures, and the change of password.
#include "access/UserLogin.h"

#include "access/Password.h"
#include "dictionary/Field.h"
#include "dictionary/Messages.h"
#include "platform/ini/Settings.h"
#include "platform/text/Text.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "runtime/WriteFailures.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace korvelan::access {

using dictionary::FileId;
namespace usr = dictionary::usr;
namespace outcome = runtime::outcome;

namespace {

// Carries a login from a proposed user to a result of 1 or 0, working on the user record in the
// thread's file buffer. setUp must come first: it opens both files and tries to fetch a user.
// After that userAccepted replaces the user and confirm tests the password, turning to
// changePassword once F9 has switched change mode on. found_ tells whether the buffer's user was
// really read, and no password is compared before it is true. hashPlainPasswords stands apart and
// walks the same user file without a login object.
constexpr std::size_t VersionLineMax = 40;

bool blank(std::string_view s) {
    return text::trimRight(s).empty();
}

} // namespace

std::string shownVersion(std::string_view stored) {
    const std::string_view v = text::trimRight(stored);
    // All six characters must be digits: "30100" and "12345A" come back undotted. The cast is
    // needed because std::isdigit is undefined for negative char values.
    const bool digits = v.size() == 6 && std::all_of(v.begin(), v.end(), [](char c) {
                            return std::isdigit(static_cast<unsigned char>(c)) != 0;
                        });
    if (!digits) {
        return std::string(v);
    }
    return std::string(v.substr(0, 1)) + "." + std::string(v.substr(1, 2)) + "." +
           std::string(v.substr(3, 3));
}

std::string versionLine(std::string_view storedVersion) {
    const std::string program = shownVersion(runtime::GloVersiyon);
    std::string line =
        text::trimRight(storedVersion) == runtime::GloVersiyon
            ? "Version [ " + program + " ]"
            : "Version [ " + shownVersion(storedVersion) + " ] -> [ " + program + " ]";
    return text::cutToBytes(line, VersionLineMax);
}

UserLogin::UserLogin(runtime::Thread& thread) : thread_(thread) {}

UserLogin::~UserLogin() {
    cleanUp();
}

void UserLogin::cleanUp() {
    // Each flag is lowered once its step is undone, so a second call, such as the destructor's,
    // does nothing, and a setUp that stopped halfway has only its completed steps undone.
    if (versionsOpen_) {
        thread_.relation(FileId::PVersion).close();
        versionsOpen_ = false;
    }
    if (usersOpen_) {
        thread_.relation(FileId::KulUsers).close();
        usersOpen_ = false;
    }
    if (entered_) {
        thread_.leaveProcedure();
        entered_ = false;
    }
}

char* UserLogin::userRecord() {
    return thread_.file(FileId::KulUsers).buffer();
}

std::string UserLogin::userId() const {
    return dictionary::getText(thread_.file(FileId::KulUsers).buffer(), usr::ID);
}

void UserLogin::message(std::string_view text) {
    thread_.ui().message("", std::string(text), runtime::Icon::None, std::string(MessageButtons));
}

bool UserLogin::setUp() {
    thread_.enterProcedure(std::string(UserLoginName));
    entered_ = true;
    thread_.request = 0;
    thread_.response = 0;
    usersOpen_ = thread_.relation(FileId::KulUsers).open();
    if (!usersOpen_) {
        return false;
    }
    versionsOpen_ = thread_.relation(FileId::PVersion).open();
    if (!versionsOpen_) {
        return false;
    }

    // The version record is the first one in file order.
    store::RecordFile& versions = thread_.file(FileId::PVersion);
    std::string stored;
    if (versions.set() == 0 && versions.next() == 0) {
        stored = dictionary::getText(versions.buffer(), dictionary::pver::VERSION);
    }
    versionLine_ = access::versionLine(stored);

    // The last user of the settings file, else the default user.
    runtime::AccessObject& users = thread_.access(FileId::KulUsers);
    auto& process = thread_.process();
    dictionary::setText(userRecord(), usr::ID, process.settings().get(UserSection, UserNameKey));
    found_ = users.fetch(usr::IdKey) == outcome::Done;
    if (!found_) {
        dictionary::setText(userRecord(), usr::ID, DefaultUserId);
        found_ = users.fetch(usr::IdKey) == outcome::Done;
    }
    process.GloKullaniciId = userId();
    return true;
}

UserLogin::Reaction UserLogin::userAccepted(std::string_view id) {
    // The entry is bound to USR:ID: what was typed is in the buffer now.
    dictionary::setText(userRecord(), usr::ID, id);
    found_ = false;
    if (blank(id)) {
        return {Control::UserId};
    }
    if (thread_.access(FileId::KulUsers).fetch(usr::IdKey) != outcome::Done) {
        message(InvalidUser);
        return {Control::UserId};
    }
    found_ = true;
    const std::string stored = userId();
    auto& process = thread_.process();
    process.settings().set(UserSection, UserNameKey, stored);
    process.GloKullaniciId = stored;
    // The password comes next; sending the focus back to the id would take the password
    // typed after a Tab into the id, and a try with it.
    return {Control::Password};
}

bool UserLogin::alertF9(std::string_view password) {
    // A password is only ever compared with that of a user read from the user file.
    if (found_ && userPasswordMatches(userRecord(), password)) {
        changeMode_ = true;
    }
    return changeMode_;
}

UserLogin::Reaction UserLogin::confirm(const Entries& entries) {
    if (text::trimRight(entries.userId) != userId()) {
        userAccepted(entries.userId);
    }
    if (blank(thread_.process().GloKullaniciId) || blank(userId()) || !found_) {
        return {Control::UserId, false, false};
    }
    if (changeMode_) {
        return changePassword(entries);
    }
    if (!userPasswordMatches(userRecord(), entries.password)) {
        return wrongPassword();
    }
    thread_.process().GloMasterUser = dictionary::getByte(userRecord(), usr::MASTERUSER) != 0;
    if (!isCurrentForm(storedPassword(userRecord()))) {
        // The row of an earlier version (plain, or hashed with a smaller count) goes over to
        // the current form; should the write fail, the row stays as it was and is rewritten
        // at the next login.
        rewriteHashed(entries.password, false);
    }
    finished_ = true;
    result_ = 1;
    return {Control::Unchanged, false, true};
}

UserLogin::Reaction UserLogin::changePassword(const Entries& entries) {
    if (!userPasswordMatches(userRecord(), entries.password)) {
        return wrongPassword();
    }
    if (blank(entries.newPassword) || blank(entries.repeat)) {
        return {Control::NewPassword, false, false};
    }
    // Compared as they are stored: upper-cased with the Turkish pairs, as the login does.
    if (text::upper(text::trimRight(entries.newPassword)) !=
        text::upper(text::trimRight(entries.repeat))) {
        message(RepeatMismatch);
        return {Control::NewPassword, true, false};
    }
    if (!rewriteHashed(entries.newPassword, true)) {
        // Not changed, and a message said so: the old password still holds.
        return {Control::NewPassword, false, false};
    }
    finished_ = true;
    result_ = 1;
    return {Control::Unchanged, false, true};
}

bool UserLogin::rewriteHashed(std::string_view password, bool withMessages) {
    char* rec = userRecord();
    StoredPassword before{};
    std::memcpy(before.data(), rec + usr::PASSWORD.offset, StoredSize);
    runtime::AccessObject& users = thread_.access(FileId::KulUsers);
    for (;;) {
        int rc = outcome::EndsOperation;
        if (storeUserPassword(rec, password)) {
            rc = withMessages ? users.update() : users.tryUpdate();
        }
        if (rc == outcome::Done) {
            return true;
        }
        std::memcpy(rec + usr::PASSWORD.offset, before.data(), StoredSize);
        // A refusal with its own message (changed by another station) is not retried here.
        if (!withMessages || rc != outcome::EndsOperation ||
            thread_.process().errors().raise(dictionary::msg::RecordUpdateError) != 1) {
            return false;
        }
    }
}

UserLogin::Reaction UserLogin::wrongPassword() {
    if (failures_ >= FailuresAllowed) {
        finished_ = true;
        result_ = 0;
        return {Control::Unchanged, false, true};
    }
    ++failures_;
    thread_.ui().message("", std::string(RetryPassword), runtime::Icon::Question,
                         std::string(MessageButtons));
    return {Control::Password, false, false};
}

void UserLogin::cancel() {
    finished_ = true;
    result_ = 0;
}

int hashPlainPasswords(runtime::Thread& thread) {
    runtime::RelationObject& relation = thread.relation(FileId::KulUsers);
    if (!relation.open()) {
        return -1;
    }
    store::RecordFile& users = thread.file(FileId::KulUsers);
    runtime::WriteFailures failures;
    int rewritten = 0;
    if (users.set() == 0) {
        while (users.next() == 0) {
            char* rec = users.buffer();
            const std::string_view stored = storedPassword(rec);
            if (isHashed(stored)) {
                continue;
            }
            const auto hashed = hashedFromPlain(stored);
            if (!hashed) {
                continue;
            }
            std::memcpy(rec + usr::PASSWORD.offset, hashed->data(), StoredSize);
            if (failures.check(users, users.put())) {
                ++rewritten;
            }
        }
        failures.readFailed(users, users.error());
    }
    users.clear();
    relation.close();
    if (failures.any()) {
        // The rows not rewritten keep their clear form, and the next start tries again.
        thread.ui().message(std::string(RewriteFailedCaption), failures.message(),
                            runtime::Icon::Warning, std::string(MessageButtons));
    }
    return rewritten;
}

} // namespace korvelan::access
