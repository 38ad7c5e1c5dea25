// A read-only bind mount in a private mount namespace (as root), or the write permissions
// taken away (as anyone else).
#include "support/ReadOnlyFolder.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace korvelan::testing {
namespace {

// The process's own mount namespace, once; mounts in it do not propagate back.
bool privateMounts(std::string& why) {
    static const std::string failure = [] {
        if (unshare(CLONE_NEWNS) != 0) {
            // Root writes through permissions; only a read-only mount would stop it.
            return std::string("as root the folder is made read-only by a mount in a mount "
                               "namespace of the test's own, and this system gives none "
                               "(unshare: ") +
                   std::strerror(errno) + "); run the tests as another user or with CAP_SYS_ADMIN";
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("private mounts: ") + std::strerror(errno);
        }
        return std::string();
    }();
    why = failure;
    return failure.empty();
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
    if (geteuid() != 0) {
        ready_ = chmod(folder_.c_str(), 0555) == 0;
        why_ = ready_ ? "" : std::string("chmod: ") + std::strerror(errno);
        return;
    }
    if (!privateMounts(why_)) {
        return;
    }
    if (mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        why_ = std::string("bind mount: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
    if (mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        why_ = std::string("read-only remount: ") + std::strerror(errno);
        return;
    }
    ready_ = true;
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (mounted_) {
        umount2(folder_.c_str(), MNT_DETACH);
    } else if (geteuid() != 0) {
        chmod(folder_.c_str(), 0755);
    }
}

} // namespace korvelan::testing
