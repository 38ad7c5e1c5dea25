// The rights rows from the catalogue and from groups: the walks gather first, then one
// transaction writes or removes; and the user administration's rules on master users and
// passwords.
#include "access/RightsRows.h"

#include "access/Password.h"
#include "access/Rights.h"
#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace korvelan::access {

namespace {

using dictionary::FileId;
namespace dusr = dictionary::dusr;
namespace dgrp = dictionary::dgrp;
namespace men = dictionary::men;
namespace usr = dictionary::usr;

// The fields a rights row holds in either rights file, the five letters in the order show,
// view, insert, change, delete.
struct RowFields {
    // Holding the field definitions by pointer lets addRows fill either rights file with the same
    // code; only the owner's fields are left to its callback.
    FileId file;
    const store::FieldDef* menuNumber;
    const store::FieldDef* menuName;
    std::array<const store::FieldDef*, 5> letters;
};

constexpr RowFields UserRows{
    FileId::KulDUsers,
    &dusr::MENUNO,
    &dusr::MENUADI,
    {&dusr::GOSTER, &dusr::IZLE, &dusr::YENIGIR, &dusr::DEGISTIR, &dusr::SIL}};
constexpr RowFields GroupRows{
    FileId::KulDGrups,
    &dgrp::MENUNO,
    &dgrp::MENUADI,
    {&dgrp::GOSTER, &dgrp::IZLE, &dgrp::YENIGIR, &dgrp::DEGISTIR, &dgrp::SIL}};

// One row to be written, apart from its owner: the menu number, the name as stored (50
// bytes, copied byte for byte) and the five letters.
struct Row {
    double menuNumber = 0;
    std::string name;
    std::array<char, 5> letters{};
};

// Both the unlinking walk and the search for another master user compare ids here, so the two
// follow one rule of equality.
bool sameUser(std::string_view a, std::string_view b) {
    return text::compare(a, b) == 0;
}

// A zero code is replaced by FileSystemError, so a failure whose cause was not recorded still
// carries an error for failureText to describe.
RowsWritten failedWith(int error) {
    RowsWritten w;
    w.failed = true;
    w.error = error == 0 ? store::err::FileSystemError : error;
    return w;
}

// The catalogue entries from menu number 0 upward, each with every right.
bool catalogueRows(runtime::Thread& thread, std::vector<Row>& rows, int& error) {
    store::RecordFile& f = thread.file(FileId::KulMenuList);
    f.clear();
    // The number set in the cleared buffer is where setKeyFrom starts the walk, so it has to be in
    // place before that call.
    dictionary::setReal(f.buffer(), men::MENUNO, 0);
    if ((error = f.setKeyFrom(men::KyMenu)) != store::err::Ok) {
        return false;
    }
    while ((error = f.next()) == store::err::Ok) {
        Row row;
        row.menuNumber = dictionary::getReal(f.buffer(), men::MENUNO);
        row.name.assign(f.buffer() + men::MENUADI.offset, men::MENUADI.size);
        row.letters.fill(Granted);
        rows.push_back(std::move(row));
    }
    // Running out of records is the normal end of the walk; any other code means the list may be
    // incomplete, and the caller then writes nothing.
    if (error != store::err::RecordNotAvailable) {
        return false;
    }
    error = store::err::Ok;
    return true;
}

// A group's rows from menu number 0 upward, with their letters.
bool groupRows(runtime::Thread& thread, double groupNumber, std::vector<Row>& rows, int& error) {
    store::RecordFile& f = thread.file(FileId::KulDGrups);
    f.clear();
    // Both parts of the starting key are set: the group places the walk at its own rows, and menu
    // number 0 at the first of those wanted.
    dictionary::setReal(f.buffer(), dgrp::GRUPNO, groupNumber);
    dictionary::setReal(f.buffer(), dgrp::MENUNO, 0);
    if ((error = f.setKeyFrom(dgrp::GrpKey)) != store::err::Ok) {
        return false;
    }
    // The group is compared only after a successful read, since otherwise the buffer holds no new
    // row. For group 3, reading the first row of group 4 ends the loop with the code still Ok.
    while ((error = f.next()) == store::err::Ok &&
           dictionary::getReal(f.buffer(), dgrp::GRUPNO) == groupNumber) {
        Row row;
        row.menuNumber = dictionary::getReal(f.buffer(), dgrp::MENUNO);
        row.name.assign(f.buffer() + dgrp::MENUADI.offset, dgrp::MENUADI.size);
        for (std::size_t i = 0; i < row.letters.size(); ++i) {
            row.letters[i] = f.buffer()[GroupRows.letters[i]->offset];
        }
        rows.push_back(std::move(row));
    }
    // The walk has two good ends: Ok when a row of another group stopped it, and
    // RecordNotAvailable when the file ran out.
    if (error != store::err::Ok && error != store::err::RecordNotAvailable) {
        return false;
    }
    error = store::err::Ok;
    return true;
}

// Adds the rows to a rights file in one transaction; owner writes the owner's fields into
// each new record. A row whose unique key exists already is kept; any other failure undoes
// the whole set.
RowsWritten addRows(runtime::Thread& thread, const RowFields& fields, const std::vector<Row>& rows,
                    const std::function<void(char*)>& owner) {
    store::RecordFile& f = thread.file(fields.file);
    // With nothing to write no transaction is begun, and the result is a success with no rows
    // added.
    if (rows.empty()) {
        return {};
    }
    if (const int rc = f.beginTransaction(); rc != store::err::Ok) {
        return failedWith(rc);
    }
    RowsWritten written;
    for (const Row& row : rows) {
        // The buffer is cleared for each row so that nothing of the row before it stays; the
        // owner's fields must therefore be written after this, every time round.
        f.clear();
        char* rec = f.buffer();
        owner(rec);
        dictionary::setReal(rec, *fields.menuNumber, row.menuNumber);
        // The smaller of the two sizes is copied, so a name longer than the target field cannot
        // run into the fields behind it.
        std::memcpy(rec + fields.menuName->offset, row.name.data(),
                    std::min<std::size_t>(row.name.size(), fields.menuName->size));
        for (std::size_t i = 0; i < row.letters.size(); ++i) {
            rec[fields.letters[i]->offset] = row.letters[i];
        }
        const int rc = f.add();
        // A duplicate does not end the transaction. With 40 rows of which 3 exist already, the set
        // commits with added 37 and kept 3, and the existing rows retain their own letters.
        if (rc == store::err::DuplicateKey) {
            ++written.kept;
        } else if (rc == store::err::Ok) {
            ++written.added;
        } else {
            // The counts gathered so far are dropped with the rows: failedWith starts a fresh
            // result, so undone rows are not reported as added.
            f.rollbackTransaction();
            return failedWith(rc);
        }
    }
    if (const int rc = f.commitTransaction(); rc != store::err::Ok) {
        return failedWith(rc); // the commit's failure has undone the set
    }
    return written;
}

// The group number records where a row came from. Rows from the whole catalogue get 0, and linked
// rows get their group, which is how unlinkGroup finds them again.
void ownUserRow(char* rec, std::string_view userId, double groupNumber) {
    dictionary::setText(rec, dusr::ID, userId);
    dictionary::setReal(rec, dusr::GRUPNO, groupNumber);
}

} // namespace

