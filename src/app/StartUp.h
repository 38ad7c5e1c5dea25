// The steps of the program's start-up that need no window: the data folder from the command
// line, the version file, the files the frame keeps open, the logged-in user's master flag,
// and the texts of the frame's caption and status zones.
#pragma once

#include "dictionary/Layouts.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::runtime {
class Process;
class Thread;
} // namespace korvelan::runtime

namespace korvelan::app {

// The frame procedure's name: its error-manager name and its section in the settings file.
inline constexpr std::string_view MainName = "Main";

// The value of the command-line parameter Path ("Path=/some/folder", the name matched
// without regard to case) without trailing blanks and without the quotes it may be given in
// (Path="/some folder"); empty when no argument gives it. The first argument (the program)
// is not looked at.
std::string pathArgument(const std::vector<std::string>& arguments);

// Sets the data folder ("Dat" under the working folder when folder is blank) and builds
// every file name from it. A data folder that does not exist yet is created, so that a
// first start can create its record files in it.
void prepareDataFolder(runtime::Process& process, const std::string& folder);

// The version file at start-up: when it does not exist it is created and stamped with the
// program's version in one record. An existing file is left as it is, also when it cannot
// be opened (the version check reports it). Opened while others may only read, so two
// stations starting at once on an empty folder stamp it once.
void stampVersionFile(runtime::Thread& thread);

// The files the frame keeps open from its set-up to its clean-up: the rights and version
// files, and the user file it reads the master flag from. Closed in reverse order.
class FrameFiles {
public:
    explicit FrameFiles(runtime::Thread& thread) : thread_(thread) {}
    ~FrameFiles() { close(); }
    FrameFiles(const FrameFiles&) = delete;
    FrameFiles& operator=(const FrameFiles&) = delete;

    // The rights and version files through their relation objects. False when one cannot be
    // opened (the access layer has said why).
    bool openRightsAndVersion();
    // Fetches the logged-in user by the id key and sets the process's master flag from the
    // record; a user that cannot be read is no master. Returns the flag.
    bool readMasterFlag();
    void close();

private:
    runtime::Thread& thread_;
    std::vector<dictionary::FileId> opened_; // in the order opened
};

// The frame's caption: "Korvelan - " and the data folder without trailing blanks.
std::string frameCaption(std::string_view dataFolder);

// The day names of the status bar, nine characters each with trailing blanks; the day
// number modulo 7 indexes them (day 4, 1 January 1801, was a Thursday).
inline constexpr std::array<std::string_view, 7> DayNames{
    "Sunday   ", "Monday   ", "Tuesday  ", "Wednesday", "Thursday ", "Friday   ", "Saturday "};

// Status zone 2: a fixed text, three blanks and "Versiyon [3.01.007]".
std::string versionZoneText();
// Status zone 4: the day name without its trailing blanks, ", " and the date in the long
// English form ("Thursday, January 01, 1801").
std::string dayZoneText(std::int32_t dayNumber);
// Status zone 5: the time of day in hours and minutes with AM or PM ("05:05PM"); the time
// in hundredths of a second since midnight.
std::string timeZoneText(std::int32_t hundredths);

} // namespace korvelan::app
