// The copy to the previous period. The walk goes over the accrual file in code order and
// does not consult the assets: every accrual record of the range is copied whether or not
// its asset exists. The coefficient record is read again just before its marks are moved,
// so that what another station, or a calculation on this thread, wrote there since set-up
// is kept; a copy that did not reach its end moves no mark.
#include "engine/TahakkukOTahakkukAktar.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "engine/BulkWork.h"
#include "engine/RunSupport.h"
#include "engine/YearCalculation.h"
#include "platform/text/Text.h"
#include "runtime/Journal.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <cstring>
#include <vector>

namespace korvelan::engine {

namespace {

using dictionary::FileId;
namespace deg = dictionary::deg;
namespace otah = dictionary::otah;
namespace tah = dictionary::tah;

constexpr std::size_t LineWidth = 30;

// The pairs of fields of the same name in the two layouts, worked out once.
struct FieldPair {
    std::uint32_t from; // offset in the accrual record
    std::uint32_t to;   // offset in the previous-period record
    std::uint32_t bytes;
};

const std::vector<FieldPair>& fieldPairs() {
    static const std::vector<FieldPair> pairs = [] {
        std::vector<FieldPair> out;
        const auto& source = dictionary::layout(FileId::Tahakkuk).fields;
        for (const store::FieldDef& to : dictionary::layout(FileId::OTahakkuk).fields) {
            const std::string_view name = to.name.substr(to.name.find(':'));
            for (const store::FieldDef& from : source) {
                if (from.name.substr(from.name.find(':')) == name && from.bytes() == to.bytes()) {
                    out.push_back({from.offset, to.offset, to.bytes()});
                }
            }
        }
        return out;
    }();
    return pairs;
}

// True when the pairs make up the whole previous-period record: a copy then computes every
// field of it, and writes it whole over the stored one without reading it first.
bool copiedWhole() {
    static const bool whole = [] {
        std::uint32_t bytes = 0;
        for (const FieldPair& p : fieldPairs()) {
            bytes += p.bytes;
        }
        return bytes == dictionary::layout(FileId::OTahakkuk).length;
    }();
    return whole;
}

// What LINE1 says of a copy that did not reach its end.
std::string copiedText(std::int64_t copied, const std::string& last) {
    std::string text = std::to_string(copied) + " tahakkuk kaydı aktarıldı";
    if (!blank(last)) {
        text += ", son aktarılan: " + std::string(text::trimRight(last));
    }
    return text + ".";
}

// Moves the last calculated period of the working year into its previous-period mark.
void moveMarks(runtime::Thread& thread, const std::string& workingYear,
               runtime::WriteFailures& failures) {
    if (!fetchCoefficients(thread, workingYear)) {
        return;
    }
    store::RecordFile& coefficients = thread.file(FileId::Degerleme);
    char* r = coefficients.buffer();
    dictionary::setText(r, deg::ONCEKIDONEMHESAPLANANYIL,
                        dictionary::getText(r, deg::HESAPLANANYIL));
    dictionary::setShort(r, deg::ONCEKIDONEMHESAPLANANAY,
                         dictionary::getShort(r, deg::HESAPLANANAY));
    failures.check(coefficients, coefficients.putChanges());
}

// The copies of the accrual records from..to (blank: to the last), under the progress
// window, their writes grouped, each counted once its group has committed; whether the user
// stopped the walk.
void copyWalk(runtime::Thread& thread, const std::string& from, const std::string& to,
              runtime::WriteFailures& failures, LandedAssets& landed, bool* cancelled) {
    runtime::Ui& ui = thread.ui();
    store::RecordFile& previous = thread.file(FileId::OTahakkuk);
    ProgressWindow window(ui, TahakkukOTahakkukAktarCaption);
    store::RecordFile& accruals = thread.file(FileId::Tahakkuk);
    QuickScan scan(thread, failures, {FileId::OTahakkuk});
    const store::ReadBatches accrualReads(accruals); // the copy only reads them
    accruals.clear();
    dictionary::setText(accruals.buffer(), tah::KORVELANKODU, from);
    // The walk goes over the code's key, so its length is what that key holds.
    const std::int64_t total = accruals.recordsInKey(tah::keykod);
    std::int64_t walked = 0;
    int code = accruals.setKeyFrom(tah::keykod);
    const bool lastGiven = !blank(to);
    for (; code == 0 && (code = accruals.next()) == 0;
         ui.progressPercent(percentOf(++walked, total))) {
        if (ui.cancelRequested()) {
            *cancelled = true;
            break;
        }
        const char* accrual = accruals.buffer();
        const std::string codeText = dictionary::getText(accrual, tah::KORVELANKODU);
        if (lastGiven && compareCodes(codeText, to) > 0) {
            break;
        }
        const std::string stored(accrual + tah::KORVELANKODU.offset, tah::KORVELANKODU.size);
        ui.progressText(text::cutToBytes(text::toUtf8(stored), LineWidth));
        // Every field the copy computes is the copy's, the last writer's; a field it
        // does not compute (none, while the layouts pair whole) is kept as stored.
        const bool whole = copiedWhole();
        // A whole copy writes every byte of the buffer: the lookup needs the code alone.
        if (!whole) {
            previous.clear();
        }
        std::memcpy(previous.buffer() + otah::KORVELANKODU.offset, stored.data(), stored.size());
        const int found = whole ? previous.locate(otah::keykod) : previous.get(otah::keykod);
        if (found != 0 && failures.readFailed(previous, found)) {
            continue; // not known to be missing: adding one could not be right
        }
        if (found != 0) {
            previous.clear();
        }
        copyToPreviousPeriod(accrual, previous.buffer());
        landed.begin(thread);
        const int wrote = found != 0 ? previous.add()
                          : whole    ? previous.put()
                                     : previous.putChanges();
        landed.end(thread, !failures.check(previous, wrote), stored);
    }
    failures.readFailed(accruals, code);
}

} // namespace

void copyToPreviousPeriod(const char* accrual, char* previous) {
    for (const FieldPair& p : fieldPairs()) {
        std::memcpy(previous + p.to, accrual + p.from, p.bytes);
    }
}

std::string setUpTahakkukOTahakkukAktar(runtime::Thread& thread) {
    runtime::OpenedFiles files(thread, {FileId::Degerleme, FileId::Yasal});
    if (!files.ok()) {
        return {};
    }
    const std::string year = readWorkingYear(thread);
    fetchCoefficients(thread, year);
    return year;
}

CopyResult tahakkukOTahakkukAktar(runtime::Thread& thread, const std::string& from,
                                  const std::string& to, const std::string& workingYear) {
    CopyResult result;
    runtime::OpenedFiles files(thread, {FileId::Degerleme, FileId::Korvelan, FileId::OTahakkuk,
                                        FileId::Yasal, FileId::Tahakkuk});
    if (!files.ok()) {
        result.outcome = CopyOutcome::Stopped;
        return result;
    }
    runtime::Ui& ui = thread.ui();
    if (ui.message(std::string(texts::WarningCaption), std::string(CopyQuestion),
                   runtime::Icon::Information, "&Evet|&Hayır", 1) != 1) {
        return result;
    }
    if (!thread.access(FileId::Tahakkuk).useFile() || !thread.access(FileId::OTahakkuk).useFile()) {
        result.outcome = CopyOutcome::Stopped;
        return result;
    }
    runtime::WriteFailures failures;
    bool cancelled = false;
    std::string last;
    {
        // The run's line stands until the marks have moved too: the copy and the marks are
        // written to two files.
        const runtime::RunMark mark(
            thread.process(), TahakkukOTahakkukAktarName,
            runtime::runValues({{"Korvelan Kodu", runtime::rangeValue(from, to)},
                                {"Çalışılan Yıl", workingYear}}));
        LandedAssets landed(FileId::OTahakkuk);
        copyWalk(thread, from, to, failures, landed, &cancelled);
        // The quick scan has ended: a copy that went with a group whose commit failed is
        // neither counted nor named as copied.
        result.copied = landed.settle(thread);
        last = landed.lastLanded();
        if (!failures.any() && !cancelled) {
            moveMarks(thread, workingYear, failures);
        }
    }
    if (failures.any()) {
        warning(thread, failures.message() + "\n" + copiedText(result.copied, last));
    } else if (cancelled) {
        warning(thread, std::string(texts::StoppedByUser) + " " + copiedText(result.copied, last));
    }
    if (failures.any() || cancelled) {
        result.outcome = CopyOutcome::Stopped;
        result.line = copiedText(result.copied, last);
        return result;
    }
    result.outcome = CopyOutcome::Copied;
    return result;
}

} // namespace korvelan::engine
