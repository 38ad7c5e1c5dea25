// Building and tearing down a thread's record-file instances and dictionary objects.
#include "dictionary/Thread.h"

#include "app/Process.h"

namespace korvelan::dictionary {

Thread::Thread(app::Process& process) : process_(process) {
    // The file instances first: the access objects bind to them.
    for (std::size_t i = 0; i < FileCount; ++i) {
        files_[i] = std::make_unique<store::RecordFile>(layout(static_cast<FileId>(i)));
        files_[i]->setErrorSink(&lastStatement_);
    }
    for (std::size_t i = 0; i < FileCount; ++i) {
        access_[i] = std::make_unique<AccessObject>(*this, static_cast<FileId>(i));
        relations_[i] = std::make_unique<RelationObject>(*this, *access_[i]);
    }
}

Thread::~Thread() {
    relations_ = {};
    access_ = {};
    // Destroying the instances closes every file still open on the thread.
    for (auto& file : files_) {
        if (file) {
            file->close();
        }
    }
}

int Thread::copyFile(const std::string& from, const std::string& to) {
    return lastStatement_ = store::RecordFile::copyFile(from, to);
}

int Thread::removeFile(const std::string& name) {
    return lastStatement_ = store::RecordFile::removeFile(name);
}

bool Thread::fileExists(const std::string& name) {
    // The check yields no error code, so the last one is cleared; a missing file also leaves 0.
    lastStatement_ = 0;
    return store::RecordFile::exists(name);
}

app::Ui& Thread::ui() { return process_.ui(); }

AccessObject* Thread::accessByLabel(std::string_view label) {
    const auto id = findFile(label);
    return id ? &access(*id) : nullptr;
}

RelationObject* Thread::relationByLabel(std::string_view label) {
    const auto id = findFile(label);
    return id ? &relation(*id) : nullptr;
}

} // namespace korvelan::dictionary
