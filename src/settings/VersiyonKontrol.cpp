// The data version check and the conversion chain. A step never writes into the data
// file: it builds the new layout under the temporary name, keeps the data file as the
// ".Esk" copy and renames the new file over the data file, so a stop at any moment leaves
// either the old file (the step runs again) or the new one (the step counts as done).
//
// A record file is an SQLite database whose committed records may still sit in its
// write-ahead log beside it. Before a database file is copied or renamed its log is
// folded into it and it is switched to the rollback journal, so the file alone holds
// every record and no side file of the old database is left to be read with the new one.
#include "settings/VersiyonKontrol.h"

#include "dictionary/Field.h"
#include "platform/store/FileLock.h"
#include "platform/store/RecordFile.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "runtime/WriteFailures.h"
#include "settings/OldLayouts.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace korvelan::settings {
namespace {

using dictionary::FileId;
using store::FieldDef;
using store::FileLayout;
using store::OpenMode;
using store::RecordFile;
namespace err = store::err;

// The side files SQLite may keep beside a database.
constexpr std::array<const char*, 3> SideFiles{"-wal", "-shm", "-journal"};

void plainMessage(runtime::Ui& ui, const std::string& text) {
    ui.message("", text, runtime::Icon::None, std::string(versiyon::PlainButtons), 1);
}

// The three names of a step in the data folder.
struct StepNames {
    std::string data;      // the data file, under the disk name of its layout
    std::string temporary; // the new layout is built here
    std::string kept;      // the data file as it was before the step
};

StepNames namesOf(const std::string& dataFile) {
    std::filesystem::path path(dataFile);
    StepNames names{dataFile, {}, {}};
    names.temporary = path.replace_extension(versiyon::TemporaryExtension).string();
    names.kept = path.replace_extension(versiyon::KeptExtension).string();
    return names;
}

void showCount(runtime::Ui& ui, const std::string& heading, std::int64_t done, std::int64_t total) {
    ui.progressText(heading + "\n" + std::string(versiyon::ProgressCounter) + " " +
                    std::to_string(done) + "/" + std::to_string(total));
    ui.progressPercent(total > 0 ? static_cast<int>(done * 100 / total) : 100);
}

// Reads the old file in record order and adds every record in the new layout to the new
// file, in one transaction, under the progress window. False when a read or an add failed
// (nothing of the new file is then kept); a failed write says how many records were not
// converted and why.
bool copyRecords(runtime::Ui& ui, const ChainLink& link, RecordFile& from, RecordFile& to) {
    const old::FieldPairs pairs = old::pairsOf(from.layout(), to.layout());
    const std::int64_t total = from.records();
    const std::string heading = std::string(link.fileName) + std::string(versiyon::ProgressHeading);
    ui.progressOpen(std::string(versiyon::ProgressCaption));
    showCount(ui, heading, 0, total);
    runtime::WriteFailures failures;
    bool ok = to.beginTransaction() == err::Ok && from.set() == err::Ok;
    std::int64_t done = 0;
    while (ok) {
        const int code = from.next();
        if (code == err::RecordNotAvailable) {
            break;
        }
        if (code != err::Ok) {
            const std::string text = store::errorText(code);
            plainMessage(ui, text + " " + std::to_string(code) + " " + text);
            ok = false;
            break;
        }
        to.clear();
        old::copyRecord(from.buffer(), to.buffer(), pairs);
        const int added = to.add();
        ok = added == err::Ok;
        if (ok) {
            showCount(ui, heading, ++done, total);
        } else {
            failures.check(to, added, std::max<std::int64_t>(total, 1));
        }
    }
    if (ok) {
        const int committed = to.commitTransaction();
        ok = failures.check(to, committed, std::max<std::int64_t>(total, 1));
    }
    ui.progressClose();
    if (failures.any()) {
        // Nothing of the new file is kept: every record of the old one is still to convert.
        plainMessage(ui, failures.message());
    }
    return ok;
}

bool syncPath(const std::string& name, int flags) {
    const int fd = ::open(name.c_str(), flags | O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

int takeFirstColumn(void* out, int columns, char** values, char**) {
    if (columns > 0 && values[0] != nullptr) {
        *static_cast<std::string*>(out) = values[0];
    }
    return 0;
}

// Folds the write-ahead log of a database into it and switches it to the rollback journal
// (a hot journal is rolled back on the way), so that the database file alone holds every
// committed record. The caller holds the file's exclusive lock, so no connection of this
// or another station is open on it. The next open switches the journal back.
bool sealDatabase(const std::string& name) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    std::string journal;
    if (ok) {
        sqlite3_busy_timeout(db, 1000);
        ok = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", &takeFirstColumn, &journal, nullptr) ==
             SQLITE_OK;
    }
    ok = sqlite3_close(db) == SQLITE_OK && ok && journal == "delete";
    ok = ok && !RecordFile::exists(name + "-wal") && !RecordFile::exists(name + "-journal");
    if (ok) {
        ::unlink((name + "-shm").c_str()); // an index of the log only, which is gone
    }
    return ok;
}

// Writes the kept copy of a sealed database: its bytes, with no side file of an earlier
// copy left to be read with them.
bool keepCopy(const std::string& data, const std::string& kept) {
    for (const char* suffix : SideFiles) {
        ::unlink((kept + suffix).c_str());
    }
    std::error_code failed;
    std::filesystem::copy_file(data, kept, std::filesystem::copy_options::overwrite_existing,
                               failed);
    return !failed && syncPath(kept, 0);
}

// Keeps the data file as the ".Esk" copy and renames the built file over it. Runs after
// both files were closed; the exclusive locks taken here keep every other opener out
// until the new file is in place. False, with the data file as it was, on any failure.
bool replaceDataFile(const StepNames& names, const ChainLink& link, const StepObserver& observer) {
    store::FileLock dataLock;
    store::FileLock temporaryLock;
    store::FileLock keptLock;
    const std::chrono::milliseconds noWait{0};
    if (dataLock.acquire(names.data, OpenMode::Exclusive, noWait) != err::Ok ||
        temporaryLock.acquire(names.temporary, OpenMode::Exclusive, noWait) != err::Ok ||
        keptLock.acquire(names.kept, OpenMode::Exclusive, noWait) != err::Ok) {
        return false;
    }
    if (!sealDatabase(names.data) || !sealDatabase(names.temporary) ||
        !keepCopy(names.data, names.kept)) {
        return false;
    }
    keptLock.removeLockFile();
    if (observer) {
        observer(link, StepPoint::Kept);
    }
    if (!syncPath(names.temporary, 0)) {
        return false;
    }
    std::error_code failed;
    std::filesystem::rename(names.temporary, names.data, failed);
    if (failed) {
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(names.data).parent_path();
    syncPath(folder.empty() ? std::string(".") : folder.string(), O_DIRECTORY);
    temporaryLock.removeLockFile();
    return true;
}

// True when the data file already has the new layout: a step stopped after its rename.
bool alreadyConverted(const FileLayout& layout, const std::string& data) {
    RecordFile file(layout);
    return file.open(data, OpenMode::Exclusive) == err::Ok;
}

} // namespace

bool convertStep(runtime::Thread& thread, const ChainLink& link, const StepObserver& observer) {
    if (!link.file || link.oldLayout == nullptr || link.newLayout == nullptr) {
        return true;
    }
    const StepNames names = namesOf(thread.process().fileName(*link.file));
    runtime::Ui& ui = thread.ui();

    RecordFile oldFile(*link.oldLayout);
    const int opened = oldFile.open(names.data, OpenMode::Exclusive);
    if (opened == err::FileNotFound) {
        return true;
    }
    if (opened == err::InvalidRecordDeclaration) {
        return alreadyConverted(*link.newLayout, names.data);
    }
    if (opened != err::Ok) {
        return false;
    }

    RecordFile newFile(*link.newLayout);
    int code = newFile.create(names.temporary);
    if (code == err::Ok) {
        code = newFile.open(names.temporary, OpenMode::Exclusive);
    }
    if (code != err::Ok) {
        oldFile.close();
        plainMessage(ui, store::errorText(code));
        RecordFile::removeFile(names.temporary);
        return false;
    }
    const bool copied = copyRecords(ui, link, oldFile, newFile);
    newFile.close();
    oldFile.close();
    if (copied && observer) {
        observer(link, StepPoint::Built);
    }
    if (!copied || !replaceDataFile(names, link, observer)) {
        RecordFile::removeFile(names.temporary);
        return false;
    }
    if (observer) {
        observer(link, StepPoint::Replaced);
    }
    return true;
}

bool VersiyonKontrol(runtime::Thread& thread, const StepObserver& observer) {
    runtime::ProcedureScope scope(thread, std::string(VersiyonKontrolName));
    runtime::Ui& ui = thread.ui();
    runtime::RelationObject& versions = thread.relation(FileId::PVersion);
    if (!versions.open()) {
        return false;
    }
    RecordFile& file = thread.file(FileId::PVersion);
    if (file.set() != err::Ok || file.next() != err::Ok) {
        versions.close();
        return true;
    }
    std::string version = dictionary::getText(file.buffer(), dictionary::pver::VERSION);
    const std::string program = runtime::GloVersiyon;
    if (version == program) {
        versions.close();
        return true;
    }
    if (version > program) {
        versions.close();
        plainMessage(ui, std::string(versiyon::NewerProgramNeeded));
        return false;
    }
    const int answer = ui.message(std::string(versiyon::ConfirmCaption),
                                  std::string(versiyon::ConfirmText), runtime::Icon::Warning,
                                  std::string(versiyon::ConfirmButtons), versiyon::CancelButton);
    if (answer != versiyon::ConvertButton) {
        // Declining is the user's choice, not a failure: the caller ends the program quietly.
        thread.response = runtime::response::Cancelled;
        versions.close();
        return false;
    }

    while (version != program) {
        const ChainLink* link = linkFrom(version);
        if (link == nullptr) {
            versions.close();
            plainMessage(ui, std::string(versiyon::UnknownVersion));
            return false;
        }
        if (!convertStep(thread, *link, observer)) {
            versions.close();
            plainMessage(ui, std::string(versiyon::StepFailed));
            return false;
        }
        // The catalogue goes before the version moves on: a stop between the two leaves
        // a link that runs again rather than a catalogue that is never rebuilt.
        thread.removeFile(thread.process().fileName(FileId::DataList));
        dictionary::setText(file.buffer(), dictionary::pver::VERSION, link->to);
        if (file.put() != err::Ok) {
            versions.close();
            plainMessage(ui, std::string(versiyon::StepFailed));
            return false;
        }
        version = std::string(link->to);
        if (observer) {
            observer(*link, StepPoint::Advanced);
        }
    }
    versions.close();
    return true;
}

} // namespace korvelan::settings
