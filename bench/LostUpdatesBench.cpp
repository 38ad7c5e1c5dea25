// Counts the acknowledged edits a bulk run takes back: one station increments the unit price
// of the assets in turn through the access object (the form's path: fetched, changed and
// rewritten with its changed-by-another check, fetched again when the check refuses), while
// another station runs "Toplu Hesapla" over the same register (20,000 assets of the mixed
// register unless given, three runs unless given). Every increment the first station was
// told was written should be in the file afterwards; the program prints how many were
// acknowledged, how many the check refused, and how many are missing.
#include "EngineBenchSupport.h"

#include "engine/TopluKorvelanFiltreEkrani.h"
#include "runtime/AccessObject.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace korvelan;
using namespace korvelan::benchsupport;
namespace kvl = dictionary::kvl;

struct Station {
    std::int64_t acknowledged = 0; // increments the access object said were written
    std::int64_t refused = 0;      // refused by the changed-by-another check, tried again
    std::int64_t failed = 0;       // neither
    std::vector<std::int64_t> perAsset;
};

// The first station: increments assets 1, 2, ... in turn until stop is set.
void increment(const fs::path& data, int count, const std::atomic<bool>& stop, Station& s) {
    runtime::SilentUi ui;
    TempFolder settings;
    runtime::Process process(ui, std::make_unique<ini::Settings>(settings.path / "korvelan.INI"));
    process.setDataFolder(data.string());
    runtime::Thread thread(process);
    if (!thread.relation(FileId::Korvelan).open()) {
        throw std::runtime_error("the station cannot open the asset file");
    }
    runtime::AccessObject& assets = thread.access(FileId::Korvelan);
    s.perAsset.assign(static_cast<std::size_t>(count) + 1, 0);
    for (int n = 1; !stop.load(); n = n % count + 1) {
        for (;;) {
            thread.file(FileId::Korvelan).clear();
            dictionary::setText(assets.buffer(), kvl::KORVELANKODU, assetCode(n));
            if (assets.tryFetch(kvl::keykod) != runtime::outcome::Done) {
                ++s.failed;
                break;
            }
            dictionary::setReal(assets.buffer(), kvl::BIRIMTUTAR,
                                dictionary::getReal(assets.buffer(), kvl::BIRIMTUTAR) + 1);
            const int outcome = assets.tryUpdate();
            if (outcome == runtime::outcome::Done) {
                ++s.acknowledged;
                ++s.perAsset[static_cast<std::size_t>(n)];
                break;
            }
            if (outcome != runtime::outcome::Notice) {
                ++s.failed;
                break;
            }
            ++s.refused;
        }
    }
    thread.relation(FileId::Korvelan).close();
}

int lostUpdates(int count, int runs) {
    TempFolder folder;
    const fs::path data = folder.path / "Dat";
    fs::create_directories(data);
    runtime::SilentUi ui; // answers the bulk run's questions with their default, "&Evet"
    runtime::Process process(ui, std::make_unique<ini::Settings>(folder.path / "korvelan.INI"));
    process.setDataFolder(data.string());
    {
        runtime::Thread thread(process);
        generate(thread, count, Register::Mixed);
    }

    std::atomic<bool> stop{false};
    Station station;
    std::exception_ptr stationFailure;
    std::thread other([&] {
        try {
            increment(data, count, stop, station);
        } catch (...) {
            stationFailure = std::current_exception();
        }
    });
    const auto start = Clock::now();
    int calculated = 0;
    for (int r = 0; r < runs; ++r) {
        runtime::Thread thread(process);
        engine::TopluKorvelan w;
        w.YIL = "2007";
        w.AY = 12;
        calculated += engine::topluHesapla(thread, w) == engine::BulkOutcome::Calculated;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    stop = true;
    other.join();
    if (stationFailure) {
        std::rethrow_exception(stationFailure);
    }

    std::int64_t lost = 0;
    std::int64_t extra = 0;
    {
        runtime::Thread thread(process);
        thread.relation(FileId::Korvelan).open();
        store::RecordFile& f = thread.file(FileId::Korvelan);
        for (int n = 1; n <= count; ++n) {
            f.clear();
            dictionary::setText(f.buffer(), kvl::KORVELANKODU, assetCode(n));
            if (f.get(kvl::keykod) != 0) {
                throw std::runtime_error("an asset is missing");
            }
            const auto stored =
                static_cast<std::int64_t>(dictionary::getReal(f.buffer(), kvl::BIRIMTUTAR));
            const std::int64_t told = station.perAsset[static_cast<std::size_t>(n)];
            lost += told > stored ? told - stored : 0;
            extra += stored > told ? stored - told : 0;
        }
        thread.relation(FileId::Korvelan).close();
    }
    std::printf(
        "%7d mixed:  %d of %d Toplu Hesapla runs went through in %.3f s; the other station's "
        "increments: %lld acknowledged, %lld refused as changed by another and tried "
        "again, %lld failed; lost: %lld acknowledged increments missing from the file "
        "(%lld stored that were never acknowledged)\n",
        count, calculated, runs, seconds, static_cast<long long>(station.acknowledged),
        static_cast<long long>(station.refused), static_cast<long long>(station.failed),
        static_cast<long long>(lost), static_cast<long long>(extra));
    std::fflush(stdout);
    return lost == 0 ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 20'000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    try {
        return lostUpdates(count, runs); // 2 when an acknowledged increment was lost
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
