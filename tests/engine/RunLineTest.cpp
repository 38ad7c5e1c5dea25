// The journal line of the engine's long runs (the bulk depreciation, the bulk deletion of a
// year, the copy to the previous period, the clearing of the inflation adjustment, the fund
// rebuild): a run ended midway with its process leaves its line, which the next start names
// with the run's values; a run that ends, done or stopped by Cancel, leaves none.
#include "dictionary/Field.h"
#include "engine/Enflasyon.h"
#include "engine/SermayeAkt.h"
#include "engine/TahakkukOTahakkukAktar.h"
#include "engine/TopluKorvelanFiltreEkrani.h"
#include "engine/TopluSilKorvelanFiltreEkrani.h"
#include "platform/calendar/Calendar.h"
#include "platform/store/DiskFault.h"
#include "runtime/Journal.h"
#include "runtime/Thread.h"
#include "support/AssetSeed.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korvelan::engine {
namespace {

using dictionary::FileId;
namespace deg = dictionary::deg;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace yas = dictionary::yas;

// A Ui that ends the process at a progress text, as a killed program would, or asks to
// cancel from one on.
class StoppingUi : public testing::ScriptedUi {
public:
    // The text is recorded first, so the count includes the current one: with endAt = 2 the
    // process ends on the second text, inside the run's call. An endAt of 0 never matches, as the
    // count is then at least 1.
    void progressText(const std::string& text) override {
        ScriptedUi::progressText(text);
        if (static_cast<int>(progressTexts.size()) == endAt) {
            // _exit runs no destructors, so the run gets no chance to take its journal line back.
            // The status tells this end apart from the 0 of a run that finished.
            _exit(store::faults::KilledStatus);
        }
    }
    // Stays true once the count is reached, so a run that asks only now and then still sees the
    // request. 0 switches it off.
    bool cancelRequested() override {
        return cancelFrom > 0 && static_cast<int>(progressTexts.size()) >= cancelFrom;
    }
    int endAt = 0;
    int cancelFrom = 0;
};

// The name alone doesn't identify an entry, since several share one; the values tell them apart.
// An empty values string means the line carries none, and the test then expects no "Değerleri"
// part.
struct LongRun {
    const char* name;   // the procedure, as its line holds it
    const char* values; // what the line shows
    std::function<void(runtime::Thread&)> run;
};

// Whatever is not set here keeps the window's default and shows up in the expected values, such as
// "Dönemi: 12" and "YTL Yılı: 2005". A changed default therefore breaks those texts.
TopluKorvelan bulkWindow() {
    TopluKorvelan w;
    w.DKODBAS = "A1";
    w.YIL = "2006";
    w.DEGYAP = "H";
    return w;
}

// Both tests walk this list in order over one data folder, so each run starts from what the
// earlier ones left, deletions included. A new entry must show at least two progress texts on the
// fixture's data, or the kill at the second never happens.
const std::vector<LongRun>& runs() {
    static const std::vector<LongRun> all = {
        {"TopluKorvelanFiltreEkrani",
         "İşlem: Toplu Hesapla, Amaç Kodu: (boş) - (boş), Grup Kodu: (boş) - (boş), Korvelan "
         "Kodu: A1 - (boş), Yıl: 2006, Dönemi: 12, Alım Tarihi: (boş) - (boş), "
         "Enflasyon/Değerleme UygulansınMı?: H, YTL Yılı: 2005, Ruvel: Hayır, Tasmora: Hayır, "
         "Bina Son Yıl Olmaksızın Amortisman Ayırmaya Devam et: Hayır, Amortisman Gidere "
         "Atılmasın: Hayır, Önceki Dönemden Hesapla: Hayır",
         [](runtime::Thread& t) { topluHesapla(t, bulkWindow()); }},
        {"TopluKorvelanFiltreEkrani",
         "İşlem: Toplu Doviz Hesapla, Amaç Kodu: (boş) - (boş), Grup Kodu: (boş) - (boş), "
         "Korvelan Kodu: A1 - (boş), Yıl: 2006, Dönemi: 12",
         [](runtime::Thread& t) { topluDovizHesapla(t, bulkWindow()); }},
        {"TopluSilKorvelanFiltreEkrani",
         "Amaç Kodu: (boş) - (boş), Grup Kodu: (boş) - (boş), Korvelan Kodu: (boş) - A9, "
         "Silinecek Hesap Yılı: 2006",
         [](runtime::Thread& t) {
             // Only the upper end is set, so the line must show the open start as "(boş)". A9 lies
             // above every seeded code.
             CodeRanges ranges;
             ranges.codeTo = "A9";
             topluSil(t, ranges, "2006");
         }},
        {"TahakkukOTahakkukAktar", "Korvelan Kodu: (boş) - (boş), Çalışılan Yıl: 2006",
         [](runtime::Thread& t) { tahakkukOTahakkukAktar(t, "", "", "2006"); }},
        {"TopluEnflasyonFiltreEkrani", "İşlem: Enflasyon Sil, Korvelan Kodu: A1 - A9",
         [](runtime::Thread& t) { TopluEnflasyonSil(t, "A1", "A9"); }},
        {"SermayeAktFiltre",
         "İşlem: Sermayeye Aktar, Korvelan Kodu: (boş) - (boş), Sermayeye Aktarım Yılı: 2006, "
         "Sermayeye Aktarılacak Tutar: 0",
         [](runtime::Thread& t) {
             // The window's line shows each asset.
             SermayeyeAktar(t, {"", "", "2006", 0},
                            [&t](const std::string& line) { t.ui().progressText(line); });
         }},
        {"SermayeAktFiltre",
         "İşlem: Aktarım İptali, Korvelan Kodu: (boş) - (boş), Sermayeye Aktarım Yılı: 2006, "
         "Sermayeye Aktarılacak Tutar: 0",
         [](runtime::Thread& t) {
             // The transfer it cancels first, its lines not shown.
             SermayeyeAktar(t, {"", "", "2006", 0}, {});
             // The transfer has ended by now, so its own line must be gone: the test expects
             // exactly one unfinished run, and that is this cancellation.
             AktarimIptali(t, {"", "", "2006", 0},
                           [&t](const std::string& line) { t.ui().progressText(line); });
         }},
        {"BrkmsDegFonDuzelt", "", [](runtime::Thread& t) { BrkmsDegFonDuzelt(t, t.ui()); }},
        {"TopluEnflasyonFiltreEkrani",
         "İşlem: Toplu Hesapla, Korvelan Kodu: A1 - A9, Korvelan Hesaplama Yılı: 2006, Dönemi: 12",
         [](runtime::Thread& t) {
             TopluEnflasyon w;
             w.DKODBAS = "A1";
             w.DKODSON = "A9";
             w.YIL = "2006";
             topluEnflasyonHesapla(t, w);
         }},
    };
    return all;
}

// Seeds one folder, then lets separate processes run over it. runOn makes a run leave or remove
// its journal line, and namedAtStart plays the next program start that reads it.
class EngineRunLine : public ::testing::Test {
protected:
    EngineRunLine() : thread(fx.process) {
        fx.process.GloKullaniciId = "AYSE";
        add(FileId::Yasal, [](char* r) {
            dictionary::setText(r, yas::DONEMBASIAY, "1");
            dictionary::setText(r, yas::DONEMSONUAY, "12");
            dictionary::setText(r, yas::CALISILANYIL, "2006");
        });
        add(FileId::Grub, [](char* r) {
            dictionary::setText(r, grb::GRUBKODU, "G1");
            dictionary::setText(r, grb::AMACKODU, "01");
        });
        add(FileId::Degerleme, [](char* r) {
            dictionary::setText(r, deg::DEGERLEMEYILI, "2006");
            dictionary::setText(r, deg::HESAPSEKLI, "E");
        });
        // Four assets, so a run that shows one text per asset is still in the middle at its
        // second. The codes A1 to A4 fall inside the A1 - A9 ranges used by the runs.
        for (int n = 1; n <= 4; ++n) {
            const std::string code = "A" + std::to_string(n);
            add(FileId::Korvelan, [&](char* r) {
                dictionary::setText(r, kvl::KORVELANKODU, code);
                dictionary::setText(r, kvl::KORVELANGRUBU, "G1");
                testing::fillStraightLineAssetOf2006(r);
                dictionary::setReal(r, kvl::DOVIZTUTAR, 100);
                dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 20, 1);
                dictionary::setReal(r, kvl::AMORTISMANERITMEYILI, 5);
            });
            // Gives each asset a fund and a charge in slot 1, so that runs over the accrual
            // records find something to work on.
            add(FileId::Tahakkuk, [&](char* r) {
                dictionary::setText(r, tah::KORVELANKODU, code);
                dictionary::setReal(r, tah::DEGERLEMEFONU, 10, 1);
                dictionary::setReal(r, tah::BUYILAYRILANAMORTISMAN, 200, 1);
            });
        }
    }

