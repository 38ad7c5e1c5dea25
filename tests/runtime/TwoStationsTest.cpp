// Two stations on one data folder, as two processes: updates through the access object
// never lose an acknowledged change, and two stations that find the same file missing at
// the same moment both end up with the one file.
#include "dictionary/Field.h"
#include "runtime/AccessObject.h"
#include "runtime/Thread.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korvelan::runtime {
namespace {

using testing::ProcessFixture;

// Kept small so that both stations keep meeting on the same records; with many assets they would
// seldom collide.
constexpr int Assets = 3;

// Used for seeding and for the updates alike, so the keys looked up are the keys that were added.
std::string assetCode(int n) {
    return "K" + std::to_string(n);
}

// A station: a child process with its own program state on the given working folder. It
// waits for the start signal, runs its work and sends the work's answer up its pipe.
class Station {
public:
    // Forks in the constructor. The child never returns from it: it runs the work and ends in
    // _exit, while the parent goes on with the two pipe ends it needs. If a pipe cannot be made,
    // no child exists and answer() gives -1.
    template <typename Work> Station(const std::filesystem::path& folder, Work work) {
        int up[2];
        if (pipe(up) != 0 || pipe(start_) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(up[0]);
            close(start_[1]);
            long answer = -1;
            {
                // This inner block destroys the thread, the process and the Ui before the answer
                // is sent, because _exit runs no destructors. When the parent has the answer, the
                // station has already let go of its files.
                testing::ScriptedUi ui;
                runtime::Process process(ui,
                                         std::make_unique<ini::Settings>(folder / "korvelan.INI"));
                process.setDataFolder((folder / "Dat").string());
                // A fatal message becomes an exception here, so it can travel to the parent as a
                // number instead of ending the child without an answer.
                process.errors().setFatalHandler([](int id) { throw runtime::FatalStop{id}; });
                runtime::Thread thread(process);
                // The program state is built before this wait, so the start signal releases only
                // the work itself and the two stations overlap as much as possible.
                char go = 0;
                (void)!read(start_[0], &go, 1);
                try {
                    answer = work(thread);
                } catch (const runtime::FatalStop& stop) {
                    // Offset to keep fatal stops apart from the small negative answers of the
                    // work: message 29 arrives as -1029.
                    answer = -1000 - stop.id;
                }
            }
            (void)!write(up[1], &answer, sizeof answer);
            // _exit rather than exit or return: the child must not run the rest of the parent's
            // tests, nor flush output buffers copied from the parent by fork.
            _exit(0);
        }
        // With the parent's copy of the write end closed, a child that dies without answering
        // gives end of file in answer() instead of an endless wait. This also comes before the
        // next station forks, so that child does not inherit it.
        close(up[1]);
        close(start_[0]);
        fromChild_ = up[0];
    }
    ~Station() {
        if (pid_ > 0) {
            // Closing the write end frees a child still waiting for its signal, so waitpid can
            // return. A later station's child holds an inherited copy of this end, but local
            // stations are destroyed in reverse order, so that child has already ended.
            close(start_[1]);
            waitpid(pid_, nullptr, 0);
        }
    }

