// Tests of the record-file driver across processes: the open modes that keep other
// stations from writing, and a writer killed in the middle of its writes.
#include "platform/store/RecordFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace korvelan::store {
namespace {

// An accrual-like file: a unique code and a large image.
const FieldDef Code{"TAH:KORVELANKODU", FieldType::String, 0, 15};
const FieldDef Values{"TAH:DEGERLER", FieldType::Real, 15, 8, 1000};
const FileLayout Layout{"Tahakkuk", "TAH",          "Tahakkuk.Db",
                        8015,       {Code, Values}, {{"Tah:keykod", {Code}, true, true, true}}};

void putCode(RecordFile& file, int n) {
    std::memset(file.buffer(), ' ', Code.size);
    const std::string code = "T" + std::to_string(n);
    std::memcpy(file.buffer(), code.data(), code.size());
}

// Every byte after the code repeats one value: an image written whole.
bool wholeImage(const RecordFile& file) {
    const char* body = file.buffer() + Values.offset;
    for (std::uint32_t i = 1; i < Values.bytes(); ++i) {
        if (body[i] != body[0]) {
            return false;
        }
    }
    return true;
}

// Another station: a child process that opens the file in a mode, says so, holds it until
// told to go on, then adds a record and ends with the add's answer. The parent holds no
// database connection while it forks, so the child starts with no SQLite state.
class Station {
public:
    Station(const std::string& name, OpenMode mode) {
        int up[2];
        int down[2];
        if (pipe(up) != 0 || pipe(down) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(up[0]);
            close(down[1]);
            RecordFile file(Layout);
            const char opened = static_cast<char>(file.open(name, mode));
            (void)!write(up[1], &opened, 1);
            char go = 0;
            (void)!read(down[0], &go, 1);
            file.clear();
            putCode(file, 500);
            _exit(file.add());
        }
        close(up[1]);
        close(down[0]);
        toChild_ = down[1];
        char opened = -1;
        EXPECT_EQ(read(up[0], &opened, 1), 1);
        close(up[0]);
        opened_ = opened;
    }
    ~Station() { finish(); }

    int opened() const { return opened_; }
    // Lets the station add its record and end; the add's answer.
    int finish() {
        if (pid_ <= 0) {
            return -1;
        }
        const char go = 1;
        (void)!write(toChild_, &go, 1);
        close(toChild_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = 0;
    int toChild_ = -1;
    int opened_ = -1;
};

class RecordFileProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        name = dir.file("Tahakkuk.Db");
        RecordFile file(Layout);
        ASSERT_EQ(file.create(name), err::Ok);
        ASSERT_EQ(file.open(name), err::Ok);
        for (int i = 0; i < 50; ++i) {
            file.clear();
            putCode(file, i);
            ASSERT_EQ(file.add(), err::Ok);
        }
    }

    testing::TempDir dir;
    std::string name;
};

TEST_F(RecordFileProcessTest, DenyWriteKeepsOtherStationsToReading) {
    Station holder(name, OpenMode::DenyWrite);
    ASSERT_EQ(holder.opened(), err::Ok);
    RecordFile file(Layout);
    EXPECT_EQ(file.open(name), err::AccessDenied);
    EXPECT_EQ(file.open(name, OpenMode::Exclusive), err::AccessDenied);
    EXPECT_EQ(RecordFile::removeFile(name), err::AccessDenied);
    // A reader gets in and reads, but cannot write.
    ASSERT_EQ(file.open(name, OpenMode::ReadOnly), err::Ok);
    putCode(file, 7);
    EXPECT_EQ(file.get(0), err::Ok);
    EXPECT_EQ(file.put(), err::AccessDenied);
    putCode(file, 99);
    EXPECT_EQ(file.add(), err::AccessDenied);
    // The holder writes meanwhile, and the reader sees it.
    EXPECT_EQ(holder.finish(), err::Ok);
    EXPECT_EQ(file.records(), 51);
    file.close();
    EXPECT_EQ(file.open(name), err::Ok);
}

TEST_F(RecordFileProcessTest, ExclusiveShutsOutEveryOtherStation) {
    Station holder(name, OpenMode::Exclusive);
    ASSERT_EQ(holder.opened(), err::Ok);
    RecordFile file(Layout);
    for (const OpenMode mode :
         {OpenMode::ReadOnly, OpenMode::SharedReadWrite, OpenMode::DenyWrite}) {
        EXPECT_EQ(file.open(name, mode), err::AccessDenied);
    }
    EXPECT_EQ(RecordFile::copyFile(name, name + ".Esk"), err::AccessDenied);
    EXPECT_EQ(holder.finish(), err::Ok);
    ASSERT_EQ(file.open(name, OpenMode::ReadOnly), err::Ok);
    EXPECT_EQ(file.records(), 51);
}

TEST_F(RecordFileProcessTest, SharedWritersWriteSideBySide) {
    Station other(name, OpenMode::SharedReadWrite);
    ASSERT_EQ(other.opened(), err::Ok);
    RecordFile file(Layout);
    ASSERT_EQ(file.open(name), err::Ok);
    EXPECT_EQ(file.open(name, OpenMode::DenyWrite), err::AccessDenied);
    ASSERT_EQ(file.open(name), err::Ok);
    file.clear();
    putCode(file, 600);
    EXPECT_EQ(file.add(), err::Ok);
    EXPECT_EQ(other.finish(), err::Ok);
    EXPECT_EQ(file.records(), 52);
}

TEST_F(RecordFileProcessTest, WriterKilledMidwayLeavesEveryRecordWhole) {
    for (const bool quickScan : {false, true}) {
        SCOPED_TRACE(quickScan ? "quick scan" : "single writes");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            RecordFile file(Layout);
            if (file.open(name) != err::Ok) {
                _exit(1);
            }
            if (quickScan) {
                file.send("QUICKSCAN=on");
            }
            for (int round = 0;; ++round) {
                file.setKey(0);
                while (file.next() == err::Ok) {
                    std::memset(file.buffer() + Values.offset, 'a' + round % 26, Values.bytes());
                    file.put();
                }
                file.clear();
                putCode(file, 1000 + round);
                std::memset(file.buffer() + Values.offset, 'A' + round % 26, Values.bytes());
                file.add();
                if (round == 2) {
                    const char byte = 1;
                    (void)!write(ready[1], &byte, 1);
                }
            }
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(30000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        RecordFile file(Layout);
        ASSERT_EQ(file.open(name), err::Ok);
        const std::int64_t count = file.records();
        EXPECT_GE(count, 53);
        ASSERT_EQ(file.set(), err::Ok);
        std::int64_t seen = 0;
        while (file.next() == err::Ok) {
            ++seen;
            EXPECT_TRUE(wholeImage(file)) << file.position();
        }
        EXPECT_EQ(file.error(), err::RecordNotAvailable);
        EXPECT_EQ(seen, count);
        // Still writable, keys intact.
        putCode(file, 3);
        ASSERT_EQ(file.get(0), err::Ok);
        EXPECT_EQ(file.put(), err::Ok);
    }
}

} // namespace
} // namespace korvelan::store
