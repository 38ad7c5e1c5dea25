// The user file at start-up: a user file of another record length is kept aside and a new
// one started, plain passwords are rewritten hashed, and an empty user file gets its first
// master user, whose password a window asks for before anything is written.
#pragma once

#include <functional>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::access {

// The first master user's id and name.
inline constexpr std::string_view FirstMasterId = "KORVELAN";

// Adds the user "KORVELAN", named "KORVELAN", master, with the password in the hashed
// form. False, with nothing written, when the add fails (a message has said why: another
// station may have added the user first).
bool addFirstMasterUser(runtime::Thread& thread, std::string_view password);

// The rules of the window that asks for the first master user's password: the entries
// "Yeni Şifre" and "Tekrar Giriniz", the buttons "Tamam" and "Çıkış".
class FirstMasterUser {
public:
    enum class Entry { NewPassword, Repeat };

    struct Reaction {
        Entry focus = Entry::NewPassword;
        bool clearBoth = false; // both entries emptied
        bool closes = false;    // finished; written() says whether the user was added
    };

    explicit FirstMasterUser(runtime::Thread& thread) : thread_(thread) {}

    // "Tamam": a blank entry takes the focus; two different entries give the message
    // "Yeni Girilen Şifre Yanlış Tekrar Edildi" and are cleared; two equal ones add the user.
    Reaction confirm(std::string_view newPassword, std::string_view repeat);
    // "Çıkış": nothing is written.
    void cancel() { finished_ = true; }

    bool finished() const { return finished_; }
    bool written() const { return written_; }

private:
    runtime::Thread& thread_;
    bool finished_ = false;
    bool written_ = false;
};

// The start-up step of the user file, before the login: a user file whose stored record
// length differs from its layout is kept as "KLUsers.Esk" (the first free "KLUsers<n>.Esk"
// when an earlier one holds that name, readable by its owner only) and a new one is started;
// a file that is no user file at all (empty, another program's, damaged) is not: the program
// ends with the invalid-file message naming it, and nothing is changed. When the user file holds
// no record, askFirstMasterUser runs (the window above; true when it added the user);
// otherwise every plain stored password is rewritten hashed. The user record buffer is left
// cleared. False when the program must end (the window was left with "Çıkış" or could not
// add the user, or the user file cannot be opened).
bool prepareUserFile(runtime::Thread& thread, const std::function<bool()>& askFirstMasterUser);

} // namespace korvelan::access
