// A folder made read-only for the running test, as a data folder on a read-only medium or
// one the user may not write to. Root writes through permissions, so as root the folder is
// bind-mounted read-only over itself in a mount namespace of this process's own (nothing
// outside the test sees it); as another user its write permissions are taken away.
#pragma once

#include <string>

namespace korvelan::testing {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when the folder could not be made read-only (no mount namespace for root):
    // the test cannot run here. why() says what failed.
    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }

private:
    std::string folder_;
    bool mounted_ = false;
    bool ready_ = false;
    std::string why_;
};

} // namespace korvelan::testing
