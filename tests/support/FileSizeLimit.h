// A full disk as a test can make one, root or not: the largest file this process may write is
// lowered for the scope, so every write past it fails (with EFBIG) as it would on a disk
// that has run out of room, whatever folder the file is in.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace korvelan::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        // A write past the limit would end the process with SIGXFSZ; ignored, it fails.
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lowered{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*signal_)(int) = nullptr;
};

} // namespace korvelan::testing
