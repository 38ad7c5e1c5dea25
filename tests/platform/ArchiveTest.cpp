// Zip extraction against real archives, made with libzip or written byte by byte where an
// archive must lie: the entry named after the archive taken without regard to case, hostile
// names, sizes beyond the free space, a bomb's ratio, a lying size, and no file written
// over or outside the folder.
#include "platform/archive/Archive.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace korvelan::archive {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Writes an archive of (name, content) entries, deflated.
void writeZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
        // The last argument of 0 leaves the bytes with the caller. libzip reads them only at
        // zip_close, so the entries must stay alive until then.
        zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// Gives the low bytes of value, lowest first, as zip records store their numbers: le(45, 2) is 2D
// 00. Zero bytes stay in the string because each one is appended as a char.
std::string le(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

// An archive of one stored entry whose sizes are declared in its zip64 fields, whatever the
// data really holds: a hostile archive cannot be made with a library that tells the truth.
std::string lyingZip(const std::string& name, const std::string& data, std::uint64_t declared) {
    // The uncompressed size comes first and takes the declared value; the compressed size after it
    // is the true one. Only the size after extraction lies.
    const std::string zip64 = le(1, 2) + le(16, 2) + le(declared, 8) + le(data.size(), 8);
    // All ones in both 32-bit size fields send a reader to the zip64 field for the real numbers.
    // The method is 0, stored, so data follows the header as it is.
    const std::string local = le(0x04034b50, 4) + le(45, 2) + le(0, 2) + le(0, 2) + le(0, 4) +
                              le(0, 4) + le(0xFFFFFFFF, 4) + le(0xFFFFFFFF, 4) +
                              le(name.size(), 2) + le(zip64.size(), 2) + name + zip64 + data;
    const std::string central = le(0x02014b50, 4) + le(45, 2) + le(45, 2) + le(0, 2) + le(0, 2) +
                                le(0, 4) + le(0, 4) + le(0xFFFFFFFF, 4) + le(0xFFFFFFFF, 4) +
                                le(name.size(), 2) + le(zip64.size(), 2) + le(0, 2) + le(0, 2) +
                                le(0, 2) + le(0, 4) + le(0, 4) + name + zip64;
    // The central directory is said to start at local.size(), and its own record puts the local
    // header at offset 0. The three parts must therefore be joined in this order with nothing
    // ahead of them.
    const std::string end = le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(1, 2) + le(1, 2) +
                            le(central.size(), 4) + le(local.size(), 4) + le(0, 2);
    return local + central + end;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted to compare with a fixed
    // list. The order is by byte, which puts capitals first: SUBE1.ZIP, korvelan.INI, private.
    std::sort(names.begin(), names.end());
    return names;
}

// A working folder with the archive and the settings file, and the private folder the
// entry goes into beneath it.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(out());
        // This file is the witness: an extraction that strays into the working folder could
        // replace it, and expectNothingOutside would see its text change.
        writeFile(dir.file("korvelan.INI"), "[Main]\n");
    }
    fs::path out() const { return dir.path() / "private"; }
    std::string archive() const { return dir.file("SUBE1.ZIP"); }
    // The working folder holds nothing but the archive, the settings file and the folder.
    void expectNothingOutside() {
        // The archive has to exist by now, since it is one of the three names expected.
        EXPECT_EQ(namesIn(dir.path()),
                  (std::vector<std::string>{"SUBE1.ZIP", "korvelan.INI", "private"}));
        EXPECT_EQ(readFile(dir.file("korvelan.INI")), "[Main]\n");
    }

    TempDir dir;
};

TEST_F(ArchiveTest, TakesOnlyTheEntryNamedAfterTheArchiveWithoutRegardToCase) {
    // The wanted entry sits between two others, one of them with the name of the settings file.
    // The result takes the spelling that was asked for, SUBE1, and not the archive's sube1.
    writeZip(archive(), {{"korvelan.INI", "[User]\nName=x\n"},
                         {"sube1", std::string(11003, 'B')},
                         {"Korvelan.Db", "not a database"}});
    const Extracted got = extractEntry(archive(), "SUBE1", out().string());
    ASSERT_EQ(got.failure, Failure::None);
    EXPECT_EQ(got.path, (out() / "SUBE1").string());
    EXPECT_EQ(got.bytes, 11003u);
    EXPECT_EQ(readFile(got.path), std::string(11003, 'B'));
    EXPECT_EQ(namesIn(out()), std::vector<std::string>{"SUBE1"});
    expectNothingOutside();
}

TEST_F(ArchiveTest, TheDottedAndDotlessIMatchAsADesktopMatchesNames) {
    // A folding that turns i only into the dotted capital would miss this entry, as the name asked
    // for has a plain I.
    writeZip(archive(), {{"veri", "x"}});
    EXPECT_EQ(extractEntry(archive(), "VERI", out().string()).failure, Failure::None);
}

