// The import: picking and checking the file, then one pass over its records. Incoming images
// are written as they came (converted first when an older version wrote them); an asset is
// added when missing and replaced only on request, an accrual only when the asset has none,
// an exit only when no identical exit is stored. Every write is checked and counted.
#include "exchange/Birlestir.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "exchange/SikistirilmisDosyaAc.h"
#include "exchange/TransferMessages.h"
#include "exchange/TransferSelection.h"
#include "platform/archive/Archive.h"
#include "platform/text/Text.h"
#include "runtime/HataKontrol.h"
#include "runtime/Journal.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "runtime/WriteFailures.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace korvelan::exchange {
namespace {

using dictionary::FileId;
using dictionary::getText;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace sde = dictionary::sde;
namespace err = store::err;

// Changes only a to z and leaves other bytes alone. Unlike a locale-aware conversion it cannot
// turn the i of ".zip" into a dotted capital under Turkish rules, which would make the comparison
// with ".ZIP" fail.
std::string upperAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

// The files of the merge, opened through their relation objects while it runs, their writes
// grouped into bounded transactions.
class MergeFiles {
public:
    // Stops at the first file that will not open, and ok() then answers false. grouped_ lists only
    // files whose grouping was really switched on, so finish() touches no others.
    MergeFiles(runtime::Thread& thread, runtime::WriteFailures& failures)
        : thread_(thread), failures_(failures), files_(thread) {
        for (const FileId id : Files) {
            if (!files_.open(id)) {
                return;
            }
            thread_.file(id).send("QUICKSCAN=on");
            grouped_.push_back(id);
        }
    }
    // Commits the last group of writes. A group whose commit failed took its writes with
    // it, though each had answered 0: they are counted as not written.
    void finish() {
        // Switching the grouping off is what commits, so countLost() has to come after it for each
        // file. The caller must call finish() before it reads the final totals from failures; a
        // second call finds grouped_ empty and does nothing.
        for (const FileId id : grouped_) {
            store::RecordFile& file = thread_.file(id);
            file.send("QUICKSCAN=off");
            failures_.countLost(file);
        }
        grouped_.clear();
    }
    MergeFiles(const MergeFiles&) = delete;
    MergeFiles& operator=(const MergeFiles&) = delete;

    bool ok() const { return files_.ok(); }

private:
    static constexpr std::array<FileId, 4> Files{FileId::Korvelan, FileId::Tahakkuk, FileId::SatKvl,
                                                 FileId::Grub};
    runtime::Thread& thread_;
    runtime::WriteFailures& failures_;
    runtime::OpenedFiles files_;
    std::vector<FileId> grouped_; // opened, their writes grouped
};

// The warning after a merge that could not write or read everything.
std::string failureText(std::int64_t failed, const runtime::WriteFailures& failures) {
    std::string text = std::to_string(failed) + std::string(runtime::texts::WritesFailed);
    text += failures.writes() > 0 ? " (" + failures.firstWriteCause() + ")." : ".";
    return text + " " +
           (failures.reads() > 0 ? failures.readMessage()
                                 : std::string(runtime::texts::RunIncomplete));
}

// Takes the records one at a time and settles each against what is stored at that moment. An
// accrual or exit is accepted only if its asset is already stored, so an asset has to come before
// its dependents in the file, which is the order the export writes.
class Merge {
public:
    Merge(runtime::Thread& thread, const Header& selection, bool replace, std::string version,
          runtime::Ui& ui, runtime::WriteFailures& failures)
        : selection_(selection), replace_(replace), version_(std::move(version)), ui_(ui),
          failures_(failures), assets_(thread.file(FileId::Korvelan)),
          accruals_(thread.file(FileId::Tahakkuk)), exits_(thread.file(FileId::SatKvl)),
          groups_(thread.file(FileId::Grub)) {}

    void record(const std::vector<char>& record, BirlestirResult& result) {
        // Dereferenced without a test: the record must be of a known kind, which merge() ensures
        // by running reader_.check() over the file first.
        const Kind kind = *kindOf(record.data());
        const char* image = record.data() + KindLength;
        if (kind == Kind::Asset && flag(ayr::KORVELAN)) {
            asset(presentImage(kind, version_, image), result);
        } else if (kind == Kind::Accrual && flag(ayr::TAHAKKUK)) {
            accrual(presentImage(kind, version_, image), result);
        } else if (kind == Kind::Exit && flag(ayr::SATKORVELAN)) {
            exit(presentImage(kind, version_, image), result);
        } else {
            // Records of a kind that the selection does not ask for end here, so they are counted
            // rather than silently dropped.
            ++result.passedOver;
        }
    }

private:
    bool flag(const store::FieldDef& field) const {
        return dictionary::getByte(selection_.data(), field) == 1;
    }

