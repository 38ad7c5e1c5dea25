// The process-wide state of the program, kept in one place: the data folder and the file
// names, the version, the logged-in user, the printer name, and the self-guarding
// services (error manager, settings manager). One Process exists per running program;
// tests make one per case. Report state that several windows could run at once lives
// with the run that uses it, not here.
#pragma once

#include "runtime/ErrorManager.h"
#include "dictionary/Layouts.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>

namespace korvelan::ini {
class Settings;
}
namespace korvelan::runtime {
class RawPrinter;
}

namespace korvelan::runtime {

// The program version as stored in the version file, and as shown ("3.01.007").
inline constexpr const char* GloVersiyon = "301007";
inline constexpr const char* GloVersiyonShown = "3.01.007";

class Process {
public:
    Process(Ui& ui, std::unique_ptr<ini::Settings> settings);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Sets the data folder and builds the full name of every record file from it: the
    // folder and the disk name; "Dat" when the folder is blank.
    void setDataFolder(const std::string& folder);
    const std::string& dataFolder() const { return GloPath; }
    // The full name of a record file, as in force now (empty for a file without a disk name).
    const std::string& fileName(dictionary::FileId id) const;
    void setFileName(dictionary::FileId id, std::string name);

    ErrorManager& errors() { return errors_; }
    ini::Settings& settings() { return *settings_; }
    Ui& ui() { return *ui_; }
    void setUi(Ui& ui) { ui_ = &ui; }

    // Written at start-up only, before any second thread exists.
    std::string GloPath;
    std::string GloKullaniciId;
    bool GloMasterUser = false;

    // The one raw print job of the process, shared by every thread.
    runtime::RawPrinter& rawPrinter() { return *rawPrinter_; }

    // The current printer's device name: written by start-up and the printer choice.
    std::string printerName() const;
    void setPrinterName(const std::string& name);

private:
    Ui* ui_;
    std::unique_ptr<ini::Settings> settings_;
    ErrorManager errors_;
    std::unique_ptr<runtime::RawPrinter> rawPrinter_;
    std::array<std::string, dictionary::FileCount> fileNames_;
    mutable std::mutex printerMutex_;
    std::string GloYaziciAdi;
};

} // namespace korvelan::runtime
