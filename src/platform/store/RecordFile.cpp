// The record-file driver on SQLite. A record file is one database: the table "records"
// (position = rowid, the record image as a BLOB of the layout's length, one sort-key column
// per key, see KeyEncoding.h) and the table "meta" (label, record length, key signature).
//
// Sequences never keep a statement open between calls: next() seeks again, in one
// statement, from the last key and position it delivered, so writes made during a walk
// neither block other writers nor make the walk skip or repeat a record whose key did not
// change.
//
// Writes are single statements, each atomic. After "QUICKSCAN=on" they are grouped into
// transactions of at most GroupWrites writes and GroupLifetime. A write answers 0 before its
// group is committed; when the commit fails, the writes of the group that answered 0 are
// counted as lost (lostWrites), so that a run learns how many of its writes did not land. A group
// is begun only when the write lock is free at once. A writer that has to wait for the lock marks
// itself on the lock file (FileLock); a group that sees a mark commits at once and the next group
// waits GroupPause, so the waiter gets its turn. A helper thread does the same while the
// owning thread is busy elsewhere, so a group never stays open while its thread waits for
// another file's lock (two stations grouping writes to two files would deadlock).
//
// Reads in batches (readInBatches) are grouped the same way into read transactions: one
// snapshot per group of reads instead of a transaction, with its locks and file checks, for
// every statement. A read group ends before any write of its own (a write on an old snapshot
// would fail once another station has committed), when a waiter is seen, and when its time
// is up, by the helper thread if its owner is busy elsewhere.
#include "platform/store/RecordFile.h"

#include "platform/store/DiskFault.h"
#include "platform/store/FileLock.h"
#include "platform/store/KeyEncoding.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace korvelan::store {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int GroupWrites = 500;               // writes in one quick-scan transaction at most
constexpr milliseconds GroupLifetime{200};     // age of a quick-scan transaction at most
constexpr milliseconds GroupPause{20};         // no group after one that a waiter ended
constexpr milliseconds WaiterCheck{10};        // how often an open group looks for waiters
constexpr int WaiterCheckWrites = 16;          // ...and every so many writes
constexpr milliseconds DefaultBusyWait{10000}; // a writer waits this long for another
// WAL pages between two checkpoints: key pages written again and again between two
// checkpoints are copied into the database once (40 MB of WAL at most).
constexpr int CheckpointPages = 10000;
constexpr int CacheKiB = 8192; // page cache of one connection

// File systems that do not give WAL the shared memory it needs across stations.
bool onNetworkFileSystem(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(name).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    struct statfs info {};
    if (statfs(folder.c_str(), &info) != 0) {
        return false;
    }
    switch (static_cast<std::uint32_t>(info.f_type)) {
    case 0x6969u:     // NFS
    case 0x517Bu:     // SMB
    case 0xFF534D42u: // CIFS
    case 0xFE534D42u: // SMB2
    case 0x01021997u: // 9p
    case 0x65735546u: // FUSE
    case 0x73757245u: // Coda
    case 0x5346414Fu: // AFS
    case 0x6B414653u: // kAFS
    case 0x00C36400u: // Ceph
    case 0x47504653u: // GPFS
    case 0x0BD00BD0u: // Lustre
        return true;
    default:
        return false;
    }
}

// The driver's code for an SQLite result.
int codeOf(int result) {
    switch (result & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return err::Ok;
    case SQLITE_CONSTRAINT:
        return err::DuplicateKey;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return err::AccessDenied;
    case SQLITE_CANTOPEN:
        return err::FileNotFound;
    case SQLITE_CORRUPT:
        return result == SQLITE_CORRUPT_INDEX ? err::KeyFileMustBeRebuilt : err::FileSystemError;
    case SQLITE_FULL:
        return err::DiskFull;
    default:
        return err::FileSystemError;
    }
}

int exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// A prepared statement, reset after every use so that none stays open between calls.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepare(sqlite3* db, const std::string& sql) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    void finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement (and drops its bindings) when a call is done with it.
class Use {
public:
    explicit Use(const Statement& statement) : stmt_(statement.get()) {}
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

void bindKey(sqlite3_stmt* stmt, int index, const EncodedKey& key) {
    if (key.null) {
        sqlite3_bind_null(stmt, index);
    } else {
        sqlite3_bind_blob(stmt, index, key.bytes.data(), static_cast<int>(key.bytes.size()),
                          SQLITE_STATIC);
    }
}

void readKey(sqlite3_stmt* stmt, int column, EncodedKey& key) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL) {
        key.null = true;
        key.bytes.clear();
        return;
    }
    key.null = false;
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    key.bytes.assign(data == nullptr ? "" : data,
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

std::string keyColumn(std::size_t key) {
    return "key" + std::to_string(key + 1);
}

// True when every field and key component lies inside the record.
bool layoutFits(const FileLayout& layout) {
    const auto inside = [&](const FieldDef& field) {
        return field.bytes() <= layout.length && field.offset <= layout.length - field.bytes();
    };
    return std::all_of(layout.fields.begin(), layout.fields.end(), inside) &&
           std::all_of(layout.keys.begin(), layout.keys.end(), [&](const KeyDef& key) {
               return std::all_of(key.parts.begin(), key.parts.end(), inside);
           });
}

// Positions are never handed out twice (AUTOINCREMENT), so that a station holding the
// position of a record deleted meanwhile never writes over a record added after it.
std::string recordsTable(const FileLayout& layout, const std::string& table) {
    std::string sql = "CREATE TABLE " + table +
                      "(position INTEGER PRIMARY KEY AUTOINCREMENT, image BLOB NOT NULL";
    for (std::size_t k = 0; k < layout.keys.size(); ++k) {
        sql += ", " + keyColumn(k) + " BLOB";
    }
    return sql + ")";
}

std::string keyIndex(const FileLayout& layout, std::size_t k) {
    const std::string column = keyColumn(k);
    std::string sql =
        std::string(layout.keys[k].unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + "records_" +
        column + " ON records(" + column + ")";
    if (layout.keys[k].blankLeftOut) {
        sql += " WHERE " + column + " IS NOT NULL";
    }
    return sql;
}

// True when a record file of that name, and the files kept beside it ("-journal" the
// longest), can be named on this system: no part of the name longer than a file system
// takes, nor the whole longer than a path may be.
bool nameFits(const std::string& name) {
    constexpr std::size_t Beside = std::string_view("-journal").size();
    if (name.size() + Beside >= PATH_MAX) {
        return false;
    }
    const std::filesystem::path path(name);
    for (const auto& part : path) {
        if (part.native().size() > NAME_MAX) {
            return false;
        }
    }
    return path.filename().native().size() + Beside <= NAME_MAX;
}

// A file name as the path of an SQLite URI: the characters that URIs give a meaning of
// their own escaped.
std::string uriPath(const std::string& name) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string path;
    for (const char c : name) {
        if (c == '%' || c == '?' || c == '#') {
            path += '%';
            path += Hex[static_cast<unsigned char>(c) >> 4];
            path += Hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            path += c;
        }
    }
    return path;
}

// True when a WAL file beside the database holds anything: a station has the file open in
// WAL, or left commits in it that are not yet in the database.
bool walInUse(const std::string& name) {
    std::error_code ignored;
    const auto size = std::filesystem::file_size(name + "-wal", ignored);
    return !ignored && size > 0;
}

void removeDatabaseFiles(const std::string& name) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        ::unlink((name + suffix).c_str());
    }
}

} // namespace

std::string errorText(int code) {
    switch (code) {
    case err::Ok:
        return "";
    case err::FileNotFound:
        return "File Not Found";
    case err::AccessDenied:
        return "Access Denied";
    case err::NameTooLong:
        return "File Name Too Long";
    case err::DiskFull:
        return "Disk Full";
    case err::NotARecordFile:
        return "Damaged Or Foreign File";
    case err::RecordNotAvailable:
        return "Record Not Available";
    case err::RecordNotFound:
        return "Record Not Found";
    case err::FileNotOpen:
        return "File Not Open";
    case err::DuplicateKey:
        return "Creates Duplicate Key";
    case err::KeyFileMustBeRebuilt:
        return "Key File Must Be Rebuilt";
    case err::InvalidRecordDeclaration:
        return "Invalid Record Declaration";
    default:
        return "File System Error";
    }
}

// The statements of one key.
struct KeyStatements {
    Statement getEqual;    // the first record whose key equals ?1
    Statement nextAfter;   // the first record after (?1, position ?2) in key order
    Statement nextGreater; // the first record whose key is above ?1
    Statement probe;       // a record other than position ?2 whose key equals ?1
    Statement locate;      // as getEqual, without the image (NULL in its place)
    Statement count;       // the number of records the key holds
    Statement walk;        // the records after (?1, position ?2) in key order, one by one
};

struct RecordFile::Impl {
    // Why a write cannot be made now: not open (37), opened read-only (5), or no current
    // record when the write needs one (35); Ok when it can.
    int refusesWrite(bool needsCurrent) const {
        if (db == nullptr) {
            return err::FileNotOpen;
        }
        if (mode == OpenMode::ReadOnly) {
            return err::AccessDenied;
        }
        if (needsCurrent && position == 0) {
            return err::RecordNotFound;
        }
        return err::Ok;
    }

