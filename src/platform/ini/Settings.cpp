// The settings file: parsing its lines, keeping the Sectors index, and replacing the
// file atomically (new file beside it, fsync, rename, fsync of the folder) under a lock
// shared with the other instances, each change made to the file as it is on disk.

#include "platform/ini/Settings.h"

#include "platform/text/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace korvelan::ini {

namespace {

namespace fs = std::filesystem;

// Cuts blanks and tabs only, not '\r', and gives an empty view for a text of nothing else. The
// result points into the caller's characters, so it must not outlive them.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Folds 'A' to 'Z' without the locale. Bytes of multi-byte UTF-8 characters lie above that range
// and pass unchanged, so "Ç" and "ç" stay different names.
char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    // Folding replaces one byte by one byte, so names of different length cannot match.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        // Bounds of the first continuation byte. Some lead bytes narrow them below; later
        // continuation bytes take the full 0x80 to 0xBF.
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            // After 0xE0 a byte below 0xA0 would be an overlong form; after 0xED a byte above 0x9F
            // would be a surrogate (U+D800 would be ED A0 80).
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            // After 0xF0 a byte below 0x90 would be overlong; after 0xF4 a byte above 0x8F would
            // pass U+10FFFF.
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The character needs extra + 1 bytes. With 2 bytes left and extra = 2 the text ends
        // inside it, and the loop below would read past the end.
        if (s.size() - i <= extra) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

// The file's bytes as UTF-8 text: UTF-8 (a leading byte-order mark dropped), or else
// Windows-1254 as the program's older files and Windows editors write it.
std::string decode(std::string bytes) {
    // The choice covers the whole file: one invalid sequence makes all of it Windows-1254. Pure
    // ASCII is valid UTF-8 and is kept as it is.
    if (!isValidUtf8(bytes)) {
        return text::toUtf8(bytes);
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        // Left in place, the mark would stand before a '[' on the first line and keep it from
        // being seen as a section.
        bytes.erase(0, 3);
    }
    return bytes;
}

bool hasControl(std::string_view s) {
    // The length is given because the set itself holds a zero byte, at which a plain C string
    // would end.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

std::string errnoText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

// Writes content to a new file beside target and renames it over target. The new file
// has a name of its own (process id and a random part), so writers in other processes
// and temporary files left by an earlier crash never collide with it.
Outcome replaceFile(const fs::path& target, const std::string& content) {
    mode_t mode = 0666; // narrowed by the umask, as for any new file
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        // The rename puts a new file in the old one's place, so the old permission bits are asked
        // for when creating it.
        mode = st.st_mode & 0777;
    }

    std::random_device random;
    fs::path temp;
    int fd = -1;
    // O_EXCL refuses a name already taken, and the next pass draws another random part. Any other
    // error ends the loop, since a new name would not cure it.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        std::ostringstream name;
        name << target.filename().string() << ".tmp-" << ::getpid() << '-' << std::hex << random();
        // Same folder as the target, so the rename stays within one file system, where it can
        // replace the file in one step.
        temp = target.parent_path() / name.str();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return {false, "cannot create " + temp.string() + ": " + errnoText(errno)};
    }

    const auto fail = [&](const std::string& what) {
        // Saved first, because close and unlink may overwrite errno before the message is built.
        const int code = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temp.c_str());
        return Outcome{false, what + " " + temp.string() + ": " + errnoText(code)};
    };

    std::size_t done = 0;
    while (done < content.size()) {
        // write may take only part of the bytes; done moves on by what was taken and the loop
        // sends the rest. An interrupted call is repeated.
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail("cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on a file whose contents never arrived.
    if (::fsync(fd) != 0) {
        return fail("cannot flush");
    }
    const int closed = ::close(fd);
    // Cleared even when close failed, so that fail does not close the number again; another thread
    // may have been given it by then.
    fd = -1;
    if (closed != 0) {
        return fail("cannot close");
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        return fail("cannot rename to " + target.string() + ":");
    }

    // The rename itself reaches the disk with the folder; the file is already whole, so
    // a failure here loses nothing that was not written.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

// Writes no blanks around '='. With a trimmed key that holds no '=' and a trimmed value, loading
// the line gives back the same pair.
std::string entryText(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;
    return line;
}

} // namespace

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    loadError_ = read(file_, contents_);
}

