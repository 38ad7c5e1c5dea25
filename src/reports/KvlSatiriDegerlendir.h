// KvlSatiriDegerlendir: the evaluation of one asset for a year-based report line, shared by
// the four runners: the tests that leave an asset out, the remaining quantity at the report
// year, the coefficient of the purchase month, the revaluation fund net of exits, the
// record filters, the conversion of old-lira amounts into new lira in the record buffers,
// the opening, purchase and balance-sheet values, the rescaling of written-off assets and
// the columns with their last-year substitutions.
//
// The ten names the stored expressions see ("Yil", "KvlYil", "KalanMiktar", "Katsayi",
// "YDAF", "ILKDEGER", "YTLILKDEGER", "IlkAlimBedeli", "BirikmisAmortisman2003",
// "BILANCODEGER") are bound to members of this object: an expression reads them as they
// stand when it is evaluated. They start at 0 and keep their values from asset to asset,
// so the record filters, evaluated before the last five are computed, see the previous
// asset's values in them.
#pragma once

#include "reports/AssetReport.h"
#include "reports/ReportRun.h"

#include <cstdint>
#include <vector>

namespace korvelan::reports {

class KvlSatiriDegerlendir {
public:
    enum class Outcome {
        Skip, // no line and no totals for this asset
        Stop, // a filter could not be evaluated (said): the run ends
        Take, // the columns hold the asset's values; the runner builds its line
    };

    // Binds the names in the run's evaluator and reads the working year's coefficient
    // record. The files of the run (Degerleme, Korvelan, Tahakkuk, OTahakkuk, SatKvl and
    // Yasal, with the company record in its buffer) are open.
    KvlSatiriDegerlendir(runtime::Thread& thread, ReportRun& run,
                         const AssetReportOptions& options);
    KvlSatiriDegerlendir(const KvlSatiriDegerlendir&) = delete;
    KvlSatiriDegerlendir& operator=(const KvlSatiriDegerlendir&) = delete;

    // The tests on the asset record alone, for the asset in the thread's Korvelan buffer:
    // the special fields and date (when specialFields), the method, the year index and the
    // purchase date. False: skip the asset.
    bool tests(bool specialFields);
    // The rest of the evaluation, for an asset that passed tests(): its records read, the
    // names computed, the record filters, the conversion and substitutions, the columns.
    Outcome evaluate();
    // Both in turn.
    Outcome operator()(bool specialFields);

private:
    struct Exit {
        int year;             // SDE:SATISYIL as a number
        std::int32_t date;    // SDE:SATISTARIH
        double quantity;      // SDE:SATISMIKTAR
        double revaluation;   // SDE:BIRIKMISDEGERLEMEFONU
    };
    void readRecords();
    bool readExitOfYear();
    void readExits();
    void remainingQuantity();
    void coefficient();
    void revaluationFund();
    void convert();
    void openingValues();
    void rescaleWrittenOff();
    void substitute(ReportColumn& column);
    // The largest index from `from` down to 1 whose accumulated depreciation is not 0;
    // 0 when there is none.
    int lastAccumulated(int from) const;

    runtime::Thread& thread_;
    ReportRun& run_;
    const AssetReportOptions& options_;
    std::int32_t dateTo_; // the end of the purchase dates: open, 1 January 3000
    // The working year's coefficient record, as the remaining quantity reads it.
    int calculatedYear_ = 0;  // DEG:HESAPLANANYIL
    int calculatedMonth_ = 0; // DEG:HESAPLANANAY
    bool workingYearFound_ = false;

    // The bound names.
    std::int16_t Yil = 0;
    std::int16_t KvlYil = 0;
    double KalanMiktar = 0;
    double Katsayi = 0;
    double YDAF = 0;
    double ILKDEGER = 0;
    double YTLILKDEGER = 0;
    double IlkAlimBedeli = 0;
    double BirikmisAmortisman2003 = 0;
    double BILANCODEGER = 0;

    // The asset being evaluated.
    int i_ = 0;         // the report year's index in its arrays
    int firstYear_ = 0; // KVL:DONEMYILI
    int converted_ = 0; // the accumulated-depreciation index converted, 0 when none
    std::vector<Exit> exits_;
    std::vector<char> exitOfYear_; // the first exit record of the report year (or cleared)
};

} // namespace korvelan::reports
