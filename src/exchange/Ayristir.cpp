// The export walk: the asset file in key order, each selected asset written with its
// accrual and exit records as they are stored, byte for byte. Deleting waits until the file
// is whole on disk, and then removes only records still stored exactly as they were
// written, so a failed export or a change made meanwhile loses nothing.
#include "exchange/Ayristir.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "exchange/TransferMessages.h"
#include "exchange/TransferSelection.h"
#include "platform/evaluator/Picture.h"
#include "platform/text/Text.h"
#include "runtime/HataKontrol.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace korvelan::exchange {
namespace {

using dictionary::FileId;
using dictionary::getText;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace sde = dictionary::sde;
namespace yas = dictionary::yas;
namespace err = store::err;

// Reduces a record image to one number, so the export keeps a single value per record instead of a
// copy of it. std::hash promises equal results only within one run of the program, so these values
// may be compared with each other during this export but must not be saved or carried into another
// run.
std::size_t fingerprint(const char* image, std::size_t length) {
    return std::hash<std::string_view>{}(std::string_view(image, length));
}

// What was written of one asset, to delete it afterwards only as it was written.
struct Exported {
    std::string code;
    std::size_t asset = 0;
    // Empty when no accrual was written for the asset, either because the header did not ask for
    // accruals or because none was stored; remove() then leaves accruals alone.
    std::optional<std::size_t> accrual;
    // One entry for each exit written, in the order read. Two identical exits give two equal
    // entries, and removeExits() uses up one entry per matching record.
    std::vector<std::size_t> exits;
};

// seekCode() gives a walk its start but no end, so the exit loops test each record with this to
// notice when next() has moved on to another asset.
bool sameCode(const char* record, const store::FieldDef& field, const std::string& code) {
    return text::compare(getText(record, field), code) == 0;
}

// Positions a file on the first record whose key starts with the asset code.
int seekCode(store::RecordFile& file, const store::FieldDef& codeField, int key,
             const std::string& code) {
    // The buffer may still hold the last exit read; clearing it keeps that record's other key
    // fields from moving the start past some exits of this code. The first record is read by the
    // caller's next(), not here.
    file.clear();
    dictionary::setText(file.buffer(), codeField, code);
    return file.setKeyFrom(key);
}

// Serves one export: write() runs first and, when deleting, notes in exported_ what went into the
// file; remove() then works from that list alone. The record files are the thread's own, and each
// buffer holds one record at a time, which the next read of that file replaces.
class Export {
public:
    Export(runtime::Thread& thread, const Header& header, runtime::Ui& ui, bool deleting)
        : header_(header), ui_(ui), deleting_(deleting), assets_(thread.file(FileId::Korvelan)),
          accruals_(thread.file(FileId::Tahakkuk)), exits_(thread.file(FileId::SatKvl)),
          groups_(thread.file(FileId::Grub)) {}

    // The walk; false when a record could not be written or the file could not be read on.
    bool write(TransferWriter& out, AyristirResult& result) {
        if (!out.append(Kind::Header, header_.data(), header_.size())) {
            return false;
        }
        // Accruals and exits are reached only through their asset, so without assets the file
        // consists of the header record alone, and that counts as success.
        if (dictionary::getByte(header_.data(), ayr::KORVELAN) != 1) {
            return true;
        }
        stage_ = std::string(ayristir::AssetStage);
        show({});
        // At least 1, so an empty asset file cannot make the percentage divide by zero. With 400
        // records the 100th gives 100 * 100 / 400 = 25, and the cap holds the bar at 100 if more
        // records are walked than were counted here.
        const std::int64_t total = std::max<std::int64_t>(assets_.records(), 1);
        std::int64_t walked = 0;
        assets_.clear();
        int code = assets_.setKey(kvl::keykod);
        while (code == err::Ok && (code = assets_.next()) == err::Ok) {
            ui_.progressPercent(
                static_cast<int>(std::min<std::int64_t>(++walked * 100 / total, 100)));
            const Verdict verdict = selects(header_.data(), assets_.buffer(), groups_);
            // The walk follows keykod, so PastEnd means no later asset can qualify and the export
            // is finished. Outside rejects this asset only, and the walk goes on.
            if (verdict == Verdict::PastEnd) {
                return true;
            }
            if (verdict == Verdict::Outside) {
                continue;
            }
            if (!writeAsset(out, result)) {
                return false;
            }
        }
        // RecordNotAvailable is the normal end of the file. Any other code, from setKey() or
        // next(), means that assets could be missing from the export, so it fails as a whole.
        if (code != err::RecordNotAvailable) {
            ++result.readFailures;
            return false;
        }
        return true;
    }