std::string Settings::read(const std::filesystem::path& file, Contents& contents) {
    contents = {};
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        return {};
    }
    if (ec || status.type() != fs::file_type::regular) {
        return file.string() + " exists but is not a readable file";
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        return "cannot read " + file.string();
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return "cannot read " + file.string();
    }

    const std::string content = decode(std::move(bytes));
    std::vector<Section>& sections = contents.sections;
    std::size_t start = 0;
    while (start < content.size()) {
        auto end = content.find('\n', start);
        if (end == std::string::npos) {
            end = content.size();
        }
        std::string_view raw(content.data() + start, end - start);
        start = end + 1;
        if (raw.ends_with('\r')) {
            raw.remove_suffix(1);
        }

        const std::string_view t = trim(raw);
        const auto close = t.find(']');
        if (t.starts_with('[') && close != t.npos) {
            sections.push_back({std::string(trim(t.substr(1, close - 1))), std::string(raw), {}});
            continue;
        }
        Line line{Line::Kind::Other, std::string(raw), {}, {}};
        const auto eq = t.find('=');
        if (!sections.empty() && !t.starts_with(';') && eq != t.npos && eq > 0) {
            line.kind = Line::Kind::Entry;
            line.key = trim(t.substr(0, eq));
            line.value = trim(t.substr(eq + 1));
        }
        (sections.empty() ? contents.preamble : sections.back().lines).push_back(std::move(line));
    }
    return {};
}

Settings::Section* Settings::findSection(std::vector<Section>& sections, std::string_view name) {
    for (auto& s : sections) {
        if (sameName(s.name, name)) {
            return &s;
        }
    }
    return nullptr;
}

const Settings::Section* Settings::findSection(const std::vector<Section>& sections,
                                               std::string_view name) {
    return findSection(const_cast<std::vector<Section>&>(sections), name);
}

std::string Settings::get(std::string_view section, std::string_view key) const {
    return get(section, key, UnknownValue);
}

