// The bulk deletion of a year without its widgets: the question, the guard pass that
// refuses the whole deletion while an asset in the ranges has its fund moved to capital in
// or after the year, and the deletion pass that clears the year from every asset whose
// last calculated year it is and rebuilds the asset's accumulated revaluation fund.
#pragma once

#include "engine/BulkWork.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::engine {

inline constexpr std::string_view TopluSilKorvelanName = "TopluSilKorvelanFiltreEkrani";
inline constexpr std::string_view TopluSilKorvelanCaption = "Toplu Korvelan Sil Ekranı";
inline constexpr std::string_view BulkDeleteQuestionSuffix =
    " Yılı Tahakkuk Bilgileri Siliniyor. Eminmisiniz?.";
inline constexpr std::string_view CapitalTransferSuffix =
    " Yılı İtibari İle Sermayeye Aktarılan Bilgi Mevcuttur.\nÖncelikle Sermayeye Aktarımı İptal "
    "Ediniz..";
inline constexpr std::string_view DeletionDone = "Silme İşlemi Tamamlandı!";
inline constexpr std::string_view OutsideLifeSuffix =
    " korvelanın silinecek yılı 75 yıllık hesap dönemi dışında kaldığından silinmedi.";

enum class DeleteYearOutcome {
    FocusYear,   // the year is blank: the focus goes to it, no question
    YearRefused, // the year is not four digits: said, nothing changed
    Declined,    // anything but "&Evet": nothing changed
    Blocked,     // an asset has a capital transfer in or after the year: nothing deleted
    Deleted,     // the deletion pass went to its end
    Stopped,     // stopped by the user or a failed read or write; it said how far it got
};

struct DeleteYearResult {
    DeleteYearOutcome outcome = DeleteYearOutcome::Declined;
    std::int64_t cleared = 0;     // assets whose year was cleared
    std::int64_t added = 0;       // assets without an accrual record, given an empty one
    std::int64_t outsideLife = 0; // assets whose year index fell outside 1..75, left alone
    std::string line;             // what LINE1 shows at the end
};

// "Toplu Sil" over the ranges for year. The asset shown in LINE1 goes to the progress
// window's text.
DeleteYearResult topluSil(runtime::Thread& thread, const CodeRanges& ranges,
                          const std::string& year);

} // namespace korvelan::engine
