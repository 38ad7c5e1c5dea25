// The rules of a record form that need no widget: saving the record in the thread's buffer
// by request (with the offer to try again when the write fails), deleting it (confirmed,
// with the same offer), the refusals of a form that does not insert or delete, and the
// look-up of a typed code in another file. Forms call them; tests call them directly.
#pragma once

#include "dictionary/Layouts.h"

#include <functional>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::ui {

// The question asked when a form with unsaved changes is left.
inline constexpr std::string_view SaveQuestion = "Do you want to save the changes to this record?";
inline constexpr std::string_view SaveQuestionCaption = "Update Cancelled";
// The question asked when the record being changed was deleted by another station.
inline constexpr std::string_view VanishedCaption = "Record Was Not Updated";
inline constexpr std::string_view VanishedQuestion =
    "This record was deleted by another station. Do you want to add it again?";
// The form caption of the view request.
inline constexpr std::string_view ViewCaption = "View Record";

enum class SaveOutcome {
    Saved,            // written; the buffer holds the record as stored
    Refused,          // not written, a message said why (duplicate key, value list)
    ChangedByAnother, // not written: another station changed the record; the buffer holds
                      // the stored record, for the form to show
    Failed,           // not written and the user declined to try again
    Vanished,         // not written: another station deleted the record, and the user
                      // declined to add it again
};

// Saves the buffer of file: insert adds it, change rewrites the current record through the
// relation object (cascading a changed link into the children, refused with message 8 when
// another station changed it since the form started editing). A change of a record another
// station deleted meanwhile offers to add it again. A write that fails for another reason
// offers message 40 and tries again while the user says yes.
SaveOutcome saveRecord(runtime::Thread& thread, dictionary::FileId file, int request);

// Deletes the current record of file through its relation object after message 11; a
// failed delete offers message 39 and tries again while the user says yes. Returns the
// response: completed when deleted, cancelled otherwise.
int deleteRecord(runtime::Thread& thread, dictionary::FileId file);

// The refusal of a request a form does not serve: message 25 for insert, 14 for delete.
// True when the request is served.
bool requestServed(runtime::Thread& thread, int request, bool inserts, bool deletes);

// A look-up: the code in the caller's field, looked for by key in another file.
struct LookupTarget {
    dictionary::FileId file;      // the file looked in
    int key;                      // its key on the code
    const store::FieldDef* field; // the code's field in that file
};

enum class LookupOutcome {
    Blank,     // the code is blank and not required: nothing was looked up
    Found,     // the code is in the file (its record is in the thread's buffer)
    Chosen,    // it was not; the user chose a record from the list and its code was copied
    NotChosen, // it was not and the user chose nothing: the caller keeps the focus there
};

// Runs a look-up list in select mode on the thread: sets the request and returns the
// list's response.
using SelectList = std::function<int(runtime::Thread&)>;

// Whether a code field holds no code: a blank text, or a number that is 0.
bool blankCode(const char* record, const store::FieldDef& field);

// The look-up of a typed code: blank and not required, nothing; otherwise the code is put
// in the target file's buffer and fetched by key; when absent the list runs in select mode
// (starting at the typed code) and on completed the code is copied from the target file's
// buffer into the caller's field.
LookupOutcome lookUp(runtime::Thread& thread, char* callerRecord,
                     const store::FieldDef& callerField, const LookupTarget& target, bool required,
                     const SelectList& list);

// The look-up button: the list runs in select mode at once, starting at the caller's code.
LookupOutcome chooseFromList(runtime::Thread& thread, char* callerRecord,
                             const store::FieldDef& callerField, const LookupTarget& target,
                             const SelectList& list);

} // namespace korvelan::ui
