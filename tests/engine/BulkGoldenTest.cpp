// The bulk calculation over a register gives what the one-asset runs give, value for value:
// every golden case is run twice, its one-asset steps once as the per-asset window calls the
// runs (accrual run, then currency run, for the asset) and once through the bulk window's
// own work with the range of that one asset, and the stored records compared after each
// step.
#include "dictionary/Layouts.h"
#include "engine/DovizKvlHesabi.h"
#include "engine/KvlHesabi.h"
#include "engine/TopluKorvelanFiltreEkrani.h"
#include "golden/GoldenCase.h"
#include "platform/store/RecordFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace korvelan::engine {
namespace {

// The cases whose later steps differ by the rules of the two ways, not by value: a
// range run with the previous-period option stops before any asset when the year has no
// previous-period mark, while one asset is calculated all the same. Their steps before the
// first such one are compared.
const std::map<std::string, std::size_t> StepsBeforeAnUnmarkedYear = {
    {"20-range-previous-period-without-marks.json", 0},
    {"28-previous-period-first-year.json", 2},
    {"29-previous-period-later-year.json", 1},
    {"38-previous-period-old-method-building-and-land-new-lira.json", 0},
};

// One asset is given an empty accrual record even when its year is not calculated; a range
// run adds none then. Such a record stands for no record.
bool emptyAccrualRecord(const std::string& record, const std::string& image) {
    if (record.rfind("Tahakkuk/", 0) != 0) {
        return false;
    }
    store::RecordFile empty(dictionary::layout(dictionary::FileId::Tahakkuk));
    empty.clear();
    std::memcpy(empty.buffer(), image.data(), dictionary::tah::KORVELANKODU.size);
    return image == std::string(empty.buffer(), empty.length());
}

// The field (and element) of the first byte where two images of a record differ.
std::string firstDifference(const std::string& record, const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    const std::string label = record.substr(0, record.find('/'));
    for (dictionary::FileId id : {dictionary::FileId::Korvelan, dictionary::FileId::Tahakkuk,
                                  dictionary::FileId::OTahakkuk, dictionary::FileId::SatKvl}) {
        if (dictionary::layout(id).label != label) {
            continue;
        }
        for (const store::FieldDef& f : dictionary::layout(id).fields) {
            if (at >= f.offset && at < f.offset + f.bytes()) {
                return std::string(f.name) + "[" + std::to_string((at - f.offset) / f.size + 1) +
                       "]";
            }
        }
    }
    return "byte " + std::to_string(at);
}

void oneAsset(runtime::Thread& thread, const golden::AssetStep& a) {
    DovizKvlHesabiParams currency;
    currency.mode = "H";
    currency.codeFrom = a.step.code;
    currency.year = static_cast<std::int16_t>(a.step.year);
    currency.month = static_cast<std::int16_t>(a.step.month);
    if (!a.currency) {
        KvlHesabiParams p;
        p.mode = "H";
        p.codeFrom = a.step.code;
        p.year = currency.year;
        p.month = currency.month;
        p.revaluation = a.step.revaluation;
        p.currencyYear = a.step.currencyYear;
        p.notExpensed = a.step.notExpensed;
        p.buildingContinue = a.step.buildingContinue;
        p.TASMORA = a.step.TASMORA;
        p.previousPeriod = a.step.previousPeriod;
        p.RUVEL = a.step.RUVEL;
        KvlHesabi(thread, p);
    }
    DovizKvlHesabi(thread, currency);
}

void throughTheBulkWindow(runtime::Thread& thread, const golden::AssetStep& a) {
    TopluKorvelan w;
    w.DKODBAS = a.step.code;
    w.DKODSON = a.step.code;
    w.YIL = std::to_string(a.step.year);
    w.AY = static_cast<std::int16_t>(a.step.month);
    if (a.currency) {
        topluDovizHesapla(thread, w);
        return;
    }
    w.DEGYAP = a.step.revaluation;
    w.YTLYIL = a.step.currencyYear;
    w.GIDEREATILMAYAN = a.step.notExpensed;
    w.BINASONYILYOK = a.step.buildingContinue;
    w.TASMORA = a.step.TASMORA;
    w.ODNMHSPL = a.step.previousPeriod;
    w.RUVEL = a.step.RUVEL;
    topluHesapla(thread, w); // both questions answered "&Evet", their default
}

TEST(BulkGolden, TheBulkWindowsRunsEqualTheOneAssetRunsValueForValue) {
    int compared = 0;
    for (const auto& file : golden::caseFiles(KORVELAN_GOLDEN_DIR)) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        golden::CaseResult one;
        golden::CaseResult bulk;
        const auto expected = golden::runCaseSteps(file, oneAsset, one);
        const auto got = golden::runCaseSteps(file, throughTheBulkWindow, bulk);
        for (const auto* r : {&one, &bulk}) {
            for (const golden::Failure& f : r->failures) {
                if (f.step == 0) {
                    ADD_FAILURE() << golden::failureLine(*r, f);
                }
            }
        }
        ASSERT_EQ(got.size(), expected.size());
        const auto limit = StepsBeforeAnUnmarkedYear.find(name);
        const std::size_t steps =
            limit == StepsBeforeAnUnmarkedYear.end() ? got.size() : limit->second;
        for (std::size_t step = 0; step < steps; ++step) {
            for (const auto& [record, image] : got[step]) {
                if (!expected[step].count(record)) {
                    ADD_FAILURE() << "step " << step + 1 << ": " << record
                                  << " stored only in bulk";
                }
            }
            for (const auto& [record, image] : expected[step]) {
                const auto found = got[step].find(record);
                if (found == got[step].end()) {
                    if (!emptyAccrualRecord(record, image)) {
                        ADD_FAILURE() << "step " << step + 1 << ": " << record << " not stored";
                    }
                } else if (found->second != image) {
                    ADD_FAILURE() << "step " << step + 1 << ": " << record << " differs at "
                                  << firstDifference(record, image, found->second);
                }
            }
        }
        ++compared;
    }
    EXPECT_GT(compared, 30);
}

} // namespace
} // namespace korvelan::engine