    void start() {
        const char go = 1;
        (void)!write(start_[1], &go, 1);
    }
    // Blocks until the child has finished its work. Call it once per station, since it closes the
    // pipe; a short or failed read gives -1.
    long answer() {
        long value = -1;
        if (read(fromChild_, &value, sizeof value) != sizeof value) {
            value = -1;
        }
        close(fromChild_);
        return value;
    }

private:
    // Stays 0 without a child and is -1 after a failed fork; the destructor waits only for a value
    // above 0.
    pid_t pid_ = 0;
    int start_[2] = {-1, -1};
    int fromChild_ = -1;
};

// Adds one to an asset's quantity through the access object, rounds times; the number
// of updates it was told were done.
long increments(runtime::Thread& thread, int rounds) {
    if (!thread.relation(dictionary::FileId::Korvelan).open()) {
        return -1;
    }
    runtime::AccessObject& assets = thread.access(dictionary::FileId::Korvelan);
    long done = 0;
    for (int round = 0; round < rounds; ++round) {
        char* k = assets.buffer();
        assets.file().clear();
        // The key must be in the buffer before the fetch, which looks the record up by it. Round 4
        // takes 4 % 3 = 1, so asset K1.
        dictionary::setText(k, dictionary::kvl::KORVELANKODU, assetCode(round % Assets));
        if (assets.fetch(dictionary::kvl::keykod) != runtime::outcome::Done) {
            continue;
        }
        dictionary::setReal(k, dictionary::kvl::MIKTAR,
                            dictionary::getReal(k, dictionary::kvl::MIKTAR) + 1);
        // An update that is refused is neither counted nor tried again, so the result may be below
        // rounds. The test depends on this count holding acknowledged updates only.
        if (assets.tryUpdate() == runtime::outcome::Done) {
            ++done;
        }
    }
    thread.relation(dictionary::FileId::Korvelan).close();
    return done;
}

TEST(TwoStations, EveryUpdateReportedDoneIsInTheFile) {
    ProcessFixture fx;
    {
        runtime::Thread thread(fx.process);
        ASSERT_TRUE(thread.relation(dictionary::FileId::Korvelan).open());
        store::RecordFile& f = thread.file(dictionary::FileId::Korvelan);
        for (int n = 0; n < Assets; ++n) {
            f.clear();
            dictionary::setText(f.buffer(), dictionary::kvl::KORVELANKODU, assetCode(n));
            ASSERT_EQ(f.add(), 0);
        }
        thread.relation(dictionary::FileId::Korvelan).close();
    }
    constexpr int Rounds = 400;
    // Both stations are built before either is started, so neither can finish its rounds while the
    // other is still being set up.
    Station a(fx.dir.path(), [](runtime::Thread& t) { return increments(t, Rounds); });
    Station b(fx.dir.path(), [](runtime::Thread& t) { return increments(t, Rounds); });
    a.start();
    b.start();
    const long doneA = a.answer();
    const long doneB = b.answer();
    // A negative answer is a failure code and would spoil the sum compared below.
    ASSERT_GE(doneA, 0);
    ASSERT_GE(doneB, 0);
    // One station alone can reach 400 at most, so a sum above 400 proves that both got through.
    EXPECT_GT(doneA + doneB, Rounds) << "both stations must get updates through";

    runtime::Thread thread(fx.process);
    ASSERT_TRUE(thread.relation(dictionary::FileId::Korvelan).open());
    store::RecordFile& f = thread.file(dictionary::FileId::Korvelan);
    double stored = 0;
    ASSERT_EQ(f.set(), 0);
    while (f.next() == 0) {
        stored += dictionary::getReal(f.buffer(), dictionary::kvl::MIKTAR);
    }
    // The seeded quantities start from a cleared buffer, so the stored sum is the number of
    // increments kept: 390 and 385 done must give 775. The comparison can be exact because whole
    // numbers this small have no rounding in a double.
    EXPECT_EQ(stored, static_cast<double>(doneA + doneB));
}

TEST(TwoStations, BothStationsFindingAFileMissingOpenTheOneFile) {
    // The outcome depends on timing, so the race is repeated, each time in a new fixture where the
    // file is missing again.
    constexpr int Trials = 40;
    int failures = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        ProcessFixture fx;
        const auto opens = [](runtime::Thread& t) -> long {
            if (!t.relation(dictionary::FileId::Amac).open()) {
                return -2;
            }
            store::RecordFile& f = t.file(dictionary::FileId::Amac);
            f.clear();
            // The process id tells the two stations' records apart: ids 4217 and 4218 give the
            // codes 17 and 18.
            dictionary::setText(f.buffer(), dictionary::ama::AMACKODU,
                                std::to_string(getpid() % 100));
            return f.add();
        };
        Station a(fx.dir.path(), opens);
        Station b(fx.dir.path(), opens);
        a.start();
        b.start();
        const long answerA = a.answer();
        const long answerB = b.answer();
        if (answerA != 0 || answerB != 0) {
            ++failures;
            ADD_FAILURE() << "trial " << trial << ": " << answerA << ", " << answerB;
            continue;
        }
        // Both records are in the one file: neither station replaced the other's.
        runtime::Thread thread(fx.process);
        ASSERT_TRUE(thread.relation(dictionary::FileId::Amac).open());
        EXPECT_EQ(thread.file(dictionary::FileId::Amac).records(), 2) << "trial " << trial;
    }
    EXPECT_EQ(failures, 0);
}

