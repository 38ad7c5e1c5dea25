// The settings file: entries written and read back through the file, ASCII-folded names,
// order and untouched lines kept, the Sectors index, several threads and instances writing,
// atomic replacement and Windows-1254 files.

#include "platform/ini/Settings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace korvelan::ini {
namespace {

namespace fs = std::filesystem;

// Exercises Settings on real files, each test in its own temporary folder. Entries go in through
// set, remove and removeSection, or as raw bytes through writeFile, and come out through get,
// through another Settings opened on the same path, or as raw bytes through readFile. A reload
// matters because an instance answers from what it holds, while a new one shows what reached the
// disk. Both byte helpers use binary mode, so line endings and Windows-1254 bytes arrive
// unchanged. folderContents lets a test show that no extra file stayed behind.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, destroyed at the end of the statement. That flushes and closes the
// file, so the bytes are there before a Settings opens it.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A directory iterator promises no order, so the names are sorted to let tests compare the whole
// list with a literal one.
std::vector<std::string> folderContents(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Entry {
    std::string section;
    std::string key;
    std::string value;
};

TEST(Settings, EveryEntryKindSurvivesAReload) {
    testing::TempDir dir;
    const std::string path = dir.file(std::string(DefaultFileName));
    // Name stands under both User and Printer, so a lookup that ignored the section would return
    // the wrong one. The list also covers a negative number, an empty value and a value holding
    // the file's own punctuation.
    const std::vector<Entry> entries = {
        {"KorvelanListesi", "Maximize", "0"},
        {"KorvelanListesi", "Minimize", "0"},
        {"KorvelanListesi", "XPos", "-12"},
        {"KorvelanListesi", "YPos", "40"},
        {"KorvelanListesi", "Width", "640"},
        {"KorvelanListesi", "Height", "480"},
        {"KorvelanListesi", "sz::Browse:1_Zoom", "2"},
        {"KulUserList", "sz::List:2_Zoom", "1"},
        {"KulUserList", "sz::List_Zoom", "3"},
        {"User", "Name", "KORVELAN"},
        {"Printer", "Name", "İŞÇİ Yazıcısı"},
        {"Main", "Empty", ""},
        {"Main", "Odd", "a=b; [c]"},
    };
    {
        // The block ends this instance's life before the reload, so the second one can take the
        // entries from the file alone.
        Settings s(path);
        for (const auto& e : entries) {
            ASSERT_TRUE(s.set(e.section, e.key, e.value)) << e.key;
            EXPECT_EQ(s.get(e.section, e.key), e.value);
        }
    }
    Settings reloaded(path);
    for (const auto& e : entries) {
        EXPECT_EQ(reloaded.get(e.section, e.key), e.value) << e.section << "/" << e.key;
    }
    // Keys keep their colons and the line splits at the first '='.
    const std::string bytes = readFile(path);
    // The line breaks on both sides make the search match a whole line, not the tail of a longer
    // key or the start of a longer value.
    EXPECT_NE(bytes.find("\nsz::Browse:1_Zoom=2\n"), std::string::npos);
    // The line splits into the key Odd and the value "a=b; [c]": inside a value, ';' starts no
    // comment and '[' no section.
    EXPECT_NE(bytes.find("\nOdd=a=b; [c]\n"), std::string::npos);
    EXPECT_NE(bytes.find("\nName=İŞÇİ Yazıcısı\n"), std::string::npos); // UTF-8 on disk
}

TEST(Settings, AbsentEntryReadsUnknownOrTheDefault) {
    testing::TempDir dir;
    Settings s(dir.file("korvelan.INI"));
    ASSERT_TRUE(s.set("Main", "XPos", "10"));
    // The literal here and the constant on the next check pin the text of UnknownValue, so
    // changing the constant fails the test.
    EXPECT_EQ(s.get("Main", "YPos"), "---Unknown---");
    EXPECT_EQ(s.get("Nowhere", "XPos"), UnknownValue);
    EXPECT_EQ(s.get("Main", "YPos", "0"), "0");
    EXPECT_EQ(s.get("Main", "XPos", "0"), "10");
    // Opening a path with no file is no error; it reads as a file without entries.
    EXPECT_EQ(Settings(dir.file("missing.INI")).get("User", "Name"), UnknownValue);
}

TEST(Settings, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
    testing::TempDir dir;
    const std::string path = dir.file("korvelan.INI");
    Settings s(path);
    ASSERT_TRUE(s.set("KorvelanListesi", "sz::Browse:1_Zoom", "1"));
    ASSERT_TRUE(s.set("KORVELANLISTESI", "SZ::BROWSE:1_ZOOM", "4"));
    EXPECT_EQ(s.get("korvelanlistesi", "sz::browse:1_zoom"), "4");
    // Comparing the whole file shows that the second set changed the one line in place, adding
    // neither a key nor a section. The index section was written by the class itself, after the
    // caller's section.
    EXPECT_EQ(readFile(path), "[KorvelanListesi]\nsz::Browse:1_Zoom=4\n"
                              "[__Dont_Touch_Me__]\nSectors=KorvelanListesi\n");
}

TEST(Settings, OrderCommentsAndUntouchedLinesAreKept) {
    testing::TempDir dir;
    const std::string path = dir.file("korvelan.INI");
    writeFile(path, "; written by hand\r\n"
                    "[Main]\r\n"
                    "XPos = 5\r\n"
                    "; keep me\r\n"
                    "YPos=6\r\n"
                    "\r\n"
                    "[User]\r\n"
                    "  Name  =  AHMET  \r\n");
    Settings s(path);
    // Blanks around the key and the value are not part of them: "XPos = 5" reads as "5", although
    // the line keeps its spaces on disk.
    EXPECT_EQ(s.get("Main", "XPos"), "5");
    EXPECT_EQ(s.get("User", "Name"), "AHMET");
    ASSERT_TRUE(s.set("Main", "Width", "800"));
    ASSERT_TRUE(s.set("Main", "YPos", "7"));
    ASSERT_TRUE(s.set("Printer", "Name", "BARKOD"));
    // A changed entry is rewritten as plain "YPos=7", while untouched lines keep their spacing and
    // lose just the carriage return. The new Width goes after the last entry of its section,
    // before the blank line, not after it. Printer follows the last section, and the index comes
    // at the end, listing the names in file order.
    EXPECT_EQ(readFile(path), "; written by hand\n"
                              "[Main]\n"
                              "XPos = 5\n"
                              "; keep me\n"
                              "YPos=7\n"
                              "Width=800\n"
                              "\n"
                              "[User]\n"
                              "  Name  =  AHMET  \n"
                              "[Printer]\n"
                              "Name=BARKOD\n"
                              "[__Dont_Touch_Me__]\n"
                              "Sectors=Main,User,Printer\n");
}

TEST(Settings, SectorsFollowsAddedAndRemovedSections) {
    testing::TempDir dir;
    const std::string path = dir.file("korvelan.INI");
    Settings s(path);
    ASSERT_TRUE(s.set("Main", "XPos", "1"));
    EXPECT_EQ(s.get(IndexSection, SectorsKey), "Main");
    ASSERT_TRUE(s.set("KvlHesabi", "XPos", "2"));
    ASSERT_TRUE(s.set("main", "YPos", "3")); // no new section
    EXPECT_EQ(s.get(IndexSection, SectorsKey), "Main,KvlHesabi");
    ASSERT_TRUE(s.removeSection("MAIN"));
    EXPECT_EQ(s.get("Main", "XPos"), UnknownValue);
    // A new instance shows that the index on disk lost the name too. Its own section and key also
    // match without case.
    EXPECT_EQ(Settings(path).get("__dont_touch_me__", "sectors"), "KvlHesabi");

    // The index is the class's own: it refuses to be written or removed by hand.
    EXPECT_FALSE(s.set(IndexSection, SectorsKey, "Main"));
    EXPECT_FALSE(s.remove(IndexSection, SectorsKey));
    EXPECT_FALSE(s.removeSection(IndexSection));
    EXPECT_EQ(s.get(IndexSection, SectorsKey), "KvlHesabi");
}

TEST(Settings, RemovedEntryIsGoneFromTheFile) {
    testing::TempDir dir;
    const std::string path = dir.file("korvelan.INI");
    // The duplicate key, spelled two ways, is written by hand because set would have changed the
    // first line instead of adding a second.
    writeFile(path, "[Main]\nXPos=1\nxpos=2\nYPos=3\n");
    Settings s(path);
    ASSERT_TRUE(s.remove("Main", "XPOS"));
    // Removing something absent counts as success, whether the key or the whole section is
    // missing: the wanted state already holds.
    ASSERT_TRUE(s.remove("Main", "Absent"));
    ASSERT_TRUE(s.remove("Absent", "XPos"));
    Settings reloaded(path);
    EXPECT_EQ(reloaded.get("Main", "XPos"), UnknownValue); // the second copy went too
    EXPECT_EQ(reloaded.get("Main", "YPos"), "3");
}

TEST(Settings, BadNamesAndValuesAreRefusedAndChangeNothing) {
    testing::TempDir dir;
    const std::string path = dir.file("korvelan.INI");
    Settings s(path);
    ASSERT_TRUE(s.set("Main", "XPos", "1"));
    // The bytes are kept so that the final comparison catches a refused call that still rewrote
    // the file.
    const std::string before = readFile(path);
    // Each entry would be misread once on disk. A ']' ends the section header early, and a comma
    // would make "A,B" two names in Sectors. The key "X=Pos" would read back as X with the value
    // "Pos=1". A leading '[' or ';' turns the entry into a header or a comment, and a line break
    // in a value starts a new line, here a section. The last key is built with an explicit length,
    // as a plain literal would stop at the zero byte.
    const std::vector<Entry> bad = {
        {"", "XPos", "1"},
        {"  ", "XPos", "1"},
        {"Ma]in", "XPos", "1"},
        {"A,B", "XPos", "1"},
        {"Main", "", "1"},
        {"Main", "X=Pos", "1"},
        {"Main", "[XPos]", "1"},
        {"Main", ";XPos", "1"},
        {"Main", "XPos", "1\n[Evil]"},
        {"Main", "XPos", "1\r2"},
        {"Main", std::string("X\0", 2), "1"},
    };
    for (const auto& e : bad) {
        const Outcome o = s.set(e.section, e.key, e.value);
        EXPECT_FALSE(o) << e.section << "/" << e.key;
        EXPECT_FALSE(o.error.empty());
    }
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(s.get("Main", "XPos"), "1");
}

TEST(Settings, TwoThreadsWritingAtOnceLoseNothing) {
    testing::TempDir dir;
    const std::string path = dir.file("korvelan.INI");
    Settings s(path);
    constexpr int perThread = 60;
    // The lambda holds s by reference, so both threads must be joined before s goes out of scope.
    // Each thread writes its own section, but both go through one instance and one file.
    const auto writer = [&](const std::string& section) {
        for (int i = 0; i < perThread; ++i) {
            EXPECT_TRUE(s.set(section, "sz::Key:" + std::to_string(i), std::to_string(i * 7)));
        }
    };
    std::thread a(writer, "ThreadA");
    std::thread b(writer, "ThreadB");
    a.join();
    b.join();

    Settings reloaded(path);
    for (const char* section : {"ThreadA", "ThreadB"}) {
        for (int i = 0; i < perThread; ++i) {
            EXPECT_EQ(reloaded.get(section, "sz::Key:" + std::to_string(i)), std::to_string(i * 7));
        }
    }
    const std::string sectors = reloaded.get(IndexSection, SectorsKey);
    // Either thread may create its section first, so both orders are right; a missing or doubled
    // name is not.
    EXPECT_TRUE(sectors == "ThreadA,ThreadB" || sectors == "ThreadB,ThreadA") << sectors;
    EXPECT_EQ(folderContents(dir.path()), std::vector<std::string>{"korvelan.INI"});
}

TEST(Settings, TwoInstancesSharingTheFileKeepEachOthersEntries) {
    testing::TempDir dir;
    const std::string path = dir.file("korvelan.INI");
    writeFile(path, "[Main]\nXPos=1\n");
    // Both instances are opened before either writes. If a set stored just what its own instance
    // had loaded, it would drop the entries the other added since.
    Settings first(path);
    Settings second(path);
    ASSERT_TRUE(second.set("User", "Name", "AHMET"));
    ASSERT_TRUE(first.set("Printer", "Name", "BARKOD"));
    ASSERT_TRUE(second.set("Main", "XPos", "2"));
    // A removal and a change of an entry the other one wrote meanwhile.
    ASSERT_TRUE(first.remove("User", "Name"));
    ASSERT_TRUE(second.set("User", "Name", "CEM"));

    Settings reloaded(path);
    EXPECT_EQ(reloaded.get("User", "Name"), "CEM");
    EXPECT_EQ(reloaded.get("Printer", "Name"), "BARKOD");
    EXPECT_EQ(reloaded.get("Main", "XPos"), "2");
    // User still stands before Printer, so removing its last entry left the section in place. Had
    // the section gone too, the later set would have added it again after Printer.
    EXPECT_EQ(reloaded.get(IndexSection, SectorsKey), "Main,User,Printer");
    // An instance holds the file as it last wrote it.
    EXPECT_EQ(second.get("Printer", "Name"), "BARKOD");
}

TEST(Settings, TwoProcessesWritingAtOnceLoseNothing) {
    testing::TempDir dir;
    const std::string path = dir.file("korvelan.INI");
    constexpr int perProcess = 80;
    // The pipe is a starting gate. Each child blocks in read until no write end is open anywhere,
    // and nothing is ever written to it.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t children[2];
    const char* sections[2] = {"StationA", "StationB"};
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // The child inherits its own copy of the write end. Left open, it would keep the pipe
            // from reporting its end, and the read below would wait forever.
            close(gate[1]);
            char go = 0;
            (void)!read(gate[0], &go, 1);
            // The instance is made after the fork and the gate, so the processes share the file
            // and no memory.
            Settings s(path);
            int failed = 0;
            for (int i = 0; i < perProcess; ++i) {
                failed += !s.set(sections[c], "Key" + std::to_string(i), std::to_string(i));
                // Both processes also add to one common section, under keys such as StationA0 and
                // StationB0, so a lost update shows even where they edit the same place.
                failed += !s.set("Shared", std::string(sections[c]) + std::to_string(i), "x");
            }
            // _exit ends the child without returning into the test runner or running the exit
            // handlers copied from the parent. The status carries the result, since failures
            // recorded in a child would not reach the parent.
            _exit(failed == 0 ? 0 : 1);
        }
    }
    close(gate[0]);
    close(gate[1]); // both start at once
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // The exit status has a meaning only after a normal exit, so that is checked first; a
        // child killed by a signal fails here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Settings reloaded(path);
    for (const char* section : sections) {
        for (int i = 0; i < perProcess; ++i) {
            EXPECT_EQ(reloaded.get(section, "Key" + std::to_string(i)), std::to_string(i));
            EXPECT_EQ(reloaded.get("Shared", std::string(section) + std::to_string(i)), "x");
        }
    }
    EXPECT_EQ(folderContents(dir.path()), std::vector<std::string>{"korvelan.INI"});
}

