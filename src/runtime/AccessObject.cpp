// Access objects and relation objects: lazy physical opening with the open ladder, the
// single-record operations with their checks and messages, open counting across related
// files, and the cascades on change and delete.
#include "runtime/AccessObject.h"

#include "dictionary/LinkValues.h"
#include "dictionary/Messages.h"
#include "dictionary/Relations.h"
#include "dictionary/ValueLists.h"
#include "runtime/ErrorManager.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <set>

namespace korvelan::runtime {

namespace {

constexpr int LockRecoveryWait = 10; // seconds the driver waits for a lock before giving up

runtime::MessageArgs fileArgs(const store::FileLayout& layout, int code = 0) {
    runtime::MessageArgs args;
    args.file = std::string(layout.label);
    if (code != 0) {
        args.errorText = store::errorText(code);
    }
    return args;
}

} // namespace

// --- AccessObject -------------------------------------------------------------------------

AccessObject::AccessObject(Thread& thread, dictionary::FileId id) : thread_(thread), id_(id) {}

const store::FileLayout& AccessObject::layout() const {
    return dictionary::layout(id_);
}

store::RecordFile& AccessObject::file() {
    return thread_.file(id_);
}

void AccessObject::addUse() {
    ++openCount_;
}

void AccessObject::dropUse() {
    if (openCount_ > 0 && --openCount_ == 0) {
        file().close();
        readPosition_ = 0;
        readImage_.clear();
    }
}

bool AccessObject::openPhysically() {
    store::RecordFile& f = file();
    if (f.isOpen()) {
        return true;
    }
    auto& errors = thread_.process().errors();
    const std::string& name = thread_.process().fileName(id_);
    int rc = f.open(name, store::OpenMode::SharedReadWrite);
    if (rc == store::err::FileNotFound) {
        // Another station may be creating the same missing file at this moment: the one
        // that loses that race waits for the other's file and opens it; a file that
        // appeared meanwhile is never replaced.
        const int created = f.createIfMissing(name);
        rc = f.open(name, store::OpenMode::SharedReadWrite);
        if (created != 0 && rc == store::err::FileNotFound) {
            thread_.setLastError(created, std::string(layout().label));
            errors.raise(dictionary::msg::CreationError, fileArgs(layout(), created));
            return false;
        }
    }
    if (rc == store::err::AccessDenied) {
        f.send("Recover=" + std::to_string(LockRecoveryWait));
        rc = f.open(name, store::OpenMode::SharedReadWrite);
        if (rc == store::err::AccessDenied) {
            errors.raise(dictionary::msg::AccessDenied, fileArgs(layout()));
            rc = f.open(name, store::OpenMode::ReadOnly);
        }
    }
    if (rc == store::err::KeyFileMustBeRebuilt) {
        errors.raise(dictionary::msg::InvalidKey, fileArgs(layout()));
        rc = f.open(name, store::OpenMode::Exclusive);
        if (rc == store::err::KeyFileMustBeRebuilt || rc == 0) {
            const int built = f.buildKeys();
            f.close();
            if (built != 0) {
                errors.raise(dictionary::msg::KeyNotBuilt, fileArgs(layout(), built));
            }
        }
        rc = f.open(name, store::OpenMode::SharedReadWrite);
    }
    if (rc == store::err::NotARecordFile) {
        // Empty, another program's or unreadable: never taken for a file of ours, never
        // replaced, and the message names the file on disk.
        thread_.setLastError(rc, std::string(layout().label));
        runtime::MessageArgs args = fileArgs(layout(), rc);
        args.errorText += " (" + name + ")";
        errors.raise(dictionary::msg::InvalidFile, args);
        return false;
    }
    if (rc == store::err::InvalidRecordDeclaration) {
        thread_.setLastError(rc, std::string(layout().label));
        errors.raise(dictionary::msg::InvalidFile, fileArgs(layout(), rc));
        return false;
    }
    if (rc != 0) {
        thread_.setLastError(rc, std::string(layout().label));
        runtime::MessageArgs args = fileArgs(layout(), rc);
        if (rc == store::err::NameTooLong) {
            args.errorText += " (" + name + ")"; // the data folder is what to mend
        }
        errors.raise(dictionary::msg::AccessError, args);
        return false;
    }
    return true;
}

bool AccessObject::useFile() {
    keysRegistered_ = true;
    if (openCount_ < 1) {
        thread_.process().errors().raise(dictionary::msg::UsageError, fileArgs(layout()));
        return false;
    }
    if (!file().isOpen()) {
        // Opening must not lose what the caller put in the buffer (key values to fetch by).
        std::vector<char> kept(file().buffer(), file().buffer() + file().length());
        const bool opened = openPhysically();
        std::memcpy(file().buffer(), kept.data(), kept.size());
        return opened;
    }
    return true;
}

void AccessObject::remember() {
    store::RecordFile& f = file();
    readPosition_ = f.position();
    readImage_.assign(f.buffer(), f.buffer() + f.length());
}

void AccessObject::watch() {
    store::RecordFile& f = file();
    const std::int64_t position = f.position();
    if (position == 0) {
        return;
    }
    std::vector<char> kept(f.buffer(), f.buffer() + f.length());
    if (f.getByPosition(position) == 0) {
        readPosition_ = position;
        readImage_.assign(f.buffer(), f.buffer() + f.length());
    }
    std::memcpy(f.buffer(), kept.data(), kept.size());
}

int AccessObject::fetchImpl(int key, bool clearOnFailure) {
    if (!useFile()) {
        return outcome::EndsOperation;
    }
    const int rc = file().get(key);
    if (rc != 0) {
        thread_.setLastError(rc, std::string(layout().label));
        if (clearOnFailure) {
            file().clear();
        }
        return outcome::Notice;
    }
    remember();
    return outcome::Done;
}

int AccessObject::fetch(int key) {
    return fetchImpl(key, true);
}

int AccessObject::tryFetch(int key) {
    return fetchImpl(key, false);
}

int AccessObject::next() {
    return tryNext();
}

int AccessObject::tryNext() {
    if (!useFile()) {
        return outcome::EndsOperation;
    }
    const int rc = file().next();
    if (rc != 0) {
        thread_.setLastError(rc, std::string(layout().label));
        return outcome::Notice;
    }
    remember();
    return outcome::Done;
}

bool AccessObject::refusedByValueList(bool withMessages) {
    const dictionary::ValueList* bad = firstFailingValueList(id_, file().buffer());
    if (bad && withMessages) {
        runtime::MessageArgs args = fileArgs(layout());
        args.field = std::string(bad->fieldName);
        args.message = std::string(bad->listText);
        thread_.process().errors().raise(dictionary::msg::ValueError, args);
    }
    return bad != nullptr;
}

void AccessObject::raiseDuplicateKey() {
    runtime::MessageArgs args = fileArgs(layout(), store::err::DuplicateKey);
    // The driver names the key that holds the duplicate.
    const int key = file().duplicateKey();
    if (key >= 0) {
        args.message = std::string(layout().keys[static_cast<std::size_t>(key)].name);
    }
    thread_.process().errors().raise(dictionary::msg::DuplicateKey, args);
}

int AccessObject::insertImpl(bool withMessages) {
    if (!useFile()) {
        return outcome::EndsOperation;
    }
    if (refusedByValueList(withMessages)) {
        return outcome::Notice;
    }
    const int rc = file().add();
    if (rc != 0) {
        thread_.setLastError(rc, std::string(layout().label));
        if (withMessages && rc == store::err::DuplicateKey) {
            raiseDuplicateKey();
        } else if (withMessages) {
            thread_.process().errors().raise(dictionary::msg::InsertError, fileArgs(layout(), rc));
        }
        return outcome::Notice;
    }
    remember();
    return outcome::Done;
}

int AccessObject::insert() {
    return insertImpl(true);
}

int AccessObject::tryInsert() {
    return insertImpl(false);
}

bool AccessObject::changedByAnother() {
    store::RecordFile& f = file();
    // Only a record this thread read through the access object can be checked; a record
    // reached by plain statements is written as it is, and the last writer wins.
    if (readPosition_ == 0 || f.position() != readPosition_) {
        return false;
    }
    std::vector<char> kept(f.buffer(), f.buffer() + f.length());
    const int rc = f.getByPosition(readPosition_);
    const bool changed =
        rc != 0 || std::memcmp(f.buffer(), readImage_.data(), readImage_.size()) != 0;
    if (!changed) {
        std::memcpy(f.buffer(), kept.data(), kept.size());
    }
    return changed;
}

int AccessObject::updateImpl(bool withMessages, bool fromForm) {
    if (!useFile()) {
        return outcome::EndsOperation;
    }
    store::RecordFile& f = file();
    if (withMessages && refusedByValueList(true)) {
        return outcome::Notice;
    }
    // The check and the write in one write transaction, so that no other station writes
    // between them: a check that passed is still true when the write lands. A relation
    // object's update has begun that transaction already. Messages wait until it ends, so
    // that no station waits for the write lock while a message box is open.
    const bool own = !f.inTransaction();
    if (own && f.beginTransaction() != 0) {
        thread_.setLastError(f.error(), std::string(layout().label));
        return outcome::EndsOperation;
    }
    const UpdateResult result = checkedUpdate(fromForm);
    if (own && result == UpdateResult::Written && f.commitTransaction() != 0) {
        thread_.setLastError(f.error(), std::string(layout().label));
        readPosition_ = 0; // what is stored is not known any more
        return outcome::EndsOperation;
    }
    if (own && result != UpdateResult::Written) {
        f.rollbackTransaction();
    }
    return reportUpdate(result, withMessages, fromForm);
}

int AccessObject::reportUpdate(UpdateResult result, bool withMessages, bool fromForm) {
    switch (result) {
    case UpdateResult::Written:
        return outcome::Done;
    case UpdateResult::Changed:
        if (withMessages) {
            thread_.process().errors().raise(fromForm ? dictionary::msg::ChangedByAnotherForm
                                                      : dictionary::msg::ChangedByAnother,
                                             fileArgs(layout()));
        }
        return outcome::Notice;
    case UpdateResult::Duplicate:
        if (withMessages) {
            raiseDuplicateKey();
            return outcome::Notice;
        }
        return outcome::EndsOperation;
    case UpdateResult::Failed:
        break;
    }
    return outcome::EndsOperation;
}

AccessObject::UpdateResult AccessObject::checkedUpdate(bool fromForm) {
    store::RecordFile& f = file();
    std::vector<char> kept(f.buffer(), f.buffer() + f.length());
    if (changedByAnother()) {
        // The buffer now holds the stored record: a form shows it, as the message says.
        if (f.position() == readPosition_) {
            remember();
        }
        if (!fromForm) {
            std::memcpy(f.buffer(), kept.data(), kept.size());
        }
        return UpdateResult::Changed;
    }
    const int rc = f.put();
    if (rc != 0) {
        thread_.setLastError(rc, std::string(layout().label));
        return rc == store::err::DuplicateKey ? UpdateResult::Duplicate : UpdateResult::Failed;
    }
    remember();
    return UpdateResult::Written;
}

int AccessObject::update(bool fromForm) {
    return updateImpl(true, fromForm);
}

int AccessObject::tryUpdate() {
    return updateImpl(false, false);
}

// --- RelationObject -----------------------------------------------------------------------

RelationObject::RelationObject(Thread& thread, AccessObject& access)
    : thread_(thread), access_(access) {}

namespace {

// The files a file's relation list names: its children, then the parents it lists.
std::vector<dictionary::FileId> relatedTo(dictionary::FileId id) {
    std::vector<dictionary::FileId> out;
    for (const dictionary::Relation* r : relationsAsParent(id)) {
        out.push_back(r->child);
    }
    for (dictionary::FileId parent : parentsListed(id)) {
        out.push_back(parent);
    }
    return out;
}

} // namespace

std::vector<dictionary::FileId> RelationObject::relatedFiles() const {
    return relatedTo(access_.id());
}

bool RelationObject::open(bool withRelatedOfRelated) {
    std::vector<dictionary::FileId> counted{access_.id()};
    std::set<dictionary::FileId> seen{access_.id()};
    std::deque<dictionary::FileId> pending;
    for (dictionary::FileId f : relatedFiles()) {
        pending.push_back(f);
    }
    while (!pending.empty()) {
        const dictionary::FileId f = pending.front();
        pending.pop_front();
        if (!seen.insert(f).second) {
            continue;
        }
        counted.push_back(f);
        if (withRelatedOfRelated) {
            for (dictionary::FileId g : relatedTo(f)) {
                pending.push_back(g);
            }
        }
    }
    for (dictionary::FileId f : counted) {
        thread_.access(f).addUse();
    }
    openings_.push_back(counted);
    if (!access_.openPhysically()) {
        close();
        return false;
    }
    return true;
}

void RelationObject::close() {
    if (openings_.empty()) {
        return;
    }
    const std::vector<dictionary::FileId> counted = std::move(openings_.back());
    openings_.pop_back();
    for (dictionary::FileId f : counted) {
        thread_.access(f).dropUse();
    }
}

namespace {

// The files that one relation operation has begun a transaction on, committed together
// when the whole operation succeeded and rolled back otherwise.
class Cascade {
public:
    explicit Cascade(Thread& thread) : thread_(thread) {}
    ~Cascade() {
        if (!done_) {
            rollback();
        }
    }

