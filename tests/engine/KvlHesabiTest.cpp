// Tests of the accrual run beyond the golden cases: its window, the files it leaves
// closed, refused parameters, every asset type and option reaching its rules, and range
// results that must not depend on the order of the assets.
#include "engine/KvlHesabi.h"
#include "dictionary/Field.h"
#include "golden/GoldenCase.h"
#include "runtime/Thread.h"
#include "support/AssetSeed.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelan::engine {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

// Holds one process and one thread on it for a whole test: addAsset writes the master record, the
// test calls KvlHesabi on the same thread, and accrual reads back what the run stored. What the
// run shows the user is collected in fx.ui.
class AccrualRun : public ::testing::Test {
protected:
    AccrualRun() : thread(fx.process) {}

    // One unit bought for 1000, none of it gone, at 20 % in the first slot of the rate array. A
    // full year's charge is therefore 1000 * 20 / 100 = 200, the figure the window test expects.
    // Change a value here and that figure has to follow.
    void addAsset(const std::string& code, const std::string& name) {
        testing::addAsset(thread, code, [&](char* r) {
            dictionary::setText(r, kvl::KORVELANADI, name);
            dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "D");
            dictionary::setText(r, kvl::HESAPSEKLI, "N");
            dictionary::setText(r, kvl::DONEMYILI, "2006");
            dictionary::setShort(r, kvl::DONEMAY, 1);
            dictionary::setReal(r, kvl::MIKTAR, 1);
            dictionary::setReal(r, kvl::KALANMIKTAR, 1);
            dictionary::setReal(r, kvl::TUTAR, 1000);
            dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 20, 1);
        });
    }

    // Finds the record by its code key and returns element i of the field, slot 1 being 2006 for
    // the assets seeded here. A missing record is reported without stopping the test, since a
    // function that returns a value can't use ASSERT; the number returned then means nothing.
    double accrual(const std::string& code, const store::FieldDef& field, int i) {
        EXPECT_TRUE(thread.relation(FileId::Tahakkuk).open());
        auto& f = thread.file(FileId::Tahakkuk);
        f.clear();
        dictionary::setText(f.buffer(), tah::KORVELANKODU, code);
        // The result is kept and checked only after the close, so a failed lookup can't leave the
        // relation open and upset a later check of the open counts.
        const int rc = f.get(tah::keykod);
        thread.relation(FileId::Tahakkuk).close();
        EXPECT_EQ(rc, 0) << "no accrual record of " << code;
        return dictionary::getReal(f.buffer(), field, i);
    }

    // Must stay declared before thread: members are built in this order and destroyed in reverse,
    // and thread is constructed from fx.process.
    testing::ProcessFixture fx;
    runtime::Thread thread;
};

// The month is left at its default, and the charge of 200 shows that this means a whole year for
// an asset whose period starts in month 1.
TEST_F(AccrualRun, ShowsEachAssetInItsWindowAndClosesItsFiles) {
    addAsset("A1", "Çalışma Masası");
    KvlHesabiParams p;
    p.mode = "H";
    p.codeFrom = "A1";
    p.year = 2006;
    KvlHesabi(thread, p);

    ASSERT_EQ(fx.ui.progressCaptions, std::vector<std::string>{"Korvelan Hesap Ekranı"});
    // The progress line is the code padded to 16 columns followed by the name, so "A1" is followed
    // by 14 blanks.
    EXPECT_EQ(fx.ui.progressTexts, std::vector<std::string>{"A1              Çalışma Masası"});
    EXPECT_EQ(fx.ui.progressCloses, 1);
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_DOUBLE_EQ(accrual("A1", tah::BUYILAYRILANAMORTISMAN, 1), 200);
    // The accrual call above opened and closed Tahakkuk itself, so a count of 0 there still speaks
    // for the run. The label in the message tells which file stayed open.
    for (FileId id : {FileId::Korvelan, FileId::Tahakkuk, FileId::OTahakkuk, FileId::SatKvl,
                      FileId::Degerleme, FileId::Yasal, FileId::Grub}) {
        EXPECT_EQ(thread.access(id).openCount(), 0) << dictionary::layout(id).label;
    }
}

TEST_F(AccrualRun, RefusesAMonthOutsideOneToTwelveAndWritesNothing) {
    addAsset("A1", "Masa");
    // 0 and 13 are the nearest values on either side of the allowed range, so a bound that is off
    // by one shows here.
    for (int month : {0, 13}) {
        // Messages pile up in the fixture, so without this the second pass would find two and fail
        // the size check.
        fx.ui.shown.clear();
        KvlHesabiParams p;
        p.codeFrom = "A1";
        p.year = 2006;
        p.month = static_cast<std::int16_t>(month);
        KvlHesabi(thread, p);
        ASSERT_EQ(fx.ui.shown.size(), 1u);
        EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");
        EXPECT_EQ(fx.ui.shown[0].text, "Hesaplanacak ay 1 ile 12 arasında olmalıdır.");
    }
    // Looked at once after both passes: nothing is removed between them, so a record written by
    // either refused run would still be here.
    ASSERT_TRUE(thread.relation(FileId::Tahakkuk).open());
    EXPECT_EQ(thread.file(FileId::Tahakkuk).records(), 0);
    thread.relation(FileId::Tahakkuk).close();
}

