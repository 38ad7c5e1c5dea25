// The period walk of the company settings: one pass over the asset file in record order,
// each asset derived again and written back at once, under the progress window.
#include "settings/DonemiUygula.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "runtime/Accruals.h"
#include "runtime/FiscalYear.h"
#include "runtime/Journal.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "runtime/WriteFailures.h"

#include <algorithm>
#include <cmath>

namespace korvelan::settings {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

constexpr const char* WarningCaption = "Uyarı Ekranı";
constexpr const char* WarningButton = "&Tamam";

void warn(runtime::Ui& ui, const std::string& text) {
    ui.message(WarningCaption, text, runtime::Icon::Information, WarningButton);
}

class Progress {
public:
    explicit Progress(runtime::Ui& ui) : ui_(ui) {
        // An empty caption is the framework's own title of the progress window.
        ui_.progressOpen({});
    }
    ~Progress() { ui_.progressClose(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

private:
    runtime::Ui& ui_;
};

enum class Accruals { None, Exist, Unknown };

// Whether accruals exist for the asset's present first fiscal year; Unknown when the
// accrual file could not say (counted as a failed read).
Accruals accrualsOf(store::RecordFile& accrualFile, const char* asset,
                    runtime::WriteFailures& failures) {
    accrualFile.clear();
    dictionary::setText(accrualFile.buffer(), tah::KORVELANKODU,
                        dictionary::getText(asset, kvl::KORVELANKODU));
    const int code = accrualFile.get(tah::keykod);
    if (code == store::err::RecordNotFound) {
        return Accruals::None;
    }
    if (code != store::err::Ok) {
        failures.readFailed(accrualFile, code);
        return Accruals::Unknown;
    }
    return runtime::accrualsExist(accrualFile.buffer()) ? Accruals::Exist : Accruals::None;
}

// The asset's new first fiscal year and month, and its life raised to a whole number of
// years. An asset with accruals in its present first year keeps that year, so the yearly
// arrays of its accrual record keep their year index.
void derive(char* asset, const runtime::FiscalStart& start, bool keepYear) {
    if (!keepYear) {
        dictionary::setText(asset, kvl::DONEMYILI, std::to_string(start.year));
    }
    dictionary::setShort(asset, kvl::DONEMAY, static_cast<std::int16_t>(start.month));
    const double life = dictionary::getReal(asset, kvl::AMORTISMANERITMEYILI);
    const double whole = std::trunc(life);
    if (life > whole) {
        dictionary::setReal(asset, kvl::AMORTISMANERITMEYILI, whole + 1);
    }
}

std::string shownText(const char* asset) {
    return dictionary::getText(asset, kvl::KORVELANKODU) + " " +
           dictionary::getText(asset, kvl::KORVELANADI);
}

} // namespace

DonemiUygulaResult DonemiUygula(runtime::Thread& thread, int firstMonth, int lastMonth,
                                runtime::Ui& ui, const AssetShown& shown) {
    DonemiUygulaResult result;
    if (firstMonth < 1 || firstMonth > 12 || lastMonth < 1 || lastMonth > 12) {
        result.refused = true;
        warn(ui, std::string(MonthsRefused));
        return result;
    }
    runtime::OpenedFiles files(thread, {FileId::Korvelan, FileId::Tahakkuk});
    if (!files.ok()) {
        // The access layer has said why the file could not be opened.
        result.failed = 1;
        return result;
    }
    store::RecordFile& assets = thread.file(FileId::Korvelan);
    store::RecordFile& accrualFile = thread.file(FileId::Tahakkuk);
    runtime::WriteFailures failures;
    {
        const runtime::RunMark mark(
            thread.process(), DonemiUygulaRun,
            runtime::runValues({{"İşlem", std::string(DonemiUygulaCaption)},
                                {"Dönem Başı Ay", std::to_string(firstMonth)},
                                {"Dönem Sonu Ay", std::to_string(lastMonth)}}));
        Progress progress(ui);
        const std::int64_t total = std::max<std::int64_t>(assets.records(), 1);
        // The rewrites are grouped into bounded transactions: a crash loses at most the
        // open group, and each asset is still written as it is reached.
        assets.send("QUICKSCAN=on");
        int code = assets.set();
        while (code == store::err::Ok) {
            code = assets.next();
            if (code != store::err::Ok) {
                break;
            }
            ++result.walked;
            char* asset = assets.buffer();
            const std::string text = shownText(asset);
            ui.progressText(text);
            if (shown) {
                shown(text);
            }
            const auto start = runtime::firstFiscalYear(dictionary::getDate(asset, kvl::ALIMTARIH),
                                                        firstMonth, lastMonth);
            if (!start) {
                ++result.undated;
            } else if (const Accruals accruals = accrualsOf(accrualFile, asset, failures);
                       accruals == Accruals::Unknown) {
                ++result.failed;
            } else {
                derive(asset, *start, accruals == Accruals::Exist);
                // Only the derived fields go onto the asset as stored now: another
                // station's edit of any other field since the walk read it stays.
                if (failures.check(assets, assets.putChanges())) {
                    ++result.written;
                } else {
                    ++result.failed;
                }
            }
            ui.progressPercent(
                static_cast<int>(std::min<std::int64_t>(result.walked * 100 / total, 100)));
            if (ui.cancelRequested()) {
                result.cancelled = true;
                break;
            }
        }
        // The walk could not go on: the assets after the damaged place were not reached.
        result.walkFailed = failures.readFailed(assets, code);
        // A group of rewrites whose commit failed took its rewrites with it, though each
        // had answered 0: they were not written after all.
        assets.send("QUICKSCAN=off");
        const std::int64_t lost = assets.lostWrites();
        failures.countLost(assets);
        result.written -= lost;
        result.failed += lost;
    }
    if (result.failed > 0 || result.walkFailed) {
        std::string text;
        if (result.failed > 0) {
            text = std::to_string(result.failed) + std::string(WritesFailed);
            text += failures.writes() > 0 ? " (" + failures.firstWriteCause() + ")." : ".";
        }
        if (failures.reads() > 0) {
            text += (text.empty() ? "" : " ") + failures.readMessage();
        }
        warn(ui, text);
    }
    return result;
}

} // namespace korvelan::settings