    // Makes sure the file is in the operation's transaction; false when it cannot be.
    bool enlist(dictionary::FileId id) {
        if (std::find(files_.begin(), files_.end(), id) != files_.end()) {
            return true;
        }
        AccessObject& a = thread_.access(id);
        if (!a.useFile()) {
            return false;
        }
        if (a.file().beginTransaction() != 0) {
            return false;
        }
        files_.push_back(id);
        return true;
    }

    bool commit() {
        done_ = true;
        bool ok = true;
        // Children first, the file the user acted on last.
        for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
            ok = thread_.file(*it).commitTransaction() == 0 && ok;
        }
        return ok;
    }

    void rollback() {
        done_ = true;
        for (dictionary::FileId id : files_) {
            thread_.file(id).rollbackTransaction();
        }
    }

private:
    Thread& thread_;
    std::vector<dictionary::FileId> files_;
    bool done_ = false;
};

// Sets the child's key components to their lowest values, then the linked ones to the
// parent's values, so that a key-order sequence starts at the first child of the parent.
void seekChildren(store::RecordFile& child, const dictionary::Relation& r,
                  const char* parentImage) {
    child.clear();
    const store::KeyDef& key = child.layout().keys[static_cast<std::size_t>(r.childKey)];
    for (const store::FieldDef& part : key.parts) {
        dictionary::setLowest(child.buffer(), part);
    }
    for (const dictionary::LinkedFields& link : r.links) {
        dictionary::copyValue(parentImage, *link.parent, child.buffer(), *link.child);
    }
}

bool holdsParent(const char* childImage, const dictionary::Relation& r, const char* parentImage) {
    for (const dictionary::LinkedFields& link : r.links) {
        if (!dictionary::sameValue(parentImage, *link.parent, childImage, *link.child)) {
            return false;
        }
    }
    return true;
}

bool linksChanged(const dictionary::Relation& r, const char* before, const char* after) {
    for (const dictionary::LinkedFields& link : r.links) {
        if (!dictionary::sameValue(before, *link.parent, after, *link.parent)) {
            return true;
        }
    }
    return false;
}

// The positions of the children of a parent image, in the child's key order.
bool childPositions(Thread& thread, const dictionary::Relation& r, const char* parentImage,
                    std::vector<std::int64_t>& positions) {
    store::RecordFile& child = thread.file(r.child);
    seekChildren(child, r, parentImage);
    if (child.setKeyFrom(r.childKey) != 0) {
        return false;
    }
    while (child.next() == 0) {
        if (!holdsParent(child.buffer(), r, parentImage)) {
            break;
        }
        positions.push_back(child.position());
    }
    return child.error() == 0 || child.error() == store::err::RecordNotAvailable;
}

bool cascadeChange(Thread& thread, Cascade& cascade, dictionary::FileId parent, const char* before,
                   const char* after, int depth);

bool cascadeDelete(Thread& thread, Cascade& cascade, dictionary::FileId parent, const char* image,
                   int depth);

// Guards against a relation table that loops.
constexpr int MaxCascadeDepth = 16;

// Runs act on each child of a cascade relation of the parent (chosen by wanted) that holds
// the parent's image, with the child's record current in its buffer and its image as it
// was read. False as soon as anything fails.
template <typename Wanted, typename Act>
bool forEachChild(Thread& thread, Cascade& cascade, dictionary::FileId parent, const char* image,
                  int depth, Wanted wanted, Act act) {
    if (depth > MaxCascadeDepth) {
        return false;
    }
    for (const dictionary::Relation* r : relationsAsParent(parent)) {
        if (!wanted(*r)) {
            continue;
        }
        std::vector<std::int64_t> positions;
        if (!cascade.enlist(r->child) || !childPositions(thread, *r, image, positions)) {
            return false;
        }
        store::RecordFile& child = thread.file(r->child);
        for (std::int64_t position : positions) {
            if (child.getByPosition(position) != 0) {
                return false;
            }
            const std::vector<char> old(child.buffer(), child.buffer() + child.length());
            if (!act(*r, child, position, old)) {
                return false;
            }
        }
    }
    return true;
}

bool cascadeChange(Thread& thread, Cascade& cascade, dictionary::FileId parent, const char* before,
                   const char* after, int depth) {
    return forEachChild(
        thread, cascade, parent, before, depth,
        [&](const dictionary::Relation& r) {
            return r.onChange == dictionary::RelationAction::Cascade &&
                   linksChanged(r, before, after);
        },
        [&](const dictionary::Relation& r, store::RecordFile& child, std::int64_t,
            const std::vector<char>& old) {
            for (const dictionary::LinkedFields& link : r.links) {
                dictionary::copyValue(after, *link.parent, child.buffer(), *link.child);
            }
            const std::vector<char> now(child.buffer(), child.buffer() + child.length());
            return child.put() == 0 &&
                   cascadeChange(thread, cascade, r.child, old.data(), now.data(), depth + 1);
        });
}

bool cascadeDelete(Thread& thread, Cascade& cascade, dictionary::FileId parent, const char* image,
                   int depth) {
    return forEachChild(
        thread, cascade, parent, image, depth,
        [](const dictionary::Relation& r) {
            return r.onDelete == dictionary::RelationAction::Cascade;
        },
        [&](const dictionary::Relation& r, store::RecordFile& child, std::int64_t position,
            const std::vector<char>& old) {
            // The child's own children go first; then the child is made current again,
            // since a walk through a relation of its own file would have moved it.
            return cascadeDelete(thread, cascade, r.child, old.data(), depth + 1) &&
                   child.getByPosition(position) == 0 && child.remove() == 0;
        });
}

} // namespace

