// What the UI-free logic asks of a user interface: message boxes, a progress window, a
// folder choice and the opening of a document in the desktop's program for it. Qt windows
// implement it; tests implement it with a scripted double.
#pragma once

#include <string>

namespace korvelan::runtime {

enum class Icon { None, Information, Warning, Question, Error };

class Ui {
public:
    virtual ~Ui() = default;

    // A modal message box. buttons holds the button labels separated by '|' ("&Tamam",
    // "&Evet|&Hayır"); the answer is the 1-based index of the button pressed, 0 when the
    // box was closed without one.
    virtual int message(const std::string& caption, const std::string& text, Icon icon,
                        const std::string& buttons, int defaultButton = 1) = 0;

    // A progress window: opened with a caption, its text line (and, for walks, the percent
    // done) updated as work goes on, closed at the end. cancelRequested() polls its Cancel
    // button; a window without one never asks to cancel.
    virtual void progressOpen(const std::string& caption) = 0;
    virtual void progressText(const std::string& text) = 0;
    virtual void progressPercent(int percent) = 0;
    virtual bool cancelRequested() = 0;
    virtual void progressClose() = 0;
    // The label of the open progress window's cancel button, when it is not the default
    // one; a window opened afterwards has the default again.
    virtual void progressCancelLabel(const std::string& label) { (void)label; }

    // Lets the user pick a folder, starting at suggested; the folder picked, or an empty
    // text when the user cancelled. Without a window to ask in, suggested is taken.
    virtual std::string chooseFolder(const std::string& caption, const std::string& suggested) {
        (void)caption;
        return suggested;
    }
    // Opens the file with the desktop's default program for its kind, without waiting for
    // it. False when no program could be started (without a desktop, always).
    virtual bool openDocument(const std::string& path) {
        (void)path;
        return false;
    }
};

// A Ui that shows nothing, answers every question with its default button and never
// cancels: for start-up steps that run before any window exists, and for benchmarks.
class SilentUi : public Ui {
public:
    int message(const std::string&, const std::string&, Icon, const std::string&,
                int defaultButton = 1) override {
        return defaultButton;
    }
    void progressOpen(const std::string&) override {}
    void progressText(const std::string&) override {}
    void progressPercent(int) override {}
    bool cancelRequested() override { return false; }
    void progressClose() override {}
};

} // namespace korvelan::runtime
