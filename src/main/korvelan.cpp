// Program entry. Until the frame stands, the program opens every record file of the data
// folder (creating those that are missing) and prints how many records each holds.
#include "app/Process.h"
#include "app/Ui.h"
#include "dictionary/Thread.h"
#include "platform/ini/Settings.h"
#include "platform/text/Text.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The data folder named on the command line as Path=FOLDER, the name matched without
// regard to case; empty when none is given.
std::string dataFolderArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq != std::string::npos && korvelan::text::upper(arg.substr(0, eq)) == "PATH") {
            return arg.substr(eq + 1);
        }
    }
    return {};
}

// Messages go to the terminal; questions take their default answer.
class ConsoleUi : public korvelan::app::SilentUi {
public:
    int message(const std::string& caption, const std::string& text, korvelan::app::Icon,
                const std::string&, int defaultButton) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return defaultButton;
    }
};

} // namespace

int main(int argc, char** argv) {
    using namespace korvelan;
    ConsoleUi ui;
    app::Process process(ui, std::make_unique<ini::Settings>(ini::DefaultFileName));
    process.setDataFolder(dataFolderArgument(argc, argv));
    std::filesystem::create_directories(std::filesystem::path(
        process.fileName(dictionary::FileId::Korvelan)).parent_path());

    dictionary::Thread thread(process);
    std::printf("Korvelan %s - %s\n", app::GloVersiyonShown,
                process.dataFolder().empty() ? "Dat" : process.dataFolder().c_str());
    for (const auto& layout : dictionary::allLayouts()) {
        const auto id = *dictionary::findFile(layout.label);
        if (layout.diskName.empty()) {
            continue;
        }
        if (!thread.relation(id).open()) {
            return 1;
        }
        std::printf("  %-12s %-14s %8lld\n", std::string(layout.label).c_str(),
                    std::string(layout.diskName).c_str(),
                    static_cast<long long>(thread.file(id).records()));
        thread.relation(id).close();
    }
    return 0;
}
