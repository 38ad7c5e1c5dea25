// The three year-end bulk processes without their windows: the bulk depreciation (its
// questions, the runs' parameters, the working year and month written), the bulk deletion
// of a year (the guard pass, only the last calculated year cleared, the fund rebuilt) and
// the copy to the previous period (field by field, the marks moved from the record as it
// is stored), each stopped by Cancel between two assets and saying how far it got.
#include "dictionary/Field.h"
#include "engine/TahakkukOTahakkukAktar.h"
#include "engine/TopluKorvelanFiltreEkrani.h"
#include "engine/TopluSilKorvelanFiltreEkrani.h"
#include "platform/calendar/Calendar.h"
#include "platform/store/DiskFault.h"
#include "runtime/Thread.h"
#include "support/AssetSeed.h"
#include "support/LandedAssets.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korvelan::engine {
namespace {

using dictionary::FileId;
namespace deg = dictionary::deg;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;
namespace otah = dictionary::otah;
namespace tah = dictionary::tah;
namespace yas = dictionary::yas;

// Runs the bulk depreciation, the bulk deletion and the copy to the previous period against data
// files in the fixture's folder and then looks at what was stored. The helpers seed and read
// records on Threads of their own that close their files again, so the comparisons see file
// contents and not a buffer of the run. Answers are given to the scripted Ui before a run, as
// button positions, and the texts shown are checked after it. Many tests keep the byte image of a
// record from before the run to prove that it was left alone.
class BulkProcesses : public ::testing::Test {
protected:
    // Members are built in declaration order, so fx.process exists when thread is made. The
    // working year 2006 set here is what the lower-year question compares with, and group G1 leads
    // to purpose code "01".
    BulkProcesses() : thread(fx.process) {
        add(FileId::Yasal, [](char* r) {
            dictionary::setText(r, yas::DONEMBASIAY, "1");
            dictionary::setText(r, yas::DONEMSONUAY, "12");
            dictionary::setText(r, yas::CALISILANYIL, "2006");
        });
        add(FileId::Grub, [](char* r) {
            dictionary::setText(r, grb::GRUBKODU, "G1");
            dictionary::setText(r, grb::AMACKODU, "01");
        });
    }

    // Adds a record on a Thread of its own, as another station would.
    void add(FileId id, const std::function<void(char*)>& fill) {
        runtime::Thread t(fx.process);
        ASSERT_TRUE(t.relation(id).open());
        auto& f = t.file(id);
        // An emptied buffer first, so that fields the caller does not fill hold no values of an
        // earlier record.
        f.clear();
        fill(f.buffer());
        ASSERT_EQ(f.add(), 0) << dictionary::layout(id).label;
        t.relation(id).close();
    }

    // Changes the stored record of id found by key from the values fill puts in a buffer.
    void change(FileId id, int key, const std::function<void(char*)>& setKey,
                const std::function<void(char*)>& fill) {
        runtime::Thread t(fx.process);
        ASSERT_TRUE(t.relation(id).open());
        auto& f = t.file(id);
        f.clear();
        // setKey fills the fields of the key, get reads the stored record over the buffer, and
        // fill then alters just the fields it names before put writes the record back. Filling
        // before get would lose the changes.
        setKey(f.buffer());
        ASSERT_EQ(f.get(key), 0);
        fill(f.buffer());
        ASSERT_EQ(f.put(), 0);
        t.relation(id).close();
    }

    // The fixture's asset: a table of five 20 % years, a currency amount, in group G1.
    static void fillAsset(char* r, const std::string& code) {
        dictionary::setText(r, kvl::KORVELANKODU, code);
        dictionary::setText(r, kvl::KORVELANADI, "Masa " + code);
        dictionary::setText(r, kvl::KORVELANGRUBU, "G1");
        testing::fillStraightLineAssetOf2006(r);
        dictionary::setReal(r, kvl::DOVIZTUTAR, 100);
        // Array elements count from 1. Five rates of 20 add up to the full 100 percent, which
        // agrees with the 5 set below.
        for (int i = 1; i <= 5; ++i) {
            dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 20, i);
            dictionary::setReal(r, kvl::YAMORTISMANAYIRMAORANI, 20, i);
        }
        dictionary::setReal(r, kvl::AMORTISMANERITMEYILI, 5);
    }

    void addAsset(const std::string& code, const std::function<void(char*)>& more = {}) {
        runtime::Thread t(fx.process);
        testing::addAsset(t, code, [&](char* r) {
            fillAsset(r, code);
            // Runs after the defaults, so a test can override them, as with an ALIMTARIH of 0.
            if (more) {
                more(r);
            }
        });
    }

    // An accrual record with years 1..years calculated: element i of every array holds
    // 100 * i + the array's number, the fund 10 a year.
    static void fillAccruals(char* r, const std::string& code, int years) {
        dictionary::setText(r, tah::KORVELANKODU, code);
        int n = 0;
        for (const store::FieldDef& f : dictionary::layout(FileId::Tahakkuk).fields) {
            // n goes up for skipped fields too, so it is the field's place in the layout. A real
            // array in third place would hold 203 for year 2, so a value taken from another field
            // or year shows at once. Short arrays get 12 instead.
            ++n;
            for (int i = 1; i <= years && f.dim == 75; ++i) {
                if (f.type == store::FieldType::Short) {
                    dictionary::setShort(r, f, 12, i);
                } else {
                    dictionary::setReal(r, f, 100.0 * i + n, i);
                }
            }
        }
        // Comes after the loop, which would otherwise put 100 * i + n back in. With 10 a year the
        // rebuilt fund can be worked out by hand.
        for (int i = 1; i <= years; ++i) {
            dictionary::setReal(r, tah::DEGERLEMEFONU, 10, i);
        }
        dictionary::setReal(r, tah::DUZELTMEYEESASTUTAR, 777);
    }

