// The record-file driver: one instance of one record file for one thread, with its open
// state, position and record buffer, on an SQLite database per file. Every statement
// leaves an error code (0 on success) that error() returns until the next statement.
#pragma once

#include "platform/store/Layout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::store {

// The error codes the program tests, with the driver's texts (errorText).
namespace err {
inline constexpr int Ok = 0;
inline constexpr int FileNotFound = 2;              // "File Not Found"
inline constexpr int AccessDenied = 5;              // "Access Denied"
inline constexpr int NameTooLong = 11;              // "File Name Too Long": for this system
inline constexpr int DiskFull = 18;                 // "Disk Full"
inline constexpr int NotARecordFile = 30;           // "Damaged Or Foreign File": not ours
inline constexpr int RecordNotAvailable = 33;       // "Record Not Available": next past the end
inline constexpr int RecordNotFound = 35;           // "Record Not Found"
inline constexpr int FileNotOpen = 37;              // "File Not Open"
inline constexpr int DuplicateKey = 40;             // "Creates Duplicate Key"
inline constexpr int KeyFileMustBeRebuilt = 46;     // "Key File Must Be Rebuilt"
inline constexpr int InvalidRecordDeclaration = 47; // "Invalid Record Declaration"
inline constexpr int FileSystemError = 90;          // "File System Error": anything else
} // namespace err

// The driver's text for an error code.
std::string errorText(int code);

// One record's change inside a transaction that logs its changes (logChanges): its position
// and its images before and after the change, empty where no record stood.
struct RecordChange {
    std::int64_t position = 0;
    std::vector<char> before;
    std::vector<char> after;
};

enum class OpenMode {
    SharedReadWrite, // the default: others may read and write
    DenyWrite,       // read and write while others may only read
    Exclusive,       // read and write, others may not open the file at all
    ReadOnly,        // read only; others unrestricted
};

class RecordFile {
public:
    explicit RecordFile(const FileLayout& layout);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const FileLayout& layout() const { return layout_; }
    // The record buffer: exactly layout().length bytes, blank on construction.
    char* buffer() { return buffer_.data(); }
    const char* buffer() const { return buffer_.data(); }
    std::uint32_t length() const { return layout_.length; }

    // Opens the file of that full name. 11 when the name (or that of a file the driver keeps
    // beside it) is longer than the system allows, 2 when it does not exist, 5 when the mode
    // cannot be had, 47 when it is a record file of this layout's label whose stored
    // record length differs (the file then stays closed), 46 when the key information is
    // damaged, 30 when it is no record file of this label at all (empty, of another
    // program, or damaged past reading). Nothing is written to a file before it is known
    // to be a record file of this layout, so a refused file is left as it was.
    int open(const std::string& name, OpenMode mode = OpenMode::SharedReadWrite);
    // Creates an empty file with the layout and keys, replacing one of that name (11 for a
    // name too long, as for open). The file is left closed.
    int create(const std::string& name);
    // The same, but a file of that name is kept as it is: one that another station made
    // meanwhile, even while it is still being made (waited for), answers 0.
    int createIfMissing(const std::string& name);
    void close();
    bool isOpen() const;
    OpenMode mode() const;
    const std::string& name() const;
    // Rebuilds the key columns from the record images.
    int buildKeys();

    // Sequences. set(): record order from the first record. setKey(k): key order of key
    // k (0-based, declaration order) from the first record. setKeyFrom(k): key order from
    // the first record whose key value is >= the key values in the buffer.
    int set();
    int setKey(int key);
    int setKeyFrom(int key);
    // Reads the next record of the sequence into the buffer; 33 past the end. Writes made
    // between calls (by this or any other instance) never make it skip or repeat a record
    // that was not itself rekeyed.
    int next();
    // True when the last next() ran past the end (or no sequence is set).
    bool eof() const;

    // Reads the record whose key k equals the key values in the buffer; 35 when none.
    int get(int key);
    // Makes the record whose key k equals the key values in the buffer current without
    // reading it: the buffer is left as it is, for a put() that writes a whole record in
    // its place. 35 when none.
    int locate(int key);
    // Reads the record at a position; 35 when none is there.
    int getByPosition(std::int64_t position);

    int add();    // adds the buffer as a new record; 40 on a duplicate unique key
    int put();    // rewrites the current record with the buffer; 40, 35 (no current record)
    // Rewrites the current record with only the fields in which the buffer differs from
    // the record as this instance last read or wrote it, onto the record as it is stored
    // now: another writer's change to any other field since is kept. The read and the
    // write are one transaction, and a field (each element of an array field on its own)
    // is taken whole from one writer or the other, never mixed byte by byte. The buffer is
    // left holding what was written. A record this instance has not read (made current by
    // reset), or whose image it knows may have gone with a rollback since, is written
    // whole, as put() does. A buffer that changes nothing in a record still stored as known
    // is not written at all. Codes as put.
    int putChanges();
    int remove(); // deletes the current record; 35 when there is none

