// One asset label on the label printer "BARKOD", in the printer's page-mode command
// language: the stored logo, the asset code as a Code 128 barcode and as a QR code, the
// product name (the third special field) and the purchase date.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::runtime {
class Ui;
} // namespace korvelan::runtime
namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::registry {

inline constexpr std::string_view BarkodYazName = "BarkodYaz";
inline constexpr std::string_view LabelPrinter = "BARKOD";
inline constexpr std::string_view LabelProgressCaption = "Progress...";
inline constexpr std::string_view LabelProgressCancel = "Çıkış";
inline constexpr std::string_view NoLabelPrinter = "BARKOD Yazıcısı Tanımlanmamıştır.!";
// Our own text: the label run has no message of its own for a printer that took less than it
// was sent.
inline constexpr std::string_view LabelNotWritten = "Etiket BARKOD yazıcısına gönderilemedi.";

// The logo the label prints: a one-bit PCX image of 344 x 106 pixels.
std::string_view korvelanLogo();

// The label of the asset record `asset` as the chunks sent to the printer, each exactly
// as its bytes go out: the graphic command, the logo followed by the command that clears
// the image buffer, then the label's commands, each in code page 857 with CR LF. The data
// fields are quoted for the command language (a quote or backslash in them escaped), so
// nothing typed into an asset can become a command.
std::vector<std::string> labelChunks(const char* asset, std::string_view logo);

enum class LabelOutcome {
    Printed,    // the label went to the printer
    NotFound,   // no asset of that code: the job was opened and closed empty
    NoPrinter,  // "BARKOD" could not be opened: nothing sent
    Cancelled,  // the progress window's Çıkış before the label was sent
    WriteFailed // the printer did not take every byte
};

// Prints the label of the asset `code` on the thread (which owns the raw job from its
// opening to its close), under a progress window of ui. Waits for the raw job while another
// caller holds it, so it belongs on a worker thread, never on the GUI thread.
LabelOutcome BarkodYaz(runtime::Thread& thread, std::string_view code, runtime::Ui& ui);

} // namespace korvelan::registry