// No asset is seeded, so the code can't be found. The text begins with the code padded to 16
// columns, like the progress line.
TEST_F(AccrualRun, CodeLedWarningsUseTheWarningBox) {
    KvlHesabiParams p;
    p.codeFrom = "YOK";
    p.year = 2006;
    KvlHesabi(thread, p);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");
    EXPECT_EQ(fx.ui.shown[0].text, "YOK             Bulunamıyor!.");
    EXPECT_EQ(fx.ui.shown[0].icon, runtime::Icon::Information);
    EXPECT_EQ(fx.ui.shown[0].buttons, "&Tamam");
}

// A case of one asset calculated in its first year 2006 and then in 2007, as JSON.
std::string twoYearCase(const std::string& assetFields, const std::string& options) {
    // YEAR, INDEX and CHARGE are placeholders the caller must replace before the text is valid
    // JSON. The asset starts with 2 of 2 units left while an exit of 1 unit is on file, so the
    // expected KALANMIKTAR of 1 proves that the run works the quantity out anew. The seeded
    // accrual is the finished first year: 1000 - 200 = 800.
    return R"({ "name": "every type and option",
  "assets": [ { "KVL:KORVELANKODU": "T1", "KVL:HESAPSEKLI": "N", "KVL:ALIMTARIH": "2006-01-05",
                "KVL:DONEMYILI": "2006", "KVL:DONEMAY": 1, "KVL:MIKTAR": 2, "KVL:KALANMIKTAR": 2,
                "KVL:TUTAR": 1000, "KVL:AMORTISMANAYIRMAORANI": [20, 20, 20, 20, 20],
                "KVL:AMORTISMANERITMEYILI": 5, "KVL:YAMORTISMANERITMEYILI": 4, )" +
           assetFields + R"( } ],
  "accruals": [ { "TAH:KORVELANKODU": "T1", "TAH:MIKTAR[1]": 2, "TAH:BUYILAYRILANAMORTISMAN[1]": 200,
                  "TAH:BUYILBIRIKMISAMORTISMAN[1]": 200, "TAH:KALANNETDEGER[1]": 800 } ],
  "exits": [ { "SDE:KORVELANKODU": "T1", "SDE:SATISTARIH": "2005-01-01", "SDE:SATISYIL": "2005",
               "SDE:SATISMIKTAR": 1 } ],
  "steps": [ { "run": "accrual", "code": "T1", "year": )" +
           "YEAR" + R"(, "options": )" + options + R"(,
               "expect": { "TAH:HESAPLANANAY[INDEX]": 12, "TAH:BUYILAYRILANAMORTISMAN[INDEX]": CHARGE,
                           "KVL:KALANMIKTAR": 1 }, "messages": [] } ] })";
}

// Replaces every occurrence, with case respected, so "YEAR" leaves the key "year" alone. The
// search resumes behind the inserted text; replacing "A" by "AA" therefore ends. An empty from
// would match at every position and never end.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
    return s;
}

struct TypeCase {
    const char* what;
    // A fragment of JSON members without a trailing comma, because twoYearCase puts it last in the
    // asset object. The options below are a complete object instead.
    const char* assetFields;
    const char* options;
    int year;
    const char* charge; // worked by hand: 20 % of 1,000 bought as 2 units, 1 left
};