TEST_F(ArchiveTest, RefusesHostileNamesAndWritesNothing) {
    struct Case {
        std::string entry;
        Failure expected;
    };
    // A name with a path in it is refused as unsafe even when its last part is the one wanted. A
    // folder entry, a longer name that merely begins with SUBE1 and an unrelated name just count
    // as not found.
    const std::vector<Case> cases{
        {"../SUBE1", Failure::UnsafeName},
        {"../../SUBE1", Failure::UnsafeName},
        {"/tmp/SUBE1", Failure::UnsafeName},
        {"/SUBE1", Failure::UnsafeName},
        {"sub/SUBE1", Failure::UnsafeName},
        {"..\\SUBE1", Failure::UnsafeName},
        {"C:\\Windows\\SUBE1", Failure::UnsafeName},
        {"SUBE1/", Failure::NotFound},
        {"SUBE10", Failure::NotFound},
        {"korvelan.INI", Failure::NotFound},
    };
    for (const Case& c : cases) {
        writeZip(archive(), {{c.entry, "payload"}});
        const Extracted got = extractEntry(archive(), "SUBE1", out().string());
        EXPECT_EQ(got.failure, c.expected) << c.entry;
        EXPECT_TRUE(got.path.empty()) << c.entry;
        EXPECT_TRUE(namesIn(out()).empty()) << c.entry;
        expectNothingOutside();
        // From the private folder ../SUBE1 would land in the working folder, which
        // expectNothingOutside lists, but ../../SUBE1 would land one level higher, so that place
        // is looked at separately.
        EXPECT_FALSE(fs::exists(dir.path().parent_path() / "SUBE1")) << c.entry;
    }
}

TEST_F(ArchiveTest, RefusesANameAskedForThatIsNoPlainName) {
    // The archive does hold a good SUBE1, so each refusal comes from the name asked for and not
    // from a missing entry.
    writeZip(archive(), {{"SUBE1", "x"}});
    for (const std::string name : {"", ".", "..", "../SUBE1", "a/b", "C:x"}) {
        EXPECT_EQ(extractEntry(archive(), name, out().string()).failure, Failure::UnsafeName)
            << name;
    }
    EXPECT_TRUE(namesIn(out()).empty());
}

TEST_F(ArchiveTest, TwoEntriesOfTheNameInDifferentCaseAreAmbiguous) {
    // The first entry matches to the letter, yet it gets no preference over the one that differs
    // in case.
    writeZip(archive(), {{"SUBE1", "first"}, {"Sube1", "second"}});
    EXPECT_EQ(extractEntry(archive(), "SUBE1", out().string()).failure, Failure::Ambiguous);
    EXPECT_TRUE(namesIn(out()).empty());
}

TEST_F(ArchiveTest, AFileThatIsNoArchiveCannotBeOpened) {
    writeFile(archive(), std::string(11003, ' '));
    EXPECT_EQ(extractEntry(archive(), "SUBE1", out().string()).failure, Failure::CannotOpen);
    EXPECT_EQ(extractEntry(dir.file("missing.zip"), "SUBE1", out().string()).failure,
              Failure::CannotOpen);
}

TEST_F(ArchiveTest, AnEntryLargerThanTheFreeSpaceIsRefusedBeforeAByteIsWritten) {
    // 2^50 bytes is a pebibyte, declared over 3 real bytes. Such a ratio is far beyond the bomb's
    // below, so NoSpace also shows that free space is judged before the ratio.
    writeFile(archive(), lyingZip("SUBE1", "abc", std::uint64_t{1} << 50));
    EXPECT_EQ(extractEntry(archive(), "SUBE1", out().string()).failure, Failure::NoSpace);
    EXPECT_TRUE(namesIn(out()).empty());
    expectNothingOutside();
}

TEST_F(ArchiveTest, AZipBombIsRefusedByItsRatio) {
    // 64 MiB of zeros deflates to under 1 MiB, a ratio above 64 to 1.
    writeZip(archive(), {{"SUBE1", std::string(std::size_t{64} << 20, '\0')}});
    EXPECT_LT(fs::file_size(archive()), std::uintmax_t{1} << 20);
    EXPECT_EQ(extractEntry(archive(), "SUBE1", out().string()).failure, Failure::Ratio);
    EXPECT_TRUE(namesIn(out()).empty());
    // Below the floor a file of blanks compresses as far as it likes.
    writeZip(archive(), {{"SUBE1", std::string(11003, ' ')}});
    EXPECT_EQ(extractEntry(archive(), "SUBE1", out().string()).failure, Failure::None);
}

TEST_F(ArchiveTest, AnEntryLongerThanItSaysStopsAndLeavesNothing) {
    // The entry declares 10 bytes and holds 4000. The lie shows only once data is being read, so a
    // file already begun has to be removed again.
    writeFile(archive(), lyingZip("SUBE1", std::string(4000, 'x'), 10));
    EXPECT_EQ(extractEntry(archive(), "SUBE1", out().string()).failure, Failure::Damaged);
    EXPECT_TRUE(namesIn(out()).empty());
}

TEST_F(ArchiveTest, NeverWritesOverAFileOrThroughALink) {
    writeZip(archive(), {{"SUBE1", "incoming"}});
    writeFile((out() / "SUBE1").string(), "kept");
    EXPECT_EQ(extractEntry(archive(), "SUBE1", out().string()).failure, Failure::CannotWrite);
    EXPECT_EQ(readFile((out() / "SUBE1").string()), "kept");

    // The plain file must go first, because create_symlink fails on a name already taken. Opening
    // the link for writing would truncate the settings file it points to.
    fs::remove(out() / "SUBE1");
    fs::create_symlink(dir.path() / "korvelan.INI", out() / "SUBE1");
    EXPECT_EQ(extractEntry(archive(), "SUBE1", out().string()).failure, Failure::CannotWrite);
    EXPECT_EQ(readFile(dir.file("korvelan.INI")), "[Main]\n");
}

TEST(PrivateFolder, IsReadableByItsOwnerOnlyAndGoesWithWhatItHolds) {
    // The path is copied out because the folder object is gone by the time the last check needs
    // it.
    std::string path;
    {
        PrivateFolder folder;
        ASSERT_TRUE(folder.ok());
        path = folder.path();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // With a file inside, removing the folder on destruction has to take its contents too; a
        // plain rmdir would fail.
        writeFile(path + "/SUBE1", "x");
    }
    EXPECT_FALSE(fs::exists(path));
}

} // namespace
} // namespace korvelan::archive