    // The last message says how far a run cut short got: the count it gives (counted) and
    // the record it names as the last one done (named).
    void expectHowFar(const std::string& counted, const std::string& named) {
        // back() on an empty list is undefined, so this check must end the function first.
        ASSERT_FALSE(fx.ui.shown.empty());
        const std::string& text = fx.ui.shown.back().text;
        EXPECT_NE(text.find(counted), std::string::npos) << text;
        EXPECT_NE(text.find(named), std::string::npos) << text;
    }

    void addAccruals(const std::string& code, int years) {
        add(FileId::Tahakkuk, [&](char* r) { fillAccruals(r, code, years); });
    }

    // By default the year has a coefficient record but no mark of a calculation.
    void addYear(const std::string& year, const std::string& calculated = "", int month = 0) {
        add(FileId::Degerleme, [&](char* r) {
            dictionary::setText(r, deg::DEGERLEMEYILI, year);
            dictionary::setText(r, deg::HESAPSEKLI, "E");
            dictionary::setText(r, deg::HESAPLANANYIL, calculated);
            dictionary::setShort(r, deg::HESAPLANANAY, static_cast<std::int16_t>(month));
        });
    }

    // The stored image of a record, empty when there is none.
    std::string image(FileId id, int key, const store::FieldDef& codeField,
                      const std::string& code) {
        runtime::Thread t(fx.process);
        EXPECT_TRUE(t.relation(id).open());
        auto& f = t.file(id);
        f.clear();
        dictionary::setText(f.buffer(), codeField, code);
        std::string out;
        // A key that is not found leaves out empty, which the tests read as "no record". The bytes
        // are copied before the relation is closed.
        if (f.get(key) == 0) {
            out.assign(f.buffer(), f.length());
        }
        t.relation(id).close();
        return out;
    }
    std::string asset(const std::string& code) {
        return image(FileId::Korvelan, kvl::keykod, kvl::KORVELANKODU, code);
    }
    std::string accrual(const std::string& code) {
        return image(FileId::Tahakkuk, tah::keykod, tah::KORVELANKODU, code);
    }
    std::string previous(const std::string& code) {
        return image(FileId::OTahakkuk, otah::keykod, otah::KORVELANKODU, code);
    }
    std::string year(const std::string& y) {
        return image(FileId::Degerleme, deg::KeyYil, deg::DEGERLEMEYILI, y);
    }
    std::string workingYear() {
        runtime::Thread t(fx.process);
        EXPECT_TRUE(t.relation(FileId::Yasal).open());
        auto& f = t.file(FileId::Yasal);
        // set() starts the walk from the front, and next() reads the first record, where the
        // constructor put the working year.
        f.set();
        EXPECT_EQ(f.next(), 0);
        const std::string y = dictionary::getText(f.buffer(), yas::CALISILANYIL);
        t.relation(FileId::Yasal).close();
        return y;
    }

    testing::ProcessFixture fx;
    runtime::Thread thread;
};

// A Ui that asks to cancel once the walk has shown `after` assets.
class CancellingUi : public testing::ScriptedUi {
public:
    explicit CancellingUi(int after) : after_(after) {}
    // Answers from the number of progress texts so far. With after_ at 2 the runs below finish A1
    // and A2 and stop before A3.
    bool cancelRequested() override { return static_cast<int>(progressTexts.size()) >= after_; }

private:
    int after_;
};

// --- Bulk depreciation ----------------------------------------------------------------

TEST_F(BulkProcesses, EachOptionBoxReachesItsOwnParameterOfTheAccrualRun) {
    using Box = std::uint8_t TopluKorvelan::*;
    using Parameter = std::uint8_t KvlHesabiParams::*;
    struct Case {
        Box box;
        Parameter parameter;
        const char* name;
    };
    const Case cases[] = {
        {&TopluKorvelan::GIDEREATILMAYAN, &KvlHesabiParams::notExpensed, "14 not expensed"},
        {&TopluKorvelan::BINASONYILYOK, &KvlHesabiParams::buildingContinue, "15 building"},
        {&TopluKorvelan::TASMORA, &KvlHesabiParams::TASMORA, "16 TASMORA"},
        {&TopluKorvelan::ODNMHSPL, &KvlHesabiParams::previousPeriod, "17 previous period"},
        {&TopluKorvelan::RUVEL, &KvlHesabiParams::RUVEL, "18 RUVEL"},
    };
    for (const Case& c : cases) {
        TopluKorvelan w;
        w.*c.box = 1;
        const KvlHesabiParams p = bulkAccrualParams(w);
        // Ticking one box must set its own parameter to 1 and leave the other four at 0, so two
        // crossed boxes fail even though both are passed on.
        for (const Case& other : cases) {
            EXPECT_EQ(p.*other.parameter, &other == &c ? 1 : 0) << c.name << " -> " << other.name;
        }
    }
}

