// The per-thread context of a procedure: one instance of each record file with its record
// buffer, the file's access object and relation object (reachable by the file's id or its
// label), the request and response values, and the last error. A procedure called from
// another runs on the caller's Thread and shares its buffers; two Threads never share one.
#pragma once

#include "dictionary/Layouts.h"
#include "platform/store/RecordFile.h"
#include "runtime/AccessObject.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::runtime {
class Process;
class Ui;
} // namespace korvelan::runtime

namespace korvelan::runtime {

// Requests a caller sets before calling a form or a list, and the responses it gets back.
namespace request {
inline constexpr int Insert = 1;
inline constexpr int Change = 2;
inline constexpr int Delete = 3;
inline constexpr int Select = 4;
inline constexpr int View = 6;
} // namespace request
namespace response {
inline constexpr int Completed = 1;
inline constexpr int Cancelled = 2;
} // namespace response

class Thread {
public:
    // Builds the thread's 22 file instances, then its 44 objects (SozlukBaslat).
    explicit Thread(runtime::Process& process);
    // Tears the objects down (SozlukBitir), then destroys the file instances, which closes
    // every file still open on the thread.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    runtime::Process& process() { return process_; }
    runtime::Ui& ui();

    // The file instance for plain record statements.
    store::RecordFile& file(dictionary::FileId id) { return *files_[static_cast<std::size_t>(id)]; }
    AccessObject& access(dictionary::FileId id) { return *access_[static_cast<std::size_t>(id)]; }
    RelationObject& relation(dictionary::FileId id) {
        return *relations_[static_cast<std::size_t>(id)];
    }
    // By the file's label, without regard to case; nullptr for an unknown label.
    AccessObject* accessByLabel(std::string_view label);
    RelationObject* relationByLabel(std::string_view label);

    // The request a caller set and the response a called procedure left.
    int request = 0;
    int response = 0;
    int navigation = 0;

    // The procedures running on the thread, innermost last; the error manager names the
    // innermost one.
    void enterProcedure(std::string name) { procedures_.push_back(std::move(name)); }
    void leaveProcedure() {
        if (!procedures_.empty())
            procedures_.pop_back();
    }
    std::string currentProcedure() const {
        return procedures_.empty() ? std::string() : procedures_.back();
    }

    // The error code left by the last record or file statement on any of the thread's
    // files (0 when it succeeded), and the files-by-name statements that report into it.
    int lastStatementError() const { return lastStatement_; }
    int copyFile(const std::string& from, const std::string& to);
    int removeFile(const std::string& name);
    bool fileExists(const std::string& name);

    // The error code of the last operation that failed on the thread through an access
    // object, and the file concerned.
    int lastError() const { return lastError_; }
    const std::string& lastErrorFile() const { return lastErrorFile_; }
    void setLastError(int code, std::string file) {
        lastError_ = code;
        lastErrorFile_ = std::move(file);
    }

private:
    // The dictionary routines: the access and relation objects of every file, built in
    // declaration order and bound to the thread's file instances, and their tear-down.
    void SozlukBaslat();
    void SozlukBitir();

    runtime::Process& process_;
    std::array<std::unique_ptr<store::RecordFile>, dictionary::FileCount> files_;
    std::array<std::unique_ptr<AccessObject>, dictionary::FileCount> access_;
    std::array<std::unique_ptr<RelationObject>, dictionary::FileCount> relations_;
    std::vector<std::string> procedures_;
    int lastError_ = 0;
    std::string lastErrorFile_;
    int lastStatement_ = 0;
};

// Registers a procedure's name with the thread for the duration of a scope.
class ProcedureScope {
public:
    ProcedureScope(Thread& thread, std::string name) : thread_(thread) {
        thread_.enterProcedure(std::move(name));
    }
    ~ProcedureScope() { thread_.leaveProcedure(); }
    ProcedureScope(const ProcedureScope&) = delete;
    ProcedureScope& operator=(const ProcedureScope&) = delete;

private:
    Thread& thread_;
};

// Files opened through their relation objects for the duration of a scope (a run, a
// service), closed again in the reverse order when it ends.
class OpenedFiles {
public:
    explicit OpenedFiles(Thread& thread) : thread_(thread) {}
    // Opens the files in order and stops at the first that cannot be opened; ok() and
    // failed() tell how it went.
    OpenedFiles(Thread& thread, std::initializer_list<dictionary::FileId> files);
    ~OpenedFiles();
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    // False when the file cannot be opened (the access layer has said why).
    bool open(dictionary::FileId id);

    // Whether every file asked for so far is open.
    bool ok() const { return !failed_; }
    // The file that could not be opened.
    dictionary::FileId failed() const { return failed_.value_or(dictionary::FileId::Korvelan); }

private:
    Thread& thread_;
    std::vector<dictionary::FileId> opened_;
    std::optional<dictionary::FileId> failed_;
};

} // namespace korvelan::runtime
