// The extraction and the reasons it gives, in the program's words.
#include "exchange/SikistirilmisDosyaAc.h"

#include "platform/archive/Archive.h"
#include "runtime/Ui.h"

namespace korvelan::exchange {
namespace {

std::string reason(archive::Failure failure, std::string_view entry) {
    const std::string name(entry);
    switch (failure) {
    case archive::Failure::CannotOpen:
        return "Sıkıştırılmış dosya açılamadı.";
    case archive::Failure::NotFound:
        return "Sıkıştırılmış dosyada '" + name + "' adlı dosya yok.";
    case archive::Failure::UnsafeName:
        return "Sıkıştırılmış dosyadaki '" + name + "' bir klasör yolu taşıyor; açılmadı.";
    case archive::Failure::Ambiguous:
        return "Sıkıştırılmış dosyada '" + name + "' adlı birden çok dosya var.";
    case archive::Failure::NoSpace:
        return "'" + name + "' dosyasını açacak kadar boş yer yok.";
    case archive::Failure::Ratio:
        return "'" + name + "' dosyası olağan dışı sıkıştırılmış; açılmadı.";
    case archive::Failure::Damaged:
        return "Sıkıştırılmış dosya bozuk.";
    case archive::Failure::CannotWrite:
        return "'" + name + "' dosyası geçici klasöre yazılamadı.";
    case archive::Failure::None:
        break;
    }
    return {};
}

} // namespace

int SikistirilmisDosyaAc(const std::string& archivePath, std::string_view entryName,
                         const std::string& folder, runtime::Ui& ui, std::string& extracted) {
    ui.progressOpen(std::string(sikistirilmis::ProgressCaption));
    ui.progressText(std::string(sikistirilmis::Prompt) + " " + archivePath + "\n" +
                    std::string(entryName));
    const archive::Extracted result = archive::extractEntry(archivePath, entryName, folder);
    ui.progressClose();
    if (result.failure != archive::Failure::None) {
        ui.message("",
                   std::string(sikistirilmis::Failed) + std::to_string(sikistirilmis::FailureCode) +
                       "\n" + reason(result.failure, entryName),
                   runtime::Icon::None, "&Tamam");
        extracted.clear();
        return sikistirilmis::FailureCode;
    }
    extracted = result.path;
    return 0;
}

} // namespace korvelan::exchange
