// Files held open for one piece of work.
#include "runtime/FilesInUse.h"

#include "runtime/Thread.h"

namespace korvelan::runtime {

// Files are noted in opened_ as they open; the first failure stops the loop, leaving the earlier
// ones open until the destructor.
FilesInUse::FilesInUse(dictionary::Thread& thread, std::initializer_list<dictionary::FileId> files)
    : thread_(thread) {
    for (const dictionary::FileId id : files) {
        if (!thread_.relation(id).open()) {
            ok_ = false;
            failed_ = id;
            return;
        }
        opened_.push_back(id);
    }
}

FilesInUse::~FilesInUse() {
    // Last opened closes first; the file that failed was never noted.
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
        thread_.relation(*it).close();
    }
}

} // namespace korvelan::runtime