TEST_F(BulkProcesses, TheRangesYearMonthAndDatesReachBothRunsInTheirOrder) {
    // The bounds differ from one another, so a lower bound passed as an upper one, or a group
    // passed as a purpose, gives a visible mismatch.
    TopluKorvelan w;
    w.BAMC = "01";
    w.SAMC = "02";
    w.BGRP = "G1";
    w.SGRP = "G9";
    w.DKODBAS = "A";
    w.DKODSON = "B";
    w.BTRH = 100;
    w.STRH = 200;
    w.YIL = "2007";
    w.AY = 6;
    w.DEGYAP = "H";
    w.YTLYIL = "2004";
    const KvlHesabiParams a = bulkAccrualParams(w);
    // "E" is the mode of a range run; the year typed as text arrives as the number 2007.
    EXPECT_EQ(a.mode, "E");
    EXPECT_EQ(std::vector<std::string>({a.codeFrom, a.codeTo, a.purposeFrom, a.purposeTo,
                                        a.groupFrom, a.groupTo, a.revaluation, a.currencyYear}),
              std::vector<std::string>({"A", "B", "01", "02", "G1", "G9", "H", "2004"}));
    EXPECT_EQ(a.year, 2007);
    EXPECT_EQ(a.month, 6);
    EXPECT_EQ(a.dateFrom, 100);
    EXPECT_EQ(a.dateTo, 200);
    const DovizKvlHesabiParams d = bulkCurrencyParams(w);
    EXPECT_EQ(std::vector<std::string>({d.mode, d.codeFrom, d.codeTo, d.purposeFrom, d.purposeTo,
                                        d.groupFrom, d.groupTo}),
              std::vector<std::string>({"E", "A", "B", "01", "02", "G1", "G9"}));
    EXPECT_EQ(d.year, 2007);
    EXPECT_EQ(d.month, 6);
}

TEST_F(BulkProcesses, ADeclinedRunStillWritesTheWorkingYearAndTheMonth) {
    addAsset("A1");
    addYear("2007", "2005", 12);
    TopluKorvelan w;
    w.YIL = "2007";
    w.AY = 6;
    // 2 is the second button, "&Hayır". The year 2007 lies above the working year, so the
    // lower-year question is not asked and this answer goes to DeletePeriodFirst.
    fx.ui.answer({2});
    EXPECT_EQ(topluHesapla(thread, w), BulkOutcome::NotRun);
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{std::string(DeletePeriodFirst)});
    EXPECT_EQ(workingYear(), "2007");
    // The month is overwritten, 12 to 6, while the year mark stays 2005: declining skips the
    // calculation but not the storing of what was typed.
    EXPECT_EQ(dictionary::getShort(year("2007").data(), deg::HESAPLANANAY), 6);
    EXPECT_EQ(dictionary::getText(year("2007").data(), deg::HESAPLANANYIL), "2005");
    EXPECT_TRUE(accrual("A1").empty()) << "no run";
}

TEST_F(BulkProcesses, AYearBelowTheWorkingYearAsksFirstAndHayirWritesNothing) {
    addYear("2005", "2005", 3);
    const std::string before = year("2005");
    TopluKorvelan w;
    w.YIL = "2005";
    fx.ui.answer({2});
    // Declined, unlike NotRun above, ends before the working year and the month are stored, so the
    // record is compared byte for byte.
    EXPECT_EQ(topluHesapla(thread, w), BulkOutcome::Declined);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].text, std::string(YearBelowWorkingYear));
    EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");
    EXPECT_EQ(fx.ui.shown[0].buttons, "&Evet|&Hayır");
    EXPECT_EQ(workingYear(), "2006");
    EXPECT_EQ(year("2005"), before);
}

TEST_F(BulkProcesses, TheLowerYearQuestionComesBeforeTheBlankYearCheck) {
    TopluKorvelan w;
    // A blank year also counts as lower than 2006. Accepting that question leads to the blank
    // check, which sends the focus back and stores nothing.
    fx.ui.answer({1});
    EXPECT_EQ(topluHesapla(thread, w), BulkOutcome::FocusYear);
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{std::string(YearBelowWorkingYear)});
    EXPECT_EQ(workingYear(), "2006");
}

TEST_F(BulkProcesses, AYearThatIsNotFourDigitsIsRefusedBeforeAnythingIsWritten) {
    addAsset("A1");
    for (const char* typed : {"207", "20a7", "2 07"}) {
        SCOPED_TRACE(typed);
        // Without the clearing, a round that shows no message would pass on the text of the round
        // before.
        fx.ui.shown.clear();
        TopluKorvelan w;
        w.YIL = typed;
        fx.ui.answer({1});
        EXPECT_EQ(topluHesapla(thread, w), BulkOutcome::YearRefused);
        // The last text is taken because the lower-year question may come ahead of it.
        EXPECT_EQ(fx.ui.texts().back(), std::string(YearNotFourDigits));
        EXPECT_EQ(topluDovizHesapla(thread, w), BulkOutcome::YearRefused);
        EXPECT_EQ(workingYear(), "2006");
        EXPECT_TRUE(accrual("A1").empty());
    }
}

TEST_F(BulkProcesses, AYearWithoutCoefficientsStoresTheWorkingYearAndLeavesTheFileAlone) {
    addAsset("A1");
    addYear("2006", "2006", 12);
    const std::string before = year("2006");
    TopluKorvelan w;
    // No coefficient record exists for 2008. The run still counts as calculated and moves the
    // working year, but must neither add a record for 2008 nor put its marks on that of 2006.
    w.YIL = "2008";
    fx.ui.answer({1});
    EXPECT_EQ(topluHesapla(thread, w), BulkOutcome::Calculated);
    EXPECT_EQ(workingYear(), "2008");
    EXPECT_TRUE(year("2008").empty());
    EXPECT_EQ(year("2006"), before);
}

