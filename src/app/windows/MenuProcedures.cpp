// The menu's procedures by name: the window procedures of the table below, then those the
// register gives by name. Adding a procedure to the menu is one line of the table.
#include "app/windows/MenuProcedures.h"

#include "access/windows/KulGrupList.h"
#include "access/windows/KulUserList.h"
#include "app/windows/Main.h"
#include "engine/windows/SermayeAktFiltreWindow.h"
#include "engine/windows/TahakkukOTahakkukAktarWindow.h"
#include "engine/windows/TopluEnflasyonFiltreEkraniWindow.h"
#include "engine/windows/TopluKorvelanFiltreEkraniWindow.h"
#include "engine/windows/TopluSilKorvelanFiltreEkraniWindow.h"
#include "exchange/windows/ExcelImportWindow.h"
#include "exchange/windows/TransferWindows.h"
#include "register/windows/AmacListesi.h"
#include "register/windows/DegerlemeListesi.h"
#include "register/windows/GrubListesi.h"
#include "register/windows/KorvelanListesi.h"
#include "register/windows/RegisterProcedures.h"
#include "register/windows/SatilanKorvelanListesi.h"
#include "register/windows/SecKorvelanListesi.h"
#include "reports/windows/KorvelanFiltreEkrani.h"
#include "reports/windows/TnmKvlFiltreEkrani.h"
#include "reports/windows/ReportDesigner.h"
#include "reports/windows/TnmKvlRaporFiltre.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "settings/windows/PrinterSecimi.h"
#include "settings/windows/Yasal.h"