    void asset(const std::vector<char>& image, BirlestirResult& result) {
        show(birlestir::AssetStage, {});
        const std::string code = getText(image.data(), kvl::KORVELANKODU);
        // The selection is applied to the incoming image, not to a stored record. PastEnd is
        // treated like Outside: the pass continues, because it must still reach the other records
        // of the file.
        if (selects(selection_.data(), image.data(), groups_) != Verdict::Passes) {
            ++result.passedOver;
            return;
        }
        if (code.empty()) {
            ++result.failed; // a record without a code can never be found again
            return;
        }
        assets_.clear();
        dictionary::setText(assets_.buffer(), kvl::KORVELANKODU, code);
        const int found = assets_.get(kvl::keykod);
        if (found == err::RecordNotFound) {
            // Overwrites the lookup key together with the rest of the buffer. The copy uses the
            // image's own size, so presentImage() has to deliver the layout that the file stores
            // now.
            std::memcpy(assets_.buffer(), image.data(), image.size());
            count(assets_, assets_.add(), result.assetsAdded, result);
        } else if (found != err::Ok) {
            // After a failed read it is unknown whether the asset exists, so it is neither added
            // nor replaced.
            failures_.readFailed(assets_, found);
            ++result.failed;
        } else if (replace_) {
            // The replacement is the incoming record whole, every field from the file, so it
            // is written whole over whatever is stored now.
            std::memcpy(assets_.buffer(), image.data(), image.size());
            // put() rewrites the record that get() fetched above, so no other read of assets_ may
            // come between the two.
            count(assets_, assets_.put(), result.assetsReplaced, result);
        } else {
            ++result.assetsKept;
        }
        show(birlestir::AssetStage, code + " " + getText(assets_.buffer(), kvl::KORVELANADI));
    }

    // Fetches the stored asset an accrual or exit belongs to and applies the selection to it.
    bool storedAssetSelected(const std::string& code) {
        if (code.empty()) {
            return false;
        }
        assets_.clear();
        dictionary::setText(assets_.buffer(), kvl::KORVELANKODU, code);
        const int found = assets_.get(kvl::keykod);
        failures_.readFailed(assets_, found);
        return found == err::Ok &&
               selects(selection_.data(), assets_.buffer(), groups_) == Verdict::Passes;
    }

    void accrual(const std::vector<char>& image, BirlestirResult& result) {
        show(birlestir::AccrualStage, {});
        const std::string code = getText(image.data(), tah::KORVELANKODU);
        if (!storedAssetSelected(code)) {
            ++result.passedOver;
            return;
        }
        accruals_.clear();
        dictionary::setText(accruals_.buffer(), tah::KORVELANKODU, code);
        const int found = accruals_.get(tah::keykod);
        // The stored accrual wins even when replacing was asked for; replace_ governs assets only.
        if (found == err::Ok) {
            ++result.passedOver;
        } else if (failures_.readFailed(accruals_, found)) {
            ++result.failed;
        } else {
            std::memcpy(accruals_.buffer(), image.data(), image.size());
            count(accruals_, accruals_.add(), result.accrualsAdded, result);
        }
        show(birlestir::AccrualStage, code);
    }

    // Two exits of one asset in one year are allowed, so only an identical stored image
    // makes an incoming exit one that is already here.
    void exit(const std::vector<char>& image, BirlestirResult& result) {
        show(birlestir::ExitStage, {});
        const std::string code = getText(image.data(), sde::KORVELANKODU);
        if (!storedAssetSelected(code)) {
            ++result.passedOver;
            return;
        }
        // Clears the key fields left by an earlier exit, so that the walk begins at the first exit
        // of this code.
        exits_.clear();
        dictionary::setText(exits_.buffer(), sde::KORVELANKODU, code);
        int read = exits_.setKeyFrom(sde::keykod);
        bool identical = false;
        while (!identical && read == err::Ok && (read = exits_.next()) == err::Ok &&
               text::compare(getText(exits_.buffer(), sde::KORVELANKODU), code) == 0) {
            // Compares whole images, so exits of the same year that differ in a single byte are
            // both kept, while importing the same file again finds each exit stored and adds none
            // of them.
            identical = std::memcmp(exits_.buffer(), image.data(), image.size()) == 0;
        }
        if (identical) {
            ++result.passedOver;
        } else if (failures_.readFailed(exits_, read)) {
            ++result.failed;
        } else {
            // The buffer may hold a different exit, the last one the walk read; the copy replaces
            // it whole before the add.
            std::memcpy(exits_.buffer(), image.data(), image.size());
            count(exits_, exits_.add(), result.exitsAdded, result);
        }
        show(birlestir::ExitStage, code);
    }

