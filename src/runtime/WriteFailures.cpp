// The failure count of a run that writes, and its message.
#include "runtime/WriteFailures.h"

#include <filesystem>

namespace korvelan::runtime {

WriteFailures::First WriteFailures::firstOf(const store::RecordFile& file, int code) {
    std::string name = std::filesystem::path(file.name()).filename().string();
    if (name.empty()) {
        name = std::string(file.layout().diskName);
    }
    return {name, code};
}

std::string WriteFailures::cause(const First& first) {
    return first.file + ": " + store::errorText(first.code) + ", " + std::to_string(first.code);
}

bool WriteFailures::check(const store::RecordFile& file, int code) {
    if (code == store::err::Ok) {
        return true;
    }
    if (writes_ == 0) {
        firstWrite_ = firstOf(file, code);
    }
    ++writes_;
    return false;
}

void WriteFailures::countLost(const store::RecordFile& file) {
    const std::int64_t lost = file.lostWrites();
    if (lost <= 0) {
        return;
    }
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

std::string WriteFailures::message() const {
    if (!any()) {
        return {};
    }
    std::string text;
    if (writes_ > 0) {
        text = std::to_string(writes_) + std::string(texts::WritesFailed) + " (" +
               cause(firstWrite_) + "). ";
    }
    if (reads_ > 0) {
        text += firstRead_.file + std::string(texts::ReadFailed) + " (" +
                store::errorText(firstRead_.code) + ", " + std::to_string(firstRead_.code) + "). ";
    }
    return text + std::string(texts::RunIncomplete);
}

} // namespace korvelan::runtime
