// What a run that writes counts of its failures: the writes that were refused or lost
// with their group, and the reads that ended on an error other than "not found" or the
// end of the file. A run counts them as it goes and, when any was counted, ends with
// their message instead of its success message and stamps nothing as done.
#pragma once

#include "platform/store/RecordFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::runtime {

// The texts of the failure message.
namespace texts {
inline constexpr std::string_view WritesFailed = " kayıt yazılamadı";    // after the count
inline constexpr std::string_view ReadFailed = " okunurken hata oluştu"; // after the file
inline constexpr std::string_view RunIncomplete = "İşlem tamamlanamadı.";
} // namespace texts

class WriteFailures {
public:
    // Counts a write's answer; true when the write was done. A commit that failed counts
    // the records of its transaction.
    bool check(const store::RecordFile& file, int code, std::int64_t records = 1);
    // Counts the writes that answered 0 but were lost with a failed group of the file's
    // batch mode; called once the batch mode was turned off.
    void countLost(const store::RecordFile& file);
    // The end of a walk that wrote under the file's batch mode: the mode turned off, which
    // commits the last group, and the writes a failed commit took with it taken off written
    // and counted here.
    void endBatchMode(store::RecordFile& file, std::int64_t& written);
    // A read or walk that ended on code: counted unless it is 0, "not found" (35) or the
    // end of the file (33). True when it was counted.
    bool readFailed(const store::RecordFile& file, int code);

    bool any() const { return writes_ > 0 || reads_ > 0; }
    std::int64_t writes() const { return writes_; }
    std::int64_t reads() const { return reads_; }

    // The message of what failed, naming the first failure's file and the driver's text,
    // e.g. "1500 kayıt yazılamadı (Tahakkuk.Db: Disk Full, 18). İşlem tamamlanamadı.";
    // empty when nothing failed.
    std::string message() const;
    // Its parts: the first failed write's file, text and code ("Korvelan.Db: Disk Full,
    // 18"), and the sentence of the failed read with the run's end ("Korvelan.Db okunurken
    // hata oluştu (File System Error, 90). İşlem tamamlanamadı."); empty when none.
    std::string firstWriteCause() const;
    std::string readMessage() const;

private:
    struct First {
        std::string file; // the file's disk name
        int code = 0;
    };
    static First firstOf(const store::RecordFile& file, int code);
    static std::string cause(const First& first, bool withFile = true);

    std::int64_t writes_ = 0;
    std::int64_t reads_ = 0;
    First firstWrite_;
    First firstRead_;
};

} // namespace korvelan::runtime
