// Raw jobs on CUPS through libcups: Create-Job, then one Send-Document streamed in
// pieces, on a connection that belongs to the job, so a job opened on one OS thread can
// be written and ended on another.

#include "platform/printing/Cups.h"

#include <cups/cups.h>

namespace korvelan::printing {

namespace {

// A connection of our own to the server the user's settings name (CUPS_SERVER, the
// client.conf), so no per-thread default connection of libcups is shared. libcups sets
// SIGPIPE to be ignored when it starts up, so a server that goes away mid-job shows as a
// failed write, not as the end of the program.
class Http {
public:
    Http()
        : http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             30000, nullptr)) {}
    ~Http() {
        if (http_ != nullptr) {
            httpClose(http_);
        }
    }
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    explicit operator bool() const { return http_ != nullptr; }
    http_t* get() const { return http_; }

private:
    http_t* http_;
};

} // namespace

struct RawJob::Connection {
    Http http;
};

RawJob::RawJob(std::unique_ptr<Connection> connection, std::string queue, int id)
    : connection_(std::move(connection)), queue_(std::move(queue)), id_(id) {}

std::unique_ptr<RawJob> RawJob::open(const std::string& queue, const std::string& documentName) {
    if (queue.empty()) {
        return nullptr;
    }
    auto connection = std::make_unique<Connection>();
    if (!connection->http) {
        return nullptr;
    }
    const int id =
        cupsCreateJob(connection->http.get(), queue.c_str(), documentName.c_str(), 0, nullptr);
    if (id <= 0) {
        return nullptr;
    }
    if (cupsStartDocument(connection->http.get(), queue.c_str(), id, documentName.c_str(),
                          RawFormat, 1) != HTTP_STATUS_CONTINUE) {
        // The job exists without a document; cancel it on a fresh connection, since the
        // failed request may have left this one in the middle of a message.
        if (const Http other; other) {
            cupsCancelJob2(other.get(), queue.c_str(), id, 0);
        }
        return nullptr;
    }
    return std::unique_ptr<RawJob>(new RawJob(std::move(connection), queue, id));
}

RawJob::~RawJob() {
    close();
}

bool RawJob::write(std::string_view bytes) {
    if (closed_ || failed_) {
        return false;
    }
    if (bytes.empty()) {
        return true;
    }
    if (cupsWriteRequestData(connection_->http.get(), bytes.data(), bytes.size()) !=
        HTTP_STATUS_CONTINUE) {
        failed_ = true;
    }
    return !failed_;
}

bool RawJob::close() {
    if (closed_) {
        return closeResult_;
    }
    closed_ = true;
    const ipp_status_t status = cupsFinishDocument(connection_->http.get(), queue_.c_str());
    closeResult_ = !failed_ && status <= IPP_STATUS_OK_EVENTS_COMPLETE;
    connection_.reset();
    return closeResult_;
}

std::vector<std::string> queueNames() {
    std::vector<std::string> names;
    const Http http;
    if (!http) {
        return names;
    }
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    ipp_t* response = cupsDoRequest(http.get(), request, "/");
    if (response == nullptr) {
        return names;
    }
    for (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME);
         a != nullptr; a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME)) {
        if (const char* name = ippGetString(a, 0, nullptr)) {
            names.emplace_back(name);
        }
    }
    ippDelete(response);
    return names;
}

std::string defaultQueue() {
    const Http http;
    if (!http) {
        return {};
    }
    cups_dest_t* dest = cupsGetNamedDest(http.get(), nullptr, nullptr);
    if (dest == nullptr) {
        return {};
    }
    std::string name = dest->name != nullptr ? dest->name : "";
    cupsFreeDests(1, dest);
    return name;
}

} // namespace korvelan::printing
