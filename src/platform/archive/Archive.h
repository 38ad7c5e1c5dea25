// Extraction of one named entry from a zip archive (libzip) into a private temporary folder.
// Archives come from other machines, so an entry is taken only under a plain name, is
// checked against the free space and a compression ratio before a byte is written, and is
// never written over an existing file or through a link.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::archive {

enum class Failure {
    None,
    CannotOpen,  // the archive cannot be opened or is not a zip archive
    NotFound,    // no entry carries the name asked for
    UnsafeName,  // the entry asked for sits under a folder, "..", or an absolute path
    Ambiguous,   // two entries carry the name (in different case)
    NoSpace,     // the entry is larger than the free space of the folder
    Ratio,       // the entry expands beyond the ratio allowed to its compressed size
    Damaged,     // the entry cannot be read, is encrypted, or is longer than it says
    CannotWrite, // the extracted file cannot be created or written in the folder
};

// What an extraction may expand to. An entry whose size exceeds ratio times its compressed
// size is refused once it is above the floor (a small file of blanks compresses beyond any
// ratio). A transfer file of near-identical asset records deflates to about 450:1; deflate
// cannot pass about 1,030:1, which a bomb of one repeated byte comes close to.
struct Limits {
    double maxRatio = 800;
    std::uint64_t ratioFloor = 16u << 20;
};

struct Extracted {
    Failure failure = Failure::None;
    std::string path; // the extracted file, when failure is None
    std::uint64_t bytes = 0;
};

// Extracts the one entry of the archive whose name equals name without regard to case
// (the name alone: an entry under a folder is refused, whatever its last part) into the
// folder, as the file folder/name. The folder must exist; nothing outside it is written, and
// a partly written file is removed again.
Extracted extractEntry(const std::string& archivePath, std::string_view name,
                       const std::string& folder, const Limits& limits = {});

// True for a name that is a single plain file name: not empty, no '/' or '\\', not "." or
// "..", no drive letter, no control byte.
bool plainName(std::string_view name);

// A folder of the system's temporary folder readable by this user only (mode 0700), made
// for one extraction and removed with everything in it when the object goes.
class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace korvelan::archive