    // Settles one write: done is the counter in result that belongs to the action, such as
    // assetsAdded, and grows only when check() accepts the code. Otherwise failed grows, and
    // failures_ can supply the cause for the closing message.
    void count(const store::RecordFile& file, int code, std::int64_t& done,
               BirlestirResult& result) {
        if (failures_.check(file, code)) {
            ++done;
        } else {
            ++result.failed;
        }
    }

    void show(std::string_view stage, const std::string& line) {
        ui_.progressText(std::string(stage) + "\n" + line);
    }

    // Refers to the owner's public selection, which has to stay unchanged while the merge runs.
    const Header& selection_;
    bool replace_;
    std::string version_;
    runtime::Ui& ui_;
    runtime::WriteFailures& failures_;
    store::RecordFile& assets_;
    store::RecordFile& accruals_;
    store::RecordFile& exits_;
    store::RecordFile& groups_;
};

} // namespace

// selection is what the merge goes by and can be altered from outside; header_ keeps the header as
// the file gave it.
Birlestir::Birlestir(runtime::Thread& thread, runtime::Ui& ui)
    : selection(freshHeader()), thread_(thread), ui_(ui), header_(freshHeader()) {}

Birlestir::~Birlestir() {
    close();
}

bool Birlestir::isOpen() const {
    return reader_.isOpen();
}

void Birlestir::close() {
    // The reader is closed before the folder is given up, because the file it has open may be the
    // one unpacked into that folder.
    reader_.close();
    folder_.reset();
}

// Puts the object back to having no file and fresh headers before the message appears. It returns
// false so that pick() can refuse in a single statement.
bool Birlestir::refuse(std::string_view text) {
    close();
    header_ = freshHeader();
    selection = freshHeader();
    plainMessage(ui_, text);
    return false;
}

bool Birlestir::pick(const std::string& path) {
    // The previous file is let go before the new path is examined, so a failed pick never leaves
    // the earlier file ready to be merged.
    close();
    picked_ = path;
    header_ = freshHeader();
    selection = freshHeader();
    const std::filesystem::path picked(path);
    const std::string extension = upperAscii(picked.extension().string());
    // "AKTAR" is opened directly, "AKTAR.zip" is unpacked first, and "AKTAR.TXT" is refused.
    if (!extension.empty() && extension != ".ZIP") {
        return refuse(birlestir::WrongExtension);
    }
    std::string name = path;
    if (extension == ".ZIP") {
        // Held in a member because the reader goes on using the unpacked file after pick()
        // returns, until close().
        folder_ = std::make_unique<archive::PrivateFolder>();
        if (!folder_->ok()) {
            folder_.reset();
            return refuse(birlestir::OpenFailed);
        }
        // A failed extraction ends the pick: a file of that name lying about elsewhere is
        // never taken in place of the archive's.
        if (SikistirilmisDosyaAc(path, picked.stem().string(), folder_->path(), ui_, name) != 0) {
            close();
            return false;
        }
    }
    switch (reader_.open(name)) {
    case ReadFailure::None:
        break;
    case ReadFailure::CannotOpen:
        // The reader's error text is shown before refuse() is called, since refuse() closes the
        // reader.
        runtime::HataKontrol(ui_, birlestir::OpenFailed, reader_.errorText());
        return refuse(birlestir::NotTransferFile);
    case ReadFailure::Length:
        return refuse(birlestir::WrongLength);
    default:
        return refuse(birlestir::NotTransferFile);
    }
    header_ = reader_.header();
    selection = header_;
    return true;
}

// Describes the run for its mark from selection rather than header_, so it shows the ranges and
// choices that the merge really applies.
std::string Birlestir::selectionValues() const {
    using runtime::rangeValue;
    const char* s = selection.data();
    const auto flag = [&](const store::FieldDef& f) {
        return runtime::checkValue(dictionary::getByte(s, f) != 0);
    };
    return runtime::runValues(
        {{"Dosya", picked_},
         {"Alım Tarihi", rangeValue(runtime::dateValue(dictionary::getDate(s, ayr::BTRH)),
                                    runtime::dateValue(dictionary::getDate(s, ayr::STRH)))},
         {"Amaç Kodu", rangeValue(getText(s, ayr::BAMAC), getText(s, ayr::SAMAC))},
         {"Grup Kodu", rangeValue(getText(s, ayr::BGRUP), getText(s, ayr::SGRUP))},
         {"Korvelan Kodu", rangeValue(getText(s, ayr::BKVL), getText(s, ayr::SKVL))},
         {"Özel Kod", getText(s, ayr::OZELKOD)},
         {"Korvelan Bilgileri", flag(ayr::KORVELAN)},
         {"Korvelan Tahakkuk Bilgileri", flag(ayr::TAHAKKUK)},
         {"Satılan Korvelan Bilgileri", flag(ayr::SATKORVELAN)},
         {"Var Olanların Yerine", runtime::checkValue(replace)}});
}

