// Zip extraction of one entry. Every size check is made on the sizes the archive declares
// before anything is written, and the bytes actually read are counted against them, so an
// entry that lies about its size stops at the size it declared.
#include "platform/archive/Archive.h"

#include "platform/text/Text.h"

#include <zip.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace korvelan::archive {
namespace {

// The archive is opened read-only, so discarding it loses nothing, and every early return in
// extractEntry releases the handle through this deleter.
struct ZipCloser {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Names compared as a desktop compares file names without regard to case: the Turkish
// pairs folded, and the dotted and dotless i taken as one letter.
std::string folded(std::string_view name) {
    std::string lowered = text::lower(name);
    std::string out;
    out.reserve(lowered.size());
    for (std::size_t i = 0; i < lowered.size(); ++i) {
        if (static_cast<unsigned char>(lowered[i]) == 0xC4 && i + 1 < lowered.size() &&
            static_cast<unsigned char>(lowered[i + 1]) == 0xB1) {
            out += 'i'; // U+0131 dotless i
            ++i;
        } else {
            out += lowered[i];
        }
    }
    return out;
}

// The last part of an entry name after any '/' or '\\'.
std::string_view lastPart(std::string_view name) {
    // A name ending in a separator, as folder entries do, gives an empty last part, which equals
    // no name that passed plainName.
    const std::size_t cut = name.find_last_of("/\\");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// A failed query counts as no space, so extractEntry then refuses any entry with a size above 0 as
// NoSpace.
std::uint64_t freeSpace(const std::string& folder) {
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write may take only part of the block, so the loop advances by what was taken; on an
        // error errno is left for copyEntry to tell a full disk from other faults.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies the entry into a file that did not exist before; the file is removed again when
// anything fails.
Failure copyEntry(zip_t* zip, zip_uint64_t index, std::uint64_t declared, const std::string& path,
                  std::uint64_t& bytes) {
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(zip, index, 0));
    if (!entry) {
        return Failure::Damaged;
    }
    // O_EXCL makes the open fail when the path exists, even as a link. Returning here skips the
    // unlink below, so a file that was there before is never removed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Failure::CannotWrite;
    }
    Failure failure = Failure::None;
    std::vector<char> block(1 << 16);
    bytes = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), block.data(), block.size());
        if (got < 0) {
            failure = Failure::Damaged;
            break;
        }
        if (got == 0) {
            break;
        }
        bytes += static_cast<std::uint64_t>(got);
        // Checked before the write, so the block that passes the declared size never reaches the
        // disk: with 100000 declared, a second full block makes 131072 and the file stays at 65536
        // bytes until it is removed.
        if (bytes > declared) {
            failure = Failure::Damaged;
            break;
        }
        if (!writeAll(fd, block.data(), static_cast<std::size_t>(got))) {
            failure = errno == ENOSPC ? Failure::NoSpace : Failure::CannotWrite;
            break;
        }
    }
    // The loop catches only entries that are too long; one that ends early is caught here.
    if (failure == Failure::None && bytes != declared) {
        failure = Failure::Damaged;
    }
    // Forces the data out, so a write error the system had put off shows up while the file can
    // still be removed.
    if (failure == Failure::None && ::fsync(fd) != 0) {
        failure = Failure::CannotWrite;
    }
    // close stands first in the condition so that it runs after a failure too; the earlier failure
    // is the one kept.
    if (::close(fd) != 0 && failure == Failure::None) {
        failure = Failure::CannotWrite;
    }
    if (failure != Failure::None) {
        ::unlink(path.c_str());
        bytes = 0;
    }
    return failure;
}

} // namespace

bool plainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    if (name.size() >= 2 && name[1] == ':') {
        return false; // a drive letter
    }
    for (const char c : name) {
        // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative and
        // count as control bytes.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

Extracted extractEntry(const std::string& archivePath, std::string_view name,
                       const std::string& folder, const Limits& limits) {
    Extracted result;
    // This name becomes the file name under folder, so it must be plain before it is joined to the
    // path.
    if (!plainName(name)) {
        result.failure = Failure::UnsafeName;
        return result;
    }
    int openError = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(archivePath.c_str(), ZIP_RDONLY, &openError));
    if (!zip) {
        result.failure = Failure::CannotOpen;
        return result;
    }
    const std::string wanted = folded(name);
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    std::optional<zip_uint64_t> found;
    // The scan goes on after a hit, since a later entry may make the name ambiguous.
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entryName =
            zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (entryName == nullptr) {
            continue;
        }
        const std::string_view entry(entryName);
        // Only the last part is compared, so "docs/data.txt" is a hit for "data.txt" and is then
        // refused as UnsafeName instead of being passed over.
        if (folded(lastPart(entry)) != wanted) {
            continue;
        }
        if (!plainName(entry)) {
            result.failure = Failure::UnsafeName;
            return result;
        }
        if (found) {
            result.failure = Failure::Ambiguous;
            return result;
        }
        found = static_cast<zip_uint64_t>(i);
    }
    if (!found) {
        result.failure = Failure::NotFound;
        return result;
    }

    zip_stat_t stat;
    zip_stat_init(&stat);
    // The sizes may be used only when their valid bits are set; the checks below depend on both.
    if (zip_stat_index(zip.get(), *found, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
        (stat.valid & ZIP_STAT_COMP_SIZE) == 0) {
        result.failure = Failure::Damaged;
        return result;
    }
    if (stat.size > freeSpace(folder)) {
        result.failure = Failure::NoSpace;
        return result;
    }
    // With the default limits, 100,000,000 bytes packed into 100,000 are refused, as 800 times
    // 100,000 is 80,000,000; at 16 MiB or less the ratio is not looked at. Multiplying avoids a
    // division by a compressed size of 0.
    if (stat.size > limits.ratioFloor &&
        static_cast<double>(stat.size) > limits.maxRatio * static_cast<double>(stat.comp_size)) {
        result.failure = Failure::Ratio;
        return result;
    }
    // The file takes the spelling the caller asked for, not the one in the archive.
    const std::string path = (std::filesystem::path(folder) / std::string(name)).string();
    result.failure = copyEntry(zip.get(), *found, stat.size, path, result.bytes);
    if (result.failure == Failure::None) {
        result.path = path;
    }
    return result;
}

PrivateFolder::PrivateFolder() {
    std::error_code failed;
    const std::filesystem::path base = std::filesystem::temp_directory_path(failed);
    if (failed) {
        return;
    }
    // mkdtemp replaces the X's in place, so it needs this writable string, which then holds the
    // real folder name.
    std::string pattern = (base / "korvelan-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern; // mkdtemp makes the folder with mode 0700
    }
}

// Paths returned for files extracted here stop being valid now. The error_code form keeps a failed
// removal from throwing out of the destructor.
PrivateFolder::~PrivateFolder() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

} // namespace korvelan::archive
