// Tests of the record-file driver across processes: the open modes that keep other
// stations from writing, and a writer killed in the middle of its writes.
#include "platform/store/RecordFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// Killed at any moment, a writer leaves a sound file in which every record is whole and
// every add it was told was done is present; with grouped writes only the group still open
// may be missing, so the adds that are missing are the last ones told done.
TEST_F(RecordFileProcessTest, WriterKilledMidwayLeavesEveryRecordWholeAndEveryDoneAdd) {
    for (const bool quickScan : {false, true}) {
        SCOPED_TRACE(quickScan ? "quick scan" : "single writes");
        int told[2];
        ASSERT_EQ(pipe(told), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(told[0]);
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
                const int n = 1000 + round;
                file.clear();
                putCode(file, n);
                std::memset(file.buffer() + Values.offset, 'A' + round % 26, Values.bytes());
                if (file.add() == err::Ok) {
                    (void)!write(told[1], &n, sizeof n);
                }
            }
        }
        close(told[1]);
        std::vector<int> done;
        int n = 0;
        while (done.size() < (quickScan ? 40u : 3u) && read(told[0], &n, sizeof n) == sizeof n) {
            done.push_back(n);
        }
        usleep(30000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        while (read(told[0], &n, sizeof n) == sizeof n) {
            done.push_back(n);
        }
        close(told[0]);

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(name.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(db);

        RecordFile file(Layout);
        ASSERT_EQ(file.open(name), err::Ok);
        const std::int64_t count = file.records();
        ASSERT_EQ(file.set(), err::Ok);
        std::int64_t seen = 0;
        while (file.next() == err::Ok) {
            ++seen;
            EXPECT_TRUE(wholeImage(file)) << file.position();
        }
        EXPECT_EQ(file.error(), err::RecordNotAvailable);
        EXPECT_EQ(seen, count);
        std::size_t present = 0;
        bool gap = false;
        for (const int added : done) {
            putCode(file, added);
            const bool found = file.get(0) == err::Ok;
            if (found) {
                EXPECT_FALSE(gap) << added << " is present after a done add that is missing";
                ++present;
            }
            gap = gap || !found;
        }
        if (quickScan) {
            // One group holds at most 500 writes, each round 50 or more of them.
            EXPECT_LE(done.size() - present, 10u);
        } else {
            EXPECT_EQ(present, done.size());
        }
        // Still writable, keys intact.
        putCode(file, 3);
        ASSERT_EQ(file.get(0), err::Ok);
        EXPECT_EQ(file.put(), err::Ok);
        file.close();
        // The next trial starts from the first fifty records.
        RecordFile fresh(Layout);
        ASSERT_EQ(fresh.create(name), err::Ok);
        ASSERT_EQ(fresh.open(name), err::Ok);
        for (int i = 0; i < 50; ++i) {
            fresh.clear();
            putCode(fresh, i);
            ASSERT_EQ(fresh.add(), err::Ok);
        }
    }
}

} // namespace
} // namespace korvelan::store
