// The raw-printer routines: one raw print job for the whole process, opened on a named
// queue, written as text with control-code tokens or as raw bytes, and closed; the
// default printer and the comma-field routine its name comes through.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
}
namespace korvelan::printing {
class RawJob;
}

namespace korvelan::runtime {

// What every raw job is called on the server.
inline constexpr const char* RawDocumentName = "Receipt Printer";
// The most a text-mode write takes from its text and sends, line end included.
inline constexpr std::size_t TextModeLimit = 254;
// The most VirgulAlan gives back, in characters.
inline constexpr std::size_t CommaFieldWidth = 40;

// The bytes a text-mode write sends for text: its first 254 bytes without trailing
// blanks, every control-code token ("<27>", "<13,10>", ...) turned into its bytes, then
// CR LF when lineEnd is true, the whole cut to 254 bytes (so a 253-byte result keeps
// only the CR and a 254-byte one no line end). The text is taken as the printer's bytes;
// converting it to the printer's code page is the caller's affair.
std::string textModeBytes(std::string_view text, bool lineEnd);

// The process's raw print job. A caller is a Thread: it owns the job from its YaziciAc to
// its YaziciKapat, and while it does, another caller's YaziciAc waits for that close, so
// two callers' bytes never meet in one job and one caller cannot end another's. The
// Thread may move between OS threads while it owns the job. Every member may be called
// from any OS thread.
class RawPrinter {
public:
    RawPrinter();
    // Ends a job still open.
    ~RawPrinter();
    RawPrinter(const RawPrinter&) = delete;
    RawPrinter& operator=(const RawPrinter&) = delete;

    // Opens a raw job on the queue printerName (trailing blanks ignored), or on the
    // default queue (VarsayilanYazici) when useDefault is true. True when the caller has
    // a job open on return: a caller that already has one keeps it and nothing is opened.
    // False when the queue does not exist, refuses the job or the server cannot be
    // reached; then nothing stays open.
    // With busy given the call never waits: while another caller holds the job it
    // returns false at once with *busy true (a window's procedure may not wait on the GUI
    // thread); *busy is false otherwise.
    bool YaziciAc(const runtime::Thread& caller, const std::string& printerName, bool useDefault,
                  bool* busy = nullptr);

    // Writes into the caller's job. byteCount above 0 (raw mode): the first byteCount
    // bytes of text unchanged, lineEnd ignored; a count beyond the text sends nothing and
    // fails. byteCount 0 or less (text mode): textModeBytes(text, lineEnd). True when
    // everything was handed to the server; false, sending nothing, when the caller has no
    // job open.
    bool YaziciYaz(const runtime::Thread& caller, std::string_view text, bool lineEnd,
                   std::int32_t byteCount = 0);

    // Ends the caller's job: the document is finished and goes to the printer. Does
    // nothing when the caller has no job open.
    void YaziciKapat(const runtime::Thread& caller);

    // The id of the caller's open job on the server; 0 when it has none.
    int YaziciTutamaci(const runtime::Thread& caller) const;

private:
    mutable std::mutex mutex_;                  // guards owner_ and job_
    std::condition_variable released_;          // signalled when owner_ becomes null
    const runtime::Thread* owner_ = nullptr;    // the caller opening or holding the job
    std::unique_ptr<printing::RawJob> job_;     // set while the owner's job is open
};

// The name of the user's default printer queue, without trailing blanks; empty when
// there is none.
std::string VarsayilanYazici();

// The n-th field (from 1) of text split at separator, whose trailing blanks are ignored:
// at most 40 characters, blank-padded to 40. A field beyond the last, and field 0, are
// blank. An empty separator is never found, so the whole text is the first field.
std::string VirgulAlan(std::string_view text, std::string_view separator, unsigned n);

} // namespace korvelan::runtime
