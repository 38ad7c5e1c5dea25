// Tests of the window-free start-up steps: the Path parameter, the data folder, the version
// file, the master flag read for the frame, and the texts of the caption and status zones.
#include "app/StartUp.h"

#include "access/Password.h"
#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace korvelan::app {
namespace {

using dictionary::FileId;

// Runs the start-up steps with no frame window: the Path parameter is picked from literal argument
// lists, the data folder is prepared inside temporary folders, and the version and user files are
// stamped and read through a process fixture. The StartUpFiles helpers open their files on a
// Thread of their own and close them before returning, so that the isOpen checks on the fixture's
// thread see just what the tested code did. The zone texts need no fixture at all.
TEST(PathArgument, TakesThePathParameterWhateverTheCaseOfItsName) {
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    // The first argument is the program and is passed over, even when it reads "Path=...". The
    // first "=" ends the name, so "pAtH=/a=b" gives "/a=b", and "Paths" is another name, so the
    // search goes on to "/y". Trailing blanks go; an opening quote goes even without its closing
    // one, while a quote inside the value stays.
    const Case cases[] = {
        {{"korvelan"}, ""},
        {{"korvelan", "Path=/veri/firma"}, "/veri/firma"},
        {{"korvelan", "PATH=/veri"}, "/veri"},
        {{"korvelan", "path=/veri  "}, "/veri"},
        {{"korvelan", "pAtH=/a=b"}, "/a=b"},
        {{"korvelan", "Path="}, ""},
        {{"korvelan", "Paths=/x", "-x", "Path=/y"}, "/y"},
        {{"korvelan", "/veri"}, ""},
        {{"Path=/program/itself"}, ""},
        // In quotes, as a folder with blanks is given: the quotes are not part of it.
        {{"korvelan", "Path=\"/veri/firma\""}, "/veri/firma"},
        {{"korvelan", "PATH=\"/veri/iki firma\"  "}, "/veri/iki firma"},
        {{"korvelan", "Path=\"/veri"}, "/veri"},
        {{"korvelan", "Path=\"\""}, ""},
        {{"korvelan", "Path=\""}, ""},
        {{"korvelan", "Path=/a\"b"}, "/a\"b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pathArgument(c.arguments), c.expected) << c.arguments.back();
    }
}

TEST(PrepareDataFolder, NoPathGivesDatUnderTheWorkingFolderAndTheBareCaption) {
    testing::TempDir dir;
    const auto before = std::filesystem::current_path();
    // The working folder belongs to the whole test program. It is moved so that the relative "Dat"
    // is created in the temporary folder, and set back below before that folder is removed.
    std::filesystem::current_path(dir.path());
    {
        testing::ScriptedUi ui;
        runtime::Process process(ui, std::make_unique<ini::Settings>(dir.path() / "korvelan.INI"));
        prepareDataFolder(process, pathArgument({"korvelan"}));
        EXPECT_EQ(process.fileName(FileId::KulUsers), "Dat/KLUsers.Db");
        EXPECT_EQ(frameCaption(process.dataFolder()), "Korvelan - ");
    }
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Dat"));
}

TEST(PrepareDataFolder, GivenFolderIsCreatedAndNamedInTheCaption) {
    testing::TempDir dir;
    testing::ScriptedUi ui;
    runtime::Process process(ui, std::make_unique<ini::Settings>(dir.path() / "korvelan.INI"));
    const std::string folder = (dir.path() / "veri" / "firma").string();
    prepareDataFolder(process, folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(process.fileName(FileId::PVersion), folder + "/Version.Db");
    // Trailing blanks of the folder do not reach the caption.
    EXPECT_EQ(frameCaption(folder + "   "), "Korvelan - " + folder);
}

class StartUpFiles : public ::testing::Test {
protected:
    std::vector<std::string> versions() {
        runtime::Thread t(fx.process);
        std::vector<std::string> out;
        // EXPECT, because ASSERT returns without a value and cannot stand in a function that
        // returns one.
        EXPECT_TRUE(t.relation(FileId::PVersion).open());
        store::RecordFile& f = t.file(FileId::PVersion);
        if (f.set() == 0) {
            while (f.next() == 0) {
                out.push_back(dictionary::getText(f.buffer(), dictionary::pver::VERSION));
            }
        }
        t.relation(FileId::PVersion).close();
        return out;
    }

    void addUser(const std::string& id, std::uint8_t master) {
        runtime::Thread t(fx.process);
        ASSERT_TRUE(t.relation(FileId::KulUsers).open());
        store::RecordFile& f = t.file(FileId::KulUsers);
        f.clear();
        dictionary::setText(f.buffer(), dictionary::usr::ID, id);
        dictionary::setByte(f.buffer(), dictionary::usr::MASTERUSER, master);
        ASSERT_TRUE(access::storeUserPassword(f.buffer(), "gizli"));
        ASSERT_EQ(f.add(), 0);
        t.relation(FileId::KulUsers).close();
    }

    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(StartUpFiles, MissingVersionFileIsCreatedWithTheProgramsVersionOnce) {
    stampVersionFile(thread);
    // The second call finds the file the first one made; one more record would give the version
    // twice.
    stampVersionFile(thread);
    EXPECT_EQ(versions(), std::vector<std::string>{"301007"});
    EXPECT_FALSE(thread.file(FileId::PVersion).isOpen());
}

TEST_F(StartUpFiles, ExistingVersionFileIsLeftAsItIs) {
    {
        runtime::Thread t(fx.process);
        ASSERT_TRUE(t.relation(FileId::PVersion).open());
        store::RecordFile& f = t.file(FileId::PVersion);
        f.clear();
        dictionary::setText(f.buffer(), dictionary::pver::VERSION, "206001");
        ASSERT_EQ(f.add(), 0);
        t.relation(FileId::PVersion).close();
    }
    stampVersionFile(thread);
    EXPECT_EQ(versions(), std::vector<std::string>{"206001"});
}

TEST_F(StartUpFiles, VersionFileHeldByAnotherStationIsNotTouched) {
    store::RecordFile other(dictionary::layout(FileId::PVersion));
    ASSERT_EQ(other.create(fx.dataFile("Version.Db")), 0);
    // While this exclusive open holds the file, stampVersionFile has to give way in silence: the
    // record count stays 0 and no message is shown.
    ASSERT_EQ(other.open(fx.dataFile("Version.Db"), store::OpenMode::Exclusive), 0);
    stampVersionFile(thread);
    EXPECT_EQ(other.records(), 0);
    other.close();
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(StartUpFiles, MasterFlagComesFromTheLoggedInUsersRecord) {
    addUser("KORVELAN", 1);
    addUser("AHMET", 0);
    struct Case {
        const char* user;
        bool master;
    };
    // "korvelan" finds the record of "KORVELAN", so the lookup ignores case; "YOK" has no record
    // and counts as no master.
    for (const Case c : {Case{"KORVELAN", true}, Case{"korvelan", true}, Case{"AHMET", false},
                         Case{"YOK", false}}) {
        fx.process.GloKullaniciId = c.user;
        // Starts as the opposite of the expected value, so a flag left unwritten is noticed.
        fx.process.GloMasterUser = !c.master;
        FrameFiles files(thread);
        EXPECT_EQ(files.readMasterFlag(), c.master) << c.user;
        EXPECT_EQ(fx.process.GloMasterUser, c.master) << c.user;
        EXPECT_TRUE(thread.file(FileId::KulUsers).isOpen());
        files.close();
        EXPECT_FALSE(thread.file(FileId::KulUsers).isOpen());
    }
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(StartUpFiles, RightsAndVersionFilesStayOpenUntilTheFrameFilesClose) {
    {
        // No close() here: leaving the block destroys files, and that alone must close both.
        FrameFiles files(thread);
        ASSERT_TRUE(files.openRightsAndVersion());
        EXPECT_TRUE(thread.file(FileId::KulDUsers).isOpen());
        EXPECT_TRUE(thread.file(FileId::PVersion).isOpen());
    }
    EXPECT_FALSE(thread.file(FileId::KulDUsers).isOpen());
    EXPECT_FALSE(thread.file(FileId::PVersion).isOpen());
}

TEST(StatusZones, VersionDayDateAndTimeTexts) {
    EXPECT_EQ(versionZoneText(), "Korvelan   Versiyon [3.01.007]");
    EXPECT_EQ(dayZoneText(4), "Thursday, January 01, 1801");
    EXPECT_EQ(dayZoneText(calendar::dayNumber(2024, 6, 3)), "Monday, June 03, 2024");
    EXPECT_EQ(dayZoneText(calendar::dayNumber(2023, 12, 31)), "Sunday, December 31, 2023");
    EXPECT_EQ(dayZoneText(calendar::dayNumber(2025, 3, 1)), "Saturday, March 01, 2025");
    struct Case {
        int hours;
        int minutes;
        const char* expected;
    };
    for (const Case c : {Case{0, 5, "12:05AM"}, Case{9, 30, "09:30AM"}, Case{12, 0, "12:00PM"},
                         Case{17, 5, "05:05PM"}, Case{23, 59, "11:59PM"}}) {
        // The time counts hundredths of a second from 1 at midnight: 0:05 is 5 * 6000 + 1 = 30001
        // and shows as "12:05AM".
        EXPECT_EQ(timeZoneText(c.hours * 360000 + c.minutes * 6000 + 1), c.expected);
    }
    // Nine is the length of "Wednesday"; the texts above show "Monday," without any filler.
    for (std::string_view name : DayNames) {
        EXPECT_EQ(name.size(), 9u);
    }
}

} // namespace
} // namespace korvelan::app
