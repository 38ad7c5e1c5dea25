// Saving and deleting the record of a form, the refused requests, and the look-up.
#include "ui/RecordUpdate.h"

#include "dictionary/Field.h"
#include "dictionary/LinkValues.h"
#include "dictionary/Messages.h"
#include "platform/text/Text.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <cstring>
#include <vector>

namespace korvelan::ui {

namespace {

// Whether the record at position is still in the file; the buffer stays as it is.
bool stillStored(store::RecordFile& f, std::int64_t position) {
    const std::vector<char> kept(f.buffer(), f.buffer() + f.length());
    const bool stored = f.getByPosition(position) == 0;
    std::memcpy(f.buffer(), kept.data(), kept.size());
    return stored;
}

} // namespace

SaveOutcome saveRecord(runtime::Thread& thread, dictionary::FileId file, int request) {
    store::RecordFile& f = thread.file(file);
    auto& errors = thread.process().errors();
    if (request == runtime::request::Change && f.position() != 0 && !stillStored(f, f.position())) {
        // Rewriting it would find no record and say so at every try; the user decides
        // whether the record comes back.
        const int answer =
            thread.ui().message(std::string(VanishedCaption), std::string(VanishedQuestion),
                                runtime::Icon::Question, "&Evet|&Hayır", 2);
        if (answer != 1) {
            return SaveOutcome::Vanished;
        }
        request = runtime::request::Insert;
    }
    for (;;) {
        const std::vector<char> attempted(f.buffer(), f.buffer() + f.length());
        const int result = request == runtime::request::Insert ? thread.access(file).insert()
                                                               : thread.relation(file).update(true);
        if (result == runtime::outcome::Done) {
            return SaveOutcome::Saved;
        }
        if (result == runtime::outcome::Notice) {
            // A change refused because another station changed the record leaves the stored
            // record in the buffer; any other refusal leaves the buffer as it was.
            const bool replaced = std::memcmp(attempted.data(), f.buffer(), attempted.size()) != 0;
            return replaced ? SaveOutcome::ChangedByAnother : SaveOutcome::Refused;
        }
        if (request == runtime::request::Insert) {
            // The access object has said why the insert failed.
            return SaveOutcome::Failed;
        }
        std::memcpy(f.buffer(), attempted.data(), attempted.size());
        if (errors.raise(dictionary::msg::RecordUpdateError) != 1) {
            return SaveOutcome::Failed;
        }
    }
}

int deleteRecord(runtime::Thread& thread, dictionary::FileId file) {
    auto& errors = thread.process().errors();
    bool confirm = true;
    for (;;) {
        const int result = thread.relation(file).remove(confirm);
        if (result == runtime::outcome::Done) {
            return runtime::response::Completed;
        }
        if (result == runtime::outcome::Cancelled) {
            return runtime::response::Cancelled;
        }
        if (errors.raise(dictionary::msg::RecordDeleteError) != 1) {
            return runtime::response::Cancelled;
        }
        confirm = false; // the user has confirmed once already
    }
}

bool requestServed(runtime::Thread& thread, int request, bool inserts, bool deletes) {
    if (request == runtime::request::Insert && !inserts) {
        thread.process().errors().raise(dictionary::msg::CannotInsert);
        return false;
    }
    if (request == runtime::request::Delete && !deletes) {
        thread.process().errors().raise(dictionary::msg::CannotDelete);
        return false;
    }
    return true;
}

namespace {

LookupOutcome runList(runtime::Thread& thread, char* callerRecord,
                      const store::FieldDef& callerField, const LookupTarget& target,
                      const SelectList& list) {
    thread.request = runtime::request::Select;
    const int response = list(thread);
    thread.request = 0;
    if (response != runtime::response::Completed) {
        return LookupOutcome::NotChosen;
    }
    dictionary::copyValue(thread.file(target.file).buffer(), *target.field, callerRecord,
                          callerField);
    return LookupOutcome::Chosen;
}

} // namespace

bool blankCode(const char* record, const store::FieldDef& field) {
    const std::string code = dictionary::valueText(record, field);
    const bool text =
        field.type == store::FieldType::String || field.type == store::FieldType::CString;
    // A number code of 0 is no code, as a blank text is.
    return text ? text::trimRight(code).empty() : code == "0";
}

LookupOutcome lookUp(runtime::Thread& thread, char* callerRecord,
                     const store::FieldDef& callerField, const LookupTarget& target, bool required,
                     const SelectList& list) {
    if (blankCode(callerRecord, callerField) && !required) {
        return LookupOutcome::Blank;
    }
    store::RecordFile& f = thread.file(target.file);
    dictionary::copyValue(callerRecord, callerField, f.buffer(), *target.field);
    if (thread.access(target.file).tryFetch(target.key) == runtime::outcome::Done) {
        return LookupOutcome::Found;
    }
    // The fetch may have left the buffer as the driver left it; the list starts at the code.
    dictionary::copyValue(callerRecord, callerField, f.buffer(), *target.field);
    return runList(thread, callerRecord, callerField, target, list);
}

LookupOutcome chooseFromList(runtime::Thread& thread, char* callerRecord,
                             const store::FieldDef& callerField, const LookupTarget& target,
                             const SelectList& list) {
    dictionary::copyValue(callerRecord, callerField, thread.file(target.file).buffer(),
                          *target.field);
    return runList(thread, callerRecord, callerField, target, list);
}

} // namespace korvelan::ui