RowsWritten addAllMenusToUser(runtime::Thread& thread, std::string_view userId) {
    runtime::OpenedFiles files(thread);
    if (!files.open(FileId::KulMenuList) || !files.open(FileId::KulDUsers)) {
        return failedWith(thread.lastError());
    }
    // The catalogue is read to its end before addRows begins its transaction, so a failed read
    // leaves nothing to undo.
    std::vector<Row> rows;
    int error = 0;
    if (!catalogueRows(thread, rows, error)) {
        return failedWith(error);
    }
    return addRows(thread, UserRows, rows, [&](char* rec) { ownUserRow(rec, userId, 0); });
}

RowsWritten addAllMenusToGroup(runtime::Thread& thread, double groupNumber) {
    runtime::OpenedFiles files(thread);
    if (!files.open(FileId::KulMenuList) || !files.open(FileId::KulDGrups)) {
        return failedWith(thread.lastError());
    }
    std::vector<Row> rows;
    int error = 0;
    if (!catalogueRows(thread, rows, error)) {
        return failedWith(error);
    }
    return addRows(thread, GroupRows, rows,
                   [&](char* rec) { dictionary::setReal(rec, dgrp::GRUPNO, groupNumber); });
}

RowsWritten linkGroup(runtime::Thread& thread, std::string_view userId, double groupNumber) {
    runtime::OpenedFiles files(thread);
    if (!files.open(FileId::KulDGrups) || !files.open(FileId::KulDUsers)) {
        return failedWith(thread.lastError());
    }
    std::vector<Row> rows;
    int error = 0;
    if (!groupRows(thread, groupNumber, rows, error)) {
        return failedWith(error);
    }
    // The letters are copied as they are now: a later change to the group's rows does not reach
    // the user's through this code. A row whose unique key is taken stays with its own group
    // number, so unlinking this group passes it by.
    return addRows(thread, UserRows, rows,
                   [&](char* rec) { ownUserRow(rec, userId, groupNumber); });
}

