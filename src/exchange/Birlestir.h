// "Birleştir": the import of a transfer file, plain or zipped, into this installation's asset,
// accrual and exit files. The file comes from another machine and is read as untrusted
// input: it is checked whole before anything is merged. No widget here: the import window
// picks the file, shows its header, lets the selection be narrowed and runs the merge.
#pragma once

#include "exchange/TransferFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Ui;
} // namespace korvelan::runtime
namespace korvelan::archive {
class PrivateFolder;
}
namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::exchange {

inline constexpr std::string_view BirlestirName = "Birlestir";

// The texts of the import.
namespace birlestir {
inline constexpr std::string_view Caption = "Bilgi Ayrıştırma Ekranı";
inline constexpr std::string_view PickerTitle = "Birleştirilecek Dosya";
inline constexpr std::string_view WrongExtension = "Yanlış Dosya, Dosyanın Uzantısı 'Zip' Olmalı!";
inline constexpr std::string_view OpenFailed = "Birleştirilecek Dosya Açılamıyor.";
inline constexpr std::string_view NotTransferFile =
    "Yanlış Dosya, Ayrıştırılmış Bilgi İçeren Dosya Değil.!";
// A file that is not a whole number of records, and one with a record of an unknown kind
// (its number follows "Yanlış Dosya, ").
inline constexpr std::string_view WrongLength =
    "Yanlış Dosya, Dosyanın Boyu Kayıt Boyunun Katı Değil.!";
inline constexpr std::string_view WrongKindBefore = "Yanlış Dosya, ";
inline constexpr std::string_view WrongKindAfter = ". Kaydın Türü Tanınmıyor.!";
inline constexpr std::string_view ReadFailed = "Birleştirilecek Dosya Okunamadı.";
inline constexpr std::string_view VersionMismatch = "Version Uyumsuzlugu";
inline constexpr std::string_view VersionCame = "Gelen [";
inline constexpr std::string_view VersionWanted = " Olması Gereken [";
inline constexpr std::string_view DateMissing = "Tarih Giriniz.";
inline constexpr std::string_view ProgressCaption = "Dosya Aktarımı";
inline constexpr std::string_view AssetStage = "Korvelan Başlık Bilgileri Aktarılıyor.";
inline constexpr std::string_view AccrualStage = "Korvelan Tahakkuk Bilgileri Aktarılıyor.";
inline constexpr std::string_view ExitStage = "Satılan Korvelan Bilgileri Aktarılıyor.";
// Ours: a merge that went through the whole file without adding or replacing a record.
inline constexpr std::string_view NothingMerged =
    "Hiçbir Kayıt Birleştirilmedi: Dosyanın Kayıtları Seçimin Dışında ya da Zaten Kayıtlı.";
} // namespace birlestir

struct BirlestirResult {
    bool refused = false; // version, missing date, or a file that is not a transfer file
    bool stopped = false; // the file could not be read on: the records after it are not merged
    std::int64_t assetsAdded = 0;
    std::int64_t assetsReplaced = 0;
    std::int64_t assetsKept = 0; // stored already, replace off
    std::int64_t accrualsAdded = 0;
    std::int64_t exitsAdded = 0;
    std::int64_t passedOver = 0; // outside the selection, kind not asked for, asset not stored,
                                 // or already stored (accruals, identical exits)
    std::int64_t failed = 0;     // records that could not be written

    bool complete() const { return !refused && !stopped && failed == 0; }
    // Whether a record was added or a stored asset replaced.
    bool mergedAny() const { return assetsAdded + assetsReplaced + accrualsAdded + exitsAdded > 0; }
};

class Birlestir {
public:
    Birlestir(runtime::Thread& thread, runtime::Ui& ui);
    ~Birlestir();
    Birlestir(const Birlestir&) = delete;
    Birlestir& operator=(const Birlestir&) = delete;

    // Opens the picked file: a name without extension as it is, a ".zip" archive (any case)
    // by extracting the entry named after the archive into a private folder. True when a
    // transfer file with a header is open; the header is then shown as read and the
    // selection starts from it. False after the refusal was shown (the selection is fresh).
    bool pick(const std::string& path);
    bool isOpen() const;
    void close();

    // The header as read from the file, and the selection the merge applies (the header's
    // layout), which the window may change.
    const Header& header() const { return header_; }
    Header selection;
    // Stored assets are replaced by the incoming ones only when set.
    bool replace = false;

    // Merges the open file under the selection. Refusals and failures are shown on ui, and
    // so is a whole merge that added and replaced nothing.
    BirlestirResult merge();

private:
    bool refuse(std::string_view text);
    // The file and the selection, for the merge's journal line.
    std::string selectionValues() const;

    runtime::Thread& thread_;
    runtime::Ui& ui_;
    TransferReader reader_;
    std::unique_ptr<archive::PrivateFolder> folder_;
    Header header_;
    std::string picked_; // the file picked, as the user gave it
};

} // namespace korvelan::exchange
