// The transfer file on disk: a writer that reports every failed write and syncs before it
// calls the file done, and a reader that takes the file as untrusted input (a regular file
// of whole records, a header first, known kinds only) before any record reaches the merge.
#include "exchange/TransferFile.h"

#include "dictionary/Layouts.h"
#include "settings/OldLayouts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <span>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvelan::exchange {
namespace {

using dictionary::FileId;

constexpr std::array<std::string_view, 4> KindTexts{"BB ", "KVL", "TAH", "SDE"};

FileId fileOf(Kind kind) {
    switch (kind) {
    case Kind::Asset:
        return FileId::Korvelan;
    case Kind::Accrual:
        return FileId::Tahakkuk;
    default:
        return FileId::SatKvl;
    }
}

std::string systemError() {
    return std::strerror(errno);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Reads exactly size bytes at offset; false on a failure or a short read.
bool readAt(int fd, char* into, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, size, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            if (got == 0) {
                errno = ENODATA;
            }
            return false;
        }
        into += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

} // namespace

std::string_view kindText(Kind kind) {
    return KindTexts[static_cast<std::size_t>(kind)];
}

std::optional<Kind> kindOf(const char* record) {
    const std::string_view stored(record, KindLength);
    for (std::size_t i = 0; i < KindTexts.size(); ++i) {
        if (stored == KindTexts[i]) {
            return static_cast<Kind>(i);
        }
    }
    return std::nullopt;
}

const store::FileLayout& headerLayout() {
    static const store::FileLayout layout{
        "AYR",
        "AYR",
        "",
        HeaderLength,
        {ayr::VERSION, ayr::SUNVAN, ayr::CALISILANYIL, ayr::BTRH, ayr::STRH, ayr::BAMAC, ayr::SAMAC,
         ayr::BGRUP, ayr::SGRUP, ayr::BKVL, ayr::SKVL, ayr::BSKVL, ayr::SSKVL, ayr::OZELKOD,
         ayr::KORVELAN, ayr::TAHAKKUK, ayr::SATKORVELAN},
        {}};
    return layout;
}

Header freshHeader() {
    Header header{};
    const std::vector<char> fresh = store::freshRecord(headerLayout());
    std::copy(fresh.begin(), fresh.end(), header.begin());
    return header;
}

const store::FileLayout& imageLayout(Kind kind, std::string_view version) {
    const FileId file = fileOf(kind);
    const store::FileLayout& present = dictionary::layout(file);
    const std::span<const settings::ChainLink> links = settings::chain();
    const auto from = std::find_if(links.begin(), links.end(),
                                   [&](const settings::ChainLink& l) { return l.from == version; });
    for (auto link = from; link != links.end(); ++link) {
        if (link->file == file && link->oldLayout != nullptr) {
            return *link->oldLayout;
        }
    }
    return present;
}

std::vector<char> presentImage(Kind kind, std::string_view version, const char* image) {
    const store::FileLayout& present = dictionary::layout(fileOf(kind));
    const store::FileLayout& stored = imageLayout(kind, version);
    if (&stored == &present) {
        return std::vector<char>(image, image + present.length);
    }
    std::vector<char> converted = store::freshRecord(present);
    settings::old::copyRecord(image, converted.data(), settings::old::pairsOf(stored, present));
    return converted;
}

// The writer.

TransferWriter::~TransferWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool TransferWriter::fail() {
    error_ = systemError();
    return false;
}

bool TransferWriter::create(const std::string& name) {
    name_ = name;
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        return fail();
    }
    // Emptied only once this writer holds it, so an import still reading it is not cut.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd_, 0) != 0) {
        fail();
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

bool TransferWriter::append(Kind kind, const char* image, std::size_t length) {
    if (fd_ < 0 || length > ImageLength) {
        errno = EINVAL;
        return fail();
    }
    std::array<char, RecordLength> record;
    record.fill(' ');
    std::memcpy(record.data(), kindText(kind).data(), KindLength);
    std::memcpy(record.data() + KindLength, image, length);
    return writeAll(fd_, record.data(), record.size()) || fail();
}

bool TransferWriter::finish() {
    if (fd_ < 0) {
        errno = EBADF;
        return fail();
    }
    const bool synced = ::fsync(fd_) == 0 || fail();
    const bool closed = ::close(fd_) == 0 || fail();
    fd_ = -1;
    if (!synced || !closed) {
        return false;
    }
    // The folder's entry too, so the file is there after a power cut.
    std::filesystem::path folder = std::filesystem::path(name_).parent_path();
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return fail();
    }
    const bool ok = ::fsync(dir) == 0 || errno == EINVAL || fail();
    ::close(dir);
    return ok;
}

