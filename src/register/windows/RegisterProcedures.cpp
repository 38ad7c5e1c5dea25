// The register's menu procedures by name.
#include "register/windows/RegisterProcedures.h"

#include "register/windows/AmacListesi.h"
#include "register/windows/GrubListesi.h"
#include "register/windows/OzelSahaListesi.h"

namespace korvelan::registry {

namespace {

// P must derive from ui::Procedure and be constructible from the thread alone, its parent
// defaulting to null. No window is built until the returned lambda is called, and each call builds
// a new one.
template <class P> ui::ProcedureFactory factory() {
    return [](dictionary::Thread& thread) -> std::unique_ptr<ui::Procedure> {
        return std::make_unique<P>(thread);
    };
}

} // namespace

// Names are compared exactly, case included, so "grublistesi" finds nothing and yields the empty
// factory.
ui::ProcedureFactory registerProcedure(std::string_view name) {
    if (name == "AmacListesi") {
        return factory<AmacListesi>();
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
    return {};
}

} // namespace korvelan::registry
