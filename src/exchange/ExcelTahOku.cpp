// The accrual take-over: one row of the workbook, one accrual record rewritten at element
// 2004. The differences come from the cells as they stand and only then is anything
// rounded, so that a half in a cell is rounded once, where it belongs.
#include "exchange/ExcelTahOku.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/money/Money.h"
#include "platform/text/Text.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <array>
#include <charconv>

namespace korvelan::exchange {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

// The workbook's columns and the arrays they are written to.
struct Column {
    std::uint32_t column;
    const store::FieldDef* array;
};
constexpr std::array<Column, 7> Columns = {{
    {11, &tah::YDOSABITKIYMETDEGERI},
    {12, &tah::YDOAMORTISMANDEGERI},
    {13, &tah::ESKINETDEGER},
    {14, &tah::YENINETDEGER},
    {15, &tah::YDSSABITKIYMETDEGERI},
    {16, &tah::BUYILBIRIKMISAMORTISMAN},
    {17, &tah::BUYILAYRILANAMORTISMAN},
}};
constexpr std::uint32_t AccumulatedColumn = 16;
constexpr std::uint32_t ChargeColumn = 17;
constexpr std::uint32_t DepreciationColumn = 12;

// The elements rounded to whole units once the row is in.
constexpr std::array<const store::FieldDef*, 10> Rounded = {
    &tah::YDOSABITKIYMETDEGERI,   &tah::YDOAMORTISMANDEGERI,
    &tah::YDSSABITKIYMETDEGERI,   &tah::YDSAMORTISMANDEGERI,
    &tah::AMORTISMANFARKI,        &tah::ESKINETDEGER,
    &tah::YENINETDEGER,           &tah::SABITKIYMETNETARTISI,
    &tah::BUYILAYRILANAMORTISMAN, &tah::BUYILBIRIKMISAMORTISMAN,
};

// The first fiscal year of an asset as a number; 0 for a blank or unreadable year.
int firstYear(const char* asset) {
    const std::string text = dictionary::getText(asset, kvl::DONEMYILI);
    const auto start = text.find_first_not_of(' ');
    int year = 0;
    if (start != std::string::npos) {
        std::from_chars(text.data() + start, text.data() + text.size(), year);
    }
    return year;
}

void writeRow(char* accrual, const workbook::XlsReader& sheet, std::uint32_t row, int i) {
    for (const Column& c : Columns) {
        dictionary::setReal(accrual, *c.array, sheet.number(row, c.column), i);
    }
    dictionary::setReal(accrual, tah::DEGERLEMEFONU, 0, i);
    // The revalued depreciation is the accumulated depreciation less the year's charge; its
    // difference from the depreciation follows. Both from the cells, before any rounding.
    const double revalued =
        decimalDifference(sheet.number(row, AccumulatedColumn), sheet.number(row, ChargeColumn));
    dictionary::setReal(accrual, tah::YDSAMORTISMANDEGERI, revalued, i);
    dictionary::setReal(accrual, tah::AMORTISMANFARKI,
                        decimalDifference(revalued, sheet.number(row, DepreciationColumn)), i);
    for (const store::FieldDef* array : Rounded) {
        dictionary::setReal(accrual, *array,
                            money::roundTo(dictionary::getReal(accrual, *array, i), 1), i);
    }
    const double remaining =
        decimalDifference(dictionary::getReal(accrual, tah::YDSSABITKIYMETDEGERI, i),
                          dictionary::getReal(accrual, tah::BUYILBIRIKMISAMORTISMAN, i));
    dictionary::setReal(accrual, tah::KALANNETDEGER, money::roundTo(remaining, 1), i);
}

} // namespace

ImportResult readTahakkukWorkbook(runtime::Thread& thread, const std::string& path,
                                  runtime::Ui& ui) {
    ImportResult result;
    workbook::XlsReader sheet;
    if (!openWorkbook(sheet, path, ui)) {
        return result;
    }
    const runtime::OpenedFiles files(thread, {FileId::Korvelan, FileId::Tahakkuk});
    if (!files.ok()) {
        // The access layer has said why the file could not be opened.
        return result;
    }
    result.opened = true;
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    store::RecordFile& accruals = thread.file(FileId::Tahakkuk);
    // An empty caption is the framework's own title of the progress window; the import
    // window's caption is too long for it.
    ui.progressOpen({});
    ui.progressText(std::string(TahakkukStage));
    for (std::uint32_t row = TahakkukFirstRow;; ++row) {
        const std::string cell = codeCell(sheet, row);
        if (cell.empty()) {
            break;
        }
        // A character the asset file cannot hold is in no stored code: it would be looked
        // up as another one.
        if (const std::string unstorable = text::firstUnstorable(cell); !unstorable.empty()) {
            result.ended = std::to_string(row) + ". satırdaki " + cell + " kodunda '" + unstorable +
                           "' karakteri kaydedilemez; aktarım bu satırda bitti.";
            break;
        }
        assets.clear();
        dictionary::setText(assets.buffer(), kvl::KORVELANKODU, cell);
        const int found = assets.get(kvl::keykod);
        if (found != store::err::Ok) {
            if (found == store::err::RecordNotFound) {
                result.ended = std::to_string(row) + ". satırdaki " + cell +
                               " kodlu korvelan kayıtlı değil; aktarım bu satırda bitti.";
            } else {
                result.ended = std::to_string(row) + ". satırdaki " + cell +
                               " kodlu korvelan okunamadı (" + store::errorText(found) +
                               "); aktarım bu satırda bitti.";
            }
            break;
        }
        const char* asset = assets.buffer();
        const std::string code = dictionary::getText(asset, kvl::KORVELANKODU);
        result.shown = code + "/" + dictionary::getText(asset, kvl::KORVELANADI);
        const int year = firstYear(asset);
        const int i = TahakkukYear - year + 1;
        const bool inYears = i >= 1 && i <= tah::YDOSABITKIYMETDEGERI.dim;
        accruals.clear();
        dictionary::setText(accruals.buffer(), tah::KORVELANKODU, code);
        // The row's records are read before its line is shown; the accrual record is
        // written back right after.
        const int got = inYears ? accruals.get(tah::keykod) : store::err::Ok;
        ui.progressText(result.shown);
        if (!inYears) {
            result.skipped.push_back(
                {row, code,
                 "İlk dönem yılı " + dictionary::getText(asset, kvl::DONEMYILI) +
                     "; 2004 yılı, kaydın 75 yıllık tahakkuk dizisinin dışında kalıyor."});
        } else if (got == store::err::RecordNotFound) {
            result.skipped.push_back({row, code, "Tahakkuk kaydı yok."});
        } else if (got != store::err::Ok) {
            result.skipped.push_back(
                {row, code, "Tahakkuk kaydı okunamadı (" + store::errorText(got) + ")."});
        } else {
            writeRow(accruals.buffer(), sheet, row, i);
            // Only the year's elements the row set go onto the record as stored now:
            // another station's edit of any other field or year since the read stays.
            if (const int put = accruals.putChanges(); put == store::err::Ok) {
                ++result.taken;
            } else {
                result.skipped.push_back(
                    {row, code, "Tahakkuk kaydı yazılamadı (" + store::errorText(put) + ")."});
            }
        }
        ui.progressPercent(percentDone(row, TahakkukFirstRow, sheet.rows()));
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
