// Kills changes over several record files at random moments and counts what the data folder
// holds afterwards: the code transfer B00000001 -> X0001 (the asset, its accrual record, its
// previous-period copy and its exits) and an exit with the remaining quantity, each run in a
// child process that is sent SIGKILL after a random delay within the change's own duration.
// For every run it prints nothing; at the end the runs, the kills, the changes found torn as
// the kill left them (before the folder was opened again) and the changes still torn once the
// folder was opened again (must be 0).
//
//     bench_KillLoopBench [runs per change, default 300]
#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/calendar/Calendar.h"
#include "platform/ini/Settings.h"
#include "platform/text/Text.h"
#include "register/KorvelanSatisi.h"
#include "register/KorvelanTransfer.h"
#include "runtime/Journal.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace korvelan;
using dictionary::FileId;
namespace fs = std::filesystem;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace otah = dictionary::otah;
namespace sde = dictionary::sde;
using Clock = std::chrono::steady_clock;

constexpr int OtherAssets = 2000; // so that the files are not trivially small
constexpr const char* Code = "B00000001";
constexpr const char* NewCode = "X0001";

class Counter : public runtime::SilentUi {
public:
    int message(const std::string&, const std::string&, runtime::Icon, const std::string&,
                int defaultButton) override {
        ++shown;
        return defaultButton;
    }
    int shown = 0;
};

struct Folder {
    explicit Folder(const fs::path& data)
        : process(ui, std::make_unique<ini::Settings>(data.parent_path() / "korvelan.INI")) {
        process.setDataFolder(data.string());
    }
    Counter ui;
    runtime::Process process;
};

void add(runtime::Thread& thread, FileId id, const std::function<void(char*)>& fill) {
    store::RecordFile& f = thread.file(id);
    f.clear();
    fill(f.buffer());
    if (f.add() != 0) {
        std::fprintf(stderr, "cannot build the register\n");
        std::exit(1);
    }
}

// The register: B00000001 with its accrual record, previous-period copy and two exits, and
// other assets with accrual records.
void build(const fs::path& data) {
    fs::create_directories(data);
    Folder folder(data);
    runtime::Thread thread(folder.process);
    for (const FileId id :
         {FileId::Korvelan, FileId::Tahakkuk, FileId::OTahakkuk, FileId::SatKvl}) {
        store::RecordFile& f = thread.file(id);
        f.create(folder.process.fileName(id));
        f.open(folder.process.fileName(id));
        f.send("QUICKSCAN=on");
    }
    for (int n = 1; n <= OtherAssets + 1; ++n) {
        char code[16];
        std::snprintf(code, sizeof code, "B%08d", n);
        add(thread, FileId::Korvelan, [&](char* r) {
            dictionary::setText(r, kvl::KORVELANKODU, code);
            dictionary::setText(r, kvl::DONEMYILI, "2004");
            dictionary::setReal(r, kvl::KALANMIKTAR, 10);
        });
        add(thread, FileId::Tahakkuk, [&](char* r) {
            dictionary::setText(r, tah::KORVELANKODU, code);
            dictionary::setReal(r, tah::KALANNETDEGER, 1000, 1);
        });
    }
    add(thread, FileId::OTahakkuk,
        [](char* r) { dictionary::setText(r, otah::KORVELANKODU, Code); });
    for (const char* year : {"2004", "2005"}) {
        add(thread, FileId::SatKvl, [&](char* r) {
            dictionary::setText(r, sde::KORVELANKODU, Code);
            dictionary::setText(r, sde::SATISYIL, year);
            dictionary::setReal(r, sde::SATISMIKTAR, 1);
        });
    }
    for (const FileId id :
         {FileId::Korvelan, FileId::Tahakkuk, FileId::OTahakkuk, FileId::SatKvl}) {
        thread.file(id).close();
    }
}

// What the change touches: the code of each file's records of the asset, the asset's
// remaining quantity and the number of exits.
struct State {
    std::string asset, accrual, previous;
    std::map<std::string, int> exits;
    double remaining = 0;
    bool operator==(const State&) const = default;
};

std::string codeAt(runtime::Thread& thread, FileId id, const store::FieldDef& field,
                   std::int64_t position) {
    store::RecordFile& f = thread.file(id);
    if (f.getByPosition(position) != 0) {
        return "?";
    }
    return std::string(text::trimRight(dictionary::getText(f.buffer(), field)));
}

