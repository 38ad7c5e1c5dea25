// "Ayrıştır": the export of a selection of assets, with their accrual and exit records, into
// a transfer file, and the optional delete of what was exported once the file is safely on
// disk. No widget here: the export window fills the header group and runs it.
#pragma once

#include "exchange/TransferFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Ui;
} // namespace korvelan::runtime
namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::exchange {

inline constexpr std::string_view AyristirName = "Ayristir";

// The texts of the export.
namespace ayristir {
inline constexpr std::string_view Caption = "Bilgi Ayrıştırma Ekranı";
inline constexpr std::string_view DateMissing = "Tarih Giriniz.";
inline constexpr std::string_view NameWithExtension = "Dosya Adının Uzantısı Boş Olmalı";
inline constexpr std::string_view ConfirmCaption = "Onay Ekranı";
inline constexpr std::string_view ConfirmDelete = "Bilgiler Silinecektir Eminmisiniz.?";
inline constexpr std::string_view ConfirmButtons = "&Evet|&Hayır";
inline constexpr int NoButton = 2;
inline constexpr std::string_view OpenFailed = "Aktar Dosyası Açılamadı";
// The caption of the error box when the file could not be written whole (it is removed).
inline constexpr std::string_view WriteFailed = "Aktar Dosyası Yazılamadı";
// After a delete in which some records could not be deleted (or had changed since they
// were written to the file), after their count.
inline constexpr std::string_view DeletesFailed = " kayıt silinemedi; aktarım dosyası tamdır.";
// The progress window and its stage lines.
inline constexpr std::string_view ProgressCaption = "Dosya Aktarımı";
inline constexpr std::string_view AssetStage = "Korvelan Başlık Bilgileri Aktarılıyor.";
inline constexpr std::string_view ExitStage = "Satılan Korvelan Bilgileri Aktarılıyor.";
// The longest file name the window takes.
inline constexpr std::size_t NameLength = 8;
} // namespace ayristir

struct AyristirResult {
    bool refused = false;    // a missing date, a name with "." or the delete declined
    bool fileFailed = false; // the file could not be created or written: nothing deleted
    std::int64_t assets = 0; // records written, by kind
    std::int64_t accruals = 0;
    std::int64_t exits = 0;
    std::int64_t deleted = 0;      // records deleted after the file was written
    std::int64_t notDeleted = 0;   // records that could not be deleted, or changed meanwhile
    std::int64_t readFailures = 0; // the walk could not read on (the file is then removed)

    // The file is complete and everything asked to be deleted was.
    bool complete() const { return !refused && !fileFailed && notDeleted == 0; }
};

// The header group the window opens with: the company title and working year of the first
// Yasal record, the first 8 characters of the program version, everything else fresh.
Header AyristirHeader(runtime::Thread& thread);

// Writes the transfer file under fileName (as typed: relative to the working folder, no
// extension added): the header record from header, then for every asset in key order that
// the header selects its "KVL" record, its "TAH" record when the header asks for accruals
// and its "SDE" records in year order when it asks for exits. With deleteExported, once
// the file is written, synced and closed without error, deletes each exported record that
// is still stored as it was written. Refusals and failures are shown on ui.
AyristirResult Ayristir(runtime::Thread& thread, const Header& header, const std::string& fileName,
                        bool deleteExported, runtime::Ui& ui);

} // namespace korvelan::exchange
