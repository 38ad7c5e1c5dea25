// Transactions over several record files, committed in order.
#include "runtime/FileTransactions.h"

#include "platform/store/RecordFile.h"

namespace korvelan::runtime {

FileTransactions::~FileTransactions() {
    rollback();
}

int FileTransactions::join(store::RecordFile& file) {
    const int code = file.beginTransaction();
    if (code == store::err::Ok) {
        open_.push_back(&file);
    }
    return code;
}

void FileTransactions::rollback() {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        (*it)->rollbackTransaction();
    }
    open_.clear();
}

int FileTransactions::commit() {
    for (std::size_t i = 0; i < open_.size(); ++i) {
        if (const int code = open_[i]->commitTransaction(); code != store::err::Ok) {
            error_ = code;
            open_[i]->rollbackTransaction();
            for (std::size_t j = i + 1; j < open_.size(); ++j) {
                open_[j]->rollbackTransaction();
            }
            open_.clear();
            return static_cast<int>(i);
        }
    }
    open_.clear();
    return -1;
}

} // namespace korvelan::runtime
