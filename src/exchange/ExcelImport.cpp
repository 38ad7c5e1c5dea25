// The shared steps of the take-over imports: the proposed workbook, the message for one that
// cannot be read, and the count shown at the end.
#include "exchange/ExcelImport.h"

#include "exchange/TransferMessages.h"
#include "platform/money/Money.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <algorithm>
#include <filesystem>

namespace korvelan::exchange {

namespace {

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

} // namespace

std::string workbookPath(const runtime::Process& process, std::string_view fileName) {
    const std::string folder = trimRight(process.dataFolder());
    if (!folder.empty()) {
        return (std::filesystem::path(folder) / fileName).string();
    }
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return (here / "Dat" / fileName).string();
}

std::string workbookErrorText(workbook::XlsError error) {
    using workbook::XlsError;
    switch (error) {
    case XlsError::None:
        return {};
    case XlsError::Missing:
        return std::string(WorkbookNotFound);
    case XlsError::Unopened:
        return "Dosya okumak için açılamıyor.";
    case XlsError::Xlsx:
        return "Dosya Excel 2007 ve sonrası (.xlsx) biçiminde; Excel 97-2003 Çalışma Kitabı "
               "(.xls) olarak kaydedilip yeniden okunmalı.";
    case XlsError::NotXls:
        return "Dosya bir Excel çalışma kitabı (.xls) değil.";
    case XlsError::Damaged:
        return "Çalışma kitabı bozuk; okunamıyor.";
    case XlsError::Password:
        return "Çalışma kitabı parola ile korunuyor; parolası kaldırılıp yeniden okunmalı.";
    case XlsError::NoSheet:
        return "Çalışma kitabında sayfa yok.";
    case XlsError::Charset:
        return "Çalışma kitabındaki yazılar okunamıyor (tanınmayan karakter kümesi).";
    case XlsError::NoMemory:
        return "Çalışma kitabını okumaya bellek yetmiyor.";
    }
    return {};
}

bool openWorkbook(workbook::XlsReader& reader, const std::string& path, runtime::Ui& ui) {
    const workbook::XlsError error = reader.open(path);
    if (error == workbook::XlsError::None) {
        return true;
    }
    ui.message(WarningCaption, path + "\n" + workbookErrorText(error), runtime::Icon::Information,
               OkButton);
    return false;
}

std::string importSummary(const ImportResult& result) {
    std::string text = "Aktarılan satır: " + std::to_string(result.taken) +
                       "\nAtlanan satır: " + std::to_string(result.skipped.size());
    const std::size_t listed = std::min(result.skipped.size(), MaxListedRows);
    for (std::size_t k = 0; k < listed; ++k) {
        const SkippedRow& s = result.skipped[k];
        text += "\n" + std::to_string(s.row) + ". satır (" + s.code + "): " + s.reason;
    }
    if (result.skipped.size() > listed) {
        text += "\n... ve " + std::to_string(result.skipped.size() - listed) + " satır daha.";
    }
    if (!result.ended.empty()) {
        text += "\n" + result.ended;
    }
    if (result.cancelled) {
        text += "\nAktarım kullanıcı isteğiyle durduruldu.";
    }
    return text;
}

void showSummary(const ImportResult& result, runtime::Ui& ui) {
    ui.message(WarningCaption, importSummary(result), runtime::Icon::Information, OkButton);
}

std::string codeCell(const workbook::XlsReader& sheet, std::uint32_t row) {
    constexpr std::size_t CodeLength = 15; // characters of KVL:KORVELANKODU
    std::string code = sheet.text(row, 1);
    std::size_t bytes = 0;
    for (std::size_t chars = 0; bytes < code.size() && chars < CodeLength; ++chars) {
        const auto c = static_cast<unsigned char>(code[bytes]);
        bytes += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    code.resize(std::min(bytes, code.size()));
    return trimRight(std::move(code));
}

double decimalDifference(double a, double b) {
    return money::roundTo(a - b, 0.000001);
}

int percentDone(std::uint32_t row, std::uint32_t firstRow, std::uint32_t lastRow) {
    if (lastRow < firstRow || row < firstRow) {
        return 0;
    }
    const std::uint64_t done = row - firstRow + 1;
    const std::uint64_t all = lastRow - firstRow + 1;
    return static_cast<int>(std::min<std::uint64_t>(done * 100 / all, 100));
}

} // namespace korvelan::exchange
