// The walk of a batch process: files opened, the quick scan around the walk, the percent
// done, Cancel between records, and the failure message at the end.
#include "register/BatchProcess.h"

#include "runtime/Journal.h"
#include "runtime/Ui.h"

#include <cstring>

namespace korvelan::registry {

namespace {

constexpr std::string_view WarningCaption = "Uyarı Ekranı";
constexpr std::string_view OkButton = "&Tamam";

int percentOf(std::int64_t done, std::int64_t total) {
    if (total <= 0) {
        return 0;
    }
    const std::int64_t percent = done * 100 / total;
    return static_cast<int>(percent > 100 ? 100 : percent);
}

} // namespace

void copyCode(char* to, const store::FieldDef& toField, const char* from,
              const store::FieldDef& fromField) {
    std::memset(to + toField.offset, ' ', toField.size);
    std::memcpy(to + toField.offset, from + fromField.offset,
                toField.size < fromField.size ? toField.size : fromField.size);
}

BatchProcess::BatchProcess(runtime::Thread& thread, runtime::Ui& ui, std::string name,
                           BatchDriving driving, std::initializer_list<dictionary::FileId> alsoOpen)
    : thread_(thread), ui_(ui), name_(std::move(name)), driving_(driving) {
    files_.reserve(alsoOpen.size() + 1);
    files_.push_back(driving.file);
    for (const dictionary::FileId id : alsoOpen) {
        files_.push_back(id);
    }
}

bool BatchProcess::rewrite(dictionary::FileId id) {
    store::RecordFile& file = thread_.file(id);
    if (!failures_.check(file, file.putChanges())) {
        return false;
    }
    ++written_;
    return true;
}

bool BatchProcess::get(dictionary::FileId id, int key) {
    store::RecordFile& file = thread_.file(id);
    const int code = file.get(key);
    if (code == store::err::Ok) {
        return true;
    }
    failures_.readFailed(file, code);
    return false;
}

BatchOutcome BatchProcess::run(const std::function<BatchStep()>& step) {
    const runtime::ProcedureScope scope(thread_, name_);
    BatchOutcome outcome;
    runtime::OpenedFiles opened(thread_);
    for (const dictionary::FileId id : files_) {
        if (!opened.open(id)) {
            outcome.opened = false;
            return outcome;
        }
    }
    store::RecordFile& driving = thread_.file(driving_.file);
    // Marked as running until the walk is over, however it ends: the processes take no
    // values, running one again does it over.
    const runtime::RunMark mark(thread_.process(), name_, {});
    ui_.progressOpen({});
    ui_.progressPercent(0);
    const std::int64_t total = driving.records();
    driving.send("QUICKSCAN=on");
    const int started = driving_.byKey ? driving.setKey(driving_.key) : driving.set();
    if (failures_.readFailed(driving, started)) {
        // Nothing to walk: the sequence could not even be set.
    } else {
        for (;;) {
            if (ui_.cancelRequested()) {
                outcome.cancelled = true;
                break;
            }
            const int read = driving.next();
            if (read != store::err::Ok) {
                // The end of the file, or a damaged one that is not the end of the records.
                failures_.readFailed(driving, read);
                break;
            }
            ++outcome.walked;
            if (step() == BatchStep::Stop) {
                outcome.stopped = true;
                break;
            }
            ui_.progressPercent(percentOf(outcome.walked, total));
        }
    }
    // The writes of the last group are committed here; those a failed commit took with it
    // are counted with the others.
    outcome.written = written_;
    failures_.endBatchMode(driving, outcome.written);
    ui_.progressClose();
    if (failures_.any()) {
        outcome.failed = true;
        if (!outcome.stopped) {
            ui_.message(std::string(WarningCaption), failures_.message(),
                        runtime::Icon::Information, std::string(OkButton));
        }
    }
    return outcome;
}

} // namespace korvelan::registry
