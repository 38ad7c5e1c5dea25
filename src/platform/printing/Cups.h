// Raw printing on CUPS: one job of one raw document on a named queue, written in pieces
// and ended once, plus the names of the server's queues and the user's default queue.
// Knows nothing of the program's text format; it moves bytes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::printing {

// The document format of every job: bytes the printer takes as they are.
inline constexpr const char* RawFormat = "application/vnd.cups-raw";

// A job on a queue with one raw document open for writing. The job reaches the printer
// when close() ends the document; until then CUPS holds it back. One OS thread at a time
// may use an object; it holds a connection of its own to the server.
class RawJob {
public:
    // Creates the job (titled documentName) and starts its one document of that name.
    // Null when the server cannot be reached, the queue does not exist or refuses jobs,
    // or the document cannot be started; a job already created is then cancelled.
    static std::unique_ptr<RawJob> open(const std::string& queue, const std::string& documentName);

    // Ends the document when close() has not run.
    ~RawJob();
    RawJob(const RawJob&) = delete;
    RawJob& operator=(const RawJob&) = delete;

    // The job's id on the server (above 0).
    int id() const { return id_; }
    const std::string& queue() const { return queue_; }

    // Hands the bytes to the server. False when the connection failed, now or before;
    // writing nothing succeeds.
    bool write(std::string_view bytes);
    // Ends the document and releases the connection. True when the server took the whole
    // document; a second call does nothing and returns the first call's result.
    bool close();

private:
    struct Connection;
    RawJob(std::unique_ptr<Connection> connection, std::string queue, int id);

    std::unique_ptr<Connection> connection_;
    std::string queue_;
    int id_;
    bool failed_ = false; // a write failed: the document is broken
    bool closed_ = false;
    bool closeResult_ = false;
};

// The names of the server's queues (printers and classes), as the server orders them;
// empty when the server cannot be reached.
std::vector<std::string> queueNames();

// The queue a job goes to when none is named: the user's default (the LPDEST and
// PRINTER variables, the user's lpoptions), else the server's. Empty when there is none.
std::string defaultQueue();

} // namespace korvelan::printing
