// The raw-printer routines on CUPS raw jobs. The job is one per process and is owned by
// one caller from open to close; the text format turns control-code tokens into bytes
// with the program's replace-all routine.

#include "runtime/RawPrinter.h"

#include "platform/printing/Cups.h"
#include "platform/text/Text.h"
#include "runtime/MetinDegistir.h"

#include <array>
#include <utility>

namespace korvelan::runtime {

namespace {

using namespace std::string_view_literals;

// The control-code tokens and their bytes, in the order they are replaced. No bytes of a
// replacement can form or complete another token, so the order does not change the
// result.
struct Token {
    std::string_view text;
    std::string_view bytes;
};
constexpr std::array<Token, 14> Tokens{{
    {"<0>", "\x00"sv},
    {"<1>", "\x01"},
    {"<2>", "\x02"},
    {"<00>", "\x00"sv},
    {"<01>", "\x01"},
    {"<02>", "\x02"},
    {"<10>", "\x0A"},
    {"<12>", "\x0C"},
    {"<13>", "\x0D"},
    {"<15>", "\x0F"},
    {"<16>", "\x10"},
    {"<18>", "\x12"},
    {"<27>", "\x1B"},
    {"<13,10>", "\x0D\x0A"},
}};

} // namespace

std::string textModeBytes(std::string_view text, bool lineEnd) {
    std::string work(text::trimRight(text.substr(0, std::min(text.size(), TextModeLimit))));
    for (const Token& token : Tokens) {
        runtime::MetinDegistir(work, token.text, token.bytes);
    }
    if (lineEnd) {
        work.resize(text::trimRight(work).size());
        work += "\r\n";
        if (work.size() > TextModeLimit) {
            work.resize(TextModeLimit);
        }
    }
    return work;
}

RawPrinter::RawPrinter() = default;

// A job still open is ended by its own destructor.
RawPrinter::~RawPrinter() = default;

bool RawPrinter::YaziciAc(const runtime::Thread& caller, const std::string& printerName,
                          bool useDefault, bool* busy) {
    std::unique_lock lock(mutex_);
    if (busy)
        *busy = false;
    if (owner_ == &caller) {
        // The caller's job stays open and takes what it writes next.
        return true;
    }
    if (busy && owner_ != nullptr) {
        *busy = true;
        return false;
    }
    released_.wait(lock, [this] { return owner_ == nullptr; });
    owner_ = &caller;
    lock.unlock();

    // Opening talks to the server; others wait on owner_, not on the mutex, meanwhile.
    const std::string queue =
        useDefault ? VarsayilanYazici() : std::string(text::trimRight(printerName));
    std::unique_ptr<printing::RawJob> job = printing::RawJob::open(queue, RawDocumentName);

    lock.lock();
    if (!job) {
        owner_ = nullptr;
        released_.notify_all();
        return false;
    }
    job_ = std::move(job);
    return true;
}

bool RawPrinter::YaziciYaz(const runtime::Thread& caller, std::string_view text, bool lineEnd,
                           std::int32_t byteCount) {
    printing::RawJob* job = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (owner_ != &caller || !job_) {
            return false;
        }
        // Only the owner changes job_, so it stays valid outside the lock for this call.
        job = job_.get();
    }
    if (byteCount > 0) {
        if (static_cast<std::size_t>(byteCount) > text.size()) {
            return false;
        }
        return job->write(text.substr(0, static_cast<std::size_t>(byteCount)));
    }
    return job->write(textModeBytes(text, lineEnd));
}

void RawPrinter::YaziciKapat(const runtime::Thread& caller) {
    std::unique_ptr<printing::RawJob> job;
    {
        std::lock_guard lock(mutex_);
        if (owner_ != &caller || !job_) {
            return;
        }
        job = std::move(job_);
    }
    // The close result is not reported: a caller has nothing left to do about it.
    job->close();
    std::lock_guard lock(mutex_);
    owner_ = nullptr;
    released_.notify_all();
}

int RawPrinter::YaziciTutamaci(const runtime::Thread& caller) const {
    std::lock_guard lock(mutex_);
    return owner_ == &caller && job_ ? job_->id() : 0;
}

std::string VarsayilanYazici() {
    return std::string(text::trimRight(printing::defaultQueue()));
}

std::string VirgulAlan(std::string_view text, std::string_view separator, unsigned n) {
    const std::string_view sep = text::trimRight(separator);
    std::string_view field;
    std::size_t start = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (start >= text.size()) {
            field = {};
            start = text.size();
            continue;
        }
        const std::size_t found = sep.empty() ? std::string_view::npos : text.find(sep, start);
        if (found == std::string_view::npos) {
            field = text.substr(start);
            start = text.size();
        } else {
            field = text.substr(start, found - start);
            start = found + sep.size();
        }
    }
    std::string result = text::cutToBytes(field, CommaFieldWidth);
    result.append(CommaFieldWidth - text::fromUtf8(result).size(), ' ');
    return result;
}

} // namespace korvelan::runtime