    // Deletes what was written, record by record, each only when still stored as written.
    void remove(AyristirResult& result) {
        for (const Exported& asset : exported_) {
            if (dictionary::getByte(header_.data(), ayr::TAHAKKUK) == 1 && asset.accrual) {
                accruals_.clear();
                dictionary::setText(accruals_.buffer(), tah::KORVELANKODU, asset.code);
                // The order of the chain matters: remove() acts on the record get() has just
                // fetched, so it may run only after the fetch succeeded and the fingerprint
                // matched. Whichever step stops the chain, the record counts once as not deleted.
                count(accruals_.get(tah::keykod) == err::Ok &&
                          fingerprint(accruals_.buffer(), accruals_.length()) == *asset.accrual &&
                          accruals_.remove() == err::Ok,
                      result);
            }
            if (dictionary::getByte(header_.data(), ayr::SATKORVELAN) == 1) {
                removeExits(asset, result);
            }
            assets_.clear();
            dictionary::setText(assets_.buffer(), kvl::KORVELANKODU, asset.code);
            count(assets_.get(kvl::keykod) == err::Ok &&
                      fingerprint(assets_.buffer(), assets_.length()) == asset.asset &&
                      assets_.remove() == err::Ok,
                  result);
        }
    }

private:
    // Writes one asset and then its dependents. The import relies on this order, because it looks
    // up the stored asset before it takes an accrual or an exit. False ends the whole export, not
    // just this asset.
    bool writeAsset(TransferWriter& out, AyristirResult& result) {
        // Points into the buffer of assets_, which stays on this asset while accruals_ and exits_
        // are read into buffers of their own.
        const char* asset = assets_.buffer();
        Exported done;
        done.code = getText(asset, kvl::KORVELANKODU);
        done.asset = fingerprint(asset, assets_.length());
        if (!out.append(Kind::Asset, asset, assets_.length())) {
            return false;
        }
        ++result.assets;
        show(done.code + " " + getText(asset, kvl::KORVELANADI));

        if (dictionary::getByte(header_.data(), ayr::TAHAKKUK) == 1) {
            accruals_.clear();
            dictionary::setText(accruals_.buffer(), tah::KORVELANKODU, done.code);
            const int found = accruals_.get(tah::keykod);
            if (found == err::Ok) {
                if (!out.append(Kind::Accrual, accruals_.buffer(), accruals_.length())) {
                    return false;
                }
                ++result.accruals;
                // Taken from the same buffer that was just appended, so it describes exactly what
                // the file holds.
                done.accrual = fingerprint(accruals_.buffer(), accruals_.length());
            } else if (found != err::RecordNotFound) {
                ++result.readFailures;
                return false;
            }
        }

        if (dictionary::getByte(header_.data(), ayr::SATKORVELAN) == 1) {
            stage_ = std::string(ayristir::ExitStage);
            int code = seekCode(exits_, sde::KORVELANKODU, sde::keykod, done.code);
            while (code == err::Ok && (code = exits_.next()) == err::Ok &&
                   sameCode(exits_.buffer(), sde::KORVELANKODU, done.code)) {
                if (!out.append(Kind::Exit, exits_.buffer(), exits_.length())) {
                    return false;
                }
                ++result.exits;
                done.exits.push_back(fingerprint(exits_.buffer(), exits_.length()));
                show(done.code + " " +
                     evaluator::formatPicture(
                         static_cast<double>(dictionary::getDate(exits_.buffer(), sde::SATISTARIH)),
                         "@d6"));
            }
            // Ok means the loop stopped on another asset's exit, RecordNotAvailable that the exit
            // file ended; both are normal. Any other code means exits of this asset may be
            // missing.
            if (code != err::Ok && code != err::RecordNotAvailable) {
                ++result.readFailures;
                return false;
            }
        }
        // Reached only when the asset and all its requested records were written; a plain export
        // keeps no list.
        if (deleting_) {
            exported_.push_back(std::move(done));
        }
        return true;
    }

    void removeExits(const Exported& asset, AyristirResult& result) {
        // A working copy from which each match is struck off. Say A, A and B were written and B
        // has since been changed into C: both A records are deleted, C matches nothing and stays,
        // and B is left over, so deleted grows by 2 and notDeleted by 1.
        std::vector<std::size_t> left = asset.exits;
        int code = seekCode(exits_, sde::KORVELANKODU, sde::keykod, asset.code);
        while (!left.empty() && code == err::Ok && (code = exits_.next()) == err::Ok &&
               sameCode(exits_.buffer(), sde::KORVELANKODU, asset.code)) {
            const auto match =
                std::find(left.begin(), left.end(), fingerprint(exits_.buffer(), exits_.length()));
            if (match == left.end()) {
                continue; // added after the export: it was not written to the file
            }
            // Striking off one entry, not all equal ones, keeps the number of deletes within the
            // number of copies written.
            left.erase(match);
            count(exits_.remove() == err::Ok, result);
        }
        result.notDeleted += static_cast<std::int64_t>(left.size());
    }

