// The failure count of a run that writes, and its message.
#include "runtime/WriteFailures.h"

#include <filesystem>

namespace korvelan::runtime {

WriteFailures::First WriteFailures::firstOf(const store::RecordFile& file, int code) {
    // Drops the directory, so a message shows Korvelan.Db and not its path; a file without a name
    // falls back on its layout's disk name.
    std::string name = std::filesystem::path(file.name()).filename().string();
    if (name.empty()) {
        name = std::string(file.layout().diskName);
    }
    return {name, code};
}

std::string WriteFailures::cause(const First& first, bool withFile) {
    return (withFile ? first.file + ": " : std::string()) + store::errorText(first.code) + ", " +
           std::to_string(first.code);
}

bool WriteFailures::check(const store::RecordFile& file, int code, std::int64_t records) {
    if (code == store::err::Ok) {
        return true;
    }
    // Tested before the count grows, so the first cause is kept: two refused writes and then a
    // failed commit of 1500 records give 1502, still under the first refusal's code. With records
    // at 0 the failure would leave any() false, so a caller must pass at least 1.
    if (writes_ == 0) {
        firstWrite_ = firstOf(file, code);
    }
    writes_ += records;
    return false;
}

void WriteFailures::countLost(const store::RecordFile& file) {
    const std::int64_t lost = file.lostWrites();
    if (lost <= 0) {
        return;
    }
    // Losses are counted only after the batch, so a write refused during the walk keeps its place
    // as the first cause.
    if (writes_ == 0) {
        firstWrite_ = firstOf(file, file.lostWritesCode());
    }
    writes_ += lost;
}

bool WriteFailures::readFailed(const store::RecordFile& file, int code) {
    if (code == store::err::Ok || code == store::err::RecordNotFound ||
        code == store::err::RecordNotAvailable) {
        return false;
    }
    if (reads_ == 0) {
        firstRead_ = firstOf(file, code);
    }
    ++reads_;
    return true;
}

std::string WriteFailures::firstWriteCause() const {
    return writes_ > 0 ? cause(firstWrite_) : std::string();
}

std::string WriteFailures::readMessage() const {
    if (reads_ == 0) {
        return {};
    }
    return firstRead_.file + std::string(texts::ReadFailed) + " (" + cause(firstRead_, false) +
           "). " + std::string(texts::RunIncomplete);
}

std::string WriteFailures::message() const {
    if (!any()) {
        return {};
    }
    std::string text;
    if (writes_ > 0) {
        text = std::to_string(writes_) + std::string(texts::WritesFailed) + " (" +
               cause(firstWrite_) + "). ";
    }
    // readMessage() already ends with RunIncomplete, so it is appended here only when no read
    // failed.
    return reads_ > 0 ? text + readMessage() : text + std::string(texts::RunIncomplete);
}

void WriteFailures::endBatchMode(store::RecordFile& file, std::int64_t& written) {
    // A group whose commit failed took its writes with it, though each answered 0.
    file.send("QUICKSCAN=off");
    // Read after the mode is off, since that commits the last group: 200 counted as written with
    // 50 lost leaves 150.
    written -= file.lostWrites();
    countLost(file);
}

} // namespace korvelan::runtime
