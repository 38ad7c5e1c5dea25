// The private-profile settings file: "[Section]" lines and "key=value" entries in a
// plain text file, read by section and key. The program keeps window positions, list
// zooms, the last user and the printer in it; one object serves every thread.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::ini {

// The settings file's name in the working folder.
inline constexpr std::string_view DefaultFileName = "korvelan.INI";
// What an absent entry reads as.
inline constexpr std::string_view UnknownValue = "---Unknown---";
// The section that lists the others, and its entry. Sectors holds the names of every
// other section in file order, joined by commas ("Main,User,Printer"); it is rewritten
// with each write, so it is never out of date after a change through this class. The
// index section is first added after the others, and new sections go in before it.
inline constexpr std::string_view IndexSection = "__Dont_Touch_Me__";
inline constexpr std::string_view SectorsKey = "Sectors";

// The outcome of a change. When ok is false, error says why and neither the file nor
// the values held in memory changed.
struct Outcome {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

// The settings file, loaded when the object is made and written whole after every change:
// a new file is written beside it, flushed to disk and renamed over the old one, so a
// crash leaves either the old file or the new one, never a mix. Other instances of the
// program in the same folder share the file: a change is made to the file as it is on
// disk at that moment, under a lock on the file that every instance takes for its changes,
// so it changes only the entry it is about and keeps what the others wrote meanwhile; the
// object then holds the file as written.
//
// Sections and keys match without regard to ASCII case and keep the case they were first
// written with; their order is kept, and so are comment and blank lines. Blanks around
// section names, keys and values are not part of them. A line "key=value" splits at its
// first '=', so keys may hold ':' ("sz::Browse:1_Zoom"). Values are UTF-8; the file is
// written in UTF-8, and a file that is not valid UTF-8 is read as Windows-1254.
// Every member may be called from any thread.
class Settings {
public:
    // Loads the file; a file that does not exist yet is an empty one. A file that
    // exists but cannot be read makes every later change fail rather than overwrite it.
    explicit Settings(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }

    // The value of an entry, or UnknownValue / defaultValue when it is absent.
    std::string get(std::string_view section, std::string_view key) const;
    std::string get(std::string_view section, std::string_view key,
                    std::string_view defaultValue) const;

    // Sets an entry, adding it (and its section) when absent, and writes the file.
    // Refused: an empty section or key, a section holding ']' or ',', a key holding '='
    // or starting with '[' or ';', line breaks or zero bytes anywhere, and the Sectors
    // entry, which this class keeps itself.
    Outcome set(std::string_view section, std::string_view key, std::string_view value);

    // Removes an entry / a whole section and writes the file; removing what is absent
    // succeeds and writes nothing. The index section cannot be removed.
    Outcome remove(std::string_view section, std::string_view key);
    Outcome removeSection(std::string_view section);

private:
    // One line of the file as loaded or written. Entry lines keep their text as read
    // until they are changed, so an untouched line is written back exactly.
    struct Line {
        enum class Kind { Other, Entry } kind = Kind::Other;
        std::string text;  // the line as it stands in the file
        std::string key;   // Entry only: the key, blanks removed
        std::string value; // Entry only: the value, blanks removed
    };
    struct Section {
        std::string name;        // as first written
        std::string header;      // the "[name]" line as it stands in the file
        std::vector<Line> lines; // entries, comments and blank lines, in order
    };

    struct Contents {
        std::vector<Line> preamble; // lines before the first section
        std::vector<Section> sections;
    };
    // A change to the contents; false when it found nothing to change.
    using Change = std::function<bool(Contents&)>;

    // Reads the file; an absent file reads as empty. Empty when read, else why not.
    static std::string read(const std::filesystem::path& file, Contents& contents);
    // The first section of that name; nullptr when there is none.
    static Section* findSection(std::vector<Section>& sections, std::string_view name);
    static const Section* findSection(const std::vector<Section>& sections, std::string_view name);
    // Brings the Sectors entry up to date.
    static void updateIndex(std::vector<Section>& sections);
    static std::string render(const Contents& contents);
    // Under the lock file: reads the file as it is now, makes the change on it and writes
    // it when the change changed something; the object then holds what the file holds.
    // When anything fails, neither the file nor the object changed.
    Outcome apply(const Change& change);

    std::filesystem::path file_;
    std::string loadError_;    // why an existing file could not be read; empty if read
    mutable std::mutex mutex_; // guards everything below
    Contents contents_;
};

} // namespace korvelan::ini