    static void count(bool deleted, AyristirResult& result) {
        if (deleted) {
            ++result.deleted;
        } else {
            ++result.notDeleted;
        }
    }

    void show(const std::string& record) { ui_.progressText(stage_ + "\n" + record); }

    const Header& header_;
    runtime::Ui& ui_;
    bool deleting_;
    store::RecordFile& assets_;
    store::RecordFile& accruals_;
    store::RecordFile& exits_;
    store::RecordFile& groups_;
    std::string stage_;
    std::vector<Exported> exported_;
};

} // namespace

Header AyristirHeader(runtime::Thread& thread) {
    Header header = freshHeader();
    // The import compares the first three characters of this text with its own program version and
    // converts records by it, so it has to be in every header.
    dictionary::setText(header.data(), ayr::VERSION,
                        std::string(runtime::GloVersiyon).substr(0, 8));
    const runtime::OpenedFiles files(thread, {FileId::Yasal});
    store::RecordFile& company = thread.file(FileId::Yasal);
    // When the company file cannot be opened or has no record, title and working year stay as
    // freshHeader() left them and the header is returned all the same.
    if (files.ok() && company.set() == err::Ok && company.next() == err::Ok) {
        dictionary::setText(header.data(), ayr::SUNVAN,
                            getText(company.buffer(), yas::SIRKETUNVANI));
        dictionary::setText(header.data(), ayr::CALISILANYIL,
                            getText(company.buffer(), yas::CALISILANYIL));
    }
    return header;
}

AyristirResult Ayristir(runtime::Thread& thread, const Header& header, const std::string& fileName,
                        bool deleteExported, runtime::Ui& ui) {
    runtime::ProcedureScope scope(thread, std::string(AyristirName));
    AyristirResult result;
    if (dictionary::getDate(header.data(), ayr::BTRH) == 0 ||
        dictionary::getDate(header.data(), ayr::STRH) == 0) {
        plainMessage(ui, ayristir::DateMissing);
        result.refused = true;
        return result;
    }
    // A dot anywhere in the text refuses it: "AKTAR" passes, "AKTAR.DAT" does not. The import in
    // turn takes a name without extension as a transfer file.
    if (fileName.find('.') != std::string::npos) {
        plainMessage(ui, ayristir::NameWithExtension);
        result.refused = true;
        return result;
    }
    // The question is asked only when deleting was requested. Any answer but the first button
    // refuses the whole export, not only the delete, and nothing has been opened or created by
    // then.
    if (deleteExported &&
        ui.message(std::string(ayristir::ConfirmCaption), std::string(ayristir::ConfirmDelete),
                   runtime::Icon::Warning, std::string(ayristir::ConfirmButtons),
                   ayristir::NoButton) != 1) {
        result.refused = true;
        return result;
    }

    const runtime::OpenedFiles files(
        thread, {FileId::Korvelan, FileId::Tahakkuk, FileId::SatKvl, FileId::Grub});
    if (!files.ok()) {
        result.fileFailed = true; // the access layer has said why
        return result;
    }
    TransferWriter out;
    if (!out.create(fileName)) {
        runtime::HataKontrol(ui, ayristir::OpenFailed, out.errorText());
        result.fileFailed = true;
        return result;
    }
    Export walk(thread, header, ui, deleteExported);
    ui.progressOpen(std::string(ayristir::ProgressCaption));
    // finish() runs only after a complete walk, and records are deleted only after finish()
    // succeeded too. Moving remove() ahead of it could delete records whose only copy is an
    // unfinished file.
    const bool written = walk.write(out, result) && out.finish();
    if (!written) {
        out.discard();
    } else if (deleteExported) {
        walk.remove(result);
    }
    ui.progressClose();

    if (!written) {
        result.fileFailed = true;
        // A failed read is explained by the thread's last statement error, any other failure by
        // the writer's own text.
        runtime::HataKontrol(ui, ayristir::WriteFailed,
                             result.readFailures > 0 ? store::errorText(thread.lastStatementError())
                                                     : out.errorText());
    } else if (result.notDeleted > 0) {
        ui.message(WarningCaption,
                   std::to_string(result.notDeleted) + std::string(ayristir::DeletesFailed),
                   runtime::Icon::Information, OkButton);
    }
    return result;
}

} // namespace korvelan::exchange
