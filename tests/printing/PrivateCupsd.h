// A CUPS scheduler of the test's own: its configuration, spool, state and logs in a
// temporary folder, listening only on a unix socket there, with raw queues on
// file:///dev/null whose jobs stay in the spool to be read back byte for byte.
#pragma once

#include "support/TempDir.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace korvelan::testing {

class PrivateCupsd {
public:
    // Starts /usr/sbin/cupsd in the foreground and waits until its socket answers.
    // error() says why when it could not be started.
    PrivateCupsd();
    // Stops the scheduler by its pid.
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    bool running() const { return pid_ > 0 && error_.empty(); }
    const std::string& error() const { return error_; }
    // The socket to give as the server (CUPS_SERVER, cupsSetServer).
    const std::string& socket() const { return socket_; }
    // Points this process's CUPS clients, the program's and the test's own, at this scheduler.
    void serveThisProcess() const;

    // Runs a CUPS command-line tool (lpadmin, cupsreject, ...) against this scheduler;
    // its exit status, and its output in output when given.
    int run(const std::vector<std::string>& argv, std::string* output = nullptr) const;
    // Adds an enabled raw queue writing to /dev/null; false (and error()) when refused.
    bool addRawQueue(const std::string& name, const std::string& description);

    // The newest job of a queue, or of any queue when none is named; 0 when none. Asks
    // through the default connection, so after serveThisProcess().
    int newestJob(const std::string& queue = {}) const;
    // The bytes of the first document of a job as it was spooled.
    std::string spooledDocument(int jobId) const;
    // The scheduler's error log, for failure messages.
    std::string log() const;

    // Stops the scheduler now (for tests of a server that goes away).
    void stop();

private:
    TempDir dir_;
    std::string socket_;
    pid_t pid_ = -1;
    std::string error_;
};

} // namespace korvelan::testing