TEST_F(BulkProcesses, ACalculatedRunMarksTheYearAndRunsTheCurrencyToo) {
    addAsset("A1");
    addYear("2006");
    TopluKorvelan w;
    w.YIL = "2006";
    w.AY = 12;
    w.DEGYAP = "H";
    fx.ui.answer({1});
    EXPECT_EQ(topluHesapla(thread, w), BulkOutcome::Calculated);
    const std::string a = accrual("A1");
    ASSERT_FALSE(a.empty());
    // The accrual run fills this amount and the currency run the next one, both for element 1, the
    // year 2006, in the same accrual record.
    EXPECT_DOUBLE_EQ(dictionary::getReal(a.data(), tah::BUYILAYRILANAMORTISMAN, 1), 200);
    EXPECT_GT(dictionary::getReal(a.data(), tah::DOVIZBUYILAYRILANAMORTISMAN, 1), 0);
    EXPECT_EQ(dictionary::getText(year("2006").data(), deg::HESAPLANANYIL), "2006");
    EXPECT_EQ(dictionary::getShort(year("2006").data(), deg::HESAPLANANAY), 12);
    // The order of the captions is the order of the runs, accrual first.
    EXPECT_EQ(fx.ui.progressCaptions,
              std::vector<std::string>({"Korvelan Hesap Ekranı", "Doviz Korvelan Hesap Ekranı"}));
}

TEST_F(BulkProcesses, ACancelledRunSaysHowFarItGotAndMarksNothingAsCalculated) {
    for (int n = 1; n <= 5; ++n) {
        addAsset("A" + std::to_string(n));
    }
    addYear("2006", "2005", 12);
    CancellingUi ui(2);
    // The fixture's process is bound to its own Ui, so a second Process with the cancelling one
    // works on the same data folder; the fixture's helpers then read what it stored.
    runtime::Process process(ui, std::make_unique<ini::Settings>(fx.dir.path() / "korvelan.INI"));
    process.setDataFolder((fx.dir.path() / "Dat").string());
    runtime::Thread t(process);
    TopluKorvelan w;
    w.YIL = "2006";
    ui.answer({1});
    EXPECT_EQ(topluHesapla(t, w), BulkOutcome::Stopped);
    EXPECT_EQ(ui.texts().back(),
              "İşlem kullanıcı isteğiyle durduruldu. 2 korvelan hesaplandı, son hesaplanan: A2.");
    EXPECT_EQ(ui.progressCaptions, std::vector<std::string>{"Korvelan Hesap Ekranı"})
        << "no currency run after a cancelled accrual run";
    EXPECT_FALSE(accrual("A2").empty());
    EXPECT_TRUE(accrual("A3").empty());
    // A run cut short leaves its finished assets stored, but the year keeps the mark 2005, so it
    // does not pass for a calculated one.
    EXPECT_EQ(dictionary::getText(year("2006").data(), deg::HESAPLANANYIL), "2005");
    EXPECT_EQ(dictionary::getShort(year("2006").data(), deg::HESAPLANANAY), 12);
    EXPECT_EQ(workingYear(), "2006");
}

TEST_F(BulkProcesses, TheCurrencyButtonRunsWithoutAskingAndWritesNeitherYearNorMonth) {
    addAsset("A1");
    addYear("2007", "2005", 12);
    const std::string before = year("2007");
    TopluKorvelan w;
    // The blank year is met here without any question, where topluHesapla would first ask about
    // the lower year.
    EXPECT_EQ(topluDovizHesapla(thread, w), BulkOutcome::FocusYear);
    EXPECT_TRUE(fx.ui.shown.empty());
    w.YIL = "2006";
    EXPECT_EQ(topluDovizHesapla(thread, w), BulkOutcome::Calculated);
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(fx.ui.progressCaptions, std::vector<std::string>{"Doviz Korvelan Hesap Ekranı"});
    EXPECT_EQ(workingYear(), "2006");
    EXPECT_EQ(year("2007"), before);
}