BirlestirResult Birlestir::merge() {
    runtime::ProcedureScope scope(thread_, std::string(BirlestirName));
    BirlestirResult result;
    const std::string version = getText(selection.data(), ayr::VERSION);
    const std::string program = runtime::GloVersiyon;
    // Only the first three characters have to agree. A file that differs further on is accepted,
    // and presentImage() receives its version to convert the records. A header without a version
    // is refused.
    if (version.substr(0, 3) != program.substr(0, 3)) {
        plainMessage(ui_, std::string(birlestir::VersionMismatch) + "\n" +
                              std::string(birlestir::VersionCame) + version + "\n" +
                              std::string(birlestir::VersionWanted) + program + "]");
        result.refused = true;
        return result;
    }
    // The refusals up to the opening of the files do not close the reader, so the dates can be
    // corrected and merge() called again on the same file.
    if (dictionary::getDate(selection.data(), ayr::BTRH) == 0 ||
        dictionary::getDate(selection.data(), ayr::STRH) == 0) {
        plainMessage(ui_, birlestir::DateMissing);
        result.refused = true;
        return result;
    }
    // A finished merge closes its file, so a second one needs a new pick().
    if (!reader_.isOpen()) {
        plainMessage(ui_, birlestir::NotTransferFile);
        result.refused = true;
        return result;
    }
    // The whole file is checked before its first record is merged.
    switch (reader_.check()) {
    case ReadFailure::None:
        break;
    case ReadFailure::Kind:
        plainMessage(ui_, std::string(birlestir::WrongKindBefore) +
                              std::to_string(reader_.failedRecord()) +
                              std::string(birlestir::WrongKindAfter));
        result.refused = true;
        return result;
    default:
        runtime::HataKontrol(ui_, birlestir::ReadFailed, reader_.errorText());
        result.refused = true;
        return result;
    }

    // Declared before files and merge, which both keep a reference to it.
    runtime::WriteFailures failures;
    MergeFiles files(thread_, failures);
    if (!files.ok()) {
        result.refused = true; // the access layer has said why
        return result;
    }
    // The ranges come from selection, but the version for converting records comes from header_,
    // the file's own header.
    Merge merge(thread_, selection, replace, getText(header_.data(), ayr::VERSION), ui_, failures);
    // Made only once the files are open, so a refused merge gets no run mark.
    const runtime::RunMark mark(thread_.process(), BirlestirName, selectionValues());
    ui_.progressOpen(std::string(birlestir::ProgressCaption));
    const std::int64_t total = std::max<std::int64_t>(reader_.records(), 1);
    std::int64_t done = 0;
    std::vector<char> record;
    // Without this the pass would start where check() left the reader.
    reader_.rewind();
    // next() answers false at the end of the file and on a failure alike, so failure() is asked
    // afterwards. Records merged before a failure stay merged.
    while (reader_.next(record)) {
        merge.record(record, result);
        ui_.progressPercent(static_cast<int>(std::min<std::int64_t>(++done * 100 / total, 100)));
    }
    if (reader_.failure() != ReadFailure::None) {
        result.stopped = true;
    }
    // Failures up to here are already in result.failed, and finish() may add writes lost in a
    // commit. With 2 before and 7 after it, only the 5 new ones are added; adding all 7 would
    // count the first 2 twice.
    const std::int64_t written = failures.writes();
    files.finish();
    result.failed += failures.writes() - written;
    ui_.progressClose();
    close();

    if (result.stopped) {
        runtime::HataKontrol(ui_, birlestir::ReadFailed,
                             reader_.failure() == ReadFailure::Kind
                                 ? std::string(birlestir::WrongKindBefore) +
                                       std::to_string(reader_.failedRecord()) +
                                       std::string(birlestir::WrongKindAfter)
                                 : reader_.errorText());
    }
    if (result.failed > 0) {
        ui_.message(WarningCaption, failureText(result.failed, failures),
                    runtime::Icon::Information, OkButton);
    }
    // Else the window would close as if the file had been merged.
    if (result.complete() && !result.mergedAny()) {
        ui_.message(WarningCaption, std::string(birlestir::NothingMerged),
                    runtime::Icon::Information, OkButton);
    }
    return result;
}

} // namespace korvelan::exchange