    enum class Sequence { None, Records, Key };

    explicit Impl(const FileLayout& fileLayout)
        : layout(fileLayout), fresh(freshRecord(fileLayout)), keys(fileLayout.keys.size()),
          currentKeys(fileLayout.keys.size()), bufferKeys(fileLayout.keys.size()) {}
    ~Impl() { stopHelper(); }

    const FileLayout& layout;
    // A fresh record: text blank, numbers and dates zero. Worked out once, since batch runs
    // clear the buffer of large records several times a record.
    std::vector<char> fresh;
    std::string name; // the full name of the last open or create
    OpenMode mode = OpenMode::SharedReadWrite;
    sqlite3* db = nullptr; // the connection while the file is open
    FileLock lock;         // the open mode's locks while open

    Statement insert;         // a new record: image, then the keys
    Statement updateImage;    // the image of ?2, when its stored keys are still ?3...
    Statement updateAll;      // image and keys of ?2
    Statement erase;          // the record at ?1
    Statement byPosition;     // the record at ?1
    Statement nextByPosition; // the first record after position ?1
    Statement walkRecords;    // the records after position ?1, one by one
    Statement count;          // the number of records
    std::vector<KeyStatements> keys;

    std::int64_t position = 0;           // the current record; 0 = none
    // The image of a record as this instance last read or wrote it, for putChanges: the
    // record at knownPosition (0 = none), and the file's data version then.
    std::vector<char> known;
    std::int64_t knownPosition = 0;
    unsigned knownVersion = 0;
    bool versionKnown = false;
    // Transactions of this instance rolled back, and their count when the known image was
    // taken: a rolled-back write of ours leaves a known image that is not stored, and a
    // rollback need not change the data version.
    std::uint64_t rollbacks = 0;
    std::uint64_t knownRollbacks = 0;
    std::vector<char> storedNow;         // the record as stored now, read by putChanges
    std::vector<EncodedKey> currentKeys; // its stored keys, as last read or written
    std::vector<EncodedKey> bufferKeys;  // the keys of the buffer, encoded for a write

    Sequence sequence = Sequence::None;
    int sequenceKey = 0;             // the key of a key-order sequence
    EncodedKey resumeKey;            // the sequence goes on after this key value...
    std::int64_t resumePosition = 0; // ...and this position
    bool eof = true;
    // Inside a read group a walk reads on with one statement, which stands on the record
    // it delivered last: nothing can change the group's snapshot, so its next row is the
    // one a fresh seek from that record would find. Null when no walk statement stands.
    sqlite3_stmt* walking = nullptr;

    milliseconds busyWait = DefaultBusyWait; // for a lock held by another writer
    milliseconds openWait{0};                // for an open mode to become free ("Recover=")
    Clock::time_point busySince;             // when the current wait for a lock began
    bool noWait = false;                     // while trying to begin a group
    bool waitMarked = false;                 // marked waiting on the lock file
    int duplicateKey = -1;

    // Quick-scan groups. The mutex guards the connection against the helper thread.
    std::mutex mutex;
    bool quickScan = false;
    bool groupOpen = false;
    int groupWrites = 0;
    Clock::time_point groupStart;
    Clock::time_point nextGroup; // no group begins before this
    int lostGroup = 0;           // the failure of a commit made by the helper thread
    int groupAcked = 0;          // writes of the open group that answered 0
    std::int64_t lostWrites = 0; // writes that answered 0 in a group whose commit failed
    int lostCode = 0;            // the first such commit's failure
    // The writes that answered 0 are numbered from 1 on: lastTicket is the last one's
    // number, groupFirstTicket the last number before the open group's first write, and
    // lostTickets the ranges (after, upTo] of the groups whose commit failed.
    std::int64_t lastTicket = 0;
    std::int64_t groupFirstTicket = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> lostTickets;
    std::thread helper;
    std::condition_variable wake;
    bool helperStop = false;
    bool transaction = false; // a transaction begun by beginTransaction() is open
    bool durable = false;     // ...and its commit is synced (synchronous=FULL meanwhile)
    bool wal = false;         // the connection's journal is WAL
    std::vector<RecordChange>* log = nullptr; // where the writes' changes go (logChanges)
    bool readBatches = false; // reads go through read groups (readInBatches)
    bool readOpen = false;    // a read group is open
    int groupReads = 0;       // reads of the open read group

