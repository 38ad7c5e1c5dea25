// "Sıkıştırılmış Dosya Aç": takes the transfer file out of a zip archive before the import
// opens it. Only the entry named after the archive is taken, into a private folder of its
// own, so nothing in the working or data folder is ever written over.
#pragma once

#include <string>
#include <string_view>

namespace korvelan::runtime {
class Ui;
} // namespace korvelan::runtime

namespace korvelan::exchange {

namespace sikistirilmis {
inline constexpr std::string_view ProgressCaption = "Sıkıştırılmış Dosya Aç Ekranı";
inline constexpr std::string_view Prompt = "Sıkıştırılmış Dosya";
// The message of a failed extraction: this text, the code, then the reason on a line of its own.
inline constexpr std::string_view Failed = "Hata Oluştu: ";
inline constexpr int FailureCode = 3;
} // namespace sikistirilmis

// Extracts from the archive the entry whose name is entryName (without regard to case) into
// folder. 0 with the extracted file's full name in extracted, or 3 after the failure was
// shown on ui (nothing is then left in the folder).
int SikistirilmisDosyaAc(const std::string& archive, std::string_view entryName,
                         const std::string& folder, runtime::Ui& ui, std::string& extracted);

} // namespace korvelan::exchange