// The code ranges hold what the lists show between their bounds: the Turkish letters fall
// in their places, not after Z as their code page bytes would.
TEST_F(BulkProcesses, RangeBoundsCompareInTheOrderOfTheKeys) {
    for (const char* code : {"CAM", "ÇAM", "DAM", "ŞİŞE", "ÜTÜ", "ZZZZZZZZZZZZZ"}) {
        addAsset(code);
        addAccruals(code, 1);
    }
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> copied;
    };
    // "C" to "D" leaves out DAM, which is longer than "D" and so sorts after it; "Ç" to "Ş" leaves
    // out ŞİŞE for the same reason, and CAM because C comes before Ç. The upper bound of the third
    // case is shorter than the all-Z code, which therefore falls outside. Empty bounds leave the
    // range open.
    const Case cases[] = {
        {"C", "D", {"CAM", "ÇAM"}},
        {"Ç", "Ş", {"ÇAM", "DAM"}},
        {"S", "ZZZZZZZZZZZZ", {"ŞİŞE", "ÜTÜ"}},
        {"", "", {"CAM", "ÇAM", "DAM", "ŞİŞE", "ÜTÜ", "ZZZZZZZZZZZZZ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        fx.ui.answer({1});
        const CopyResult r = tahakkukOTahakkukAktar(thread, c.from, c.to, "2006");
        EXPECT_EQ(r.outcome, CopyOutcome::Copied);
        std::vector<std::string> copied;
        // The codes are tried in the order the expected lists use, so the vectors can be compared
        // as a whole.
        for (const char* code : {"CAM", "ÇAM", "DAM", "ŞİŞE", "ÜTÜ", "ZZZZZZZZZZZZZ"}) {
            if (!previous(code).empty()) {
                copied.push_back(code);
            }
        }
        EXPECT_EQ(copied, c.copied);
        // The deletion's guard and deletion passes take the same assets.
        fx.ui.answer({1});
        CodeRanges ranges;
        ranges.codeFrom = c.from;
        ranges.codeTo = c.to;
        // 2006 is the one year calculated for these records. ÇAM is cleared in the first case and
        // counted again in the second, so a year that is already empty still counts as cleared.
        const DeleteYearResult d = topluSil(thread, ranges, "2006");
        EXPECT_EQ(d.cleared, static_cast<std::int64_t>(c.copied.size()));
        for (const char* code : {"CAM", "ÇAM", "DAM", "ŞİŞE", "ÜTÜ", "ZZZZZZZZZZZZZ"}) {
            // The copies are forgotten for the next case.
            runtime::Thread t(fx.process);
            ASSERT_TRUE(t.relation(FileId::OTahakkuk).open());
            auto& f = t.file(FileId::OTahakkuk);
            f.clear();
            dictionary::setText(f.buffer(), otah::KORVELANKODU, code);
            if (f.get(otah::keykod) == 0) {
                // A copy left behind would be taken for one made by the next case.
                ASSERT_EQ(f.remove(), 0);
            }
            t.relation(FileId::OTahakkuk).close();
        }
    }
}

// --- Bulk deletion of a year ----------------------------------------------------------

TEST_F(BulkProcesses, OneAssetWithACapitalTransferInOrAfterTheYearBlocksTheWholeDeletion) {
    addAsset("A1");
    addAccruals("A1", 2);
    // The transfer of 2008 lies after the year to delete. A1 sorts before A2, so it would already
    // be cleared if the guard looked at an asset just before deleting it; its unchanged image
    // proves a separate pass.
    addAsset("A2", [](char* r) { dictionary::setText(r, kvl::SERMAYEAKTARIMTARIHI, "2008"); });
    addAccruals("A2", 2);
    addAsset("A3");
    addAccruals("A3", 2);
    const std::string before = accrual("A1");
    fx.ui.answer({1});
    const DeleteYearResult r = topluSil(thread, {}, "2007");
    EXPECT_EQ(r.outcome, DeleteYearOutcome::Blocked);
    // The question, then the line with the asset, its transfer year and the year to delete, then
    // the refusal.
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>(
                                 {"2007 Yılı Tahakkuk Bilgileri Siliniyor. Eminmisiniz?.",
                                  "A2              2008 2007",
                                  "2007 Yılı İtibari İle Sermayeye Aktarılan Bilgi "
                                  "Mevcuttur.\nÖncelikle Sermayeye Aktarımı İptal Ediniz.."}));
    EXPECT_EQ(accrual("A1"), before);
}

TEST_F(BulkProcesses, AnAssetExcludedFromCalculationDoesNotBlock) {
    // Its transfer in 2007 would block the run by itself; HESAPLAMA = 1 takes the asset out of the
    // guard and of the deletion. A2's transfer of 2006 lies before 2007 and does not block.
    addAsset("A1", [](char* r) {
        dictionary::setText(r, kvl::SERMAYEAKTARIMTARIHI, "2007");
        dictionary::setByte(r, kvl::HESAPLAMA, 1);
    });
    addAccruals("A1", 2);
    addAsset("A2", [](char* r) { dictionary::setText(r, kvl::SERMAYEAKTARIMTARIHI, "2006"); });
    addAccruals("A2", 2);
    const std::string before = accrual("A1");
    fx.ui.answer({1});
    const DeleteYearResult r = topluSil(thread, {}, "2007");
    EXPECT_EQ(r.outcome, DeleteYearOutcome::Deleted);
    EXPECT_EQ(r.cleared, 1) << "A2 deleted, A1 not calculated";
    EXPECT_EQ(r.line, "Silme İşlemi Tamamlandı!");
    EXPECT_EQ(accrual("A1"), before);
}

// A disk that fills up midway through the deletion: the count it gives is of the assets
// whose year is cleared in the accrual file and whose fund is rebuilt in the asset file.
TEST_F(BulkProcesses, ADeletionCutShortByAFullDiskCountsOnlyTheAssetsWhoseWritesLanded) {
    constexpr int Assets = 1500;
    // The rebuild gives 10 for the year left, so -1 cannot be mistaken for its result.
    constexpr double Unbuilt = -1; // the fund before the deletion rebuilds it
    // Starting at 10000 keeps the codes equally long, so text order is number order: A10000 to
    // A11499.
    const auto code = [](int n) { return "A" + std::to_string(10000 + n); };
    {
        runtime::Thread t(fx.process);
        ASSERT_TRUE(t.relation(FileId::Korvelan).open());
        ASSERT_TRUE(t.relation(FileId::Tahakkuk).open());
        auto& assets = t.file(FileId::Korvelan);
        auto& accruals = t.file(FileId::Tahakkuk);
        ASSERT_EQ(assets.send("QUICKSCAN=on"), 0);
        ASSERT_EQ(accruals.send("QUICKSCAN=on"), 0);
        for (int n = 0; n < Assets; ++n) {
            assets.clear();
            fillAsset(assets.buffer(), code(n));
            dictionary::setReal(assets.buffer(), kvl::BIRIKMISDEGERLEMEFONU, Unbuilt);
            ASSERT_EQ(assets.add(), 0);
            accruals.clear();
            fillAccruals(accruals.buffer(), code(n), 2); // 2007 is the last year
            ASSERT_EQ(accruals.add(), 0);
        }
        ASSERT_EQ(assets.send("QUICKSCAN=off"), 0);
        ASSERT_EQ(accruals.send("QUICKSCAN=off"), 0);
        t.relation(FileId::Tahakkuk).close();
        t.relation(FileId::Korvelan).close();
    }
    fx.ui.answer({1});
    // Set after the seeding, so that the writes of the deletion alone run into it. freeDisk has to
    // follow at once, because the limit is not tied to the fixture and would carry over to later
    // writes.
    store::faults::fillDiskAfter(12'000'000);
    const DeleteYearResult r = topluSil(thread, {}, "2007");
    store::faults::freeDisk();
    EXPECT_EQ(r.outcome, DeleteYearOutcome::Stopped);

    std::string lastLanded;
    // An asset counts as landed when both files show it: the fund is no longer -1, and element 2,
    // the year 2007, holds 0 where the seeding put more than 200.
    const long whole = testing::assetsLanded(
        fx.process,
        [&](const char* a) {
            return dictionary::getReal(a, kvl::BIRIKMISDEGERLEMEFONU) != Unbuilt;
        },
        [](const char* c) { return dictionary::getReal(c, tah::YDSSABITKIYMETDEGERI, 2) == 0; },
        &lastLanded);
    // Proves that the disk really filled up during the run.
    EXPECT_LT(whole, Assets);
    EXPECT_EQ(r.cleared, whole);
    // The asset it names as the last one deleted is the last one whose writes landed.
    ASSERT_FALSE(lastLanded.empty());
    expectHowFar(std::to_string(whole) + " korvelanın yılı silindi",
                 ", son silinen: " + lastLanded + ".");
}

