// Times the bulk calculation over 10,000 and 100,000 generated assets (one in ten with an
// exit) for one later year: a range run of the accrual calculation over ordinary assets, and
// over a mixed register (fixtures, buildings, vehicles, three in ten with a currency amount)
// the accrual run followed by the currency run. Beside each stands the floor: plain SQLite
// with nothing of ours in between, one cursor over the assets in key order with the exits
// and accruals read by cursors beside it, the groups and the year read once and each changed
// record written once, in one walk for each run (two for the mixed register, as the two
// runs are two walks); the peak memory of our runs; and, for comparison, the runs' own pattern of
// reads and writes (a seek per asset, each asset written three times). Times and ratios are
// printed. The floor writes the images as the run left them: SQLite does not write a record
// rewritten unchanged, so a floor that wrote back what it read would skip the run's page writes
// altogether.
#include "EngineBenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

namespace {

using namespace korvelan;
using namespace korvelan::benchsupport;
namespace fs = std::filesystem;

// The mixed register: the accrual run, then the currency run, as the bulk calculation
// calls them, beside the two floors in the same order. The files as they were after the
// accrual run are kept for the currency floor's images.
void benchMixed(int count) {
    TempFolder folder;
    const fs::path data = folder.path / "Dat";
    const fs::path floorData = folder.path / "Floor";
    const fs::path afterAccruals = folder.path / "AfterAccruals";
    fs::create_directories(data);
    runtime::SilentUi ui;
    runtime::Process process(ui, std::make_unique<ini::Settings>(folder.path / "korvelan.INI"));
    process.setDataFolder(data.string());
    {
        runtime::Thread thread(process);
        generate(thread, count, Register::Mixed);
    }
    fs::copy(data, floorData, fs::copy_options::recursive);
    copyAfresh(data);

    double accrualSeconds = 0;
    double currencySeconds = 0;
    double peak = 0;
    {
        runtime::Thread thread(process);
        resetPeak();
        accrualSeconds = runEngine(thread);
        peak = peakMiB();
        fs::copy(data, afterAccruals, fs::copy_options::recursive);
        resetPeak();
        currencySeconds = runCurrencyEngine(thread);
        peak = std::max(peak, peakMiB());
    }
    int withCurrency = 0;
    for (int n = 1; n <= count; ++n) {
        withCurrency += hasCurrency(n) ? 1 : 0;
    }
    checkCalculated(floorData, afterAccruals, count, "KvlHesabi");
    checkCalculated(afterAccruals, data, withCurrency, "DovizKvlHesabi");

    const fs::path leanData = folder.path / "Lean";
    fs::copy(floorData, leanData, fs::copy_options::recursive);
    // The first walk leaves the lean files as the accrual run left ours; the second writes
    // what the currency run changed over them.
    const double accrualFloor = runLeanFloor(leanData, count, afterAccruals);
    const double currencyFloor = runLeanFloor(leanData, count, data);
    const double floorSeconds = accrualFloor + currencyFloor;
    const double patternSeconds = runFloor(floorData, count, afterAccruals) +
                                  runCurrencyFloor(floorData, count, afterAccruals, data);
    const double engineSeconds = accrualSeconds + currencySeconds;
    std::printf("%7d mixed:  KvlHesabi + DovizKvlHesabi %8.3f s (%.3f + %.3f), peak %6.1f MiB; "
                "floor %8.3f s (%.3f + %.3f), ratio %5.2f; the runs' own pattern %8.3f s "
                "(ratio %5.2f)\n",
                count, engineSeconds, accrualSeconds, currencySeconds, peak, floorSeconds,
                accrualFloor, currencyFloor, engineSeconds / floorSeconds, patternSeconds,
                engineSeconds / patternSeconds);
    std::fflush(stdout);
}

void bench(int count) {
    TempFolder folder;
    const fs::path data = folder.path / "Dat";
    const fs::path floorData = folder.path / "Floor";
    fs::create_directories(data);
    runtime::SilentUi ui;
    runtime::Process process(ui, std::make_unique<ini::Settings>(folder.path / "korvelan.INI"));
    process.setDataFolder(data.string());
    {
        runtime::Thread thread(process);
        generate(thread, count, Register::Ordinary);
    }
    fs::copy(data, floorData, fs::copy_options::recursive);
    copyAfresh(data);

    double engineSeconds = 0;
    double peak = 0;
    {
        runtime::Thread thread(process);
        resetPeak();
        engineSeconds = runEngine(thread);
        peak = peakMiB();
    }
    const fs::path leanData = folder.path / "Lean";
    fs::copy(floorData, leanData, fs::copy_options::recursive);
    const double floorSeconds = runLeanFloor(leanData, count, data);
    const double patternSeconds = runFloor(floorData, count, data);
    std::printf("%7d assets: KvlHesabi %8.3f s, peak %6.1f MiB; floor %8.3f s, ratio %5.2f; "
                "the run's own pattern %8.3f s (ratio %5.2f)\n",
                count, engineSeconds, peak, floorSeconds, engineSeconds / floorSeconds,
                patternSeconds, engineSeconds / patternSeconds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    return korvelan::benchsupport::runForCounts(argc, argv, [](int count) {
        bench(count);
        benchMixed(count);
    });
}
