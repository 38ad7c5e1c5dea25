// Record files opened through their relation objects for the length of one piece of work,
// and closed again when it ends, whichever way it ends.
#pragma once

#include "dictionary/Layouts.h"

#include <initializer_list>
#include <vector>

namespace korvelan::dictionary {
class Thread;
}

namespace korvelan::runtime {

class FilesInUse {
public:
    // Opens the files in order; stops at the first that cannot be opened (the access layer
    // has said why).
    FilesInUse(dictionary::Thread& thread, std::initializer_list<dictionary::FileId> files);
    ~FilesInUse();
    FilesInUse(const FilesInUse&) = delete;
    FilesInUse& operator=(const FilesInUse&) = delete;

    bool ok() const { return ok_; }
    // The file that could not be opened.
    dictionary::FileId failed() const { return failed_; }

private:
    dictionary::Thread& thread_;
    std::vector<dictionary::FileId> opened_;
    bool ok_ = true;
    dictionary::FileId failed_ = dictionary::FileId::Korvelan;
};

} // namespace korvelan::runtime
