// A Ui for tests: records every message box and progress text it is shown, and answers
// message boxes from a script (the default button once the script runs out).
#pragma once

#include "runtime/Ui.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace korvelan::testing {

struct ShownMessage {
    std::string caption;
    std::string text;
    runtime::Icon icon;
    std::string buttons;
};

class ScriptedUi : public runtime::Ui {
public:
    // Answers for the next message boxes, in order (1-based button numbers).
    void answer(std::initializer_list<int> answers) {
        answers_.insert(answers_.end(), answers.begin(), answers.end());
    }

    int message(const std::string& caption, const std::string& text, runtime::Icon icon,
                const std::string& buttons, int defaultButton = 1) override {
        shown.push_back({caption, text, icon, buttons});
        if (answers_.empty()) {
            return defaultButton;
        }
        const int a = answers_.front();
        answers_.pop_front();
        return a;
    }
    void progressOpen(const std::string& caption) override { progressCaptions.push_back(caption); }
    void progressText(const std::string& text) override { progressTexts.push_back(text); }
    void progressPercent(int percent) override { percents.push_back(percent); }
    bool cancelRequested() override { return cancel; }
    void progressClose() override { ++progressCloses; }
    void progressCancelLabel(const std::string& label) override { cancelLabels.push_back(label); }
    std::string chooseFolder(const std::string& caption, const std::string& suggested) override {
        folderCaptions.push_back(caption);
        if (folderAnswer)
            return *folderAnswer;
        return suggested;
    }
    bool openDocument(const std::string& path) override {
        openedDocuments.push_back(path);
        return opens;
    }

    // The texts of the messages shown, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& m : shown) {
            out.push_back(m.text);
        }
        return out;
    }

    std::vector<ShownMessage> shown;
    std::vector<std::string> progressCaptions;
    std::vector<std::string> progressTexts;
    std::vector<int> percents;
    int progressCloses = 0;
    std::vector<std::string> cancelLabels;
    bool cancel = false;
    // The folder the user picks (an empty text: cancels); none takes the suggested one.
    std::optional<std::string> folderAnswer;
    std::vector<std::string> folderCaptions;
    // The documents the program asked the desktop to open, and whether that works.
    std::vector<std::string> openedDocuments;
    bool opens = true;

private:
    std::deque<int> answers_;
};

} // namespace korvelan::testing
