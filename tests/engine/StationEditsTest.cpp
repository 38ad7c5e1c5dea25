// A run and another station at once: while the accrual or currency run has read an asset
// (or its accrual record) and not yet written it back, a second station changes a field
// the run does not compute, through its form's path. The run writes what it computed and
// the station's edit is still there afterwards.
#include "dictionary/Field.h"
#include "engine/DovizKvlHesabi.h"
#include "engine/KvlHesabi.h"
#include "platform/calendar/Calendar.h"
#include "runtime/Thread.h"
#include "support/AssetSeed.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korvelan::engine {
namespace {

using dictionary::FileId;
namespace deg = dictionary::deg;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

// Calls the hook once, when the run shows the line of the asset it waits for: the run has
// read that asset by then and writes it afterwards.
class StationUi : public testing::ScriptedUi {
public:
    void progressText(const std::string& text) override {
        ScriptedUi::progressText(text);
        if (hook && text.rfind(atLine, 0) == 0) {
            auto once = std::move(hook);
            hook = nullptr;
            once();
        }
    }
    std::string atLine;
    std::function<void()> hook;
};

constexpr const char* Codes[] = {"K1", "K2", "K3"};

// The data folder of one case: three assets of 2006 and the year's coefficient record.
struct World {
    World() {
        fx.process.setUi(ui);
        runtime::Thread t(fx.process);
        EXPECT_TRUE(t.relation(FileId::Korvelan).open());
        EXPECT_TRUE(t.relation(FileId::Degerleme).open());
        for (const char* code : Codes) {
            auto& f = t.file(FileId::Korvelan);
            f.clear();
            char* r = f.buffer();
            dictionary::setText(r, kvl::KORVELANKODU, code);
            dictionary::setText(r, kvl::KORVELANADI, "Masa");
            testing::fillStraightLineAssetOf2006(r);
            dictionary::setReal(r, kvl::DOVIZTUTAR, 100);
            dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 20, 1);
            dictionary::setReal(r, kvl::YAMORTISMANAYIRMAORANI, 20, 1);
            EXPECT_EQ(f.add(), 0);
        }
        auto& d = t.file(FileId::Degerleme);
        d.clear();
        dictionary::setText(d.buffer(), deg::DEGERLEMEYILI, "2006");
        EXPECT_EQ(d.add(), 0);
        t.relation(FileId::Degerleme).close();
        t.relation(FileId::Korvelan).close();
    }

    // The other station's edit through the access object, with its changed-by-another
    // check: the record of code fetched, changed by edit and rewritten.
    void stationEdits(FileId id, int key, const store::FieldDef& codeField, const char* code,
                      const std::function<void(char*)>& edit) {
        runtime::Thread station(fx.process);
        ASSERT_TRUE(station.relation(id).open());
        runtime::AccessObject& access = station.access(id);
        station.file(id).clear();
        dictionary::setText(access.buffer(), codeField, code);
        ASSERT_EQ(access.fetch(key), runtime::outcome::Done);
        edit(access.buffer());
        EXPECT_EQ(access.update(), runtime::outcome::Done) << "the station's edit is acknowledged";
        station.relation(id).close();
    }

    // The stored record of code, read by a station of its own.
    std::string stored(FileId id, int key, const store::FieldDef& codeField, const char* code) {
        runtime::Thread t(fx.process);
        EXPECT_TRUE(t.relation(id).open());
        auto& f = t.file(id);
        f.clear();
        dictionary::setText(f.buffer(), codeField, code);
        EXPECT_EQ(f.get(key), 0);
        std::string image(f.buffer(), f.length());
        t.relation(id).close();
        return image;
    }

    testing::ProcessFixture fx;
    StationUi ui;
};

KvlHesabiParams accrualRun(bool range) {
    KvlHesabiParams p;
    p.mode = range ? "E" : "H";
    p.codeFrom = range ? "" : "K2";
    p.year = 2006;
    p.month = 12;
    return p;
}