// Every asset type, part-year mode and option reaches its own rules and records its year
// with the month: the first year's charge is not scaled to the one unit left, a later
// year's is (200 of 2 units, 100 of 1), the previous period without a copy starts from 0.
TEST_F(AccrualRun, YearsOfEveryTypeAndOptionAreCalculated) {
    // Type "X" stands for a code with no rules of its own: it is still charged 200, and the case's
    // empty message list means it is not refused either.
    const TypeCase cases[] = {
        {"vehicle, first year", R"("KVL:AMORTISMANAYIRMASEKLI": "T", "KVL:KISTHESAPSEKLI": "A")",
         "{}", 2006, "200"},
        {"vehicle, later year", R"("KVL:AMORTISMANAYIRMASEKLI": "T", "KVL:KISTHESAPSEKLI": "A")",
         "{}", 2007, "100"},
        {"building, later year", R"("KVL:AMORTISMANAYIRMASEKLI": "B")", "{}", 2007, "100"},
        {"land, later year", R"("KVL:AMORTISMANAYIRMASEKLI": "A")", "{}", 2007, "100"},
        {"unknown type, first year", R"("KVL:AMORTISMANAYIRMASEKLI": "X")", "{}", 2006, "200"},
        {"part-year mode U, later year",
         R"("KVL:AMORTISMANAYIRMASEKLI": "D", "KVL:KISTHESAPSEKLI": "U")", "{}", 2007, "100"},
        {"TASMORA, first year", R"("KVL:AMORTISMANAYIRMASEKLI": "D")", R"({"TASMORA": 1})", 2006,
         "200"},
        {"RUVEL, later year", R"("KVL:AMORTISMANAYIRMASEKLI": "D")", R"({"RUVEL": 1})", 2007,
         "100"},
        {"previous period, later year", R"("KVL:AMORTISMANAYIRMASEKLI": "D")",
         R"({"previousPeriod": 1})", 2007, "0"},
    };
    for (const auto& c : cases) {
        // Yearly arrays count from 1 with 2006 as the first year: 2006 gives 1 and 2007 gives 2.
        const int index = c.year - 2005;
        std::string json =
            replaced(twoYearCase(c.assetFields, c.options), "YEAR", std::to_string(c.year));
        json = replaced(json, "INDEX", std::to_string(index));
        json = replaced(json, "CHARGE", c.charge);
        const auto result = golden::runCaseText(json, c.what);
        // Failures are added without stopping, so one bad row doesn't hide the rows after it.
        for (const auto& f : result.failures) {
            ADD_FAILURE() << golden::failureLine(result, f);
        }
    }
}

// The same assets in two code orders: the one that is never revalued first, then last.
std::string orderCase(const std::string& neverRevalued, const std::string& other) {
    // CODE and FLAG are filled in by make. Both assets are otherwise identical, so any difference
    // in their figures comes from DEGERLEME alone.
    const std::string asset = R"({ "KVL:KORVELANKODU": "CODE", "KVL:AMORTISMANAYIRMASEKLI": "D",
        "KVL:HESAPSEKLI": "N", "KVL:ALIMTARIH": "2006-01-05", "KVL:DONEMYILI": "2006",
        "KVL:DONEMAY": 1, "KVL:MIKTAR": 1, "KVL:KALANMIKTAR": 1, "KVL:TUTAR": 1000,
        "KVL:AMORTISMANAYIRMAORANI": [10, 10], "KVL:AMORTISMANERITMEYILI": 10, "KVL:DEGERLEME": FLAG })";
    const auto make = [&](const std::string& code, const char* flag) {
        return replaced(replaced(asset, "CODE", code), "FLAG", flag);
    };
    // Only the twelfth coefficient of each year is set. The revalued asset goes 1000 * 1.1 = 1100
    // and then 1100 * 1.05 = 1155, charged at 10 % with 110 and 115.5. The other stays at 1000
    // with a charge of 100. Each expectation is prefixed with its asset's code, since the steps
    // run over both.
    return R"({ "name": "order", "assets": [ )" + make(neverRevalued, "1") + ", " +
           make(other, "0") + R"( ],
  "coefficients": [ { "DEG:DEGERLEMEYILI": "2006", "DEG:HESAPSEKLI": "E",
                      "DEG:TEFEORANI": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.1] },
                    { "DEG:DEGERLEMEYILI": "2007", "DEG:HESAPSEKLI": "E",
                      "DEG:TEFEORANI": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.05] } ],
  "steps": [ { "run": "accrual", "mode": "E", "year": 2006, "revaluation": "E" },
             { "run": "accrual", "mode": "E", "year": 2007, "revaluation": "E",
    "expect": { ")" +
           other + R"(/TAH:YDSSABITKIYMETDEGERI[1]": 1100, ")" + other +
           R"(/TAH:BUYILAYRILANAMORTISMAN[1]": 110, ")" + other +
           R"(/TAH:YDSSABITKIYMETDEGERI[2]": 1155, ")" + other +
           R"(/TAH:BUYILAYRILANAMORTISMAN[2]": 115.5, ")" + neverRevalued +
           R"(/TAH:YDSSABITKIYMETDEGERI[2]": 1000, ")" + neverRevalued +
           R"(/TAH:BUYILAYRILANAMORTISMAN[2]": 100 } } ] })";
}

TEST_F(AccrualRun, RangeFiguresDoNotDependOnTheOrderOfTheAssets) {
    // In the first pass the asset that is never revalued has the lower code, in the second the
    // higher one. A value carried over from one asset to the next would spoil the figures in one
    // of the two passes.
    for (const auto& [first, second] : {std::pair{"A", "B"}, std::pair{"B", "A"}}) {
        const auto result = golden::runCaseText(orderCase(first, second), "order");
        for (const auto& f : result.failures) {
            ADD_FAILURE() << golden::failureLine(result, f);
        }
    }
}

} // namespace
} // namespace korvelan::engine
