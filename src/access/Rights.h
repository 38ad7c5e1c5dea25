// The rights of the logged-in user by menu number: the five one-letter rights of the
// user's row in KulDUsers, everything for a master user, nothing for a user without a row.
// Windows apply the answer when they open; the window side lives in windows/RightsHelper.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Process;
} // namespace korvelan::runtime
namespace korvelan::store {
class RecordFile;
}

namespace korvelan::access {

// The letter that grants a right; any other content of the field, blank included, denies.
inline constexpr char Granted = 'E';
// The caption of a list's change button for a user who may view but not change.
inline constexpr std::string_view IzleCaption = "Izle";

// The five rights of one menu number.
struct UserRights {
    bool show = false;   // DUSR:GOSTER: the menu item or control bound to the number
    bool view = false;   // DUSR:IZLE: a record may be opened for viewing (the asset list)
    bool insert = false; // DUSR:YENIGIR: the insert action and its buttons
    bool change = false; // DUSR:DEGISTIR: the change button
    bool remove = false; // DUSR:SIL: the delete button

    static UserRights all() { return {true, true, true, true, true}; }
    bool operator==(const UserRights&) const = default;
};

// The rights a rights row grants, read from a KulDUsers record image.
UserRights rightsOfRow(const char* record);

// What a list's change button does for a user: change the record, open it for viewing
// only (captioned "Izle"), or nothing (hidden). Viewing is offered only where a procedure
// offers it (offersView) and only to a user without the change right.
enum class ChangeButton { Change, View, Hidden };
ChangeButton changeButtonFor(const UserRights& rights, bool offersView);

// The rights check of one window: the logged-in user and the master flag of the process,
// the rows read by the key (user, menu number). A master user is granted everything and no
// row is read; a missing row, a missing user and any read failure deny all five rights.
//
// The rows are read on a read-only instance of the rights file of the check's own, opened
// on the first check that needs it and kept for the checker's lifetime: a check never
// disturbs the thread's rights buffer (the user administration may be editing a row in it)
// and never shows a message.
class Rights {
public:
    explicit Rights(runtime::Process& process);
    ~Rights();
    Rights(const Rights&) = delete;
    Rights& operator=(const Rights&) = delete;

    UserRights check(double menuNumber);

private:
    runtime::Process& process_;
    std::unique_ptr<store::RecordFile> file_;
    bool opened_ = false;
};

} // namespace korvelan::access