    // The stored image at a position into image (left empty when none is there); the
    // driver's code.
    int storedImage(std::int64_t at, std::vector<char>& image) {
        image.clear();
        Use use(byPosition);
        sqlite3_bind_int64(*use, 1, at);
        const int found = step(*use);
        if (found == 1) {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(*use, 1));
            image.assign(data, data + sqlite3_column_bytes(*use, 1));
        }
        return found < 0 ? -found : err::Ok;
    }

    // Notes a change of the record at a position in the log: a record changed twice keeps
    // its first image before and takes the last after.
    void logChange(std::int64_t at, std::vector<char> before, const char* after) {
        for (RecordChange& change : *log) {
            if (change.position == at) {
                change.after.assign(after, after == nullptr ? after : after + layout.length);
                return;
            }
        }
        RecordChange change;
        change.position = at;
        change.before = std::move(before);
        if (after != nullptr) {
            change.after.assign(after, after + layout.length);
        }
        log->push_back(std::move(change));
    }

    // Ends a durable transaction's sync mode.
    void endDurable() {
        if (durable && wal) {
            exec(db, "PRAGMA synchronous=NORMAL");
        }
        durable = false;
    }

    // One public call: holds the connection against the helper thread and withdraws a
    // waiting mark the call made.
    class Call {
    public:
        explicit Call(Impl& impl) : impl_(impl), guard_(impl.mutex) {}
        ~Call() { impl_.endWait(); }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        Impl& impl_;
        std::lock_guard<std::mutex> guard_;
    };

    // One read of a public call, in the read group when reads go in batches. Made before
    // the statement's Use, so that the group may end once the statement is reset.
    class Read {
    public:
        explicit Read(Impl& impl) : impl_(impl) { impl_.beforeRead(); }
        ~Read() { impl_.afterRead(); }
        Read(const Read&) = delete;
        Read& operator=(const Read&) = delete;

    private:
        Impl& impl_;
    };

    void endWait() {
        if (waitMarked) {
            lock.markWaiting(false);
            waitMarked = false;
        }
    }

    static int onBusy(void* self, int attempts) {
        auto* impl = static_cast<Impl*>(self);
        if (impl->noWait) {
            return 0;
        }
        const auto now = Clock::now();
        if (attempts == 0) {
            impl->busySince = now;
        }
        if (!impl->waitMarked) {
            impl->lock.markWaiting(true);
            impl->waitMarked = true;
        }
        if (now - impl->busySince >= impl->busyWait) {
            return 0;
        }
        std::this_thread::sleep_for(milliseconds(attempts < 10 ? 1 : 5));
        return 1;
    }

    // Opens a connection with the busy handler and the page cache. Writes nothing, so a
    // file can be looked at before anything is changed in it.
    int connect(const std::string& file, int flags, const char* uriQuery = nullptr) {
        sqlite3* handle = nullptr;
        const std::string target =
            uriQuery == nullptr ? file : "file:" + uriPath(file) + "?" + uriQuery;
        const int result = sqlite3_open_v2(
            target.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX | (uriQuery ? SQLITE_OPEN_URI : 0),
            nullptr);
        if (result != SQLITE_OK) {
            sqlite3_close(handle);
            return std::filesystem::exists(file) ? err::AccessDenied : err::FileNotFound;
        }
        sqlite3_extended_result_codes(handle, 1);
        sqlite3_busy_handler(handle, &Impl::onBusy, this);
        exec(handle, "PRAGMA cache_size=-" + std::to_string(CacheKiB));
        db = handle;
        return err::Ok;
    }

    // A connection that only reads. "mode=ro" reads a WAL file as long as its shared-memory
    // file exists or can be made beside it. In a folder that cannot be written (a read-only
    // mount, no write permission) with no WAL file holding anything, no station has the file
    // open in WAL and every commit is in the database itself: it is then read as immutable,
    // which needs neither file. A station that could write there and starts writing while
    // this one reads may make its reads fail (error 90): a read-only folder is for viewing.
    int connectForReading(const std::string& file) {
        int code = connect(file, SQLITE_OPEN_READONLY, "mode=ro");
        if (code == err::Ok &&
            (exec(db, "SELECT 1 FROM sqlite_schema LIMIT 1") & 0xFF) == SQLITE_CANTOPEN &&
            !walInUse(file)) {
            disconnect();
            code = connect(file, SQLITE_OPEN_READONLY, "immutable=1");
        }
        return code;
    }

    // The journal of an open connection: WAL on a local disk, the rollback journal on a
    // network file system, set when change is true (which writes the file's header) and
    // only read otherwise; then the sync mode and the checkpoint size that go with it.
    int setJournal(const std::string& file, bool change) {
        const bool network = onNetworkFileSystem(file);
        std::string journal;
        const std::string pragma =
            change ? (network ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL")
                   : "PRAGMA journal_mode";
        sqlite3_stmt* stmt = nullptr;
        int result = sqlite3_prepare_v2(db, pragma.c_str(), -1, &stmt, nullptr);
        if (result == SQLITE_OK) {
            result = sqlite3_step(stmt);
            if (result == SQLITE_ROW) {
                journal = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                result = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        if (result == SQLITE_OK && network && journal == "wal") {
            // Another station keeps the file in WAL; sharing it over the network that way
            // would corrupt it.
            result = SQLITE_BUSY;
        }
        wal = journal == "wal";
        if (result == SQLITE_OK) {
            result = exec(db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
        }
        if (result == SQLITE_OK && journal == "wal") {
            result = exec(db, "PRAGMA wal_autocheckpoint=" + std::to_string(CheckpointPages));
        }
        return codeOf(result);
    }

    void disconnect() {
        finalizeStatements();
        sqlite3_close(db);
        db = nullptr;
    }

    std::string columns() const {
        std::string list = "position, image";
        for (std::size_t k = 0; k < layout.keys.size(); ++k) {
            list += ", " + keyColumn(k);
        }
        return list;
    }

    int prepareStatements() {
        const std::size_t n = layout.keys.size();
        const std::string select = "SELECT " + columns() + " FROM records WHERE ";
        std::string keyList;
        std::string valueList = "?1";
        std::string unchanged;
        std::string assign;
        for (std::size_t k = 0; k < n; ++k) {
            const std::string column = keyColumn(k);
            const std::string parameter = "?" + std::to_string(k + 3);
            keyList += ", " + column;
            valueList += ", " + parameter;
            unchanged += " AND " + column + " IS " + parameter;
            assign += ", " + column + " = " + parameter;
        }
        // The insert numbers its keys from ?3 like the updates, so one binding serves all.
        int result = insert.prepare(db, "INSERT INTO records(image" + keyList + ") VALUES(" +
                                            valueList + ")");
        const auto next = [&](Statement& statement, const std::string& sql) {
            if (result == SQLITE_OK) {
                result = statement.prepare(db, sql);
            }
        };
        next(updateImage, "UPDATE records SET image = ?1 WHERE position = ?2" + unchanged);
        next(updateAll, "UPDATE records SET image = ?1" + assign + " WHERE position = ?2");
        next(erase, "DELETE FROM records WHERE position = ?1");
        next(byPosition, select + "position = ?1");
        next(nextByPosition, select + "position > ?1 ORDER BY position LIMIT 1");
        next(walkRecords, select + "position > ?1 ORDER BY position");
        next(count, "SELECT count(*) FROM records");
        for (std::size_t k = 0; k < n; ++k) {
            const KeyDef& key = layout.keys[k];
            const std::string column = keyColumn(k);
            const std::string present = key.blankLeftOut ? column + " IS NOT NULL AND " : "";
            next(keys[k].getEqual, select + present + column + " = ?1" +
                                       (key.unique ? "" : " ORDER BY position") + " LIMIT 1");
            // Of a file with one key the key's index holds all it reads.
            next(keys[k].locate, "SELECT position, NULL" + keyList + " FROM records WHERE " +
                                     present + column + " = ?1" +
                                     (key.unique ? "" : " ORDER BY position") + " LIMIT 1");
            // One statement, so one read transaction, per step of a walk: the next record
            // of equal value if there is one, else the first of a higher value. A row-value
            // comparison would read through all equal values, since SQLite seeks on the
            // key column alone; each subquery here is one seek in the key's index.
            next(keys[k].nextAfter,
                 select + "position = coalesce((SELECT position FROM records WHERE " + present +
                     column + " = ?1 AND position > ?2 ORDER BY position LIMIT 1), " +
                     "(SELECT position FROM records WHERE " + present + column + " > ?1 ORDER BY " +
                     column + ", position LIMIT 1))");
            next(keys[k].nextGreater,
                 select + present + column + " > ?1 ORDER BY " + column + ", position LIMIT 1");
            // Read on row by row, so reading through equal values once is no cost; the
            // index holds (value, position) in this order, so nothing is sorted.
            next(keys[k].walk, select + present + "(" + column +
                                   ", position) > (?1, ?2) ORDER BY " + column + ", position");
            next(keys[k].probe, "SELECT position FROM records WHERE " + present + column +
                                    " = ?1 AND position <> ?2 LIMIT 1");
            // Through the key's own index: the table itself would be read page by page,
            // overflow chains and all, where the index holds the key values alone.
            next(keys[k].count,
                 "SELECT count(*) FROM records" +
                     (key.blankLeftOut ? " WHERE " + column + " IS NOT NULL" : std::string()));
        }
        return result;
    }

    void finalizeStatements() {
        walking = nullptr;
        for (Statement* statement : {&insert, &updateImage, &updateAll, &erase, &byPosition,
                                     &nextByPosition, &walkRecords, &count}) {
            statement->finalize();
        }
        for (KeyStatements& key : keys) {
            key.getEqual.finalize();
            key.nextAfter.finalize();
            key.nextGreater.finalize();
            key.probe.finalize();
            key.locate.finalize();
            key.count.finalize();
            key.walk.finalize();
        }
    }

    // Reads one meta value as text: SQLITE_ROW with the value, SQLITE_DONE when the file
    // has no such entry, else the failure (SQLITE_ERROR for a file without the table).
    int readMeta(const char* entry, std::string& value) const {
        sqlite3_stmt* stmt = nullptr;
        int result =
            sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = ?1", -1, &stmt, nullptr);
        if (result == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, entry, -1, SQLITE_STATIC);
            result = sqlite3_step(stmt);
            if (result == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(stmt, 0);
                value = text == nullptr ? "" : reinterpret_cast<const char*>(text);
            }
        }
        sqlite3_finalize(stmt);
        return result;
    }

    bool meta(const char* entry, std::string& value) const {
        return readMeta(entry, value) == SQLITE_ROW;
    }

    // What the open database is, by reading alone: a record file of this layout (Ok), a
    // record file of the same label with another record length (47, an older layout), or
    // no record file of this label (30: empty, of another program, of another of our files,
    // or unreadable). Busy and access failures keep their own codes, so a file that merely
    // cannot be read now is not called foreign.
    int identify() const {
        std::string label;
        std::string length;
        int result = readMeta("label", label);
        if (result == SQLITE_ROW) {
            result = readMeta("length", length);
        }
        if (result == SQLITE_ROW) {
            sqlite3_stmt* stmt = nullptr;
            result = sqlite3_prepare_v2(
                db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'records'", -1,
                &stmt, nullptr);
            if (result == SQLITE_OK) {
                result = sqlite3_step(stmt);
            }
            sqlite3_finalize(stmt);
        }
        if (result != SQLITE_ROW) {
            switch (result & 0xFF) {
            case SQLITE_DONE:    // an entry or the records table missing
            case SQLITE_ERROR:   // no meta table: an empty file or another program's
            case SQLITE_NOTADB:  // no database at all
            case SQLITE_CORRUPT: // the schema itself damaged
            case SQLITE_FORMAT:
                return err::NotARecordFile;
            case SQLITE_CANTOPEN:
                // The file is there, but its journal beside it cannot be made (a folder
                // that cannot be written): it can at best be read.
                return err::AccessDenied;
            default:
                return codeOf(result);
            }
        }
        if (label != layout.label) {
            return err::NotARecordFile;
        }
        return length == std::to_string(layout.length) ? err::Ok : err::InvalidRecordDeclaration;
    }

    int setMeta(const char* entry, const std::string& value) const {
        sqlite3_stmt* stmt = nullptr;
        int result = sqlite3_prepare_v2(
            db, "INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)", -1, &stmt, nullptr);
        if (result == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, entry, -1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 2, value.c_str(), static_cast<int>(value.size()),
                              SQLITE_STATIC);
            result = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        }
        sqlite3_finalize(stmt);
        return result;
    }

    bool lengthMatches() const {
        std::string stored;
        return meta("length", stored) && stored == std::to_string(layout.length);
    }

    // True when the file's keys were built for this layout's key declarations.
    bool keysMatch() const {
        std::string stored;
        if (!meta("keys", stored) || stored != keySignature(layout)) {
            return false;
        }
        sqlite3_stmt* stmt = nullptr;
        bool all = true;
        if (sqlite3_prepare_v2(db,
                               "SELECT 1 FROM sqlite_schema WHERE type = 'index' AND "
                               "tbl_name = 'records' AND name = ?1",
                               -1, &stmt, nullptr) != SQLITE_OK) {
            return false;
        }
        for (std::size_t k = 0; k < layout.keys.size() && all; ++k) {
            const std::string index = "records_" + keyColumn(k);
            sqlite3_bind_text(stmt, 1, index.c_str(), -1, SQLITE_TRANSIENT);
            all = sqlite3_step(stmt) == SQLITE_ROW;
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        return all;
    }

    // True when the records table may hand out the position of a deleted record again:
    // files made before positions were kept unique.
    bool positionsMayBeReused() const {
        sqlite3_stmt* stmt = nullptr;
        bool reused = false;
        if (sqlite3_prepare_v2(db,
                               "SELECT sql FROM sqlite_schema WHERE type = 'table' AND "
                               "name = 'records'",
                               -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            std::string sql = text == nullptr ? "" : text;
            std::transform(sql.begin(), sql.end(), sql.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            reused = sql.find("AUTOINCREMENT") == std::string::npos;
        }
        sqlite3_finalize(stmt);
        return reused;
    }

    // The highest position the file ever handed out: its sequence, or its highest
    // record when it keeps no sequence (no sqlite_sequence table yet).
    std::int64_t highestPosition() const {
        const auto single = [this](const char* sql, std::int64_t& value) {
            sqlite3_stmt* stmt = nullptr;
            const bool ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
                            sqlite3_step(stmt) == SQLITE_ROW;
            if (ok) {
                value = sqlite3_column_int64(stmt, 0);
            }
            sqlite3_finalize(stmt);
            return ok;
        };
        std::int64_t highest = 0;
        if (!single("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = "
                    "'records'), 0), coalesce((SELECT max(position) FROM records), 0))",
                    highest)) {
            single("SELECT coalesce(max(position), 0) FROM records", highest);
        }
        return highest;
    }

    // Builds the key columns and indexes anew from the record images, in one transaction.
    // onlyForPositions: only when the file may still reuse positions (checked again once
    // the write lock is held, since another station may have rebuilt it meanwhile).
    int rebuildKeys(bool onlyForPositions = false) {
        finalizeStatements();
        int result = exec(db, "BEGIN IMMEDIATE");
        if (result != SQLITE_OK) {
            return codeOf(result);
        }
        if (onlyForPositions && !positionsMayBeReused()) {
            return codeOf(exec(db, "COMMIT"));
        }
        int code = lengthMatches() ? err::Ok : err::InvalidRecordDeclaration;
        const std::int64_t highest = highestPosition();
        if (code == err::Ok) {
            code = copyIntoNewTable();
        }
        if (code == err::Ok) {
            // The new table goes on from the highest position the old one handed out.
            code = codeOf(exec(db, "UPDATE sqlite_sequence SET seq = " + std::to_string(highest) +
                                       " WHERE name = 'records' AND seq < " +
                                       std::to_string(highest)));
        }
        for (std::size_t k = 0; k < layout.keys.size() && code == err::Ok; ++k) {
            result = exec(db, keyIndex(layout, k));
            if (result != SQLITE_OK) {
                code = codeOf(result);
                duplicateKey = code == err::DuplicateKey ? static_cast<int>(k) : -1;
            }
        }
        if (code == err::Ok) {
            code = codeOf(setMeta("keys", keySignature(layout)));
        }
        if (code == err::Ok) {
            code = codeOf(exec(db, "COMMIT"));
        }
        if (code != err::Ok) {
            exec(db, "ROLLBACK");
        }
        return code;
    }

    int copyIntoNewTable() {
        int result = exec(db, "DROP TABLE IF EXISTS records_new");
        if (result == SQLITE_OK) {
            result = exec(db, recordsTable(layout, "records_new"));
        }
        Statement read;
        Statement write;
        if (result == SQLITE_OK) {
            result = read.prepare(db, "SELECT position, image FROM records");
        }
        if (result == SQLITE_OK) {
            std::string values = "?1, ?2";
            for (std::size_t k = 0; k < layout.keys.size(); ++k) {
                values += ", ?" + std::to_string(k + 3);
            }
            result = write.prepare(db, "INSERT INTO records_new(" + columns() + ") VALUES(" +
                                           values + ")");
        }
        std::vector<char> image(layout.length);
        EncodedKey key;
        while (result == SQLITE_OK) {
            const int step = sqlite3_step(read.get());
            if (step != SQLITE_ROW) {
                result = step == SQLITE_DONE ? SQLITE_OK : step;
                break;
            }
            const auto* data = static_cast<const char*>(sqlite3_column_blob(read.get(), 1));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(read.get(), 1));
            std::fill(image.begin(), image.end(), '\0');
            std::memcpy(image.data(), data, std::min(size, image.size()));
            Use use(write);
            sqlite3_bind_int64(*use, 1, sqlite3_column_int64(read.get(), 0));
            sqlite3_bind_blob(*use, 2, data, static_cast<int>(size), SQLITE_STATIC);
            std::vector<EncodedKey> encoded(layout.keys.size());
            for (std::size_t k = 0; k < layout.keys.size(); ++k) {
                encodeKey(layout.keys[k], image.data(), encoded[k]);
                bindKey(*use, static_cast<int>(k) + 3, encoded[k]);
            }
            result = sqlite3_step(*use) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        }
        read.finalize();
        write.finalize();
        if (result == SQLITE_OK) {
            result = exec(db, "DROP TABLE records");
        }
        if (result == SQLITE_OK) {
            result = exec(db, "ALTER TABLE records_new RENAME TO records");
        }
        return codeOf(result);
    }

    // Reads the row a statement stands on into the buffer and makes it current.
    int take(sqlite3_stmt* stmt, char* buffer) {
        const auto size = static_cast<std::uint32_t>(sqlite3_column_bytes(stmt, 1));
        const std::int64_t row = sqlite3_column_int64(stmt, 0);
        for (std::size_t k = 0; k < currentKeys.size(); ++k) {
            readKey(stmt, static_cast<int>(k) + 2, currentKeys[k]);
        }
        position = row;
        if (size != layout.length) {
            knownPosition = 0;
            return err::FileSystemError; // a damaged record: not handed out
        }
        std::memcpy(buffer, sqlite3_column_blob(stmt, 1), size);
        // Read while the statement's transaction still stands on the row, so that the
        // version is the one the image belongs to.
        remember(buffer);
        return err::Ok;
    }

    // The file's data version: it changes with every commit to the file, this instance's
    // own or another's (as soon as this connection's next transaction sees it). False when
    // the connection cannot tell.
    bool dataVersion(unsigned& version) const {
        return sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK;
    }

    // Why a look-up by key `key` cannot be made (the file is not open: 37; no such key: 90),
    // or 0.
    int refusesLookup(int key) const {
        if (db == nullptr) {
            return err::FileNotOpen;
        }
        if (key < 0 || static_cast<std::size_t>(key) >= layout.keys.size()) {
            return err::FileSystemError;
        }
        return err::Ok;
    }

    // The buffer's value of key `key`, encoded as the key's column holds it; null when the
    // value is blank and so in no record's key.
    const EncodedKey& encodeLookup(int key, const char* buffer) {
        EncodedKey& value = bufferKeys[static_cast<std::size_t>(key)];
        encodeKey(layout.keys[static_cast<std::size_t>(key)], buffer, value);
        return value;
    }

    // The buffer is the current record as stored.
    void remember(const char* buffer) {
        known.assign(buffer, buffer + layout.length);
        knownPosition = position;
        versionKnown = dataVersion(knownVersion);
        knownRollbacks = rollbacks;
    }

    // The end of a rewrite of the current record with its result: what was written becomes
    // the known image and enters the change log, or nothing is known of the record any more.
    void rewrote(int code, std::vector<char> before, const char* written) {
        if (code != err::Ok) {
            knownPosition = 0;
            return;
        }
        remember(written);
        if (log != nullptr) {
            logChange(position, std::move(before), written);
        }
    }

    // True when nothing was committed to the file since the known image was taken, so that
    // the record is still stored as it is known. Called inside a write transaction, where
    // no other writer can commit.
    bool knownStillStored() const {
        unsigned now = 0;
        return versionKnown && knownRollbacks == rollbacks && dataVersion(now) &&
               now == knownVersion;
    }

    // Carries into storedNow each field in which the buffer differs from the known image
    // (each element of an array on its own, as each is a value of its own: one year's),
    // whole, and leaves the result in the buffer.
    void mergeChanges(char* buffer) {
        for (const FieldDef& field : layout.fields) {
            for (int i = 1; i <= field.dim; ++i) {
                const std::uint32_t at = field.offsetOf(i);
                if (at >= layout.length) {
                    break;
                }
                const std::uint32_t size = std::min(field.size, layout.length - at);
                if (std::memcmp(buffer + at, known.data() + at, size) != 0) {
                    std::memcpy(storedNow.data() + at, buffer + at, size);
                }
            }
        }
        std::memcpy(buffer, storedNow.data(), layout.length);
    }

    // Writes the buffer at the current position: the image alone while the stored keys
    // are the buffer's, else image and keys.
    int writeCurrent(const char* buffer) {
        encodeBuffer(buffer);
        int code = err::Ok;
        int changed = 0;
        const auto write = [&](Statement& statement, const std::vector<EncodedKey>& values) {
            Use use(statement);
            sqlite3_bind_blob(*use, 1, buffer, static_cast<int>(layout.length), SQLITE_STATIC);
            sqlite3_bind_int64(*use, 2, position);
            bindKeys(*use, values);
            code = codeOf(sqlite3_step(*use));
            changed = sqlite3_changes(db);
        };
        if (bufferKeys == currentKeys) {
            // Only the image changes, unless another station rekeyed the record meanwhile.
            write(updateImage, currentKeys);
        }
        if (code == err::Ok && changed == 0) {
            write(updateAll, bufferKeys);
            if (code == err::Ok && changed == 0) {
                code = err::RecordNotFound; // deleted meanwhile
            }
        }
        if (code == err::Ok) {
            currentKeys = bufferKeys;
        } else if (code == err::DuplicateKey) {
            duplicateKey = findDuplicate(position);
        }
        return code;
    }

    // Rewrites the current record with the buffer whole; the write's code.
    int writeWhole(const char* buffer) {
        duplicateKey = -1;
        int code = beforeWrite();
        if (code != err::Ok) {
            return code;
        }
        std::vector<char> before;
        if (log != nullptr && (code = storedImage(position, before)) != err::Ok) {
            return afterWrite(code);
        }
        code = writeCurrent(buffer);
        rewrote(code, std::move(before), buffer);
        return afterWrite(code);
    }

    // Steps a row statement: 1 with a row, 0 with none, or minus the driver's code.
    int step(sqlite3_stmt* stmt) {
        const int result = sqlite3_step(stmt);
        if (result == SQLITE_ROW) {
            return 1;
        }
        return result == SQLITE_DONE ? 0 : -codeOf(result);
    }

    void encodeBuffer(const char* buffer) {
        for (std::size_t k = 0; k < layout.keys.size(); ++k) {
            encodeKey(layout.keys[k], buffer, bufferKeys[k]);
        }
    }

    void bindKeys(sqlite3_stmt* stmt, const std::vector<EncodedKey>& values) {
        for (std::size_t k = 0; k < values.size(); ++k) {
            bindKey(stmt, static_cast<int>(k) + 3, values[k]);
        }
    }

    // The first unique key in which the buffer's value is held by a record other than
    // position; -1 when none is.
    int findDuplicate(std::int64_t other) {
        for (std::size_t k = 0; k < layout.keys.size(); ++k) {
            if (!layout.keys[k].unique || bufferKeys[k].null) {
                continue;
            }
            Use use(keys[k].probe);
            bindKey(*use, 1, bufferKeys[k]);
            sqlite3_bind_int64(*use, 2, other);
            if (sqlite3_step(*use) == SQLITE_ROW) {
                return static_cast<int>(k);
            }
        }
        return -1;
    }

    // --- walks within a read group (mutex held) ---

    void dropWalk() {
        if (walking != nullptr) {
            sqlite3_reset(walking);
            sqlite3_clear_bindings(walking);
            walking = nullptr;
        }
    }

    // The next record of the sequence, read in the open read group: the walk statement
    // goes on from the record it delivered last, or starts where the sequence resumes. The
    // key value is bound as a copy, since the statement reads it again row by row while
    // resumeKey moves on.
    int walkNext(char* buffer, bool greaterOnly) {
        if (walking == nullptr) {
            if (sequence == Sequence::Records) {
                walking = walkRecords.get();
                sqlite3_bind_int64(walking, 1, resumePosition);
            } else {
                walking = keys[static_cast<std::size_t>(sequenceKey)].walk.get();
                sqlite3_bind_blob(walking, 1, resumeKey.bytes.data(),
                                  static_cast<int>(resumeKey.bytes.size()), SQLITE_TRANSIENT);
                // Past every record of the value last delivered, as a seek for a greater
                // value alone would go.
                sqlite3_bind_int64(walking, 2,
                                   greaterOnly ? std::numeric_limits<std::int64_t>::max()
                                               : resumePosition);
            }
        }
        const int found = step(walking);
        if (found != 1) {
            dropWalk();
            if (found == 0) {
                eof = true;
                return err::RecordNotAvailable;
            }
            return -found;
        }
        const int code = take(walking, buffer);
        if (sequence == Sequence::Key) {
            resumeKey = currentKeys[static_cast<std::size_t>(sequenceKey)];
        }
        resumePosition = position;
        return code;
    }

    // --- read groups (mutex held) ---

    // Before a read: begins a read group when reads go in batches and no transaction of
    // any kind is open. The snapshot itself is taken by the read that follows.
    void beforeRead() {
        if (!readBatches || readOpen || groupOpen || transaction ||
            sqlite3_get_autocommit(db) == 0) {
            return;
        }
        if (exec(db, "BEGIN") != SQLITE_OK) {
            return; // read alone, as without batches
        }
        readOpen = true;
        groupReads = 0;
        groupStart = Clock::now();
        if (!helper.joinable()) {
            helperStop = false;
            helper = std::thread([this] { runHelper(); });
        }
        wake.notify_one();
    }

    // After a read: ends the group when it is full or old, or a waiter is seen.
    void afterRead() {
        if (!readOpen) {
            return;
        }
        ++groupReads;
        if (groupReads >= RecordFile::ReadGroupReads ||
            Clock::now() - groupStart >= GroupLifetime ||
            (groupReads % WaiterCheckWrites == 0 && lock.othersWaiting())) {
            endRead();
        }
    }

    // Ends the read group: nothing was written in it, so the end only lets the snapshot go.
    void endRead() {
        if (!readOpen) {
            return;
        }
        dropWalk(); // a statement left standing would hold the snapshot
        readOpen = false;
        if (sqlite3_get_autocommit(db) == 0 && exec(db, "COMMIT") != SQLITE_OK) {
            exec(db, "ROLLBACK");
        }
    }

    // --- quick-scan groups (mutex held) ---

    // Commits the group; yield: a waiter ended it, so the next group waits a moment. When
    // the commit fails, none of the group's writes is in the file.
    int commitGroup(bool yield = false) {
        int code = codeOf(exec(db, "COMMIT"));
        if (code != err::Ok) {
            exec(db, "ROLLBACK");
            loseGroup(code);
        }
        groupOpen = false;
        groupAcked = 0;
        nextGroup = Clock::now() + (yield ? GroupPause : milliseconds(0));
        return code;
    }

    // The writes of the open group that answered 0 are not in the file after all.
    void loseGroup(int code) {
        ++rollbacks;
        lostWrites += groupAcked;
        if (lastTicket > groupFirstTicket) {
            lostTickets.emplace_back(groupFirstTicket, lastTicket);
        }
        if (lostCode == err::Ok) {
            lostCode = code == err::Ok ? err::FileSystemError : code;
        }
        groupAcked = 0;
    }

    bool groupDone() const {
        return groupWrites >= GroupWrites || Clock::now() - groupStart >= GroupLifetime;
    }

    // Before a write: reports a group the helper lost, and begins a group when quick scan
    // is on and the lock is free at once.
    int beforeWrite() {
        endRead();
        if (lostGroup != 0) {
            return std::exchange(lostGroup, 0);
        }
        if (!quickScan || groupOpen || transaction || Clock::now() < nextGroup) {
            return err::Ok;
        }
        noWait = true;
        const int result = exec(db, "BEGIN IMMEDIATE");
        noWait = false;
        if (result != SQLITE_OK) {
            nextGroup = Clock::now() + GroupPause; // somebody else writes: a single write
            return err::Ok;
        }
        groupOpen = true;
        groupFirstTicket = lastTicket;
        groupWrites = 0;
        groupAcked = 0;
        groupStart = Clock::now();
        if (!helper.joinable()) {
            helperStop = false;
            helper = std::thread([this] { runHelper(); });
        }
        wake.notify_one();
        return err::Ok;
    }

    // After a write: ends the group when it is full or old. The commit's failure is the
    // write's failure, since the write was part of it; the group's earlier writes are
    // counted lost. A failed write may also have made SQLite roll the whole group back
    // (a full disk does): then the group's earlier writes are lost as well.
    int afterWrite(int code) {
        const int result = groupedWrite(code);
        if (result == err::Ok) {
            ++lastTicket;
        }
        return result;
    }

    int groupedWrite(int code) {
        if (!groupOpen) {
            return code;
        }
        if (code != err::Ok && sqlite3_get_autocommit(db) != 0) {
            loseGroup(code);
            groupOpen = false;
            nextGroup = Clock::now() + GroupPause;
            return code;
        }
        ++groupWrites;
        const bool waiter = groupWrites % WaiterCheckWrites == 0 && lock.othersWaiting();
        if (waiter || groupDone()) {
            const int commit = commitGroup(waiter);
            return code != err::Ok ? code : commit;
        }
        if (code == err::Ok) {
            ++groupAcked;
        }
        return code;
    }

    void runHelper() {
        std::unique_lock guard(mutex);
        while (!helperStop) {
            if (readOpen) {
                if (lock.othersWaiting() || Clock::now() - groupStart >= GroupLifetime) {
                    endRead();
                    continue;
                }
                wake.wait_until(guard,
                                std::min(groupStart + GroupLifetime, Clock::now() + WaiterCheck));
                continue;
            }
            if (!groupOpen) {
                wake.wait(guard);
                continue;
            }
            const bool waiter = lock.othersWaiting();
            if (waiter || groupDone()) {
                const int code = commitGroup(waiter);
                if (code != err::Ok) {
                    lostGroup = code;
                }
                continue;
            }
            wake.wait_until(guard,
                            std::min(groupStart + GroupLifetime, Clock::now() + WaiterCheck));
        }
    }

    // Commits an open group and ends the helper thread. Called without the mutex held.
    int stopHelper() {
        int code = err::Ok;
        {
            std::lock_guard guard(mutex);
            endRead();
            if (groupOpen) {
                code = commitGroup();
            }
            helperStop = true;
        }
        wake.notify_one();
        if (helper.joinable()) {
            helper.join();
        }
        return code;
    }
};

RecordFile::RecordFile(const FileLayout& layout)
    : layout_(layout), buffer_(layout.length), impl_(std::make_unique<Impl>(layout)) {
    clear();
}

RecordFile::~RecordFile() {
    sink_ = nullptr; // the sink's owner may be gone already
    close();
}

int RecordFile::done(int code) {
    error_ = code;
    if (sink_ != nullptr) {
        *sink_ = code;
    }
    return code;
}

bool RecordFile::isOpen() const {
    return impl_->db != nullptr;
}
OpenMode RecordFile::mode() const {
    return impl_->mode;
}
const std::string& RecordFile::name() const {
    return impl_->name;
}
std::int64_t RecordFile::position() const {
    return impl_->position;
}
bool RecordFile::eof() const {
    return impl_->eof;
}
int RecordFile::duplicateKey() const {
    return impl_->duplicateKey;
}
std::int64_t RecordFile::lostWrites() const {
    return impl_->lostWrites;
}
int RecordFile::lostWritesCode() const {
    return impl_->lostCode;
}
std::int64_t RecordFile::lastWrite() const {
    std::lock_guard guard(impl_->mutex);
    return impl_->lastTicket;
}
std::int64_t RecordFile::settledWrites() const {
    std::lock_guard guard(impl_->mutex);
    return impl_->groupOpen ? impl_->groupFirstTicket : impl_->lastTicket;
}
bool RecordFile::landed(std::int64_t after, std::int64_t upTo) const {
    std::lock_guard guard(impl_->mutex);
    return std::none_of(impl_->lostTickets.begin(), impl_->lostTickets.end(),
                        [&](const auto& lost) { return lost.first < upTo && after < lost.second; });
}
bool RecordFile::inTransaction() const {
    return impl_->transaction;
}

int RecordFile::open(const std::string& name, OpenMode mode) {
    close();
    Impl& d = *impl_;
    d.name = name;
    d.mode = mode;
    d.lostWrites = 0;
    d.lostCode = 0;
    d.lastTicket = 0;
    d.groupFirstTicket = 0;
    d.lostTickets.clear();
    if (!layoutFits(layout_)) {
        return done(err::InvalidRecordDeclaration);
    }
    if (!nameFits(name)) {
        return done(err::NameTooLong);
    }
    if (!exists(name)) {
        return done(err::FileNotFound);
    }
    int code = d.lock.acquire(name, mode, d.openWait);
    if (code != err::Ok) {
        return done(code);
    }
    const bool readOnly = mode == OpenMode::ReadOnly;
    code = readOnly ? d.connectForReading(name) : d.connect(name, SQLITE_OPEN_READWRITE);
    if (code == err::Ok && !readOnly && sqlite3_db_readonly(d.db, "main") == 1) {
        d.disconnect();
        code = err::AccessDenied; // write-protected: the caller may fall back to reading
    }
    if (code == err::Ok) {
        // Looked at before anything is written: the journal is set only in a file that
        // is ours.
        code = d.identify();
        if (code == err::Ok) {
            code = d.setJournal(name, !readOnly);
        }
        if (code == err::Ok && !d.keysMatch()) {
            code = err::KeyFileMustBeRebuilt;
        } else if (code == err::Ok && !readOnly && d.positionsMayBeReused() &&
                   d.rebuildKeys(true) != err::Ok) {
            // Made before positions were kept unique and not rebuilt now (the write lock
            // stayed taken): it still works, and the next open tries again.
            exec(d.db, "ROLLBACK");
        }
        if (code == err::Ok && d.prepareStatements() != SQLITE_OK) {
            code = err::KeyFileMustBeRebuilt;
        } else if (code == err::Ok && readOnly) {
            code = codeOf(exec(d.db, "PRAGMA query_only=ON"));
        }
        if (code != err::Ok) {
            d.disconnect();
        }
    }
    d.endWait();
    if (code != err::Ok) {
        d.lock.release();
        return done(code);
    }
    d.position = 0;
    d.knownPosition = 0;
    d.sequence = Impl::Sequence::None;
    d.eof = true;
    d.duplicateKey = -1;
    return done(err::Ok);
}

int RecordFile::create(const std::string& name) {
    return make(name, false);
}

int RecordFile::createIfMissing(const std::string& name) {
    return make(name, true);
}

int RecordFile::make(const std::string& name, bool keepExisting) {
    close();
    Impl& d = *impl_;
    d.name = name;
    if (!layoutFits(layout_)) {
        return done(err::InvalidRecordDeclaration);
    }
    if (!nameFits(name)) {
        return done(err::NameTooLong);
    }
    FileLock lock;
    int code = lock.acquire(name, OpenMode::Exclusive, d.openWait);
    if (code == err::AccessDenied && keepExisting) {
        // Another station has the file open or is making it: once a reader may come in,
        // whatever making there was is over.
        FileLock reader;
        code = reader.acquire(name, OpenMode::ReadOnly, std::max(d.openWait, DefaultBusyWait));
        if (code == err::Ok) {
            return done(exists(name) ? err::Ok : err::AccessDenied);
        }
        return done(code);
    }
    if (code != err::Ok) {
        return done(code);
    }
    if (keepExisting && exists(name)) {
        return done(err::Ok); // made by another station meanwhile
    }
    removeDatabaseFiles(name);
    code = d.connect(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (code == err::FileNotFound) {
        code = err::AccessDenied; // the folder cannot take the file
    }
    if (code == err::Ok) {
        code = d.setJournal(name, true);
        if (code != err::Ok) {
            d.disconnect();
        }
    }
    if (code == err::Ok) {
        std::string schema = "BEGIN IMMEDIATE; CREATE TABLE meta(name TEXT PRIMARY KEY, value); " +
                             recordsTable(layout_, "records") + ";";
        for (std::size_t k = 0; k < layout_.keys.size(); ++k) {
            schema += keyIndex(layout_, k) + ";";
        }
        code = codeOf(exec(d.db, schema));
        if (code == err::Ok) {
            code = codeOf(d.setMeta("label", std::string(layout_.label)));
        }
        if (code == err::Ok) {
            code = codeOf(d.setMeta("length", std::to_string(layout_.length)));
        }
        if (code == err::Ok) {
            code = codeOf(d.setMeta("keys", keySignature(layout_)));
        }
        if (code == err::Ok) {
            code = codeOf(exec(d.db, "COMMIT"));
        }
        d.disconnect();
    }
    if (code != err::Ok) {
        removeDatabaseFiles(name);
    }
    return done(code);
}

void RecordFile::close() {
    Impl& d = *impl_;
    d.stopHelper();
    d.quickScan = false;
    d.readBatches = false;
    d.lostGroup = 0;
    if (d.db != nullptr) {
        if (d.transaction) {
            exec(d.db, "ROLLBACK"); // not committed: nothing of it is kept
            d.transaction = false;
        }
        d.durable = false;
        d.log = nullptr;
        d.disconnect();
    }
    d.endWait();
    d.lock.release();
    d.position = 0;
    d.knownPosition = 0;
    d.sequence = Impl::Sequence::None;
    d.eof = true;
    done(err::Ok);
}

int RecordFile::buildKeys() {
    Impl& d = *impl_;
    d.duplicateKey = -1;
    if (d.db != nullptr) {
        if (d.mode == OpenMode::ReadOnly) {
            return done(err::AccessDenied);
        }
        Impl::Call call(d);
        d.endRead();
        int code = d.groupOpen ? d.commitGroup() : err::Ok;
        if (code == err::Ok) {
            code = d.rebuildKeys();
        }
        if (d.prepareStatements() != SQLITE_OK && code == err::Ok) {
            code = err::KeyFileMustBeRebuilt;
        }
        return done(code);
    }
    if (d.name.empty()) {
        return done(err::FileNotOpen);
    }
    if (!exists(d.name)) {
        return done(err::FileNotFound);
    }
    // A closed file (as after an open that answered 46): rebuilt while no one else writes.
    FileLock lock;
    int code = lock.acquire(d.name, OpenMode::DenyWrite, d.openWait);
    if (code == err::Ok) {
        code = d.connect(d.name, SQLITE_OPEN_READWRITE);
    }
    if (code == err::Ok) {
        code = d.identify();
        if (code == err::Ok) {
            code = d.setJournal(d.name, true);
        }
        if (code == err::Ok) {
            code = d.rebuildKeys();
        }
        d.disconnect();
    }
    return done(code);
}

int RecordFile::set() {
    Impl& d = *impl_;
    if (d.db == nullptr) {
        return done(err::FileNotOpen);
    }
    Impl::Call call(d);
    d.dropWalk();
    d.sequence = Impl::Sequence::Records;
    d.resumePosition = 0;
    d.eof = false;
    return done(err::Ok);
}

int RecordFile::setKey(int key) {
    Impl& d = *impl_;
    if (d.db == nullptr) {
        return done(err::FileNotOpen);
    }
    if (key < 0 || static_cast<std::size_t>(key) >= layout_.keys.size()) {
        return done(err::FileSystemError);
    }
    Impl::Call call(d);
    d.dropWalk();
    d.sequence = Impl::Sequence::Key;
    d.sequenceKey = key;
    d.resumeKey = EncodedKey{}; // below every key value
    d.resumePosition = 0;
    d.eof = false;
    return done(err::Ok);
}

int RecordFile::setKeyFrom(int key) {
    if (setKey(key) != err::Ok) {
        return error_;
    }
    // From the buffer's value on: equal values first, since positions are above 0.
    encodeKey(layout_.keys[static_cast<std::size_t>(key)], buffer_.data(), impl_->resumeKey, true);
    return done(err::Ok);
}

int RecordFile::next() {
    Impl& d = *impl_;
    if (d.db == nullptr) {
        return done(err::FileNotOpen);
    }
    if (d.sequence == Impl::Sequence::None || d.eof) {
        d.eof = true;
        return done(err::RecordNotAvailable);
    }
    Impl::Call call(d);
    Impl::Read read(d);
    // In a unique key no other record holds the value last delivered; only at the start
    // may the buffer's value itself be stored.
    const bool greaterOnly = d.sequence == Impl::Sequence::Key &&
                             layout_.keys[static_cast<std::size_t>(d.sequenceKey)].unique &&
                             d.resumePosition != 0;
    if (d.readOpen) {
        return done(d.walkNext(buffer_.data(), greaterOnly));
    }
    int found = 0;
    if (d.sequence == Impl::Sequence::Records) {
        Use use(d.nextByPosition);
        sqlite3_bind_int64(*use, 1, d.resumePosition);
        found = d.step(*use);
        if (found == 1) {
            const int code = d.take(*use, buffer_.data());
            d.resumePosition = d.position;
            return done(code);
        }
    } else {
        KeyStatements& key = d.keys[static_cast<std::size_t>(d.sequenceKey)];
        Use use(greaterOnly ? key.nextGreater : key.nextAfter);
        bindKey(*use, 1, d.resumeKey);
        if (!greaterOnly) {
            sqlite3_bind_int64(*use, 2, d.resumePosition);
        }
        found = d.step(*use);
        if (found == 1) {
            const int code = d.take(*use, buffer_.data());
            d.resumeKey = d.currentKeys[static_cast<std::size_t>(d.sequenceKey)];
            d.resumePosition = d.position;
            return done(code);
        }
    }
    if (found < 0) {
        return done(-found);
    }
    d.eof = true;
    return done(err::RecordNotAvailable);
}

int RecordFile::get(int key) {
    Impl& d = *impl_;
    if (const int refused = d.refusesLookup(key); refused != err::Ok) {
        return done(refused);
    }
    Impl::Call call(d);
    const EncodedKey& value = d.encodeLookup(key, buffer_.data());
    if (value.null) {
        return done(err::RecordNotFound); // blank values are not in the key
    }
    Impl::Read read(d);
    Use use(d.keys[static_cast<std::size_t>(key)].getEqual);
    bindKey(*use, 1, value);
    const int found = d.step(*use);
    if (found == 1) {
        return done(d.take(*use, buffer_.data()));
    }
    return done(found == 0 ? err::RecordNotFound : -found);
}

int RecordFile::locate(int key) {
    Impl& d = *impl_;
    if (const int refused = d.refusesLookup(key); refused != err::Ok) {
        return done(refused);
    }
    Impl::Call call(d);
    const EncodedKey& value = d.encodeLookup(key, buffer_.data());
    if (value.null) {
        return done(err::RecordNotFound);
    }
    Use use(d.keys[static_cast<std::size_t>(key)].locate);
    bindKey(*use, 1, value);
    const int found = d.step(*use);
    if (found != 1) {
        return done(found == 0 ? err::RecordNotFound : -found);
    }
    d.position = sqlite3_column_int64(*use, 0);
    for (std::size_t k = 0; k < d.currentKeys.size(); ++k) {
        readKey(*use, static_cast<int>(k) + 2, d.currentKeys[k]);
    }
    d.knownPosition = 0; // its image was not read
    return done(err::Ok);
}

int RecordFile::getByPosition(std::int64_t position) {
    Impl& d = *impl_;
    if (d.db == nullptr) {
        return done(err::FileNotOpen);
    }
    Impl::Call call(d);
    Impl::Read read(d);
    Use use(d.byPosition);
    sqlite3_bind_int64(*use, 1, position);
    const int found = d.step(*use);
    if (found == 1) {
        return done(d.take(*use, buffer_.data()));
    }
    return done(found == 0 ? err::RecordNotFound : -found);
}

int RecordFile::add() {
    Impl& d = *impl_;
    if (const int refused = d.refusesWrite(false); refused != err::Ok) {
        return done(refused);
    }
    Impl::Call call(d);
    d.duplicateKey = -1;
    int code = d.beforeWrite();
    if (code != err::Ok) {
        return done(code);
    }
    d.encodeBuffer(buffer_.data());
    {
        Use use(d.insert);
        sqlite3_bind_blob(*use, 1, buffer_.data(), static_cast<int>(buffer_.size()), SQLITE_STATIC);
        d.bindKeys(*use, d.bufferKeys);
        code = codeOf(sqlite3_step(*use));
    }
    if (code == err::Ok) {
        d.position = sqlite3_last_insert_rowid(d.db);
        d.currentKeys = d.bufferKeys;
        d.remember(buffer_.data());
        if (d.log != nullptr) {
            d.logChange(d.position, {}, buffer_.data());
        }
    } else if (code == err::DuplicateKey) {
        d.duplicateKey = d.findDuplicate(0);
    }
    return done(d.afterWrite(code));
}

int RecordFile::put() {
    Impl& d = *impl_;
    if (const int refused = d.refusesWrite(true); refused != err::Ok) {
        return done(refused);
    }
    Impl::Call call(d);
    return done(d.writeWhole(buffer_.data()));
}

int RecordFile::putChanges() {
    Impl& d = *impl_;
    if (const int refused = d.refusesWrite(true); refused != err::Ok) {
        return done(refused);
    }
    Impl::Call call(d);
    if (d.knownPosition != d.position || d.knownRollbacks != d.rollbacks) {
        // Nothing is known of the record, or what is known may be a write that was rolled
        // back since: the buffer is written whole.
        return done(d.writeWhole(buffer_.data()));
    }
    d.duplicateKey = -1;
    int code = d.beforeWrite();
    if (code != err::Ok) {
        return done(code);
    }
    // The read of the record as stored and the write in one write transaction, so that no
    // other writer commits between them: the quick-scan group when one is open, else one
    // of the write's own.
    const bool own = !d.groupOpen && !d.transaction;
    if (own) {
        code = codeOf(exec(d.db, "BEGIN IMMEDIATE"));
        if (code != err::Ok) {
            return done(code);
        }
    }
    std::vector<char> before; // for the log: the record as stored before the write
    // A record stored as it is known, into which the buffer carries no change, is left as
    // it stands: the statement would only read it to find every byte equal.
    bool unchanged = false;
    if (!d.knownStillStored()) {
        d.storedNow.resize(length());
        Use use(d.byPosition);
        sqlite3_bind_int64(*use, 1, d.position);
        const int found = d.step(*use);
        code = found == 1 ? err::Ok : found == 0 ? err::RecordNotFound : -found;
        if (found == 1) {
            // take() makes the stored image the known one; the changes are reckoned
            // against the image as it was known before.
            std::vector<char> known = std::move(d.known);
            code = d.take(*use, d.storedNow.data());
            d.known = std::move(known);
        }
        if (code == err::Ok) {
            if (d.log != nullptr) {
                before = d.storedNow;
            }
            d.mergeChanges(buffer_.data());
        }
    } else {
        unchanged = std::memcmp(buffer_.data(), d.known.data(), length()) == 0;
        if (d.log != nullptr) {
            before = d.known;
        }
    }
    if (code == err::Ok && !unchanged) {
        code = d.writeCurrent(buffer_.data());
    }
    if (own) {
        if (code == err::Ok) {
            code = codeOf(exec(d.db, "COMMIT"));
        }
        if (code != err::Ok) {
            exec(d.db, "ROLLBACK");
        }
    }
    d.rewrote(code, std::move(before), buffer_.data());
    return done(d.afterWrite(code));
}

int RecordFile::remove() {
    Impl& d = *impl_;
    if (const int refused = d.refusesWrite(true); refused != err::Ok) {
        return done(refused);
    }
    Impl::Call call(d);
    int code = d.beforeWrite();
    if (code != err::Ok) {
        return done(code);
    }
    std::vector<char> before;
    if (d.log != nullptr && (code = d.storedImage(d.position, before)) != err::Ok) {
        return done(d.afterWrite(code));
    }
    {
        Use use(d.erase);
        sqlite3_bind_int64(*use, 1, d.position);
        code = codeOf(sqlite3_step(*use));
    }
    if (code == err::Ok) {
        if (sqlite3_changes(d.db) == 0) {
            code = err::RecordNotFound;
        } else if (d.log != nullptr) {
            d.logChange(d.position, std::move(before), nullptr);
        }
        d.position = 0;
    }
    return done(d.afterWrite(code));
}

std::int64_t RecordFile::records() {
    Impl& d = *impl_;
    if (d.db == nullptr) {
        done(err::FileNotOpen);
        return -1;
    }
    Impl::Call call(d);
    Use use(d.count);
    const int found = d.step(*use);
    if (found != 1) {
        done(found == 0 ? err::FileSystemError : -found);
        return -1;
    }
    done(err::Ok);
    return sqlite3_column_int64(*use, 0);
}

std::int64_t RecordFile::recordsInKey(int key) {
    Impl& d = *impl_;
    if (d.db == nullptr) {
        done(err::FileNotOpen);
        return -1;
    }
    if (key < 0 || static_cast<std::size_t>(key) >= layout_.keys.size()) {
        done(err::FileSystemError);
        return -1;
    }
    Impl::Call call(d);
    Use use(d.keys[static_cast<std::size_t>(key)].count);
    const int found = d.step(*use);
    if (found != 1) {
        done(found == 0 ? err::FileSystemError : -found);
        return -1;
    }
    done(err::Ok);
    return sqlite3_column_int64(*use, 0);
}

int RecordFile::reset(std::int64_t position) {
    Impl& d = *impl_;
    if (d.db == nullptr) {
        return done(err::FileNotOpen);
    }
    Impl::Call call(d);
    Use use(d.byPosition);
    sqlite3_bind_int64(*use, 1, position);
    const int found = d.step(*use);
    if (found != 1) {
        return done(found == 0 ? err::RecordNotFound : -found);
    }
    d.dropWalk(); // the sequence goes on from here
    d.position = position;
    for (std::size_t k = 0; k < d.currentKeys.size(); ++k) {
        readKey(*use, static_cast<int>(k) + 2, d.currentKeys[k]);
    }
    if (d.sequence == Impl::Sequence::Records) {
        d.resumePosition = position;
        d.eof = false;
    } else if (d.sequence == Impl::Sequence::Key) {
        const EncodedKey& key = d.currentKeys[static_cast<std::size_t>(d.sequenceKey)];
        // A record left out of the key stands where blank values would: before all others.
        d.resumeKey = key.null ? EncodedKey{} : key;
        d.resumePosition = key.null ? 0 : position;
        d.eof = false;
    }
    return done(err::Ok);
}

void RecordFile::clear() {
    std::copy(impl_->fresh.begin(), impl_->fresh.end(), buffer_.begin());
}

int RecordFile::send(std::string_view command) {
    Impl& d = *impl_;
    const auto trim = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ') {
            s.remove_prefix(1);
        }
        while (!s.empty() && s.back() == ' ') {
            s.remove_suffix(1);
        }
        return s;
    };
    const auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    const std::size_t equals = command.find('=');
    if (equals == std::string_view::npos) {
        return done(err::FileSystemError);
    }
    const std::string_view option = trim(command.substr(0, equals));
    const std::string_view value = trim(command.substr(equals + 1));
    if (same(option, "QUICKSCAN") && (same(value, "on") || same(value, "off"))) {
        if (same(value, "on")) {
            Impl::Call call(d);
            d.quickScan = true;
            return done(err::Ok);
        }
        const int code = d.stopHelper();
        d.quickScan = false;
        return done(code);
    }
    if (same(option, "Recover")) {
        int seconds = -1;
        const auto [end, problem] =
            std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (problem != std::errc() || end != value.data() + value.size() || seconds < 0 ||
            seconds > 3600) {
            return done(err::FileSystemError);
        }
        Impl::Call call(d);
        d.busyWait = std::chrono::seconds(seconds);
        d.openWait = std::chrono::seconds(seconds);
        return done(err::Ok);
    }
    return done(err::FileSystemError);
}

void RecordFile::readInBatches(bool on) {
    Impl& d = *impl_;
    bool stop = false;
    {
        Impl::Call call(d);
        d.readBatches = on && d.db != nullptr;
        if (!on) {
            d.endRead();
            stop = !d.quickScan; // else the helper still serves the quick-scan groups
        }
    }
    if (stop) {
        d.stopHelper();
    }
}

int RecordFile::beginTransaction(bool durable) {
    Impl& d = *impl_;
    if (const int refused = d.refusesWrite(false); refused != err::Ok) {
        return done(refused);
    }
    Impl::Call call(d);
    if (d.transaction) {
        return done(err::FileSystemError);
    }
    d.endRead();
    int code = d.groupOpen ? d.commitGroup() : err::Ok;
    if (code == err::Ok && d.lostGroup != 0) {
        code = std::exchange(d.lostGroup, 0);
    }
    if (code == err::Ok && durable && d.wal) {
        // The sync mode cannot change inside a transaction: it is set before it begins.
        code = codeOf(exec(d.db, "PRAGMA synchronous=FULL"));
    }
    d.durable = durable;
    if (code == err::Ok) {
        code = codeOf(exec(d.db, "BEGIN IMMEDIATE"));
    }
    d.transaction = code == err::Ok;
    if (!d.transaction) {
        d.endDurable();
    }
    return done(code);
}

int RecordFile::commitTransaction() {
    Impl& d = *impl_;
    if (d.db == nullptr) {
        return done(err::FileNotOpen);
    }
    Impl::Call call(d);
    if (!d.transaction) {
        return done(err::FileSystemError);
    }
    const int code = codeOf(exec(d.db, "COMMIT"));
    if (code != err::Ok) {
        exec(d.db, "ROLLBACK");
        ++d.rollbacks;
    }
    d.transaction = false;
    d.endDurable();
    if (code == err::Ok) {
        faults::committed();
    }
    return done(code);
}

int RecordFile::rollbackTransaction() {
    Impl& d = *impl_;
    if (d.db == nullptr) {
        return done(err::FileNotOpen);
    }
    Impl::Call call(d);
    if (!d.transaction) {
        return done(err::FileSystemError);
    }
    d.transaction = false;
    const int code = codeOf(exec(d.db, "ROLLBACK"));
    ++d.rollbacks;
    d.endDurable();
    return done(code);
}

void RecordFile::logChanges(std::vector<RecordChange>* log) {
    impl_->log = log;
}

int RecordFile::restore(std::int64_t position, const char* image) {
    Impl& d = *impl_;
    if (const int refused = d.refusesWrite(false); refused != err::Ok) {
        return done(refused);
    }
    Impl::Call call(d);
    d.endRead(); // a write on a read group's old snapshot would be refused
    if (image == nullptr) {
        Use use(d.erase);
        sqlite3_bind_int64(*use, 1, position);
        return done(codeOf(sqlite3_step(*use)));
    }
    std::vector<EncodedKey> keys(layout_.keys.size());
    std::string columns = "position, image";
    std::string values = "?1, ?2";
    std::string assign = "image = excluded.image";
    for (std::size_t k = 0; k < keys.size(); ++k) {
        encodeKey(layout_.keys[k], image, keys[k]);
        columns += ", " + keyColumn(k);
        values += ", ?" + std::to_string(k + 3);
        assign += ", " + keyColumn(k) + " = excluded." + keyColumn(k);
    }
    Statement statement;
    int result = statement.prepare(d.db, "INSERT INTO records(" + columns + ") VALUES(" + values +
                                             ") ON CONFLICT(position) DO UPDATE SET " + assign);
    if (result == SQLITE_OK) {
        Use use(statement);
        sqlite3_bind_int64(*use, 1, position);
        sqlite3_bind_blob(*use, 2, image, static_cast<int>(layout_.length), SQLITE_STATIC);
        d.bindKeys(*use, keys);
        result = sqlite3_step(*use);
    }
    if (d.position == position) {
        d.position = 0; // the buffer no longer shows the record stored there
    }
    if (d.knownPosition == position) {
        d.knownPosition = 0;
    }
    return done(codeOf(result));
}

int RecordFile::copyFile(const std::string& from, const std::string& to) {
    if (!exists(from)) {
        return err::FileNotFound;
    }
    std::error_code ignored;
    if (std::filesystem::equivalent(from, to, ignored)) {
        return err::Ok;
    }
    FileLock source;
    FileLock target;
    int code = source.acquire(from, OpenMode::ReadOnly, milliseconds(0));
    if (code == err::Ok) {
        code = target.acquire(to, OpenMode::Exclusive, milliseconds(0));
    }
    if (code != err::Ok) {
        return code;
    }
    sqlite3* in = nullptr;
    sqlite3* out = nullptr;
    int result = sqlite3_open_v2(from.c_str(), &in, SQLITE_OPEN_READWRITE, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_busy_timeout(in, static_cast<int>(DefaultBusyWait.count()));
        result =
            sqlite3_open_v2(to.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    if (result == SQLITE_OK) {
        // The rollback journal keeps the target whole should the copy fail midway; the next
        // open sets the journal again. A target that is no database is replaced.
        result = exec(out, "PRAGMA journal_mode=DELETE");
        if ((result & 0xFF) == SQLITE_NOTADB) {
            sqlite3_close(out);
            out = nullptr;
            removeDatabaseFiles(to);
            result = sqlite3_open_v2(to.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                     nullptr);
        }
    }
    if (result == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(out, "main", in, "main");
        if (backup == nullptr) {
            result = sqlite3_errcode(out);
        } else {
            result = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            result = result == SQLITE_DONE ? finish : result;
        }
    }
    sqlite3_close(in);
    sqlite3_close(out);
    return codeOf(result);
}

int RecordFile::removeFile(const std::string& name) {
    if (!exists(name)) {
        return err::FileNotFound;
    }
    FileLock lock;
    const int code = lock.acquire(name, OpenMode::Exclusive, milliseconds(0));
    if (code != err::Ok) {
        return code;
    }
    if (::unlink(name.c_str()) != 0) {
        return errno == EACCES || errno == EPERM ? err::AccessDenied : err::FileSystemError;
    }
    removeDatabaseFiles(name);
    lock.removeLockFile();
    return err::Ok;
}

bool RecordFile::exists(const std::string& name) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(name, ignored);
}

} // namespace korvelan::store