    std::int64_t records();        // record count; -1 (error 37) when not open
    // The number of records key k holds: a record whose value is blank in a key that leaves
    // blank values out is not counted. The count of a walk over the key, read from the
    // key's index alone. -1 when not open (37) or the key does not exist.
    std::int64_t recordsInKey(int key);
    std::int64_t position() const; // position of the current record (0 = none)
    // Makes the record at a position current without reading it into the buffer, so the
    // next next() of the current sequence goes on after it.
    int reset(std::int64_t position);
    void clear(); // the buffer blank, numbers and dates zero (as a fresh record)

    // Driver commands: "QUICKSCAN=on" (a batch walk follows; the driver may group the
    // writes that follow into bounded transactions until the file is closed or another
    // command ends it), "QUICKSCAN=off", "Recover=n" (wait up to n seconds for a lock).
    int send(std::string_view command);

    // Reads in batches, for walks that only read (a report): while on, the reads that
    // follow (next, get, getByPosition) go through one snapshot of the file per bounded
    // group of reads (at most ReadGroupReads, and as long as a quick-scan group lives)
    // rather than one read transaction each, and a walk reads on from where it stands
    // instead of seeking its next record. A write or transaction of this instance, close,
    // or turning it off ends the group first; a writer that waits for the file ends it at
    // once, and a group whose owner is busy elsewhere ends when its time is up. Writes that
    // others make meanwhile are seen once the group has ended.
    void readInBatches(bool on);
    static constexpr int ReadGroupReads = 500; // reads in one read group at most

    // One transaction on this file's database, for writes that must happen together
    // (a relation's cascade). Nested calls are not supported: begin fails while one is open.
    // A durable transaction's commit is on the disk when it answers, also in WAL mode (whose
    // commits otherwise reach the disk with the next checkpoint).
    int beginTransaction(bool durable = false);
    int commitTransaction();
    int rollbackTransaction();
    bool inTransaction() const;
    // While log is set, every add, put and delete of the instance appends the record's
    // change to it (one entry per position: the first image before, the last after).
    void logChanges(std::vector<RecordChange>* log);
    // Makes the record at position hold image (layout().length bytes; nullptr: no record
    // there), whatever it holds now: for finishing a change that was journaled. 40 when
    // the image's key is held by another record.
    int restore(std::int64_t position, const char* image);

    // Where every statement also leaves its error code: the thread's last-statement code.
    void setErrorSink(int* sink) { sink_ = sink; }

    // After error 40: the key (0-based, declaration order) that holds the duplicate which
    // refused the last add, put or key rebuild; -1 otherwise. Named in the duplicate-key
    // message of the access objects.
    int duplicateKey() const;

    // Writes that answered 0 inside a quick-scan group whose commit then failed (a full
    // disk): they are not in the file. Counted from the last open on, and still readable
    // after close; lostWritesCode() is the first failed commit's code (0 when none failed).
    std::int64_t lostWrites() const;
    int lostWritesCode() const;
    // The writes that answered 0 are numbered 1, 2, ... from the last open on; lastWrite()
    // is the last one's number. Every write up to settledWrites() is known to be in the
    // file or lost with its group (a quick-scan group settles when it commits); landed
    // says whether every write numbered after+1 .. upTo is in the file (of those settled).
    std::int64_t lastWrite() const;
    std::int64_t settledWrites() const;
    bool landed(std::int64_t after, std::int64_t upTo) const;

    int error() const { return error_; }
    std::string errorText() const { return store::errorText(error_); }

    // Files by name.
    static int copyFile(const std::string& from, const std::string& to);
    static int removeFile(const std::string& name);
    static bool exists(const std::string& name);

private:
    // Leaves a statement's code in error() and in the sink; returns it.
    int done(int code);
    int make(const std::string& name, bool keepExisting);

    struct Impl;
    const FileLayout& layout_;
    std::vector<char> buffer_;
    int error_ = 0;
    int* sink_ = nullptr;
    std::unique_ptr<Impl> impl_;
};

// A file a walk only reads, read in batches while the walk lasts (readInBatches).
class ReadBatches {
public:
    explicit ReadBatches(RecordFile& file) : file_(file) { file_.readInBatches(true); }
    ~ReadBatches() { file_.readInBatches(false); }
    ReadBatches(const ReadBatches&) = delete;
    ReadBatches& operator=(const ReadBatches&) = delete;

private:
    RecordFile& file_;
};

} // namespace korvelan::store