    // Adds one record through a thread of its own. The buffer is cleared first, so fields that
    // fill doesn't set hold nothing from an earlier record. A fatal failure here returns only from
    // add, but as it happens during construction, gtest skips the test body.
    void add(FileId id, const std::function<void(char*)>& fill) {
        runtime::Thread t(fx.process);
        ASSERT_TRUE(t.relation(id).open());
        auto& f = t.file(id);
        f.clear();
        fill(f.buffer());
        ASSERT_EQ(f.add(), 0) << dictionary::layout(id).label;
        t.relation(id).close();
    }

    // Uses a new Ui, so the result holds this start's messages only. Reading is not neutral: a
    // line once named is not named again, so a test should call this once for each state it wants
    // to see.
    std::vector<std::string> namedAtStart() {
        testing::ScriptedUi start;
        runtime::reportUnfinishedRuns(fx.process, start);
        return start.texts();
    }

    // Runs r on a process of its own over the fixture's folder, on ui; its questions are
    // answered "&Evet".
    void runOn(const LongRun& r, StoppingUi& ui) {
        ui.answer({1, 1, 1});
        // A process separate from the fixture's but with the same settings file and data folder,
        // which is how its journal line can be found later by fx.process. The user has to be set
        // again because it belongs to the process object.
        runtime::Process process(ui,
                                 std::make_unique<ini::Settings>(fx.dir.path() / "korvelan.INI"));
        process.setDataFolder(fx.process.dataFolder());
        process.GloKullaniciId = "AYSE";
        runtime::Thread t(process);
        r.run(t);
    }

