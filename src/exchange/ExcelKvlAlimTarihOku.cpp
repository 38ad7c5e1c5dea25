// The asset take-over: one row of the workbook, one asset added. A row that would give an
// asset without a purchase date (an empty cell reads as 30 December 1899), a purchase date
// or a month that cannot be read as one, or a life the 75-year rate table cannot hold is not
// added; it is named in the closing count instead.
#include "exchange/ExcelKvlAlimTarihOku.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/text/Text.h"
#include "runtime/RateTable.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace korvelan::exchange {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;

// The workbook's columns.
enum Col : std::uint32_t {
    Code = 1,
    Name,
    Bought,
    UnitPrice,
    Quantity,
    Amount,
    Life,
    FirstYear,
    FirstMonth,
};

// A whole number the 16-bit field holds; none for a text, a fraction or one beyond its range.
std::optional<std::int16_t> shortOf(std::optional<double> value) {
    if (!value || !std::isfinite(*value) || *value != std::trunc(*value) ||
        *value < std::numeric_limits<std::int16_t>::min() ||
        *value > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(*value);
}

// Fills the asset buffer from a row; the reason when the row cannot become an asset.
std::string fill(char* asset, const workbook::XlsReader& sheet, std::uint32_t row,
                 const std::string& code) {
    // A text with a character the record cannot hold would be stored with "?" for it.
    const std::string name = sheet.text(row, Name);
    const std::string year = sheet.text(row, FirstYear);
    const std::pair<const char*, const std::string*> texts[] = {
        {"Korvelan kodu", &code}, {"Korvelan adı", &name}, {"Dönem yılı", &year}};
    for (const auto& [field, value] : texts) {
        if (const std::string unstorable = text::firstUnstorable(*value); !unstorable.empty()) {
            return std::string(field) + " içinde '" + unstorable + "' karakteri kaydedilemez.";
        }
    }
    dictionary::setText(asset, kvl::KORVELANKODU, code);
    dictionary::setText(asset, kvl::KORVELANADI, name);
    const double serial = sheet.number(row, Bought);
    const workbook::XlsCell bought = sheet.cell(row, Bought);
    if (bought.kind == workbook::XlsCell::Kind::Text && !sheet.numberIfAny(row, Bought)) {
        // A date typed as text ("15.03.2021") is no date serial.
        return "Alım tarihi " + bought.text + "; bir tarih değil.";
    }
    if (bought.kind == workbook::XlsCell::Kind::Empty || serial < 1) {
        return "Alım tarihi boş.";
    }
    const double day = std::floor(serial) + SerialToDay;
    if (day > std::numeric_limits<std::int32_t>::max() ||
        !dictionary::setDate(asset, kvl::ALIMTARIH, static_cast<std::int32_t>(day))) {
        return "Alım tarihi geçersiz.";
    }
    dictionary::setReal(asset, kvl::BIRIMTUTAR, sheet.number(row, UnitPrice));
    dictionary::setReal(asset, kvl::MIKTAR, sheet.number(row, Quantity));
    dictionary::setReal(asset, kvl::TUTAR, sheet.number(row, Amount));
    const double life = sheet.number(row, Life);
    if (!runtime::lifeFitsTable(life)) {
        return "Eritme yılı " + dictionary::formatReal(life) + "; 1 ile 75 arasında olmalı.";
    }
    dictionary::setReal(asset, kvl::AMORTISMANERITMEYILI, life);
    dictionary::setText(asset, kvl::DONEMYILI, year);
    const std::optional<std::int16_t> month = shortOf(sheet.numberIfAny(row, FirstMonth));
    if (!month) {
        return "Dönem ayı " + sheet.text(row, FirstMonth) + "; bir ay değil.";
    }
    dictionary::setShort(asset, kvl::DONEMAY, *month);
    dictionary::setText(asset, kvl::AMORTISMANAYIRMASEKLI, "D");
    dictionary::setText(asset, kvl::HESAPSEKLI, "N");
    dictionary::setText(asset, kvl::KORVELANGRUBU, "O");
    dictionary::setReal(asset, kvl::KALANMIKTAR, dictionary::getReal(asset, kvl::MIKTAR));
    runtime::ratesFromLife(asset);
    return {};
}

} // namespace

ImportResult readOMaliyetWorkbook(runtime::Thread& thread, const std::string& path,
                                  runtime::Ui& ui) {
    ImportResult result;
    workbook::XlsReader sheet;
    if (!openWorkbook(sheet, path, ui)) {
        return result;
    }
    const runtime::OpenedFiles files(thread, {FileId::Korvelan});
    if (!files.ok()) {
        // The access layer has said why the file could not be opened.
        return result;
    }
    result.opened = true;
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    // An empty caption is the framework's own title of the progress window; the import
    // window's caption is too long for it.
    ui.progressOpen({});
    ui.progressText(std::string(OMaliyetStage));
    for (std::uint32_t row = OMaliyetFirstRow;; ++row) {
        const std::string code = codeCell(sheet, row);
        if (code.empty()) {
            break;
        }
        assets.clear();
        char* asset = assets.buffer();
        const std::string refused = fill(asset, sheet, row, code);
        result.shown = code + "/" + dictionary::getText(asset, kvl::KORVELANADI);
        ui.progressText(result.shown);
        if (!refused.empty()) {
            result.skipped.push_back({row, code, refused});
        } else if (const int added = assets.add(); added == store::err::Ok) {
            ++result.taken;
        } else if (added == store::err::DuplicateKey) {
            result.skipped.push_back({row, code, "Bu kodla bir korvelan zaten kayıtlı."});
        } else {
            result.skipped.push_back(
                {row, code, "Korvelan kaydı eklenemedi (" + store::errorText(added) + ")."});
        }
        ui.progressPercent(percentDone(row, OMaliyetFirstRow, sheet.rows()));
        if (ui.cancelRequested()) {
            result.cancelled = true;
            break;
        }
    }
    ui.progressClose();
    showSummary(result, ui);
    return result;
}

} // namespace korvelan::exchange