TEST_F(BulkProcesses, OnlyTheLastCalculatedYearIsClearedAndTheFundRebuilt) {
    // A fund of 3 already moved to capital makes the expected rebuild differ from a plain sum of
    // the years.
    addAsset("A1", [](char* r) { dictionary::setReal(r, kvl::SERMAYEAKTARILANFON, 3); });
    addAccruals("A1", 2); // 2006 and 2007: 2007 is the last
    addAsset("A2");
    // Clearing 2007 here would leave a gap below 2008, so the record has to come out byte for byte
    // the same.
    addAccruals("A2", 3); // 2008 is calculated too: 2007 stays
    const std::string before = accrual("A1");
    const std::string keptA2 = accrual("A2");
    fx.ui.answer({1});
    const DeleteYearResult r = topluSil(thread, {}, "2007");
    EXPECT_EQ(r.outcome, DeleteYearOutcome::Deleted);
    EXPECT_EQ(r.cleared, 1);
    EXPECT_EQ(accrual("A2"), keptA2);

    const std::string after = accrual("A1");
    // Fields that keep their value for the deleted year as well.
    const std::vector<std::string_view> kept = {tah::KORVELANKODU.name,
                                                tah::MIKTAR.name,
                                                tah::HESAPLANANAY.name,
                                                tah::DUZKISTSONYILGIDEREATILAN.name,
                                                tah::BINADUZDEGERLENMEMISBIRAMORT.name,
                                                tah::DUZELTMEYEESASTUTAR.name,
                                                tah::DUZELTILMISBIRIKMISAMORTISMAN.name};
    // Walks the whole record by element. Element 2 is 2007, since the asset starts in 2006; there
    // the fields not kept must be 0, and anywhere else the bytes must equal those from before.
    for (const store::FieldDef& f : dictionary::layout(FileId::Tahakkuk).fields) {
        const bool keeps = std::find(kept.begin(), kept.end(), f.name) != kept.end();
        for (int i = 1; i <= f.dim; ++i) {
            const std::uint32_t at = f.offsetOf(i);
            const bool same = std::memcmp(after.data() + at, before.data() + at, f.size) == 0;
            if (keeps || i != 2) {
                EXPECT_TRUE(same) << f.name << "[" << i << "] changed";
            } else {
                EXPECT_EQ(dictionary::getReal(after.data(), f, 2), 0) << f.name << "[2]";
            }
        }
    }
    // The fund of the years left: 10 for 2006, less the fund moved to capital.
    EXPECT_DOUBLE_EQ(dictionary::getReal(asset("A1").data(), kvl::BIRIKMISDEGERLEMEFONU), 7);
}

TEST_F(BulkProcesses, AMissingAccrualRecordBecomesAnEmptyOneAndTheFundIsUntouched) {
    // A rebuild from an empty accrual record could not give 55, so the value shows that the fund
    // was not rebuilt.
    addAsset("A1", [](char* r) { dictionary::setReal(r, kvl::BIRIKMISDEGERLEMEFONU, 55); });
    fx.ui.answer({1});
    const DeleteYearResult r = topluSil(thread, {}, "2007");
    EXPECT_EQ(r.outcome, DeleteYearOutcome::Deleted);
    EXPECT_EQ(r.added, 1);
    const std::string a = accrual("A1");
    ASSERT_FALSE(a.empty());
    std::string empty(a.size(), '\0');
    {
        runtime::Thread t(fx.process);
        // The file is not opened: its buffer alone serves to build the expected image, a cleared
        // record with just the code.
        auto& f = t.file(FileId::Tahakkuk);
        f.clear();
        dictionary::setText(f.buffer(), tah::KORVELANKODU, "A1");
        empty.assign(f.buffer(), f.length());
    }
    EXPECT_EQ(a, empty);
    EXPECT_DOUBLE_EQ(dictionary::getReal(asset("A1").data(), kvl::BIRIKMISDEGERLEMEFONU), 55);
}

