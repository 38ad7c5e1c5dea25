// The pieces the accrual and foreign-currency runs share around their calculations.
#include "engine/RunSupport.h"

#include "app/Ui.h"
#include "dictionary/Field.h"
#include "dictionary/Thread.h"
#include "engine/YearCalculation.h"
#include "platform/text/Text.h"

#include <cmath>
#include <limits>

namespace korvelan::engine {

namespace kvl = dictionary::kvl;
using dictionary::FileId;

namespace {

constexpr FileId BatchFiles[] = {FileId::Korvelan, FileId::Tahakkuk};

} // namespace

bool blank(std::string_view s) {
    return text::trimRight(s).empty();
}

int compareCodes(std::string_view a, std::string_view b) {
    return text::compare(a, b, false);
}

std::string paddedCode(const std::string& code) {
    char stored[kvl::KORVELANKODU.size];
    text::putPadded(stored, sizeof stored, code);
    return text::toUtf8(std::string_view(stored, sizeof stored));
}

std::int32_t addExit(std::int32_t sum, double quantity) {
    const double total = std::trunc(static_cast<double>(sum) + quantity);
    if (!(total > std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (total >= std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(total);
}

std::string assetLine(const char* kvlRecord, std::size_t width) {
    const auto& code = kvl::KORVELANKODU;
    std::string line = text::toUtf8(std::string_view(kvlRecord + code.offset, code.size));
    line += ' ';
    line += dictionary::getText(kvlRecord, kvl::KORVELANADI);
    return text::cutToBytes(line, width);
}

void warning(dictionary::Thread& thread, const std::string& text) {
    thread.ui().message(std::string(texts::WarningCaption), text, app::Icon::Information,
                        std::string(texts::OkButton));
}

OpenedFiles::~OpenedFiles() {
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
        thread_.relation(*it).close();
    }
}

bool OpenedFiles::open(FileId id) {
    if (!thread_.relation(id).open()) {
        return false;
    }
    opened_.push_back(id);
    return true;
}

QuickScan::QuickScan(dictionary::Thread& thread) : thread_(thread) {
    for (FileId id : BatchFiles) {
        thread_.file(id).send("QUICKSCAN=on");
    }
}

QuickScan::~QuickScan() {
    for (FileId id : BatchFiles) {
        thread_.file(id).send("QUICKSCAN=off");
    }
}

ProgressWindow::ProgressWindow(app::Ui& ui, std::string_view caption) : ui_(ui) {
    ui_.progressOpen(std::string(caption));
}

ProgressWindow::~ProgressWindow() {
    ui_.progressClose();
}

} // namespace korvelan::engine
