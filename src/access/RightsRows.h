// The rights rows that come from elsewhere: "Otomatik Ekle" (a row with every right for each
// menu catalogue entry, to a user or a group), linking a user to a group (the group's rows
// copied into the user's, marked with the group's number), unlinking (the rows so marked
// removed); and the user administration's own rules: master users only, at least one master
// user kept, the password stored in its hashed form.
//
// Each set of writes is one transaction on the rights file: it is written whole or not at
// all, and the caller is told which. A row whose (owner, menu number) pair exists already is
// kept as it is, whoever supplied it: the first supplier of a row wins.
#pragma once

#include <string>
#include <string_view>

namespace korvelan::runtime {
class Process;
} // namespace korvelan::runtime
namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::access {

// What one set of writes did.
struct RowsWritten {
    int added = 0;       // rows written (for an unlink: rows removed)
    int kept = 0;        // rows left as they were: the pair exists already
    bool failed = false; // a read or write failed: nothing of the set was written
    int error = 0;       // the driver's code of the failure

    bool ok() const { return !failed; }
};

// "Otomatik Ekle": the catalogue walked in menu-number order from menu number 0 upward (an
// entry with a negative number gets no row); for each entry a row with its number and name
// and 'E' in all five rights. A user's rows are own rows (group number 0).
RowsWritten addAllMenusToUser(runtime::Thread& thread, std::string_view userId);
RowsWritten addAllMenusToGroup(runtime::Thread& thread, double groupNumber);

// Linking: the group's rows, walked by (group, menu number) from menu number 0, copied into
// the user's rows with the group's number, the menu number and name and the five letters.
// A link that failed must not be saved as a membership.
RowsWritten linkGroup(runtime::Thread& thread, std::string_view userId, double groupNumber);
// Unlinking: the user's rows marked with the group's number are removed, whatever became of
// the group; own rows and rows of other groups stay. The rows are gathered first and removed
// after the walk.
RowsWritten unlinkGroup(runtime::Thread& thread, std::string_view userId, double groupNumber);

// The messages of a failed set, shown in a warning box; the driver's text follows.
inline constexpr std::string_view AddAllFailed =
    "Menü yetkileri eklenemedi; hiçbir satır yazılmadı.";
inline constexpr std::string_view LinkFailed =
    "Grubun yetkileri kullanıcıya aktarılamadı; kullanıcı gruba bağlanmadı.";
inline constexpr std::string_view UnlinkFailed =
    "Grubun verdiği yetkiler kullanıcıdan silinemedi; yetkiler olduğu gibi kaldı.";
// The text of a warning about a failed set: the message and the driver's text of its error.
std::string failureText(std::string_view message, const RowsWritten& written);

// The user administration is for master users only, however its windows are reached.
inline constexpr std::string_view MasterOnly =
    "Kullanıcı ve grup tanımlarını yalnızca ana kullanıcılar değiştirebilir.";
bool mayAdministerUsers(const runtime::Process& process);

// The last master user can neither be deleted nor lose the master flag: nobody could then
// reach the user administration again.
inline constexpr std::string_view LastMasterNotDeleted =
    "Son ana kullanıcı silinemez: kullanıcı tanımlarına kimse giremezdi.";
inline constexpr std::string_view LastMasterKeepsFlag =
    "Son ana kullanıcının ana kullanıcı işareti kaldırılamaz: kullanıcı tanımlarına kimse "
    "giremezdi.";
// Whether no user but userId is a master user. The user file is read on an instance of its
// own, so the thread's user buffer (a record being edited) is not disturbed. A file that
// cannot be read counts as holding no other master user.
bool isLastMasterUser(runtime::Thread& thread, std::string_view userId);

// The password of a user form at save: on insert the typed text (possibly empty) is stored
// hashed; on change an empty entry keeps the stored password and a typed one replaces it.
// False, with the buffer's password unchanged, when no hashed form could be had.
bool takeTypedPassword(char* userRecord, std::string_view typed, bool inserting);
inline constexpr std::string_view PasswordNotStored = "Şifre saklanamadı; kullanıcı kaydedilmedi.";

} // namespace korvelan::access
