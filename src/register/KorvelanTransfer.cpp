// The recoding of an asset. Each file's records of the old code are found first and their
// positions kept, then rewritten inside that file's transaction; the transactions are
// journaled and commit with the asset last, so the recoding is whole or absent whenever the
// process stops, and a commit that fails after others went through is undone from the
// journal, so no record is left under a code its asset does not have.
#include "register/KorvelanTransfer.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"
#include "runtime/FileTransactions.h"
#include "runtime/Journal.h"
#include "runtime/Thread.h"

#include <array>
#include <cstdint>
#include <vector>

namespace korvelan::registry {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace otah = dictionary::otah;
namespace sde = dictionary::sde;

// Codes compare as the code keys compare them.
bool sameCode(std::string_view a, std::string_view b) {
    return text::compare(a, b) == 0;
}

// One file's part of the recoding: its code field, the key that finds its records, and
// whether the asset may have several of them (the exits).
struct Part {
    FileId file;
    const store::FieldDef* code;
    int key;
    bool many;
};

// In commit order: the asset last.
constexpr std::array<Part, 4> Parts = {
    Part{FileId::Tahakkuk, &tah::KORVELANKODU, tah::keykod, false},
    Part{FileId::OTahakkuk, &otah::KORVELANKODU, otah::keykod, false},
    Part{FileId::SatKvl, &sde::KORVELANKODU, sde::keykod, true},
    Part{FileId::Korvelan, &kvl::KORVELANKODU, kvl::keykod, false},
};

// The positions of the records of `code` in one file; false (with the file's error) when
// the file could not say.
bool findRecords(store::RecordFile& f, const Part& part, std::string_view code,
                 std::vector<std::int64_t>& positions) {
    f.clear();
    dictionary::setText(f.buffer(), *part.code, code);
    if (!part.many) {
        const int got = f.get(part.key);
        if (got == store::err::Ok) {
            positions.push_back(f.position());
            return true;
        }
        return got == store::err::RecordNotFound;
    }
    if (f.setKeyFrom(part.key) != store::err::Ok) {
        return false;
    }
    for (;;) {
        const int got = f.next();
        if (got == store::err::RecordNotAvailable) {
            return true;
        }
        if (got != store::err::Ok) {
            return false;
        }
        if (!sameCode(dictionary::getText(f.buffer(), *part.code), code)) {
            return true; // past the old code in key order
        }
        positions.push_back(f.position());
    }
}

// Gives the records at positions the code `to`.
int rewrite(store::RecordFile& f, const Part& part, const std::vector<std::int64_t>& positions,
            std::string_view to) {
    for (const std::int64_t position : positions) {
        int code = f.getByPosition(position);
        if (code == store::err::Ok) {
            dictionary::setText(f.buffer(), *part.code, to);
            code = f.put();
        }
        if (code != store::err::Ok) {
            return code;
        }
    }
    return store::err::Ok;
}

} // namespace

bool codeInUse(runtime::Thread& thread, std::string_view newCode) {
    // Every file the transfer writes is looked in: a record already under the new code,
    // with or without its asset, would collide with the one moved there or be taken for
    // the recoded asset's own.
    bool inUse = false;
    for (const Part& part : Parts) {
        if (inUse) {
            break;
        }
        store::RecordFile& f = thread.file(part.file);
        const bool wasOpen = f.isOpen();
        if (!wasOpen && !thread.relation(part.file).open()) {
            continue;
        }
        f.clear();
        dictionary::setText(f.buffer(), *part.code, newCode);
        if (!part.many) {
            inUse = f.get(part.key) == store::err::Ok;
        } else if (f.setKeyFrom(part.key) == store::err::Ok && f.next() == store::err::Ok) {
            inUse = sameCode(dictionary::getText(f.buffer(), *part.code), newCode);
        }
        f.clear();
        if (!wasOpen) {
            thread.relation(part.file).close();
        }
    }
    return inUse;
}

TransferResult KorvelanTransfer(runtime::Thread& thread, std::string_view oldCode,
                                std::string_view newCode) {
    TransferResult result;
    runtime::finishLeftChanges(thread.process(), thread.ui());
    if (text::trimRight(newCode).empty()) {
        result.outcome = TransferOutcome::BlankCode;
        return result;
    }
    // Stored, such a character would become "?" and the records another code than typed.
    result.character = text::firstUnstorable(newCode);
    if (!result.character.empty()) {
        result.outcome = TransferOutcome::Unstorable;
        return result;
    }
    runtime::OpenedFiles files(
        thread, {FileId::Tahakkuk, FileId::OTahakkuk, FileId::SatKvl, FileId::Korvelan});
    const auto fail = [&](FileId id, int error) {
        result.outcome = TransferOutcome::Failed;
        result.file = std::string(dictionary::layout(id).label);
        result.error = error;
        return result;
    };
    if (!files.ok()) {
        return fail(files.failed(), thread.file(files.failed()).error());
    }
    if (codeInUse(thread, newCode)) {
        result.outcome = TransferOutcome::InUse;
        return result;
    }

    std::array<std::vector<std::int64_t>, Parts.size()> moved;
    for (std::size_t i = 0; i < Parts.size(); ++i) {
        store::RecordFile& f = thread.file(Parts[i].file);
        if (!findRecords(f, Parts[i], oldCode, moved[i])) {
            return fail(Parts[i].file, f.error());
        }
    }

    // Every file's writes first, uncommitted; any refusal rolls them all back.
    runtime::FileTransactions transactions(thread);
    std::vector<std::size_t> joined; // the parts whose files are in the transactions
    for (std::size_t i = 0; i < Parts.size(); ++i) {
        if (moved[i].empty()) {
            continue;
        }
        store::RecordFile& f = thread.file(Parts[i].file);
        int code = transactions.join(f);
        if (code == store::err::Ok) {
            code = rewrite(f, Parts[i], moved[i], newCode);
        }
        if (code != store::err::Ok) {
            return fail(Parts[i].file, code);
        }
        joined.push_back(i);
    }
    if (const int at = transactions.commit(); at >= 0) {
        fail(Parts[joined[static_cast<std::size_t>(at)]].file, transactions.error());
        result.unfinished = !transactions.undone();
        return result;
    }
    result.exitsMoved = static_cast<int>(moved[2].size());
    for (const Part& part : Parts) {
        thread.file(part.file).clear();
    }
    return result;
}

} // namespace korvelan::registry