    // Declared before thread, which is constructed from its process and must be destroyed before
    // it.
    testing::ProcessFixture fx;
    runtime::Thread thread;
};

TEST_F(EngineRunLine, ARunEndedMidwayIsNamedAtTheNextStartWithItsValues) {
    for (const LongRun& r : runs()) {
        const pid_t child = fork();
        if (child == 0) {
            StoppingUi ui;
            ui.endAt = 2;
            runOn(r, ui);
            // Reached only when the run ended before its second text; the status 0 then fails the
            // check below. _exit also keeps the child from going on with the parent's test loop.
            _exit(0);
        }
        int status = 0;
        // Waiting first makes sure the child is gone before the journal is read.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(WEXITSTATUS(status), store::faults::KilledStatus) << r.values;
        const std::vector<std::string> named = namedAtStart();
        ASSERT_EQ(named.size(), 1u) << r.values;
        // Only the beginning is compared, up to the bracket after the user, because what follows
        // is not known to the test.
        const std::string head = "\"" + std::string(r.name) + "\" işlemi yarım kaldı.\n" +
                                 (*r.values ? "Değerleri: " + std::string(r.values) + "\n" : "") +
                                 "Başlatan: AYSE (";
        EXPECT_EQ(named[0].substr(0, head.size()), head) << named[0];
        // A second start must be silent, which shows that naming a run also clears its line. It
        // also leaves the journal empty for the next entry.
        EXPECT_TRUE(namedAtStart().empty()) << r.values << ": named twice";
    }
}

TEST_F(EngineRunLine, ARunThatEndsDoneOrCancelledLeavesNoLine) {
    // 0 lets each run finish, 2 asks for cancel from the second text on. The cancelled pass works
    // on the data the finished pass has left.
    for (const int cancelFrom : {0, 2}) {
        for (const LongRun& r : runs()) {
            StoppingUi ui;
            ui.cancelFrom = cancelFrom;
            runOn(r, ui);
            // Without this check, a run that returned before doing anything would pass too, as it
            // would leave no line either.
            EXPECT_GE(ui.progressTexts.size(), 1u) << r.values << ": the run never walked";
            EXPECT_TRUE(namedAtStart().empty()) << r.values << " cancel from " << cancelFrom;
        }
    }
}

} // namespace
} // namespace korvelan::engine