void TransferWriter::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!name_.empty()) {
        ::unlink(name_.c_str());
    }
}

// The reader.

TransferReader::~TransferReader() {
    close();
}

void TransferReader::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

ReadFailure TransferReader::fail(ReadFailure failure) {
    failure_ = failure;
    if (failure == ReadFailure::CannotOpen || failure == ReadFailure::ReadFailed) {
        error_ = systemError();
    }
    return failure;
}

ReadFailure TransferReader::open(const std::string& name) {
    close();
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return fail(ReadFailure::CannotOpen);
    }
    return attach(fd);
}

ReadFailure TransferReader::attach(int fd) {
    close();
    fd_ = fd;
    failure_ = ReadFailure::None;
    failedRecord_ = 0;
    header_ = freshHeader();
    struct stat st {};
    // Only a regular file: a device or a pipe picked by mistake would never end.
    const bool stated = ::fstat(fd_, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode)) {
        if (stated) {
            errno = EINVAL;
        }
        const ReadFailure failure = fail(ReadFailure::CannotOpen);
        close();
        return failure;
    }
    if (::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
        const ReadFailure failure = fail(ReadFailure::CannotOpen);
        close();
        return failure;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::array<char, RecordLength> first;
    const std::size_t head = static_cast<std::size_t>(std::min<std::uint64_t>(size, RecordLength));
    if (size < KindLength || !readAt(fd_, first.data(), head, 0) ||
        kindOf(first.data()) != Kind::Header) {
        failedRecord_ = 1;
        close();
        return fail(ReadFailure::NoHeader);
    }
    if (size % RecordLength != 0) {
        failedRecord_ = static_cast<std::int64_t>(size / RecordLength) + 1;
        close();
        return fail(ReadFailure::Length);
    }
    std::memcpy(header_.data(), first.data() + KindLength, HeaderLength);
    records_ = static_cast<std::int64_t>(size / RecordLength) - 1;
    next_ = 1;
    return ReadFailure::None;
}

ReadFailure TransferReader::check() {
    if (fd_ < 0) {
        return fail(ReadFailure::NoHeader);
    }
    std::array<char, KindLength> kind;
    for (std::int64_t i = 1; i <= records_; ++i) {
        if (!readAt(fd_, kind.data(), kind.size(), static_cast<off_t>(i * RecordLength))) {
            failedRecord_ = i + 1;
            return fail(ReadFailure::ReadFailed);
        }
        const std::optional<Kind> found = kindOf(kind.data());
        if (!found || *found == Kind::Header) {
            failedRecord_ = i + 1;
            return fail(ReadFailure::Kind);
        }
    }
    next_ = 1;
    return ReadFailure::None;
}

bool TransferReader::rewind() {
    next_ = 1;
    failure_ = ReadFailure::None;
    return fd_ >= 0;
}

bool TransferReader::next(std::vector<char>& record) {
    if (fd_ < 0 || next_ > records_) {
        return false;
    }
    record.resize(RecordLength);
    if (!readAt(fd_, record.data(), RecordLength, static_cast<off_t>(next_ * RecordLength))) {
        failedRecord_ = next_ + 1;
        fail(ReadFailure::ReadFailed);
        return false;
    }
    const std::optional<Kind> found = kindOf(record.data());
    if (!found || *found == Kind::Header) {
        failedRecord_ = next_ + 1;
        fail(ReadFailure::Kind);
        return false;
    }
    ++next_;
    return true;
}

} // namespace korvelan::exchange