namespace korvelan::app {

namespace {

// This name has no line in the Procedures table. startMenuProcedure compares it before any lookup,
// because the printer choice is a plain call and not a ui::Procedure that a factory could make.
constexpr std::string_view PrinterChoice = "YaziciAyarlari";

// The factory of a window procedure that takes only its Thread.
template <class P> ui::ProcedureFactory window() {
    // Nothing is built here: P is constructed only when the factory runs, with the Thread it is
    // then given, and the caller owns the result. The stated return type turns the pointer to P
    // into one to ui::Procedure, so the factories of different windows share one signature.
    return [](runtime::Thread& thread) -> std::unique_ptr<ui::Procedure> {
        return std::make_unique<P>(thread);
    };
}

// The look-up lists of the bulk windows' ranges, which stand in the register above them.
engine::BulkLookups bulkLookups() {
    // The values are positional, so their order must follow the members of engine::BulkLookups.
    return {ui::selectFrom<registry::AmacListesi>, ui::selectFrom<registry::GrubListesi>,
            ui::selectFrom<registry::SecKorvelanListesi>};
}

// The factory of a bulk window, given the register's look-up lists.
template <class P> ui::ProcedureFactory bulkWindow() {
    return [](runtime::Thread& thread) -> std::unique_ptr<ui::Procedure> {
        return std::make_unique<P>(thread, bulkLookups());
    };
}

// One line of the table. make is a plain function pointer, so the lambdas in the table can't
// capture anything; what a factory needs from the argument has to be captured by the factory that
// make returns.
struct NamedProcedure {
    std::string_view name;
    ui::ProcedureFactory (*make)(std::string_view argument);
};

// Searched from the top with an exact, case-sensitive comparison, so of two lines with the same
// name the first would win. Only TnmDepRaporlar uses its argument; the other lines ignore it.
const NamedProcedure Procedures[] = {
    {"DegerlemeListesi", [](std::string_view) { return window<registry::DegerlemeListesi>(); }},
    {"KorvelanListesi", [](std::string_view) { return window<registry::KorvelanListesi>(); }},
    {"KulGrupList", [](std::string_view) { return window<access::KulGrupList>(); }},
    {"KulUserList", [](std::string_view) { return window<access::KulUserList>(); }},
    {"Yasal", [](std::string_view) { return window<settings::Yasal>(); }},
    {"ExcelTahOku", [](std::string_view) { return window<exchange::ExcelTahOku>(); }},
    {"ExcelKvlAlimTarihOku",
     [](std::string_view) { return window<exchange::ExcelKvlAlimTarihOku>(); }},
    {"SatilanKorvelanListesi",
     [](std::string_view) { return window<registry::SatilanKorvelanListesi>(); }},
    {"TopluKorvelanFiltreEkrani",
     [](std::string_view) { return bulkWindow<engine::TopluKorvelanFiltreEkraniWindow>(); }},
    {"TopluSilKorvelanFiltreEkrani",
     [](std::string_view) { return bulkWindow<engine::TopluSilKorvelanFiltreEkraniWindow>(); }},
    {"TahakkukOTahakkukAktar",
     [](std::string_view) -> ui::ProcedureFactory {
         // The constructor takes a look-up list besides the Thread, so the window template does
         // not fit here.
         return [](runtime::Thread& thread) -> std::unique_ptr<ui::Procedure> {
             return std::make_unique<engine::TahakkukOTahakkukAktarWindow>(
                 thread, ui::selectFrom<registry::KorvelanListesi>);
         };
     }},
    {"TopluEnflasyonFiltreEkrani",
     [](std::string_view) { return bulkWindow<engine::TopluEnflasyonFiltreEkraniWindow>(); }},
    {"SermayeAktFiltre",
     [](std::string_view) { return bulkWindow<engine::SermayeAktFiltreWindow>(); }},
    {"Ayristir", [](std::string_view) { return window<exchange::AyristirWindow>(); }},
    {"Birlestir", [](std::string_view) { return window<exchange::BirlestirWindow>(); }},
    {"TnmDepRaporlar",
     [](std::string_view family) -> ui::ProcedureFactory {
         // The factory keeps its own copy of the text, since the view it came from may be gone by
         // the time the factory runs.
         return [family = std::string(family)](
                    runtime::Thread& thread) -> std::unique_ptr<ui::Procedure> {
             reports::TnmDepRaporlar::RunWindow run;
             // The whole text is compared: "10" does not match "1", and "01" matches neither. For
             // a family other than these two, run is passed on as it was declared.
             if (family == "1") {
                 // The filter window uses the Thread and parent handed over at the time of the
                 // call; nothing is captured from the factory.
                 run = [](runtime::Thread& t, QWidget* parent) {
                     ui::call<reports::TnmKvlRaporFiltre>(t, parent);
                 };
             } else if (family == "10") {
                 run = [](runtime::Thread& t, QWidget* parent) {
                     reports::runTnmKvlFiltreEkrani(t, parent);
                 };
             }
             return std::make_unique<reports::TnmDepRaporlar>(thread, family, run);
         };
     }},
    {"KorvelanFiltreEkrani",
     [](std::string_view) -> ui::ProcedureFactory {
         return [](runtime::Thread& thread) -> std::unique_ptr<ui::Procedure> {
             return std::make_unique<reports::KorvelanFiltreEkrani>(
                 thread, ui::selectFrom<registry::KorvelanListesi>);
         };
     }},
};

} // namespace

ui::ProcedureFactory menuProcedure(std::string_view name, std::string_view argument) {
    for (const NamedProcedure& p : Procedures) {
        if (p.name == name) {
            return p.make(argument);
        }
    }
    // The register is asked last, so a name in the table hides the same name there. It receives
    // the name alone; the argument is dropped.
    return registry::registerProcedure(name);
}

bool startMenuProcedure(MainFrame& frame, std::string_view name, std::string_view argument) {
    // The frame's own Process is used, so Threads started from the menu share it with thread 1.
    runtime::Process& process = frame.thread().process();
    if (name == PrinterChoice) {
        // The choice reads no record file; its Thread is there for as long as the choice
        // runs, as every menu procedure's is.
        runtime::Thread thread(process);
        // The block's Thread ends only after this call has returned.
        settings::YaziciAyarlari(process, &frame);
        return true;
    }
    const ui::ProcedureFactory make = menuProcedure(name, argument);
    // An unknown name stops here, before a Thread is started.
    if (!make) {
        return false;
    }
    ui::startOnNewThread(process, frame.area(), make);
    return true;
}

} // namespace korvelan::app