TEST_F(BulkProcesses, TheDeletionSkipsWhatItCannotDeleteAndCountsAYearOutsideTheLife) {
    // Three ways to be left out: no ALIMTARIH (A1), a period year 2008 after the year to delete
    // (A2), and 1900 (A3), for which 2007 is year 2007 - 1900 + 1 = 108, beyond the 75 elements.
    // A3 alone is counted and reported; the other two are skipped without a word.
    addAsset("A1", [](char* r) { dictionary::setDate(r, kvl::ALIMTARIH, 0); }); // no date
    addAccruals("A1", 2);
    addAsset("A2", [](char* r) { dictionary::setText(r, kvl::DONEMYILI, "2008"); });
    addAccruals("A2", 2);
    addAsset("A3", [](char* r) { dictionary::setText(r, kvl::DONEMYILI, "1900"); });
    addAccruals("A3", 2);
    const std::vector<std::string> before{accrual("A1"), accrual("A2"), accrual("A3")};
    fx.ui.answer({1});
    const DeleteYearResult r = topluSil(thread, {}, "2007");
    EXPECT_EQ(r.outcome, DeleteYearOutcome::Deleted);
    EXPECT_EQ(r.cleared, 0);
    EXPECT_EQ(r.outsideLife, 1);
    EXPECT_EQ(fx.ui.texts().back(),
              "1 korvelanın silinecek yılı 75 yıllık hesap dönemi dışında kaldığından silinmedi.");
    EXPECT_EQ((std::vector<std::string>{accrual("A1"), accrual("A2"), accrual("A3")}), before);
}

TEST_F(BulkProcesses, TheDeletionAsksFirstAndMovesTheFocusForABlankYear) {
    addAsset("A1");
    addAccruals("A1", 2);
    const std::string before = accrual("A1");
    // Here the blank year is checked before the question, the other way round from topluHesapla.
    EXPECT_EQ(topluSil(thread, {}, "").outcome, DeleteYearOutcome::FocusYear);
    EXPECT_TRUE(fx.ui.shown.empty());
    fx.ui.answer({2});
    EXPECT_EQ(topluSil(thread, {}, "2007").outcome, DeleteYearOutcome::Declined);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Onay Ekranı");
    EXPECT_EQ(accrual("A1"), before);
}

TEST_F(BulkProcesses, ACancelledDeletionSaysHowFarItGot) {
    for (int n = 1; n <= 4; ++n) {
        addAsset("A" + std::to_string(n));
        addAccruals("A" + std::to_string(n), 2);
    }
    CancellingUi ui(2);
    runtime::Process process(ui, std::make_unique<ini::Settings>(fx.dir.path() / "korvelan.INI"));
    process.setDataFolder((fx.dir.path() / "Dat").string());
    runtime::Thread t(process);
    ui.answer({1});
    const DeleteYearResult r = topluSil(t, {}, "2007");
    EXPECT_EQ(r.outcome, DeleteYearOutcome::Stopped);
    EXPECT_EQ(r.cleared, 2);
    EXPECT_EQ(ui.texts().back(),
              "İşlem kullanıcı isteğiyle durduruldu. 2 korvelanın yılı silindi, son silinen: A2.");
    EXPECT_EQ(dictionary::getReal(accrual("A2").data(), tah::KALANNETDEGER, 2), 0);
    // The seeding put more than 200 here, so a nonzero value means the run stopped before A3.
    EXPECT_NE(dictionary::getReal(accrual("A3").data(), tah::KALANNETDEGER, 2), 0);
}

// --- Copy to the previous period --------------------------------------------------------

