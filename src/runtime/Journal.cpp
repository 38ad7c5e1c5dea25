// Finishing what the journal holds at the opening of the data folder, the long runs' lines
// and the messages of both.
#include "runtime/Journal.h"

#include "dictionary/Layouts.h"
#include "platform/evaluator/Picture.h"
#include "platform/store/Journal.h"
#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"
#include "runtime/Process.h"
#include "runtime/Ui.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace korvelan::runtime {

namespace {

// How long a station waits for another that holds the journal.
constexpr std::chrono::milliseconds JournalWait{10000};

constexpr std::string_view Blank = "(boş)"; // a value left blank

std::string stationName() {
    char name[256] = {};
    // One byte less than the buffer is offered, so the last zero stays even when a long name is
    // cut without a terminator. A failure gives an empty name.
    if (gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    return name;
}

std::string now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
    return text;
}

} // namespace

// Handed to the store as the lookup from a journal record's label to its file's layout; null for a
// label the dictionary does not know.
const store::FileLayout* layoutOf(std::string_view label) {
    if (const auto id = dictionary::findFile(label)) {
        return &dictionary::layout(*id);
    }
    return nullptr;
}

std::string journalFolder(const Process& process) {
    const std::string& name = process.fileName(dictionary::FileId::Korvelan);
    // A bare file name has no parent path; "." then stands for the current folder, so the journal
    // still gets a usable path.
    const std::filesystem::path folder = std::filesystem::path(name).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

bool finishLeftChanges(Process& process, Ui& ui, int* finished) {
    std::vector<store::LeftRecord> left;
    int count = 0;
    const int code =
        store::finishJournal(journalFolder(process), layoutOf, JournalWait, left, count);
    // The count is handed out before the code is checked, so a caller receives it on failure too.
    if (finished != nullptr) {
        *finished = count;
    }
    // Records left alone and a failing code are reported separately, so one call can show two
    // boxes. Records left alone do not by themselves make the result false.
    if (!left.empty()) {
        std::string text(texts::ChangeFinishedLeftAlone);
        for (std::size_t i = 0; i < left.size(); ++i) {
            text += (i == 0 ? "" : ", ") + std::filesystem::path(left[i].file).filename().string() +
                    std::string(texts::RecordAt) + std::to_string(left[i].position);
            // Code 0 means the record was left without a store error, so no error text follows its
            // position.
            if (left[i].code != 0) {
                text += " (" + store::errorText(left[i].code) + ")";
            }
        }
        ui.message(std::string(texts::JournalCaption), text, Icon::Warning, std::string(texts::JournalOk));
    }
    if (code != store::err::Ok) {
        ui.message(std::string(texts::JournalCaption),
                   std::string(texts::ChangeNotFinished) + store::errorText(code) + ", " +
                       std::to_string(code),
                   Icon::Warning, std::string(texts::JournalOk));
        return false;
    }
    return true;
}

std::string unfinishedRunText(std::string_view run, std::string_view values, std::string_view user,
                              std::string_view station, std::string_view started) {
    std::string text = "\"" + std::string(run) + "\"" + std::string(texts::RunNotFinished);
    // The values line is dropped when there are none, rather than shown with an empty label.
    if (!values.empty()) {
        text += "\n" + std::string(texts::RunValues) + std::string(values);
    }
    text += "\n" + std::string(texts::RunStarted) + std::string(user) + " (" +
            std::string(station) + "), " + std::string(started);
    return text + "\n" + std::string(texts::RunAgain);
}

void reportUnfinishedRuns(Process& process, Ui& ui,
                          const std::function<std::string(std::string_view)>& shownName) {
    store::Journal journal(journalFolder(process));
    std::vector<store::RunLine> lines;
    journal.takeAbandonedRuns(lines, JournalWait);
    // Shown once the journal is let go: a message waits for the user.
    for (const store::RunLine& line : lines) {
        // An empty std::function throws when called, so it is tested first. Without a function, or
        // when it gives an empty name, the run's own stored name is shown.
        std::string name = shownName ? shownName(line.run) : std::string();
        if (name.empty()) {
            name = line.run;
        }
        ui.message(std::string(texts::JournalCaption),
                   unfinishedRunText(name, line.values, line.user, line.station, line.started),
                   Icon::Warning, std::string(texts::JournalOk));
    }
}

// Enters the run in the journal for as long as this object lives: the destructor ends it, also
// when the run is left by an exception. A process that dies skips the destructor, and the line
// stays behind for reportUnfinishedRuns.
RunMark::RunMark(Process& process, std::string_view run, std::string values)
    : journal_(std::make_unique<store::Journal>(journalFolder(process))) {
    store::RunLine line;
    line.run = std::string(run);
    line.values = std::move(values);
    line.station = stationName();
    line.user = process.GloKullaniciId;
    line.started = now();
    // A failure to enter the line does not throw; it is only kept in marked_, and the object is
    // still constructed.
    marked_ = journal_->startRun(line, JournalWait) == store::err::Ok;
}

RunMark::~RunMark() {
    journal_->endRun();
}

// Joins the pairs as "name: value" with commas, trailing blanks cut: ("A", "12 ") and ("B", "")
// give "A: 12, B: (boş)".
std::string runValues(std::initializer_list<RunValue> values) {
    std::string text;
    for (const auto& [name, value] : values) {
        const std::string_view shown = text::trimRight(value);
        text += (text.empty() ? "" : ", ") + std::string(name) + ": " +
                (shown.empty() ? std::string(Blank) : std::string(shown));
    }
    return text;
}

// Each bound is trimmed and marked on its own, so "100 " and "" give "100 - (boş)".
std::string rangeValue(std::string_view from, std::string_view to) {
    const auto shown = [](std::string_view bound) {
        const std::string_view trimmed = text::trimRight(bound);
        return trimmed.empty() ? std::string(Blank) : std::string(trimmed);
    };
    return shown(from) + " - " + shown(to);
}

// Day 0 stands for no date and gives an empty text, which runValues then shows as blank instead of
// a formatted date.
std::string dateValue(std::int32_t day) {
    return day == 0 ? std::string() : evaluator::formatPicture(static_cast<double>(day), "@D6");
}

std::string numberValue(double value) {
    char text[32] = {};
    // Fifteen significant digits keep 0.1 as "0.1", where seventeen would show its binary
    // remainder, and whole numbers lose the decimal point: 2024.0 gives "2024". From 1e15 up the
    // exponent form appears. The longest result, sign and exponent included, fits the 32
    // characters.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string checkValue(bool checked) {
    return checked ? "Evet" : "Hayır";
}

} // namespace korvelan::runtime