std::string Settings::get(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const {
    section = trim(section);
    key = trim(key);
    std::lock_guard lock(mutex_);
    if (const Section* s = findSection(contents_.sections, section)) {
        for (const auto& line : s->lines) {
            if (line.kind == Line::Kind::Entry && sameName(line.key, key)) {
                return line.value;
            }
        }
    }
    return std::string(defaultValue);
}

namespace {

// Why a section name cannot be written, or empty when it can.
std::string sectionError(std::string_view section) {
    if (section.empty()) {
        return "settings: the section name is empty";
    }
    // On the next load a ']' would end the name early, and a ',' would look like two names in the
    // Sectors list.
    if (hasControl(section) || section.find_first_of("],") != section.npos) {
        return "settings: the section name \"" + std::string(section) +
               "\" holds a line break, a zero byte, ']' or ','";
    }
    return {};
}

std::string keyError(std::string_view section, std::string_view key) {
    if (key.empty()) {
        return "settings: the key in section \"" + std::string(section) + "\" is empty";
    }
    // Such a key would not load as the same entry: '=' moves the split, ';' makes a comment, and
    // '[' can make a section line.
    if (hasControl(key) || key.find('=') != key.npos || key.starts_with('[') ||
        key.starts_with(';')) {
        return "settings: the key \"" + std::string(key) +
               "\" holds a line break, a zero byte or '=', or starts with '[' or ';'";
    }
    // Only this pair is reserved; a key of the same name in another section is an ordinary entry.
    if (sameName(section, IndexSection) && sameName(key, SectorsKey)) {
        return "settings: the entry " + std::string(SectorsKey) +
               " is kept by the settings file itself";
    }
    return {};
}

} // namespace

Outcome Settings::set(std::string_view section, std::string_view key, std::string_view value) {
    section = trim(section);
    key = trim(key);
    value = trim(value);
    std::string error = sectionError(section);
    if (error.empty()) {
        error = keyError(section, key);
    }
    if (error.empty() && hasControl(value)) {
        error =
            "settings: the value of \"" + std::string(key) + "\" holds a line break or a zero byte";
    }
    if (!error.empty()) {
        return {false, error};
    }
    return apply([&](Contents& contents) {
        std::vector<Section>& sections = contents.sections;
        Section* s = findSection(sections, section);
        if (s == nullptr) {
            // At the end, but before the index when that is last, so it stays last.
            auto at = sections.end();
            if (!sections.empty() && sameName(sections.back().name, IndexSection)) {
                --at;
            }
            s = &*sections.insert(
                at, Section{std::string(section), "[" + std::string(section) + "]", {}});
        }
        for (auto& line : s->lines) {
            if (line.kind == Line::Kind::Entry && sameName(line.key, key)) {
                if (line.value == value) {
                    return false;
                }
                line.value = value;
                line.text = entryText(line.key, value);
                return true;
            }
        }
        // After the section's last non-blank line, so blank lines that part it from the
        // next section stay where they are.
        auto at = s->lines.end();
        while (at != s->lines.begin() && trim(std::prev(at)->text).empty()) {
            --at;
        }
        s->lines.insert(at, Line{Line::Kind::Entry, entryText(key, value), std::string(key),
                                 std::string(value)});
        return true;
    });
}

Outcome Settings::remove(std::string_view section, std::string_view key) {
    section = trim(section);
    key = trim(key);
    if (sameName(section, IndexSection) && sameName(key, SectorsKey)) {
        return {false, keyError(section, key)};
    }
    return apply([&](Contents& contents) {
        Section* s = findSection(contents.sections, section);
        // Every line of that key goes, so that a second copy of it cannot show through.
        return s != nullptr && std::erase_if(s->lines, [&](const Line& line) {
                                   return line.kind == Line::Kind::Entry && sameName(line.key, key);
                               }) > 0;
    });
}

Outcome Settings::removeSection(std::string_view section) {
    section = trim(section);
    if (sameName(section, IndexSection)) {
        return {false, "settings: the section " + std::string(IndexSection) +
                           " is kept by the settings file itself"};
    }
    return apply([&](Contents& contents) {
        return std::erase_if(contents.sections,
                             [&](const Section& s) { return sameName(s.name, section); }) > 0;
    });
}

namespace {

// An exclusive lock on the settings file itself while it lives; the holder is the only
// instance that changes the file. A change replaces the file, so the lock is taken on the
// file the name leads to once it is held: a waiter that got the lock on a file replaced
// meanwhile tries again on the new one. A missing file is made empty to carry the lock.
class ChangeLock {
public:
    explicit ChangeLock(const fs::path& name) {
        for (;;) {
            fd_ = ::open(name.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
            if (fd_ < 0) {
                error_ = "cannot open " + name.string() + ": " + errnoText(errno);
                return;
            }
            int locked = 0;
            while ((locked = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
            }
            if (locked != 0) {
                error_ = "cannot lock " + name.string() + ": " + errnoText(errno);
                return;
            }
            struct stat byName {};
            struct stat byHandle {};
            if (::stat(name.c_str(), &byName) == 0 && ::fstat(fd_, &byHandle) == 0 &&
                byName.st_ino == byHandle.st_ino && byName.st_dev == byHandle.st_dev) {
                return;
            }
            ::close(fd_);
        }
    }
    ~ChangeLock() {
        if (fd_ >= 0) {
            ::close(fd_); // drops the lock
        }
    }
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;

    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

} // namespace

Outcome Settings::apply(const Change& change) {
    std::lock_guard lock(mutex_);
    if (!loadError_.empty()) {
        return {false, loadError_};
    }
    ChangeLock changing(file_);
    if (!changing.error().empty()) {
        return {false, changing.error()};
    }
    // What the other instances wrote since this one last read the file is kept.
    Contents contents;
    if (std::string error = read(file_, contents); !error.empty()) {
        return {false, error};
    }
    if (!change(contents)) {
        contents_ = std::move(contents);
        return {};
    }
    updateIndex(contents.sections);
    Outcome written = replaceFile(file_, render(contents));
    if (written) {
        contents_ = std::move(contents);
    }
    return written;
}

void Settings::updateIndex(std::vector<Section>& sections) {
    std::string sectors;
    for (const auto& s : sections) {
        if (sameName(s.name, IndexSection)) {
            continue;
        }
        bool listed = false;
        for (const auto& earlier : sections) {
            if (&earlier == &s) {
                break;
            }
            listed = listed || sameName(earlier.name, s.name);
        }
        if (!listed) {
            sectors += (sectors.empty() ? "" : ",") + s.name;
        }
    }

    Section* index = findSection(sections, IndexSection);
    if (index == nullptr) {
        sections.push_back({std::string(IndexSection), "[" + std::string(IndexSection) + "]", {}});
        index = &sections.back();
    }
    Line* entry = nullptr;
    for (auto& line : index->lines) {
        if (line.kind == Line::Kind::Entry && sameName(line.key, SectorsKey)) {
            entry = &line;
            break;
        }
    }
    if (entry == nullptr) {
        index->lines.insert(index->lines.begin(),
                            Line{Line::Kind::Entry, entryText(SectorsKey, sectors),
                                 std::string(SectorsKey), sectors});
    } else if (entry->value != sectors) {
        entry->value = sectors;
        entry->text = entryText(entry->key, sectors);
    }
}

std::string Settings::render(const Contents& contents) {
    std::string out;
    for (const auto& line : contents.preamble) {
        out += line.text;
        out += '\n';
    }
    for (const auto& s : contents.sections) {
        out += s.header;
        out += '\n';
        for (const auto& line : s.lines) {
            out += line.text;
            out += '\n';
        }
    }
    return out;
}

} // namespace korvelan::ini