// A Ui that, while a message box is open, has another station try to write the file at
// once, without waiting for the write lock.
class WritingWhileAsked : public testing::ScriptedUi {
public:
    std::function<int()> write;
    std::vector<int> answers;
    int message(const std::string& caption, const std::string& text, runtime::Icon icon,
                const std::string& buttons, int defaultButton = 1) override {
        // The write runs before the box is answered, while the update that raised it is still on
        // the call stack. A lock held across the box would show as a nonzero answer. The write
        // function must be set before any box appears, as calling an empty std::function throws.
        answers.push_back(write());
        return ScriptedUi::message(caption, text, icon, buttons, defaultButton);
    }
};

TEST(TwoStations, NoWriteLockIsHeldWhileAConflictIsShown) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Dat");
    WritingWhileAsked ui;
    runtime::Process process(ui, std::make_unique<ini::Settings>(dir.path() / "korvelan.INI"));
    process.setDataFolder((dir.path() / "Dat").string());
    runtime::Thread mine(process);
    runtime::Thread other(process);
    for (Thread* t : {&mine, &other}) {
        ASSERT_TRUE(t->relation(dictionary::FileId::Amac).open());
    }
    store::RecordFile& theirs = other.file(dictionary::FileId::Amac);
    // Makes a blocked add fail at once; a waiting one would stall here, since both threads' work
    // runs in this single test.
    ASSERT_EQ(theirs.send("Recover=0"), 0);
    ui.write = [&] {
        theirs.clear();
        // Evaluated before the answer is appended, so the first box adds code 10 and the second
        // 11; neither meets the other or record 01.
        dictionary::setText(theirs.buffer(), dictionary::ama::AMACKODU,
                            std::to_string(10 + ui.answers.size()));
        return theirs.add();
    };
    store::RecordFile& f = mine.file(dictionary::FileId::Amac);
    f.clear();
    dictionary::setText(f.buffer(), dictionary::ama::AMACKODU, "01");
    ASSERT_EQ(f.add(), 0);
    // Both sides read the same state of record 01, so whichever updates second holds a stale copy.
    for (Thread* t : {&mine, &other}) {
        dictionary::setText(t->file(dictionary::FileId::Amac).buffer(), dictionary::ama::AMACKODU,
                            "01");
        ASSERT_EQ(t->access(dictionary::FileId::Amac).fetch(dictionary::ama::KeyKod),
                  runtime::outcome::Done);
    }
    dictionary::setText(theirs.buffer(), dictionary::ama::AMACADI, "Yönetim");
    ASSERT_EQ(other.access(dictionary::FileId::Amac).update(), runtime::outcome::Done);

    // Through the access object and through the relation object.
    dictionary::setText(f.buffer(), dictionary::ama::AMACADI, "Satış");
    EXPECT_EQ(mine.access(dictionary::FileId::Amac).update(), runtime::outcome::Notice);
    // The other station changes the record once more.
    theirs.clear();
    // The write made during the box replaced this buffer's contents, so record 01 has to be
    // fetched again before it can be changed.
    dictionary::setText(theirs.buffer(), dictionary::ama::AMACKODU, "01");
    ASSERT_EQ(other.access(dictionary::FileId::Amac).fetch(dictionary::ama::KeyKod),
              runtime::outcome::Done);
    dictionary::setText(theirs.buffer(), dictionary::ama::AMACADI, "Muhasebe");
    ASSERT_EQ(other.access(dictionary::FileId::Amac).update(), runtime::outcome::Done);
    dictionary::setText(f.buffer(), dictionary::ama::AMACADI, "Satış");
    EXPECT_EQ(mine.relation(dictionary::FileId::Amac).update(), runtime::outcome::Notice);
    // Two entries show that each conflict raised exactly one box, and two zeros that the other
    // station's add succeeded during both.
    EXPECT_EQ(ui.answers, (std::vector<int>{0, 0}));
}

} // namespace
} // namespace korvelan::runtime
