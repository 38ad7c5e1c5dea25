// What the accrual run and the foreign-currency run share around their calculations: the
// files they open and close, the driver's batch mode over a range walk, their progress
// window and its line, the comparison of codes and the 32-bit sum of exit quantities.
#pragma once

#include "dictionary/Layouts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::app {
class Ui;
}
namespace korvelan::dictionary {
class Thread;
}

namespace korvelan::engine {

bool blank(std::string_view s);
// Codes compare as the keys order them: in the collation order without regard to case,
// trailing blanks ignored.
int compareCodes(std::string_view a, std::string_view b);
// A text parameter as the 15-character code field holds it, trailing blanks kept.
std::string paddedCode(const std::string& code);
// Adds an exit quantity to the 32-bit whole-number sum, cutting toward zero.
std::int32_t addExit(std::int32_t sum, double quantity);
// The progress line of an asset: its code as stored, a blank and its clipped name, cut
// to width bytes.
std::string assetLine(const char* kvlRecord, std::size_t width);
// Shows a warning box (caption "Uyarı Ekranı", button "&Tamam").
void warning(dictionary::Thread& thread, const std::string& text);

// Opens a run's files through their relation objects and closes them when the run ends.
class OpenedFiles {
public:
    explicit OpenedFiles(dictionary::Thread& thread) : thread_(thread) {}
    ~OpenedFiles();
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    bool open(dictionary::FileId id);

private:
    dictionary::Thread& thread_;
    std::vector<dictionary::FileId> opened_;
};

// A range run walks the asset file as a batch: the driver may group the writes to the
// asset and accrual files into bounded transactions, all committed when the walk ends.
class QuickScan {
public:
    explicit QuickScan(dictionary::Thread& thread);
    ~QuickScan();
    QuickScan(const QuickScan&) = delete;
    QuickScan& operator=(const QuickScan&) = delete;

private:
    dictionary::Thread& thread_;
};

// A run's window: open while the run works, its line showing the asset.
class ProgressWindow {
public:
    ProgressWindow(app::Ui& ui, std::string_view caption);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

private:
    app::Ui& ui_;
};

} // namespace korvelan::engine
