// The process-wide state: data folder, file names, printer name and the shared services.
#include "runtime/Process.h"

#include "platform/ini/Settings.h"
#include "runtime/RawPrinter.h"

#include <filesystem>

namespace korvelan::runtime {

Process::Process(Ui& ui, std::unique_ptr<ini::Settings> settings)
    : ui_(&ui), settings_(std::move(settings)), errors_(ui),
      rawPrinter_(std::make_unique<runtime::RawPrinter>()) {
    // With a blank folder the names start under "Dat", so fileName has paths to give before a real
    // folder is set.
    setDataFolder("");
}

// Defined here because the header only forward-declares Settings and RawPrinter, and unique_ptr
// needs the complete types to delete them.
Process::~Process() = default;

// Rebuilds every name, so one given earlier through setFileName is lost; override names after this
// call.
void Process::setDataFolder(const std::string& folder) {
    GloPath = folder;
    const std::filesystem::path base = folder.find_first_not_of(' ') == std::string::npos
                                           ? std::filesystem::path("Dat")
                                           : std::filesystem::path(folder);
    for (std::size_t i = 0; i < dictionary::FileCount; ++i) {
        const auto& layout = dictionary::layout(static_cast<dictionary::FileId>(i));
        // An empty disk name stays empty, since joining it would yield the folder itself; "/data"
        // and "A.DAT" give "/data/A.DAT".
        fileNames_[i] = layout.diskName.empty() ? std::string()
                                                : (base / std::string(layout.diskName)).string();
    }
}

// The reference is to the stored slot, so a later setFileName or setDataFolder changes what it
// reads.
const std::string& Process::fileName(dictionary::FileId id) const {
    return fileNames_[static_cast<std::size_t>(id)];
}

void Process::setFileName(dictionary::FileId id, std::string name) {
    fileNames_[static_cast<std::size_t>(id)] = std::move(name);
}

// Returns a copy made under the lock; a reference would be read after the lock is released, while
// setPrinterName may be writing.
std::string Process::printerName() const {
    std::lock_guard lock(printerMutex_);
    return GloYaziciAdi;
}

void Process::setPrinterName(const std::string& name) {
    std::lock_guard lock(printerMutex_);
    GloYaziciAdi = name;
}

} // namespace korvelan::runtime