RowsWritten unlinkGroup(runtime::Thread& thread, std::string_view userId, double groupNumber) {
    runtime::OpenedFiles files(thread);
    if (!files.open(FileId::KulDUsers)) {
        return failedWith(thread.lastError());
    }
    store::RecordFile& f = thread.file(FileId::KulDUsers);
    // The test reads the buffer at the moment it is called, so it serves both the walk and the
    // second look at each row before removal.
    const auto marked = [&] {
        return sameUser(dictionary::getText(f.buffer(), dusr::ID), userId) &&
               dictionary::getReal(f.buffer(), dusr::GRUPNO) == groupNumber;
    };
    f.clear();
    ownUserRow(f.buffer(), userId, groupNumber);
    // Positions are gathered first and the rows removed afterwards, so the walk along the key is
    // not disturbed by its own removals.
    std::vector<std::int64_t> positions;
    int rc = f.setKeyFrom(dusr::IdGrpKey);
    if (rc != store::err::Ok) {
        return failedWith(rc);
    }
    // The walk starts at this user and group, so the first row that fails the test ends it.
    while ((rc = f.next()) == store::err::Ok && marked()) {
        positions.push_back(f.position());
    }
    if (rc != store::err::Ok && rc != store::err::RecordNotAvailable) {
        return failedWith(rc);
    }
    RowsWritten written;
    if (positions.empty()) {
        return written;
    }
    if ((rc = f.beginTransaction()) != store::err::Ok) {
        return failedWith(rc);
    }
    // Time has passed since the walk, so each row is read again and tested inside the transaction
    // before it is removed.
    for (const std::int64_t position : positions) {
        rc = f.getByPosition(position);
        if (rc == store::err::RecordNotFound || (rc == store::err::Ok && !marked())) {
            continue; // removed or rekeyed by another station meanwhile
        }
        // rc ends up holding whichever step failed: the read's code if that was not Ok, otherwise
        // the code of remove, which runs only after a good read.
        if (rc != store::err::Ok || (rc = f.remove()) != store::err::Ok) {
            f.rollbackTransaction();
            return failedWith(rc);
        }
        // Here added counts rows removed; skipped ones are not counted.
        ++written.added;
    }
    if ((rc = f.commitTransaction()) != store::err::Ok) {
        return failedWith(rc); // the commit's failure has undone the set
    }
    return written;
}

std::string failureText(std::string_view message, const RowsWritten& written) {
    std::string out(message);
    if (written.error != 0) {
        out += "\n" + store::errorText(written.error);
    }
    return out;
}

bool mayAdministerUsers(const runtime::Process& process) {
    return process.GloMasterUser;
}

bool isLastMasterUser(runtime::Thread& thread, std::string_view userId) {
    runtime::Process& process = thread.process();
    // A separate read-only instance is used, so the walk does not move or overwrite the thread's
    // own user record buffer.
    store::RecordFile users(dictionary::layout(FileId::KulUsers));
    if (users.open(process.fileName(FileId::KulUsers), store::OpenMode::ReadOnly) !=
            store::err::Ok ||
        users.setKey(usr::IdKey) != store::err::Ok) {
        // When the file cannot be read no other master user can be shown to exist, so the answer
        // is the same as for the last one.
        return true;
    }
    int rc = 0;
    // One other master user settles it. With masters A and B, asking about A returns false on
    // reaching B; with A alone the walk runs out and returns true. A read error also ends the walk
    // with true.
    while ((rc = users.next()) == store::err::Ok) {
        if (dictionary::getByte(users.buffer(), usr::MASTERUSER) != 0 &&
            !sameUser(dictionary::getText(users.buffer(), usr::ID), userId)) {
            return false;
        }
    }
    return true;
}

bool takeTypedPassword(char* userRecord, std::string_view typed, bool inserting) {
    // On a change, an empty entry means the password was not retyped: the stored form stays and
    // the call succeeds. A new record has no earlier form to keep, so it goes on to be hashed.
    if (!inserting && typed.empty()) {
        return true;
    }
    return storeUserPassword(userRecord, typed);
}

} // namespace korvelan::access