int RelationObject::update(bool fromForm) {
    AccessObject& a = access_;
    if (!a.useFile()) {
        return outcome::EndsOperation;
    }
    if (a.refusedByValueList(true)) {
        return outcome::Notice;
    }
    // The stored image, the check and the writes all inside the one transaction.
    Cascade cascade(thread_);
    if (!cascade.enlist(a.id())) {
        return outcome::EndsOperation;
    }
    store::RecordFile& f = a.file();
    // The stored image before the change: what the children hold now.
    std::vector<char> after(f.buffer(), f.buffer() + f.length());
    std::vector<char> before;
    const std::int64_t position = f.position();
    if (position != 0 && f.getByPosition(position) == 0) {
        before.assign(f.buffer(), f.buffer() + f.length());
    }
    std::memcpy(f.buffer(), after.data(), after.size());

    const AccessObject::UpdateResult result = a.checkedUpdate(fromForm);
    if (result != AccessObject::UpdateResult::Written) {
        // Its message waits until the transaction has ended.
        cascade.rollback();
        return a.reportUpdate(result, true, fromForm);
    }
    if (!before.empty() &&
        !cascadeChange(thread_, cascade, a.id(), before.data(), after.data(), 0)) {
        cascade.rollback();
        std::memcpy(f.buffer(), after.data(), after.size());
        return outcome::EndsOperation;
    }
    // The cascade moved the children's buffers, not this file's; the current record stays.
    if (!cascade.commit()) {
        return outcome::EndsOperation;
    }
    return outcome::Done;
}

int RelationObject::remove(bool confirm) {
    AccessObject& a = access_;
    if (!a.useFile()) {
        return outcome::EndsOperation;
    }
    if (confirm && thread_.process().errors().raise(dictionary::msg::ConfirmDelete) != 1) {
        return outcome::Cancelled;
    }
    store::RecordFile& f = a.file();
    const std::int64_t position = f.position();
    if (position == 0) {
        return outcome::Notice;
    }
    std::vector<char> image(f.buffer(), f.buffer() + f.length());
    Cascade cascade(thread_);
    if (!cascade.enlist(a.id())) {
        return outcome::EndsOperation;
    }
    if (!cascadeDelete(thread_, cascade, a.id(), image.data(), 0) ||
        f.getByPosition(position) != 0 || f.remove() != 0) {
        thread_.setLastError(f.error(), std::string(a.layout().label));
        cascade.rollback();
        std::memcpy(f.buffer(), image.data(), image.size());
        return outcome::EndsOperation;
    }
    if (!cascade.commit()) {
        return outcome::EndsOperation;
    }
    return outcome::Done;
}

} // namespace korvelan::runtime
