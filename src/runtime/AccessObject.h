// Access objects and relation objects: the two per-thread objects through which a
// procedure reaches a record file. The access object owns the file's open state on the
// thread (opened lazily, created when missing), its single-record operations with their
// field checks and messages; the relation object opens the file with its related files
// and carries out the relation actions when a record is changed or deleted through it.
#pragma once

#include "dictionary/Layouts.h"
#include "platform/store/RecordFile.h"

#include <string>
#include <vector>

namespace korvelan::runtime {

class Thread;

// The outcome of an access-object operation.
namespace outcome {
inline constexpr int Done = 0;
inline constexpr int EndsOperation = 3; // not done, for a reason that ends the operation
inline constexpr int Cancelled = 4;     // cancelled by the user
inline constexpr int Notice = 5;        // not done; a notice was given (or none, for try-)
} // namespace outcome

class AccessObject {
public:
    AccessObject(Thread& thread, dictionary::FileId id);

    dictionary::FileId id() const { return id_; }
    const store::FileLayout& layout() const;
    store::RecordFile& file();
    char* buffer() { return file().buffer(); }

    // The use-file step that runs before every operation: refuses with message 45 when the
    // file was not opened through its relation object, and opens it physically when it is
    // opened but not yet open. False when the operation cannot go on.
    bool useFile();

    // Fetch by key k (0-based, declaration order) with the key values in the buffer. On
    // failure fetch clears the buffer and tryFetch leaves it as the driver left it.
    int fetch(int key);
    int tryFetch(int key);
    // The next record of the sequence set on the file instance.
    int next();
    int tryNext();
    // Insert runs the field checks (message 19), adds the record, and reports a duplicate
    // unique key with message 15 naming the key; try-insert gives no message.
    int insert();
    int tryInsert();
    // Rewrite of the current record, refused (message 7) when another station changed it
    // since it was read on this thread; fromForm names message 8 instead.
    int update(bool fromForm = false);
    int tryUpdate();

    // Takes the stored image of the current record as the one this thread read, for the
    // changed-by-another-station check (a form calls it when editing starts).
    void watch();

    // Open counting, done by the relation objects.
    int openCount() const { return openCount_; }
    void addUse();
    // Lowers the count; closes the file physically when it reaches 0.
    void dropUse();
    // Opens the file physically now, with the open ladder (create when missing, read-only
    // fallback, key rebuild; fatal messages for what cannot be opened).
    bool openPhysically();

private:
    friend class RelationObject;
    int fetchImpl(int key, bool clearOnFailure);
    int insertImpl(bool withMessages);
    int updateImpl(bool withMessages, bool fromForm);
    enum class UpdateResult { Written, Changed, Duplicate, Failed };
    // The changed-by-another-station check and the write, inside a transaction.
    UpdateResult checkedUpdate(bool fromForm);
    // The outcome of an update, with its message (once no transaction is open).
    int reportUpdate(UpdateResult result, bool withMessages, bool fromForm);
    // True when a field of the buffer is outside its list of letters (message 19 shown
    // when withMessages is set).
    bool refusedByValueList(bool withMessages);
    // Message 15, naming the key that holds the duplicate.
    void raiseDuplicateKey();
    bool changedByAnother();
    void remember();

    Thread& thread_;
    dictionary::FileId id_;
    int openCount_ = 0;
    bool keysRegistered_ = false;
    std::vector<char> readImage_; // the stored image as last read or written on this thread
    std::int64_t readPosition_ = 0;
};

class RelationObject {
public:
    RelationObject(Thread& thread, AccessObject& access);

    AccessObject& access() { return access_; }

    // Opens the file physically and counts one use of it and of every file of its
    // relation list (opened lazily); withRelatedOfRelated goes on through their lists too.
    bool open(bool withRelatedOfRelated = false);
    // Undoes the counting of the matching open.
    void close();

    // Rewrites the current record (as AccessObject::update) and, when a linked field of a
    // relation in which the file is parent changed, copies the new values into every child
    // that held the old ones. The write and the cascade form one transaction.
    int update(bool fromForm = false);
    // Deletes the current record: asks message 11 when confirm is set (outcome 4 when not
    // confirmed), deletes the children of cascade relations first, recursively. Nothing is
    // deleted when any part fails.
    int remove(bool confirm = true);

private:
    std::vector<dictionary::FileId> relatedFiles() const;

    Thread& thread_;
    AccessObject& access_;
    std::vector<std::vector<dictionary::FileId>>
        openings_; // the files counted by each open, for close
};

} // namespace korvelan::runtime