TEST_F(BulkProcesses, TheCopyTakesTheAccrualRecordFieldByFieldByName) {
    addAccruals("A1", 3);
    addAccruals("A2", 1);
    addAccruals("B1", 2);
    add(FileId::OTahakkuk, [](char* r) {
        dictionary::setText(r, otah::KORVELANKODU, "A2");
        // 999 stands in element 5, a year A2's accrual record does not reach, so a copy that moved
        // the calculated years alone would leave it behind.
        dictionary::setReal(r, otah::KALANNETDEGER, 999, 5);
    });
    add(FileId::OTahakkuk, [](char* r) {
        dictionary::setText(r, otah::KORVELANKODU, "B1");
        dictionary::setReal(r, otah::KALANNETDEGER, 999, 5);
    });
    const std::string keptB1 = previous("B1");
    fx.ui.answer({1});
    const CopyResult r = tahakkukOTahakkukAktar(thread, "A", "A9", "2006");
    EXPECT_EQ(r.outcome, CopyOutcome::Copied);
    EXPECT_EQ(r.copied, 2);
    EXPECT_EQ(previous("B1"), keptB1) << "outside the range";
    for (const char* code : {"A1", "A2"}) {
        SCOPED_TRACE(code);
        const std::string from = accrual(code);
        const std::string to = previous(code);
        // 10'215 + 150 + 600 = 10'965, so the three comparisons add up to the whole record. The
        // two arrays are found by the offsets of their own layouts: 75 shorts of 2 bytes and 75
        // reals of 8.
        ASSERT_EQ(to.size(), 10'965u);
        EXPECT_EQ(to.substr(0, 10'215), from.substr(0, 10'215));
        EXPECT_EQ(to.substr(otah::HESAPLANANAY.offset, 150),
                  from.substr(tah::HESAPLANANAY.offset, 150));
        EXPECT_EQ(to.substr(otah::BUYILGIDEREATILMAYANAMORTISMAN.offset, 600),
                  from.substr(tah::BUYILGIDEREATILMAYANAMORTISMAN.offset, 600));
    }
    EXPECT_EQ(dictionary::getReal(previous("A2").data(), otah::KALANNETDEGER, 5), 0)
        << "the rewritten copy holds what the accrual record holds";
}

// A disk that fills up midway through the copy: the count it gives is of the copies that
// are in the file, not of every write that answered before its group's commit failed.
TEST_F(BulkProcesses, ACopyCutShortByAFullDiskCountsOnlyTheCopiesInTheFile) {
    // At 10'965 bytes a copy, 1500 copies come to about 16.4 million bytes, which leaves room for
    // the disk to fill up well before the end.
    constexpr int Records = 1500;
    {
        runtime::Thread t(fx.process);
        ASSERT_TRUE(t.relation(FileId::Tahakkuk).open());
        auto& f = t.file(FileId::Tahakkuk);
        ASSERT_EQ(f.send("QUICKSCAN=on"), 0);
        for (int n = 0; n < Records; ++n) {
            f.clear();
            dictionary::setText(f.buffer(), tah::KORVELANKODU, "A" + std::to_string(10000 + n));
            dictionary::setReal(f.buffer(), tah::KALANNETDEGER, n, 1);
            ASSERT_EQ(f.add(), 0);
        }
        ASSERT_EQ(f.send("QUICKSCAN=off"), 0);
        t.relation(FileId::Tahakkuk).close();
    }
    fx.ui.answer({1});
    store::faults::fillDiskAfter(8'000'000);
    const CopyResult r = tahakkukOTahakkukAktar(thread, "", "", "2006");
    store::faults::freeDisk();
    EXPECT_EQ(r.outcome, CopyOutcome::Stopped);
    // A new Thread opens the file afresh and so sees what was committed, not the state of the run.
    runtime::Thread t(fx.process);
    ASSERT_TRUE(t.relation(FileId::OTahakkuk).open());
    store::RecordFile& copies = t.file(FileId::OTahakkuk);
    const std::int64_t inFile = copies.records();
    std::string lastInFile; // the copy walks in code order
    ASSERT_EQ(copies.setKey(otah::keykod), 0);
    // The walk in key order leaves the highest code in lastInFile, which is also the last one
    // copied.
    while (copies.next() == 0) {
        lastInFile = dictionary::getText(copies.buffer(), otah::KORVELANKODU);
    }
    t.relation(FileId::OTahakkuk).close();
    EXPECT_LT(inFile, Records);
    EXPECT_EQ(r.copied, inFile);
    // The record it names as the last one copied is the last copy in the file.
    ASSERT_FALSE(lastInFile.empty());
    expectHowFar(std::to_string(inFile) + " tahakkuk kaydı aktarıldı",
                 ", son aktarılan: " + lastInFile + ".");
}

TEST_F(BulkProcesses, TheCopyMovesTheMarksFromTheCoefficientRecordAsItIsStoredNow) {
    addAccruals("A1", 1);
    addYear("2006", "2006", 9);
    runtime::Thread window(fx.process);
    const std::string working = setUpTahakkukOTahakkukAktar(window);
    EXPECT_EQ(working, "2006");
    // Another station calculates to month 12 and edits the rate after the window opened.
    change(
        FileId::Degerleme, deg::KeyYil,
        [](char* r) { dictionary::setText(r, deg::DEGERLEMEYILI, "2006"); },
        [](char* r) {
            dictionary::setShort(r, deg::HESAPLANANAY, 12);
            dictionary::setReal(r, deg::DEGERLEMEORANI, 12.5);
        });
    fx.ui.answer({1});
    EXPECT_EQ(tahakkukOTahakkukAktar(window, "", "", working).outcome, CopyOutcome::Copied);
    const std::string y = year("2006");
    EXPECT_EQ(dictionary::getText(y.data(), deg::ONCEKIDONEMHESAPLANANYIL), "2006");
    // Month 12 and the rate 12.5 prove that the run works from the stored record: writing back one
    // read when the window opened would give month 9 and lose the new rate.
    EXPECT_EQ(dictionary::getShort(y.data(), deg::ONCEKIDONEMHESAPLANANAY), 12);
    EXPECT_DOUBLE_EQ(dictionary::getReal(y.data(), deg::DEGERLEMEORANI), 12.5);
}

TEST_F(BulkProcesses, ADeclinedOrCancelledCopyMovesNoMark) {
    for (int n = 1; n <= 4; ++n) {
        addAccruals("A" + std::to_string(n), 1);
    }
    addYear("2006", "2006", 9);
    // One image serves both halves: neither the declined nor the cancelled run may touch the
    // marks.
    const std::string before = year("2006");
    fx.ui.answer({2});
    EXPECT_EQ(tahakkukOTahakkukAktar(thread, "", "", "2006").outcome, CopyOutcome::Declined);
    EXPECT_TRUE(previous("A1").empty());

    CancellingUi ui(2);
    runtime::Process process(ui, std::make_unique<ini::Settings>(fx.dir.path() / "korvelan.INI"));
    process.setDataFolder((fx.dir.path() / "Dat").string());
    runtime::Thread t(process);
    ui.answer({1});
    const CopyResult r = tahakkukOTahakkukAktar(t, "", "", "2006");
    EXPECT_EQ(r.outcome, CopyOutcome::Stopped);
    // Two copies stay in the file, but moved marks would claim a full copy, so the year's record
    // must stay as it was.
    EXPECT_EQ(r.copied, 2);
    EXPECT_EQ(ui.texts().back(), "İşlem kullanıcı isteğiyle durduruldu. 2 tahakkuk kaydı "
                                 "aktarıldı, son aktarılan: A2.");
    EXPECT_EQ(year("2006"), before);
    EXPECT_TRUE(previous("A3").empty());
}

TEST_F(BulkProcesses, CopyingTwiceLeavesTheSameContents) {
    addAccruals("A1", 2);
    addYear("2006", "2006", 12);
    fx.ui.answer({1, 1});
    ASSERT_EQ(tahakkukOTahakkukAktar(thread, "", "", "2006").outcome, CopyOutcome::Copied);
    const std::string once = previous("A1");
    const std::string marks = year("2006");
    // The second run meets the copy made by the first and has to overwrite it rather than fail on
    // the existing key.
    ASSERT_EQ(tahakkukOTahakkukAktar(thread, "", "", "2006").outcome, CopyOutcome::Copied);
    EXPECT_EQ(previous("A1"), once);
    EXPECT_EQ(year("2006"), marks);
}

} // namespace
} // namespace korvelan::engine
