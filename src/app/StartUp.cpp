// The window-free start-up steps and the frame's texts.
#include "app/StartUp.h"

#include "dictionary/Field.h"
#include "platform/evaluator/Picture.h"
#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"

#include <filesystem>
#include <system_error>

namespace korvelan::app {

using dictionary::FileId;
namespace err = store::err;

std::string pathArgument(const std::vector<std::string>& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        const auto eq = arg.find('=');
        if (eq != std::string::npos && text::upper(arg.substr(0, eq)) == "PATH") {
            // A folder given in quotes (as a name with blanks is written) is the folder
            // without them, not one whose name begins with a quote.
            std::string_view value = text::trimRight(std::string_view(arg).substr(eq + 1));
            if (!value.empty() && value.front() == '"') {
                value.remove_prefix(1);
                if (!value.empty() && value.back() == '"') {
                    value.remove_suffix(1);
                }
            }
            return std::string(value);
        }
    }
    return {};
}

void prepareDataFolder(runtime::Process& process, const std::string& folder) {
    process.setDataFolder(folder);
    const std::filesystem::path dataFolder =
        std::filesystem::path(process.fileName(FileId::KulUsers)).parent_path();
    std::error_code ignored; // a folder that cannot be made fails at the first file's creation
    std::filesystem::create_directories(dataFolder, ignored);
}

void stampVersionFile(runtime::Thread& thread) {
    store::RecordFile& versions = thread.file(FileId::PVersion);
    const std::string& name = thread.process().fileName(FileId::PVersion);
    if (versions.open(name, store::OpenMode::DenyWrite) == err::FileNotFound) {
        // A file another station has just created is not replaced, and is stamped only by
        // the station that finds it empty while holding it.
        if (!store::RecordFile::exists(name)) {
            versions.create(name);
        }
        if (versions.open(name, store::OpenMode::DenyWrite) == err::Ok && versions.records() == 0) {
            versions.clear();
            dictionary::setText(versions.buffer(), dictionary::pver::VERSION, runtime::GloVersiyon);
            versions.add();
        }
    }
    versions.close();
}

// Each file is noted only once it is open, so close() undoes just what succeeded. After a failure
// the earlier file stays open until close() or the destructor.
bool FrameFiles::openRightsAndVersion() {
    for (FileId id : {FileId::KulDUsers, FileId::PVersion}) {
        if (!thread_.relation(id).open()) {
            return false;
        }
        opened_.push_back(id);
    }
    return true;
}

bool FrameFiles::readMasterFlag() {
    runtime::Process& process = thread_.process();
    process.GloMasterUser = false;
    if (!thread_.relation(FileId::KulUsers).open()) {
        return false;
    }
    opened_.push_back(FileId::KulUsers);
    store::RecordFile& users = thread_.file(FileId::KulUsers);
    users.clear();
    dictionary::setText(users.buffer(), dictionary::usr::ID, process.GloKullaniciId);
    if (thread_.access(FileId::KulUsers).tryFetch(dictionary::usr::IdKey) ==
        runtime::outcome::Done) {
        process.GloMasterUser =
            dictionary::getByte(users.buffer(), dictionary::usr::MASTERUSER) != 0;
    }
    return process.GloMasterUser;
}

// Clearing the list makes a second call harmless, as when the destructor runs after an explicit
// close.
void FrameFiles::close() {
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
        thread_.relation(*it).close();
    }
    opened_.clear();
}

std::string frameCaption(std::string_view dataFolder) {
    return "Korvelan - " + std::string(text::trimRight(dataFolder));
}

std::string versionZoneText() {
    return std::string("Korvelan") + "   " + "Versiyon [" + runtime::GloVersiyonShown + "]";
}

// Day 4 gives 4 % 7 = 4, "Thursday"; day 7 gives 0, "Sunday". The day number must not be negative,
// because the remainder would be negative too and index outside the names.
std::string dayZoneText(std::int32_t dayNumber) {
    const std::string_view name =
        text::trimRight(DayNames[static_cast<std::size_t>(dayNumber % 7)]);
    return std::string(name) + ", " +
           evaluator::formatPicture(static_cast<double>(dayNumber), "@D4");
}

// 17:05 is 61,500 seconds, passed as 6,150,000, and reads "05:05PM".
std::string timeZoneText(std::int32_t hundredths) {
    return evaluator::formatPicture(static_cast<double>(hundredths), "@T3");
}

} // namespace korvelan::app
