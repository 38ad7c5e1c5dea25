// Building and tearing down a thread's record-file instances and dictionary objects.
#include "runtime/Thread.h"

#include "runtime/Process.h"

namespace korvelan::runtime {

Thread::Thread(runtime::Process& process) : process_(process) {
    for (std::size_t i = 0; i < dictionary::FileCount; ++i) {
        files_[i] = std::make_unique<store::RecordFile>(
            dictionary::layout(static_cast<dictionary::FileId>(i)));
        // Every file reports into the one lastStatement_, so a statement on one file overwrites
        // another's code. The address stays good because a Thread cannot be copied or moved.
        files_[i]->setErrorSink(&lastStatement_);
    }
    SozlukBaslat();
}

Thread::~Thread() {
    SozlukBitir();
    // Done here rather than left to member destruction, which runs in reverse declaration order
    // and would end lastStatement_ before the files that hold its address.
    for (auto& file : files_) {
        file.reset();
    }
}

void Thread::SozlukBaslat() {
    for (std::size_t i = 0; i < dictionary::FileCount; ++i) {
        access_[i] = std::make_unique<AccessObject>(*this, static_cast<dictionary::FileId>(i));
        relations_[i] = std::make_unique<RelationObject>(*this, *access_[i]);
    }
}

void Thread::SozlukBitir() {
    for (std::size_t i = 0; i < dictionary::FileCount; ++i) {
        // The relation object was built on the access object, so it goes first.
        relations_[i].reset();
        access_[i].reset();
    }
}

int Thread::copyFile(const std::string& from, const std::string& to) {
    return lastStatement_ = store::RecordFile::copyFile(from, to);
}

int Thread::removeFile(const std::string& name) {
    return lastStatement_ = store::RecordFile::removeFile(name);
}

bool Thread::fileExists(const std::string& name) {
    // A missing file is an answer, not an error: the result is false and lastStatementError()
    // gives 0, whatever an earlier statement left.
    lastStatement_ = 0;
    return store::RecordFile::exists(name);
}

runtime::Ui& Thread::ui() {
    return process_.ui();
}

AccessObject* Thread::accessByLabel(std::string_view label) {
    const auto id = dictionary::findFile(label);
    return id ? &access(*id) : nullptr;
}

RelationObject* Thread::relationByLabel(std::string_view label) {
    const auto id = dictionary::findFile(label);
    return id ? &relation(*id) : nullptr;
}

OpenedFiles::~OpenedFiles() {
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
        thread_.relation(*it).close();
    }
}

OpenedFiles::OpenedFiles(Thread& thread, std::initializer_list<dictionary::FileId> files)
    : thread_(thread) {
    for (const dictionary::FileId id : files) {
        if (!open(id)) {
            return;
        }
    }
}

bool OpenedFiles::open(dictionary::FileId id) {
    if (!thread_.relation(id).open()) {
        // Stays set even if a later open() succeeds, so ok() remains false.
        failed_ = id;
        return false;
    }
    // Only successful opens are listed: when the second of two files fails, the destructor closes
    // just the first.
    opened_.push_back(id);
    return true;
}

} // namespace korvelan::runtime