TEST(Settings, WritesLeaveNoTemporaryFileAndIgnoreStaleOnes) {
    testing::TempDir dir;
    const std::string path = dir.file("korvelan.INI");
    // What a crash in the middle of a write leaves behind.
    writeFile(dir.file("korvelan.INI.tmp"), "[Half");
    // This leftover holds a readable entry, so XPos would come back as 9 if it were taken for the
    // settings.
    writeFile(dir.file("korvelan.INI.tmp-1-0"), "[Main]\nXPos=9");
    writeFile(path, "[Main]\nXPos=1\n");
    Settings s(path);
    // The values run from 0 to 4 over a starting 1, so each set is a real change and replaces the
    // file.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(s.set("Main", "XPos", std::to_string(i)));
    }
    EXPECT_EQ(Settings(path).get("Main", "XPos"), "4");
    EXPECT_EQ(
        folderContents(dir.path()),
        (std::vector<std::string>{"korvelan.INI", "korvelan.INI.tmp", "korvelan.INI.tmp-1-0"}));
}

TEST(Settings, SettingTheValueAnEntryHasWritesNothing) {
    testing::TempDir dir;
    const std::string path = dir.file("korvelan.INI");
    Settings s(path);
    ASSERT_TRUE(s.set("FKorvelan", "Width", "800"));
    // Each write replaces the file by a new one, so a second name for the old file tells
    // whether it was written again.
    ASSERT_EQ(fs::hard_link_count(path), 1u);
    fs::create_hard_link(path, dir.file("kept"));
    ASSERT_TRUE(s.set("FKorvelan", "Width", "800"));
    // Nothing is written here either: names match without case, and the value is compared without
    // its outer blanks.
    ASSERT_TRUE(s.set("fkorvelan", "WIDTH", " 800 "));
    EXPECT_EQ(fs::hard_link_count(path), 2u) << "the file was written again";
    ASSERT_TRUE(s.set("FKorvelan", "Width", "801"));
    // The path now names a new file with a single link; the old one lives on under the name
    // "kept".
    EXPECT_EQ(fs::hard_link_count(path), 1u);
    EXPECT_EQ(Settings(path).get("FKorvelan", "Width"), "801");
}