DovizKvlHesabiParams currencyRun() {
    DovizKvlHesabiParams p;
    p.mode = "E";
    p.year = 2006;
    p.month = 12;
    return p;
}

TEST(StationEdits, AnEditBetweenTheRunsReadAndItsWriteSurvives) {
    using Run = std::function<bool(runtime::Thread&)>;
    struct Case {
        const char* what;
        Run before; // a run made before the timed one, without the station
        Run run;    // the run during which the station edits K2
        FileId edited;
        std::function<void(const char*)> checkAsset;   // K2 afterwards
        std::function<void(const char*)> checkAccrual; // K2's accrual record afterwards
    };
    const Run nothing = [](runtime::Thread&) { return true; };
    const auto renamed = [](const char* asset) {
        EXPECT_EQ(dictionary::getText(asset, kvl::KORVELANADI), "Sandalye");
        EXPECT_EQ(dictionary::getReal(asset, kvl::KALANMIKTAR), 1);
    };
    const auto charged = [](const char* accrual) {
        EXPECT_EQ(dictionary::getReal(accrual, tah::BUYILAYRILANAMORTISMAN, 1), 200);
    };
    const std::vector<Case> cases = {
        {"the accrual run over the ranges, the asset renamed", nothing,
         [](runtime::Thread& t) { return KvlHesabi(t, accrualRun(true)); }, FileId::Korvelan,
         renamed, charged},
        {"the accrual run for one asset, its accrual record's adjustment base and a later "
         "year's charge set",
         nothing, [](runtime::Thread& t) { return KvlHesabi(t, accrualRun(false)); },
         FileId::Tahakkuk,
         [](const char* asset) { EXPECT_EQ(dictionary::getText(asset, kvl::KORVELANADI), "Masa"); },
         [&](const char* accrual) {
             charged(accrual);
             EXPECT_EQ(dictionary::getReal(accrual, tah::DUZELTMEYEESASTUTAR), 123);
             EXPECT_EQ(dictionary::getReal(accrual, tah::BUYILAYRILANAMORTISMAN, 5), 77);
         }},
        {"the currency run over the ranges, the asset renamed",
         [](runtime::Thread& t) { return KvlHesabi(t, accrualRun(true)); },
         [](runtime::Thread& t) { return DovizKvlHesabi(t, currencyRun()); }, FileId::Korvelan,
         renamed,
         [&](const char* accrual) {
             charged(accrual);
             EXPECT_EQ(dictionary::getReal(accrual, tah::DOVIZBUYILAYRILANAMORTISMAN, 1), 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        runtime::Thread thread(world.fx.process);
        ASSERT_TRUE(c.before(thread));
        int edits = 0;
        world.ui.atLine = "K2";
        world.ui.hook = [&, id = c.edited] {
            ++edits;
            if (id == FileId::Korvelan) {
                world.stationEdits(id, kvl::keykod, kvl::KORVELANKODU, "K2", [](char* r) {
                    dictionary::setText(r, kvl::KORVELANADI, "Sandalye");
                });
            } else {
                world.stationEdits(id, tah::keykod, tah::KORVELANKODU, "K2", [](char* r) {
                    dictionary::setReal(r, tah::DUZELTMEYEESASTUTAR, 123);
                    dictionary::setReal(r, tah::BUYILAYRILANAMORTISMAN, 77, 5);
                });
            }
        };
        EXPECT_TRUE(c.run(thread));
        EXPECT_EQ(edits, 1);
        EXPECT_TRUE(world.ui.shown.empty());
        c.checkAsset(world.stored(FileId::Korvelan, kvl::keykod, kvl::KORVELANKODU, "K2").data());
        c.checkAccrual(world.stored(FileId::Tahakkuk, tah::keykod, tah::KORVELANKODU, "K2").data());
    }
}

} // namespace
} // namespace korvelan::engine
