// The asset label: its command lines built from the asset record, then sent as one raw job.
// Every line goes out in raw mode with its CR LF added here, because the text mode of the
// raw printer reads "<13,10>"-style tokens as control codes, and the product name or code
// of an asset (which may come from another installation's transfer file) must never turn
// into commands such as a print count.
#include "register/BarkodYaz.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/calendar/Calendar.h"
#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"
#include "runtime/Process.h"
#include "runtime/RawPrinter.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <cstdio>

namespace korvelan::registry {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;

// The product name is cut to what the label's line holds.
constexpr std::size_t ProductNameCharacters = 27;

// A line of the label in the printer's code page, with its line end.
std::string line(std::string_view utf8) {
    return text::cp1254ToCp857(text::fromUtf8(utf8)) + "\r\n";
}

// A data field between double quotes, its quotes and backslashes escaped as the command
// language reads them.
std::string quoted(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string firstCharacters(std::string_view utf8, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < utf8.size() && n < count; ++n) {
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) {
            ++i;
        }
    }
    return std::string(utf8.substr(0, i));
}

// The short date form of the label: day.month.four-digit year; blank for no date.
std::string shortDate(std::int32_t day) {
    if (day == 0) {
        return {};
    }
    const calendar::Ymd d = calendar::fromDayNumber(day);
    char out[16];
    std::snprintf(out, sizeof out, "%02d.%02d.%04d", d.day, d.month, d.year);
    return out;
}

class Progress {
public:
    explicit Progress(runtime::Ui& ui) : ui_(ui) {
        ui_.progressOpen(std::string(LabelProgressCaption));
        ui_.progressCancelLabel(std::string(LabelProgressCancel));
    }
    ~Progress() { ui_.progressClose(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

private:
    runtime::Ui& ui_;
};

} // namespace

std::vector<std::string> labelChunks(const char* asset, std::string_view logo) {
    const std::string code(text::trimRight(dictionary::getText(asset, kvl::KORVELANKODU)));
    // Cut first, then trimmed: a blank at the cut is not sent inside the quotes.
    const std::string name(text::trimRight(
        firstCharacters(dictionary::getText(asset, kvl::OZELSAHA3), ProductNameCharacters)));
    const std::string date = shortDate(dictionary::getDate(asset, kvl::ALIMTARIH));
    return {
        line("GM\"PB1\"" + std::to_string(logo.size())),
        std::string(logo) + "N\r\n",
        line("ZT"),
        line("q812"),
        line("Q609,24"),
        line("JB"),
        line("D11"),
        line("S2"),
        line("O"),
        line("GG87,14,\"PB1\""),
        line("B81,181,0,1,3,6,69,B," + quoted(code)),
        line("b585,181,Q,m2,s5,eH,iA,Dc1d1p01," + quoted(code)),
        line("A85,128,0,2,1,2,N," + quoted(name)),
        line("A514,43,0,3,1,2,N," + quoted(date)),
        line("P1,1"),
    };
}

LabelOutcome BarkodYaz(runtime::Thread& thread, std::string_view code, runtime::Ui& ui) {
    runtime::ProcedureScope scope(thread, std::string(BarkodYazName));
    Progress progress(ui);
    runtime::RawPrinter& printer = thread.process().rawPrinter();
    if (!printer.YaziciAc(thread, std::string(LabelPrinter), false)) {
        ui.message("Uyarı Ekranı", std::string(NoLabelPrinter), runtime::Icon::Information,
                   "&Tamam");
        return LabelOutcome::NoPrinter;
    }
    // The job is closed on every way out.
    struct Close {
        runtime::RawPrinter& printer;
        runtime::Thread& thread;
        ~Close() { printer.YaziciKapat(thread); }
    } close{printer, thread};

    runtime::RelationObject& assets = thread.relation(FileId::Korvelan);
    if (!assets.open()) {
        return LabelOutcome::NotFound;
    }
    store::RecordFile& file = thread.file(FileId::Korvelan);
    file.clear();
    dictionary::setText(file.buffer(), kvl::KORVELANKODU, code);
    const bool found = file.get(kvl::keykod) == store::err::Ok;
    const std::vector<std::string> chunks =
        found ? labelChunks(file.buffer(), korvelanLogo()) : std::vector<std::string>{};
    assets.close();
    if (!found) {
        return LabelOutcome::NotFound;
    }
    if (ui.cancelRequested()) {
        return LabelOutcome::Cancelled;
    }
    for (const std::string& chunk : chunks) {
        if (!printer.YaziciYaz(thread, chunk, false, static_cast<std::int32_t>(chunk.size()))) {
            ui.message("Uyarı Ekranı", std::string(LabelNotWritten), runtime::Icon::Information,
                       "&Tamam");
            return LabelOutcome::WriteFailed;
        }
    }
    return LabelOutcome::Printed;
}

} // namespace korvelan::registry