TEST(Settings, FailedWriteReportsAndKeepsTheOldValues) {
    testing::TempDir dir;
    const fs::path folder = dir.path() / "gone";
    fs::create_directory(folder);
    Settings s((folder / "korvelan.INI").string());
    ASSERT_TRUE(s.set("Main", "XPos", "1"));
    fs::remove_all(folder); // the new file cannot be created any more
    const Outcome o = s.set("Main", "XPos", "2");
    EXPECT_FALSE(o);
    EXPECT_NE(o.error.find("korvelan.INI"), std::string::npos);
    // The instance must not take the new value before the file holds it, or it would report a
    // setting that is lost at the next start.
    EXPECT_EQ(s.get("Main", "XPos"), "1");
    EXPECT_EQ(s.get("Main", "YPos"), UnknownValue);
}

TEST(Settings, UnreadableFileIsNeverOverwritten) {
    testing::TempDir dir;
    const fs::path path = dir.path() / "korvelan.INI";
    fs::create_directory(path); // exists, but is no file we can read
    Settings s(path);
    // A file that exists but cannot be read must not pass for an empty one: the write would then
    // replace its contents with this single entry.
    EXPECT_FALSE(s.set("Main", "XPos", "1"));
    EXPECT_TRUE(fs::is_directory(path));
}

