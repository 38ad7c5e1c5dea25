// The first master user and the start-up step of the user file.
#include "access/FirstMasterUser.h"

#include "access/Password.h"
#include "access/UserLogin.h"
#include "runtime/Process.h"
#include "runtime/Ui.h"
#include "dictionary/Field.h"
#include "dictionary/Messages.h"
#include "runtime/Thread.h"
#include "platform/store/FileLock.h"
#include "platform/text/Text.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace korvelan::access {

using dictionary::FileId;
namespace usr = dictionary::usr;

bool addFirstMasterUser(runtime::Thread& thread, std::string_view password) {
    runtime::RelationObject& relation = thread.relation(FileId::KulUsers);
    if (!relation.open()) {
        return false;
    }
    store::RecordFile& users = thread.file(FileId::KulUsers);
    users.clear();
    char* rec = users.buffer();
    dictionary::setText(rec, usr::ID, FirstMasterId);
    dictionary::setText(rec, usr::NAME, FirstMasterId);
    dictionary::setByte(rec, usr::MASTERUSER, 1);
    bool added = false;
    if (storeUserPassword(rec, password)) {
        added = thread.access(FileId::KulUsers).insert() == runtime::outcome::Done;
    } else {
        runtime::MessageArgs args;
        args.file = std::string(users.layout().label);
        args.errorText = "No random bytes for the password";
        thread.process().errors().raise(dictionary::msg::InsertError, args);
    }
    users.clear();
    relation.close();
    return added;
}

FirstMasterUser::Reaction FirstMasterUser::confirm(std::string_view newPassword,
                                                   std::string_view repeat) {
    if (text::trimRight(newPassword).empty()) {
        return {Entry::NewPassword, false, false};
    }
    if (text::trimRight(repeat).empty()) {
        return {Entry::Repeat, false, false};
    }
    // Compared as they are stored: upper-cased with the Turkish pairs, as the login does.
    if (text::upper(text::trimRight(newPassword)) != text::upper(text::trimRight(repeat))) {
        thread_.ui().message("", std::string(RepeatMismatch), runtime::Icon::None,
                             std::string(MessageButtons));
        return {Entry::NewPassword, true, false};
    }
    written_ = addFirstMasterUser(thread_, newPassword);
    finished_ = true;
    return {Entry::NewPassword, false, true};
}

namespace {

// The extension of a user file of another record length, kept aside.
constexpr std::string_view KeptUserFileExtension = ".Esk";

// "KLUsers.Esk" beside the user file; when an earlier one holds that name, the first free
// name with a number added ("KLUsers1.Esk", "KLUsers2.Esk", ...), so no kept file is lost.
std::string keptUserFileName(const std::string& userFile) {
    std::filesystem::path kept(userFile);
    kept.replace_extension(KeptUserFileExtension);
    const std::string stem = kept.stem().string();
    for (int n = 1; store::RecordFile::exists(kept.string()); ++n) {
        kept.replace_filename(stem + std::to_string(n) + std::string(KeptUserFileExtension));
    }
    return kept.string();
}

// Keeps a user file of another layout under the kept name and removes it from its own
// name, so that a new user file can be started without losing a row of the old one. The
// copy goes through the database, so records still in its log are kept too. Nothing is
// removed unless the copy is complete.
void keepUserFileOfAnotherLayout(runtime::Thread& thread, const std::string& name) {
    const std::string kept = keptUserFileName(name);
    // The rows of an older layout may hold plain passwords, and that layout is not known
    // here to hash them: the copy is made readable by its owner only, from its creation on.
    const int made = ::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (made < 0) {
        return; // the open that follows reports the file it cannot use
    }
    ::close(made);
    if (thread.copyFile(name, kept) != store::err::Ok) {
        thread.removeFile(kept);
        return;
    }
    store::FileLock keptLock;
    if (keptLock.acquire(kept, store::OpenMode::Exclusive, std::chrono::milliseconds(0)) ==
        store::err::Ok) {
        keptLock.removeLockFile();
    }
    thread.removeFile(name);
}

} // namespace

bool prepareUserFile(runtime::Thread& thread, const std::function<bool()>& askFirstMasterUser) {
    store::RecordFile& users = thread.file(FileId::KulUsers);
    const std::string& name = thread.process().fileName(FileId::KulUsers);
    if (users.open(name, store::OpenMode::DenyWrite) == store::err::InvalidRecordDeclaration) {
        users.close();
        keepUserFileOfAnotherLayout(thread, name);
    }
    users.close();

    runtime::RelationObject& relation = thread.relation(FileId::KulUsers);
    if (!relation.open()) {
        return false;
    }
    const std::int64_t count = users.records();
    relation.close();
    bool goOn = true;
    if (count == 0) {
        goOn = askFirstMasterUser();
    } else {
        goOn = hashPlainPasswords(thread) >= 0;
    }
    users.clear();
    return goOn;
}

} // namespace korvelan::access
