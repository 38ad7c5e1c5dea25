// The journal line of the register's long runs (a repair process, the rate-table rebuild,
// the batch edit and the group move): a run ended midway with its process leaves its line,
// which the next start names with the run's values; a run that ends, whether done, stopped
// by Cancel or by a failed write, leaves none.
#include "register/KvlDuzFiltreEkrani.h"
#include "register/RepairProcesses.h"

#include "platform/store/DiskFault.h"
#include "register/RegisterFixture.h"
#include "runtime/Journal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace korvelan::registry {
namespace {

using dictionary::FileId;

// A Ui that ends the process at the given progress step, as a killed program would.
class EndingUi : public testing::ScriptedUi {
public:
    void progressPercent(int percent) override {
        ScriptedUi::progressPercent(percent);
        if (++steps == endAt) {
            _exit(store::faults::KilledStatus);
        }
    }
    int steps = 0;
    int endAt = 0;
};

struct LongRun {
    const char* name;                                        // the procedure, as its line holds it
    const char* values;                                      // the values it is shown with
    std::function<bool(runtime::Thread&, runtime::Ui&)> run; // true: done
};

const std::vector<LongRun>& runs() {
    static const std::vector<LongRun> all = {
        {"Korvelanyyyy", "",
         [](runtime::Thread& t, runtime::Ui& ui) {
             const BatchOutcome o = Korvelanyyyy(t, ui);
             return !o.failed && !o.cancelled;
         }},
        {"AmortismanOranDuzelt", "",
         [](runtime::Thread& t, runtime::Ui& ui) {
             const BatchOutcome o = AmortismanOranDuzelt(t, ui);
             return !o.failed && !o.cancelled;
         }},
        {"KvlDuzFiltreEkrani",
         "İşlem: Grup Düzenle, Grup Kodu: (boş) - (boş), Korvelan Kodu: A1 - (boş), Alım Tarihi: "
         "(boş) - (boş), Yeni Grup Kodu: G2",
         [](runtime::Thread& t, runtime::Ui& ui) {
             BatchEditRanges ranges;
             ranges.codeFrom = "A1";
             const BatchEditResult r = moveAssets(t, ui, ranges, "G2");
             return r.outcome == BatchEditOutcome::Done && !r.cancelled;
         }},
    };
    return all;
}

class RunLine : public ::testing::Test, public testing::RegisterFixture {
protected:
    void SetUp() override {
        for (const char* code : {"A1", "A2", "A3", "A4"}) {
            addAsset(code, day(2005, 3, 1), "2005");
        }
        add(FileId::Grub, [](char* r) { dictionary::setText(r, dictionary::grb::GRUBKODU, "G2"); });
    }

    // Changes every asset as another station would.
    void changeEveryAsset(const std::function<void(char*)>& change) {
        runtime::Thread t(fx.process);
        ASSERT_TRUE(t.relation(FileId::Korvelan).open());
        store::RecordFile& f = t.file(FileId::Korvelan);
        ASSERT_EQ(f.set(), 0);
        while (f.next() == 0) {
            change(f.buffer());
            ASSERT_EQ(f.put(), 0);
        }
        t.relation(FileId::Korvelan).close();
    }

    // The runs named at the next start, as their messages read.
    std::vector<std::string> namedAtStart() {
        testing::ScriptedUi start;
        runtime::reportUnfinishedRuns(fx.process, start);
        return start.texts();
    }
};

TEST_F(RunLine, ARunEndedMidwayIsNamedAtTheNextStartWithItsValues) {
    fx.process.GloKullaniciId = "AYSE";
    for (const LongRun& r : runs()) {
        const pid_t child = fork();
        if (child == 0) {
            EndingUi ui;
            ui.endAt = 2; // after the first asset
            r.run(thread, ui);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(WEXITSTATUS(status), store::faults::KilledStatus) << r.name;
        const std::vector<std::string> named = namedAtStart();
        ASSERT_EQ(named.size(), 1u) << r.name;
        const std::string head = "\"" + std::string(r.name) + "\" işlemi yarım kaldı.\n" +
                                 (*r.values ? "Değerleri: " + std::string(r.values) + "\n" : "") +
                                 "Başlatan: AYSE (";
        EXPECT_EQ(named[0].substr(0, head.size()), head) << named[0];
        EXPECT_TRUE(namedAtStart().empty()) << r.name << ": named twice";
    }
}

TEST_F(RunLine, ARunThatEndsDoneCancelledOrFailedLeavesNoLine) {
    struct Ending {
        const char* what;
        std::function<void()> before;
        bool done;
    };
    const Ending endings[] = {
        {"done", [] {}, true},
        {"cancelled", [this] { fx.ui.cancel = true; }, false},
        // Not cancelled as well: the row before left its Cancel pressed. The assets get a
        // new life and their first group back, so that every run has a write to make.
        {"failed",
         [this] {
             fx.ui.cancel = false;
             changeEveryAsset([](char* r) {
                 dictionary::setText(r, dictionary::kvl::KORVELANGRUBU, "G1");
                 dictionary::setReal(r, dictionary::kvl::AMORTISMANERITMEYILI, 7);
             });
             fx.refuseUpdates("Korvelan.Db");
         },
         false},
    };
    for (const Ending& e : endings) {
        e.before();
        for (const LongRun& r : runs()) {
            EXPECT_EQ(r.run(thread, fx.ui), e.done) << r.name << " " << e.what;
            EXPECT_TRUE(namedAtStart().empty()) << r.name << " " << e.what;
        }
    }
}

} // namespace
} // namespace korvelan::registry
