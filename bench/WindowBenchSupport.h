// What the window benchmarks share: offscreen windows unless a platform is given, and a
// fresh folder whose Dat folder holds the record files of the run.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace korvelan::benchsupport {

// Before the QApplication is made: offscreen, unless QT_QPA_PLATFORM names a platform.
inline void offscreenByDefault() {
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
}

// The benchmark's folder under the temporary folder, emptied, with an empty Dat folder.
inline std::filesystem::path freshBenchFolder(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Dat");
    return folder;
}

} // namespace korvelan::benchsupport
