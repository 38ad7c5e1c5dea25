// The register's menu procedures by name.
#include "register/windows/RegisterProcedures.h"

#include "engine/SermayeAkt.h"
#include "register/RepairProcesses.h"
#include "register/windows/AmacListesi.h"
#include "register/windows/BatchProcessWindow.h"
#include "register/windows/GrubListesi.h"
#include "register/windows/KvlDuzFiltreEkrani.h"
#include "register/windows/OzelSahaListesi.h"

namespace korvelan::registry {

namespace {

// The lambda captures nothing, so one factory can be called any number of times, and each call
// hands the caller a new P to own. P must be constructible from a thread alone, which the lists
// meet with a parent parameter that defaults to null.
template <class P> ui::ProcedureFactory factory() {
    return [](runtime::Thread& thread) -> std::unique_ptr<ui::Procedure> {
        return std::make_unique<P>(thread);
    };
}

// The rebuild of every asset's accumulated fund, as the process window runs a batch.
BatchOutcome fundRebuild(runtime::Thread& thread, runtime::Ui& ui) {
    // Copies the engine's result field by field, so that the rebuild fits the same function
    // pointer type as the other processes; assets rebuilt count as records written.
    const engine::RebuildResult r = engine::BrkmsDegFonDuzelt(thread, ui);
    BatchOutcome outcome;
    outcome.walked = r.walked;
    outcome.written = r.rebuilt;
    outcome.cancelled = r.cancelled;
    outcome.failed = r.failed;
    outcome.opened = r.opened;
    return outcome;
}

// The batch processes the menu starts, each in its process window.
struct NamedProcess {
    std::string_view name;
    BatchProcessWindow::Process process;
};
// The entries are searched from the top and the first equal name wins. A further batch process
// needs only its line here.
constexpr NamedProcess Processes[] = {
    {GidereAtilmayanName, &GidereAtilmayan},
    {TasitDuzenleName, &TasitDuzenle},
    {TahMiktarYazName, &TahMiktarYaz},
    {xxxxName, &xxxx},
    {KorvelanxxxxName, &Korvelanxxxx},
    {KorvelanyyyyName, &Korvelanyyyy},
    {AmortismanOranDuzeltName, &AmortismanOranDuzelt},
    {engine::BrkmsDegFonDuzeltName, &fundRebuild},
};

} // namespace

ui::ProcedureFactory registerProcedure(std::string_view name) {
    for (const NamedProcess& p : Processes) {
        if (p.name == name) {
            // The entry is captured by value, so the factory does not depend on the loop variable
            // after the return.
            return [p](runtime::Thread& thread) -> std::unique_ptr<ui::Procedure> {
                return std::make_unique<BatchProcessWindow>(thread, std::string(p.name), p.process);
            };
        }
    }
    if (name == "AmacListesi") {
        return factory<AmacListesi>();
    }
    if (name == KvlDuzFiltreEkraniName) {
        return factory<KvlDuzFiltreEkrani>();
    }
    if (name == "GrubListesi") {
        return factory<GrubListesi>();
    }
    if (name == "OzelSaha1Listesi") {
        return factory<OzelSaha1Listesi>();
    }
    if (name == "OzelSaha2Listesi") {
        return factory<OzelSaha2Listesi>();
    }
    if (name == "OzelSaha3Listesi") {
        return factory<OzelSaha3Listesi>();
    }
    // A name that matched nothing ends here, so the caller has to test the factory before calling
    // it.
    return {};
}

} // namespace korvelan::registry