// In the bytes below, the letter c is written as \x63 because a plain c after \xFD would be read
// as another digit of that escape.
TEST(Settings, Windows1254FileIsRead) {
    testing::TempDir dir;
    const std::string path = dir.file("korvelan.INI");
    // "İŞÇİ Yazıcısı" and "Gül" in Windows-1254.
    writeFile(path, "[Printer]\r\nName=\xDD\xDE\xC7\xDD Yaz\xFD\x63\xFDs\xFD\r\n"
                    "[User]\r\nName=G\xFCl\r\n");
    Settings s(path);
    EXPECT_EQ(s.get("Printer", "Name"), "İŞÇİ Yazıcısı");
    EXPECT_EQ(s.get("User", "Name"), "Gül");
    // The next write stores the whole file in UTF-8.
    ASSERT_TRUE(s.set("User", "Name", "Gülşen"));
    // Printer was not touched by the set, yet its line is converted too; otherwise the file would
    // mix two encodings.
    EXPECT_NE(readFile(path).find("Name=İŞÇİ Yazıcısı\n"), std::string::npos);
    Settings reloaded(path);
    EXPECT_EQ(reloaded.get("Printer", "Name"), "İŞÇİ Yazıcısı");
    EXPECT_EQ(reloaded.get("User", "Name"), "Gülşen");
}

// The mark comes right before the first '['. Kept as part of the line, it would hide the header
// and leave Name outside User.
TEST(Settings, Utf8FileWithByteOrderMarkIsRead) {
    testing::TempDir dir;
    const std::string path = dir.file("korvelan.INI");
    writeFile(path, "\xEF\xBB\xBF[User]\nName=Gül\n");
    EXPECT_EQ(Settings(path).get("User", "Name"), "Gül");
}

} // namespace
} // namespace korvelan::ini