// The asset is the first record of the asset file, its accrual record the first of the
// accrual file, its copy the only previous-period record.
State state(Folder& folder) {
    runtime::Thread thread(folder.process);
    State s;
    for (const FileId id :
         {FileId::Korvelan, FileId::Tahakkuk, FileId::OTahakkuk, FileId::SatKvl}) {
        thread.file(id).open(folder.process.fileName(id), store::OpenMode::ReadOnly);
    }
    s.asset = codeAt(thread, FileId::Korvelan, kvl::KORVELANKODU, 1);
    s.remaining = dictionary::getReal(thread.file(FileId::Korvelan).buffer(), kvl::KALANMIKTAR);
    s.accrual = codeAt(thread, FileId::Tahakkuk, tah::KORVELANKODU, 1);
    s.previous = codeAt(thread, FileId::OTahakkuk, otah::KORVELANKODU, 1);
    store::RecordFile& exits = thread.file(FileId::SatKvl);
    exits.set();
    while (exits.next() == 0) {
        ++s.exits[std::string(
            text::trimRight(dictionary::getText(exits.buffer(), sde::KORVELANKODU)))];
    }
    return s;
}

std::vector<char> exitRecord() {
    std::vector<char> r = store::freshRecord(dictionary::layout(FileId::SatKvl));
    dictionary::setDate(r.data(), sde::SATISTARIH, calendar::dayNumber(2006, 5, 10));
    dictionary::setText(r.data(), sde::SATISYIL, "2006");
    dictionary::setReal(r.data(), sde::SATISMIKTAR, 4);
    return r;
}

struct Change {
    const char* name;
    std::function<bool(runtime::Thread&)> run;
};

struct Figures {
    int runs = 0;
    int kills = 0;         // children that SIGKILL ended before they were done
    int tornAsKilled = 0;  // of them: the files as the kill left them hold a torn change
    int tornAfterOpen = 0; // the files still hold a torn change once the folder was opened
    int messages = 0;      // messages the opening showed (records left alone)
    double meanMs = 0;     // the change's own duration, unkilled
};

void copyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        fs::copy(entry.path(), to / entry.path().filename());
    }
}

Figures loop(const fs::path& work, const fs::path& clean, const Change& change, int runs,
             std::mt19937& random) {
    Figures f;
    const fs::path data = work / "Dat";
    // The change's duration, run through a few times in a child of its own.
    State before;
    State after;
    double total = 0;
    constexpr int Timing = 5;
    for (int i = 0; i < Timing; ++i) {
        copyFolder(clean, data);
        Folder folder(data);
        before = state(folder);
        const auto start = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            runtime::Thread thread(folder.process);
            _exit(change.run(thread) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s failed on its own\n", change.name);
            std::exit(1);
        }
        after = state(folder);
    }
    f.meanMs = total / Timing;
    std::uniform_int_distribution<int> delay(0, static_cast<int>(f.meanMs * 1200));
    for (int i = 0; i < runs; ++i) {
        copyFolder(clean, data);
        Folder folder(data);
        const pid_t child = fork();
        if (child == 0) {
            runtime::Thread thread(folder.process);
            _exit(change.run(thread) ? 0 : 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ++f.runs;
        if (WIFSIGNALED(status)) {
            ++f.kills;
        } else if (WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s failed on its own\n", change.name);
        }
        const State cut = state(folder);
        f.tornAsKilled += cut != before && cut != after ? 1 : 0;
        runtime::finishLeftChanges(folder.process, folder.ui);
        const State opened = state(folder);
        f.tornAfterOpen += opened != before && opened != after ? 1 : 0;
        f.messages += folder.ui.shown;
    }
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 300;
    const fs::path work =
        fs::temp_directory_path() / ("korvelan-killloop-" + std::to_string(getpid()));
    const fs::path clean = work / "clean";
    build(clean);
    std::mt19937 random(20270104);
    const Change changes[] = {
        {"code transfer B00000001 -> X0001",
         [](runtime::Thread& t) {
             return registry::KorvelanTransfer(t, Code, NewCode).outcome ==
                    registry::TransferOutcome::Done;
         }},
        {"exit with the remaining quantity",
         [](runtime::Thread& t) {
             return registry::recordExit(t, Code, exitRecord().data()).outcome ==
                    registry::ExitOutcome::Done;
         }},
    };
    std::printf("%-34s %6s %6s %8s %12s %14s %9s\n", "change", "runs", "kills", "mean ms",
                "torn killed", "torn reopened", "messages");
    int torn = 0;
    for (const Change& change : changes) {
        const Figures f = loop(work, clean, change, runs, random);
        std::printf("%-34s %6d %6d %8.2f %12d %14d %9d\n", change.name, f.runs, f.kills, f.meanMs,
                    f.tornAsKilled, f.tornAfterOpen, f.messages);
        torn += f.tornAfterOpen;
    }
    fs::remove_all(work);
    return torn == 0 ? 0 : 1;
}
