// The journal of the data folder, an SQLite database in the rollback-journal mode with full
// syncs: each of our writes to it is one transaction that is on the disk when it answers,
// on a local disk and on a network file system alike, and it stays readable by any SQLite
// tool. Tables: "changes" (one row per entry), "images" (its records: file, label,
// position, images before and after, in commit order) and "runs" (the long runs' lines).
//
// Locks are open-file-description byte locks on the lock file beside it. Byte 0 is the
// change lock: a change over several files holds it from before its entry is written until
// the entry is gone, and finishing holds it too, so an entry seen under it is one whose
// change no longer runs, and no entry is finished twice. Byte RunByte + id is held by the
// run of line id while it runs; a line whose byte can be taken belongs to a run that ended
// without removing it. A line is written and its byte taken under the change lock, so that
// nobody sees a fresh line before it is marked.
#include "platform/store/Journal.h"

#include "platform/store/DiskFault.h"
#include "platform/store/FileLock.h"
#include "platform/store/RecordFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <thread>
#include <unistd.h>

namespace korvelan::store {
namespace {

constexpr off_t ChangeByte = 0;
constexpr off_t RunByte = 1; // + the line's id
constexpr int BusyWaitMs = 10000;

constexpr const char* Schema =
    "CREATE TABLE IF NOT EXISTS changes(id INTEGER PRIMARY KEY AUTOINCREMENT);"
    "CREATE TABLE IF NOT EXISTS images(change INTEGER NOT NULL, seq INTEGER NOT NULL, "
    "file TEXT NOT NULL, label TEXT NOT NULL, position INTEGER NOT NULL, before BLOB, after BLOB);"
    "CREATE INDEX IF NOT EXISTS images_change ON images(change, seq);"
    "CREATE TABLE IF NOT EXISTS runs(id INTEGER PRIMARY KEY AUTOINCREMENT, run TEXT, vals TEXT, "
    "station TEXT, user TEXT, started TEXT);";

sqlite3* handle(void* db) {
    return static_cast<sqlite3*>(db);
}

int codeOf(int result) {
    switch (result & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return err::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return err::AccessDenied;
    case SQLITE_FULL:
        return err::DiskFull;
    default:
        return err::FileSystemError;
    }
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Steps the statement of sql to its end, handing each row to take; SQLITE_OK when every row
// was read, else the result that ended the walk.
template <typename Take>
int eachRow(sqlite3* db, const char* sql, Take take) {
    sqlite3_stmt* stmt = nullptr;
    int result = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (result == SQLITE_OK) {
        const int step = sqlite3_step(stmt);
        if (step != SQLITE_ROW) {
            result = step == SQLITE_DONE ? SQLITE_OK : step;
            break;
        }
        take(stmt);
    }
    sqlite3_finalize(stmt);
    return result;
}

// A record file's name as the journal keeps it: within the journal's folder by its name
// alone, so that stations that reach the folder by other paths find it.
std::string storedName(const std::string& folder, const std::string& file) {
    std::error_code ignored;
    const std::filesystem::path path(file);
    if (std::filesystem::equivalent(path.parent_path().empty() ? "." : path.parent_path(), folder,
                                    ignored)) {
        return path.filename().string();
    }
    return std::filesystem::absolute(path, ignored).string();
}

std::string fullName(const std::string& folder, const std::string& stored) {
    const std::filesystem::path path(stored);
    return path.is_absolute() ? stored : (std::filesystem::path(folder) / path).string();
}

void bindImage(sqlite3_stmt* stmt, int index, const std::vector<char>& image) {
    if (image.empty()) {
        sqlite3_bind_null(stmt, index);
    } else {
        sqlite3_bind_blob(stmt, index, image.data(), static_cast<int>(image.size()),
                          SQLITE_TRANSIENT);
    }
}

std::vector<char> columnImage(sqlite3_stmt* stmt, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return data == nullptr ? std::vector<char>{}
                           : std::vector<char>(data, data + sqlite3_column_bytes(stmt, column));
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text == nullptr ? std::string() : std::string(text);
}

} // namespace

Journal::Journal(std::string folder)
    : folder_(std::move(folder)),
      name_((std::filesystem::path(folder_) / std::string(JournalName)).string()) {}

Journal::~Journal() {
    endRun();
    unlock();
    disconnect();
}

int Journal::connect(bool create) {
    if (db_ != nullptr) {
        return err::Ok;
    }
    if (!create && !RecordFile::exists(name_)) {
        return err::FileNotFound;
    }
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(
        name_.c_str(), &db,
        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_busy_timeout(db, BusyWaitMs);
        result = exec(db, "PRAGMA journal_mode=DELETE");
    }
    if (result == SQLITE_OK) {
        result = exec(db, "PRAGMA synchronous=FULL");
    }
    if (result == SQLITE_OK) {
        result = exec(db, Schema);
    }
    if (result != SQLITE_OK) {
        sqlite3_close(db);
        return codeOf(result);
    }
    db_ = db;
    return err::Ok;
}

void Journal::disconnect() {
    if (db_ != nullptr) {
        sqlite3_close(handle(db_));
        db_ = nullptr;
    }
}

int Journal::lock(std::chrono::milliseconds wait) {
    if (locked_) {
        return err::Ok;
    }
    if (lockFd_ < 0) {
        lockFd_ = ::open((name_ + "-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lockFd_ < 0) {
            return errno == EACCES || errno == EROFS || errno == EPERM ? err::AccessDenied
                                                                       : err::FileSystemError;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!lockByte(lockFd_, ChangeByte, F_WRLCK)) {
        if (errno != EAGAIN && errno != EACCES) {
            return err::FileSystemError;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return err::AccessDenied;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    locked_ = true;
    return err::Ok;
}

void Journal::unlock() {
    if (locked_) {
        lockByte(lockFd_, ChangeByte, F_UNLCK);
        locked_ = false;
    }
    if (lockFd_ >= 0 && run_ == 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

int Journal::write(const std::vector<JournaledRecord>& records, std::int64_t& id) {
    int code = connect(true);
    if (code != err::Ok) {
        return code;
    }
    sqlite3* db = handle(db_);
    int result = exec(db, "BEGIN IMMEDIATE");
    if (result == SQLITE_OK) {
        result = exec(db, "INSERT INTO changes DEFAULT VALUES");
        id = sqlite3_last_insert_rowid(db);
    }
    sqlite3_stmt* stmt = nullptr;
    if (result == SQLITE_OK) {
        result = sqlite3_prepare_v2(db,
                                    "INSERT INTO images(change, seq, file, label, position, "
                                    "before, after) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                                    -1, &stmt, nullptr);
    }
    for (std::size_t i = 0; i < records.size() && result == SQLITE_OK; ++i) {
        const JournaledRecord& r = records[i];
        const std::string file = storedName(folder_, r.file);
        sqlite3_bind_int64(stmt, 1, id);
        sqlite3_bind_int64(stmt, 2, static_cast<std::int64_t>(i));
        sqlite3_bind_text(stmt, 3, file.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 4, r.label.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 5, r.position);
        bindImage(stmt, 6, r.before);
        bindImage(stmt, 7, r.after);
        result = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    if (result == SQLITE_OK) {
        result = exec(db, "COMMIT");
    }
    if (result != SQLITE_OK) {
        exec(db, "ROLLBACK");
        return codeOf(result);
    }
    faults::committed();
    return err::Ok;
}

int Journal::erase(std::int64_t id) {
    int code = connect(true);
    if (code != err::Ok) {
        return code;
    }
    sqlite3* db = handle(db_);
    const std::string number = std::to_string(id);
    const std::string sql = "BEGIN IMMEDIATE; DELETE FROM images WHERE change = " + number +
                            "; DELETE FROM changes WHERE id = " + number + "; COMMIT;";
    const int result = exec(db, sql.c_str());
    if (result != SQLITE_OK) {
        exec(db, "ROLLBACK");
        return codeOf(result);
    }
    faults::committed();
    return err::Ok;
}

int Journal::entries(std::vector<JournalEntry>& out) {
    out.clear();
    int code = connect(false);
    if (code == err::FileNotFound) {
        return err::Ok;
    }
    if (code != err::Ok) {
        return code;
    }
    const int result = eachRow(handle(db_),
                               "SELECT c.id, i.file, i.label, i.position, i.before, i.after "
                               "FROM changes c LEFT JOIN images i ON i.change = c.id "
                               "ORDER BY c.id, i.seq",
                               [&](sqlite3_stmt* stmt) {
                                   const std::int64_t id = sqlite3_column_int64(stmt, 0);
                                   if (out.empty() || out.back().id != id) {
                                       out.push_back(JournalEntry{id, {}});
                                   }
                                   if (sqlite3_column_type(stmt, 1) == SQLITE_NULL) {
                                       return; // an entry without records
                                   }
                                   JournaledRecord r;
                                   r.file = fullName(folder_, columnText(stmt, 1));
                                   r.label = columnText(stmt, 2);
                                   r.position = sqlite3_column_int64(stmt, 3);
                                   r.before = columnImage(stmt, 4);
                                   r.after = columnImage(stmt, 5);
                                   out.back().records.push_back(std::move(r));
                               });
    return codeOf(result);
}

int Journal::startRun(RunLine& line, std::chrono::milliseconds wait) {
    if (run_ != 0) {
        return err::FileSystemError;
    }
    int code = lock(wait);
    if (code == err::Ok) {
        code = connect(true);
    }
    if (code == err::Ok) {
        sqlite3* db = handle(db_);
        sqlite3_stmt* stmt = nullptr;
        int result = sqlite3_prepare_v2(
            db, "INSERT INTO runs(run, vals, station, user, started) VALUES(?1, ?2, ?3, ?4, ?5)",
            -1, &stmt, nullptr);
        if (result == SQLITE_OK) {
            int i = 1;
            for (const std::string* s :
                 {&line.run, &line.values, &line.station, &line.user, &line.started}) {
                sqlite3_bind_text(stmt, i++, s->c_str(), -1, SQLITE_TRANSIENT);
            }
            result = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        }
        sqlite3_finalize(stmt);
        code = codeOf(result);
        if (code == err::Ok) {
            line.id = sqlite3_last_insert_rowid(db);
            if (lockByte(lockFd_, RunByte + line.id, F_WRLCK)) {
                run_ = line.id;
            } else {
                code = err::FileSystemError;
                exec(db, ("DELETE FROM runs WHERE id = " + std::to_string(line.id)).c_str());
            }
        }
    }
    disconnect();
    unlock();
    return code;
}

int Journal::endRun() {
    if (run_ == 0) {
        return err::Ok;
    }
    int code = connect(true);
    if (code == err::Ok) {
        code = codeOf(
            exec(handle(db_), ("DELETE FROM runs WHERE id = " + std::to_string(run_)).c_str()));
    }
    disconnect();
    lockByte(lockFd_, RunByte + run_, F_UNLCK);
    run_ = 0;
    unlock();
    return code;
}

int Journal::takeAbandonedRuns(std::vector<RunLine>& out, std::chrono::milliseconds wait) {
    out.clear();
    if (!RecordFile::exists(name_)) {
        return err::Ok;
    }
    // Looked at first without the lock, which a start would otherwise wait for whenever
    // another station makes a change: no line (the usual case) needs none.
    int code = connect(false);
    bool any = false;
    if (code == err::Ok) {
        code = codeOf(eachRow(handle(db_), "SELECT id FROM runs LIMIT 1",
                              [&](sqlite3_stmt*) { any = true; }));
    }
    if (code != err::Ok || !any) {
        disconnect();
        return code;
    }
    code = lock(wait);
    std::vector<RunLine> lines;
    if (code == err::Ok) {
        const int result = eachRow(
            handle(db_), "SELECT id, run, vals, station, user, started FROM runs ORDER BY id",
            [&](sqlite3_stmt* stmt) {
                lines.push_back({sqlite3_column_int64(stmt, 0), columnText(stmt, 1),
                                 columnText(stmt, 2), columnText(stmt, 3), columnText(stmt, 4),
                                 columnText(stmt, 5)});
            });
        code = codeOf(result);
    }
    for (const RunLine& line : lines) {
        if (code != err::Ok) {
            break;
        }
        // A line whose mark can be had has no run behind it any more.
        if (!lockByte(lockFd_, RunByte + line.id, F_WRLCK)) {
            continue;
        }
        lockByte(lockFd_, RunByte + line.id, F_UNLCK);
        code = codeOf(
            exec(handle(db_), ("DELETE FROM runs WHERE id = " + std::to_string(line.id)).c_str()));
        if (code == err::Ok) {
            out.push_back(line);
        }
    }
    disconnect();
    unlock();
    return code;
}

int applyEntry(const JournalEntry& entry, bool forward, const LayoutOf& layoutOf,
               std::vector<LeftRecord>& left) {
    // The records file by file, in the order the files commit.
    std::vector<std::string> order;
    std::map<std::string, std::vector<const JournaledRecord*>> byFile;
    for (const JournaledRecord& r : entry.records) {
        if (byFile.find(r.file) == byFile.end()) {
            order.push_back(r.file);
        }
        byFile[r.file].push_back(&r);
    }
    int failure = err::Ok;
    for (const std::string& name : order) {
        const std::vector<const JournaledRecord*>& records = byFile[name];
        const FileLayout* layout = layoutOf(records.front()->label);
        if (layout == nullptr) {
            failure = failure != err::Ok ? failure : err::InvalidRecordDeclaration;
            continue;
        }
        RecordFile file(*layout);
        int code = file.open(name);
        if (code == err::Ok) {
            code = file.beginTransaction(true);
        }
        std::vector<LeftRecord> leftHere;
        for (std::size_t i = 0; i < records.size() && code == err::Ok; ++i) {
            const JournaledRecord& r = *records[i];
            const std::vector<char>& from = forward ? r.before : r.after;
            const std::vector<char>& to = forward ? r.after : r.before;
            std::vector<char> now;
            const int got = file.getByPosition(r.position);
            if (got == err::Ok) {
                now.assign(file.buffer(), file.buffer() + file.length());
            } else if (got != err::RecordNotFound) {
                code = got;
                break;
            }
            if (now == to) {
                continue; // already done
            }
            if (now != from) {
                leftHere.push_back({name, r.position, 0});
                continue;
            }
            const int put = file.restore(r.position, to.empty() ? nullptr : to.data());
            if (put == err::DuplicateKey) {
                leftHere.push_back({name, r.position, put});
            } else if (put != err::Ok) {
                code = put;
            }
        }
        if (code == err::Ok) {
            code = file.commitTransaction();
        } else if (file.inTransaction()) {
            file.rollbackTransaction();
        }
        if (code == err::Ok) {
            left.insert(left.end(), leftHere.begin(), leftHere.end());
        } else if (failure == err::Ok) {
            failure = code;
        }
    }
    return failure;
}

int finishJournal(const std::string& folder, const LayoutOf& layoutOf,
                  std::chrono::milliseconds wait, std::vector<LeftRecord>& left, int& finished) {
    finished = 0;
    Journal journal(folder);
    std::vector<JournalEntry> entries;
    // Looked at first without the lock: a journal without entries (the usual case, and a
    // folder that can only be read) needs none. An entry seen now may belong to a change
    // still going on; once the lock is had, only those left behind are there.
    int code = journal.entries(entries);
    if (code != err::Ok || entries.empty()) {
        return code;
    }
    journal.disconnect();
    code = journal.lock(wait);
    if (code == err::Ok) {
        code = journal.entries(entries);
    }
    for (const JournalEntry& entry : entries) {
        if (code != err::Ok) {
            break;
        }
        code = applyEntry(entry, true, layoutOf, left);
        if (code == err::Ok) {
            code = journal.erase(entry.id);
        }
        if (code == err::Ok) {
            ++finished;
        }
    }
    return code;
}

} // namespace korvelan::store
