// The login's rules, apart from its window: the version line, the proposed last user, the
// user id check, the change of password (F9), the count of wrong passwords and the result.
// The window feeds it what the user typed and does what each reaction says.
#pragma once

#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::access {

inline constexpr std::string_view UserLoginName = "UserLogin";
inline constexpr std::string_view LoginTitle = "Korvelan Paket Programı";
// The messages, plain boxes with the default (empty) caption and "&Tamam"; only the
// request to type the password again carries an icon, the question icon.
inline constexpr std::string_view InvalidUser = "Geçersiz Kullanıcı";
inline constexpr std::string_view RepeatMismatch = "Yeni Girilen Şifre Yanlış Tekrar Edildi";
inline constexpr std::string_view RetryPassword = "  Lütfen Şifreyi Yeniden Giriniz.";
inline constexpr std::string_view MessageButtons = "&Tamam";
// The caption of the warning when stored passwords could not be rewritten.
inline constexpr std::string_view RewriteFailedCaption = "Uyarı Ekranı";
// The user proposed when the last one of the settings file does not exist.
inline constexpr std::string_view DefaultUserId = "KORVELAN";
// Wrong passwords answered with a message; the next one ends the login.
inline constexpr int FailuresAllowed = 3;
// The settings entry of the last user whose id was accepted.
inline constexpr std::string_view UserSection = "User";
inline constexpr std::string_view UserNameKey = "Name";

// A stored data version as shown: six digits as d.dd.ddd ("301007" gives "3.01.007"),
// anything else as it is stored, without trailing blanks.
std::string shownVersion(std::string_view stored);
// "Version [ 3.01.007 ]" when the stored version is the program's, else
// "Version [ <stored> ] -> [ 3.01.007 ]"; at most 40 characters.
std::string versionLine(std::string_view storedVersion);

class UserLogin {
public:
    // Where a reaction puts the focus.
    enum class Control { Unchanged, UserId, Password, NewPassword };

    // What the window does after an event.
    struct Reaction {
        Control focus = Control::Unchanged;
        bool clearNewPasswords = false; // both new-password entries emptied
        bool closes = false;            // the login is over; result() says how
    };

    // What the four entries hold when "Tamam" is pressed.
    struct Entries {
        std::string userId;
        std::string password;
        std::string newPassword;
        std::string repeat;
    };

    explicit UserLogin(runtime::Thread& thread);
    // Clean-up, when cleanUp() has not run.
    ~UserLogin();
    UserLogin(const UserLogin&) = delete;
    UserLogin& operator=(const UserLogin&) = delete;

    // Set-up: the name registered, the request and response reset, the user and version
    // files opened, the version line built and the last user proposed (GloKullaniciId set).
    // False when a file cannot be opened (the access layer has said why): the login fails.
    bool setUp();
    // Clean-up: the two files closed, the name withdrawn. Runs once.
    void cleanUp();

    const std::string& versionLine() const { return versionLine_; }
    // The user id as the record buffer holds it, which the user id entry shows.
    std::string userId() const;
    bool changeMode() const { return changeMode_; }
    int failures() const { return failures_; }
    bool finished() const { return finished_; }
    // 1 logged in, 0 not.
    int result() const { return result_; }

    // The user id entry was accepted with this text. A found id sends the focus on to the
    // password; a blank or unknown one keeps it on the id.
    Reaction userAccepted(std::string_view id);
    // F9 with the password typed so far: change mode begins when it matches the stored
    // password of the user read from the user file. True when change mode is on now.
    bool alertF9(std::string_view password);
    // "Tamam". An id typed but not yet accepted is accepted first.
    Reaction confirm(const Entries& entries);
    // "Çıkış": the result is 0.
    void cancel();

private:
    Reaction wrongPassword();
    Reaction changePassword(const Entries& entries);
    // Rewrites the user record with the password in the hashed form; the buffer keeps the
    // stored password when the write fails. withMessages offers to try again.
    bool rewriteHashed(std::string_view password, bool withMessages);
    char* userRecord();
    void message(std::string_view text);

    runtime::Thread& thread_;
    bool entered_ = false;
    bool usersOpen_ = false;
    bool versionsOpen_ = false;
    std::string versionLine_;
    bool found_ = false; // the buffer holds the user of the id last accepted, read from the file
    bool changeMode_ = false;
    int failures_ = 0;
    bool finished_ = false;
    int result_ = 0;
};

// Rewrites every user row whose password is still stored in the clear in the hashed form
// (from its upper-cased stored text), so that no password waits in the clear for its
// user's next login. Run at start-up before the login window opens. The number of rows
// rewritten; -1 when the user file cannot be opened. Rows that could not be rewritten keep
// their clear form, and a warning says how many and why.
int hashPlainPasswords(runtime::Thread& thread);

} // namespace korvelan::access
