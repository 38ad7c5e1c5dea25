// The two take-over imports on real record files and the workbooks that
// tests/workbooks/make-workbooks.py makes: the 2004 element of each accrual record from the
// cells (differences first, then rounded, halves away from zero), the new assets with their
// purchase date and equal rates, the rows that are skipped and named, the row that ends a
// walk, and workbooks that cannot be read.
#include "exchange/ExcelKvlAlimTarihOku.h"
#include "exchange/ExcelTahOku.h"

#include "dictionary/Field.h"
#include "platform/calendar/Calendar.h"
#include "runtime/Thread.h"
#include "support/AssetSeed.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace korvelan::exchange {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

std::string workbook(const std::string& name) {
    return std::string(KORVELAN_TESTS_DIR) + "/workbooks/" + name;
}

// One element of an accrual array set to a value.
struct Accrual {
    const store::FieldDef* array;
    // Elements count from 1, for the asset's first fiscal year: with a first year of 2000 the
    // element of 2004 is 2004 - 2000 + 1 = 5.
    int index;
    double value;
};

// A data folder with a process and one thread on it, seeded through the record files the imports
// use. The add helpers share thread with the imports; the read helpers open a thread of their own,
// so that they see what was stored and not what is left in a buffer.
class Register {
public:
    void addAsset(const std::string& code, const std::string& firstYear) {
        // The callback sets the name, which the import shows as code/name, and the first fiscal
        // year, from which it finds the element of 2004.
        testing::addAsset(thread, code, [&](char* r) {
            dictionary::setText(r, kvl::KORVELANADI, "Ad " + code);
            dictionary::setText(r, kvl::DONEMYILI, firstYear);
        });
    }

    void addAccruals(const std::string& code, const std::vector<Accrual>& values = {}) {
        thread.relation(FileId::Tahakkuk).open();
        store::RecordFile& f = thread.file(FileId::Tahakkuk);
        // The buffer belongs to the thread's file and may still hold an earlier record; once it is
        // cleared, the elements not listed in values are stored as 0. An empty list thus adds a
        // record of zeros.
        f.clear();
        dictionary::setText(f.buffer(), tah::KORVELANKODU, code);
        for (const Accrual& v : values) {
            dictionary::setReal(f.buffer(), *v.array, v.value, v.index);
        }
        EXPECT_EQ(f.add(), 0) << code;
        thread.relation(FileId::Tahakkuk).close();
    }

    // A stored record, read on a thread of its own; empty when there is none.
    std::vector<char> stored(FileId id, const store::FieldDef& codeField, const std::string& code) {
        runtime::Thread reader(fx.process);
        reader.relation(id).open();
        store::RecordFile& f = reader.file(id);
        f.clear();
        // Only the code is set in the cleared buffer; get(0) looks it up and on success puts the
        // whole record in the same buffer, which is copied before the relation is closed.
        dictionary::setText(f.buffer(), codeField, code);
        std::vector<char> image;
        if (f.get(0) == store::err::Ok) {
            image.assign(f.buffer(), f.buffer() + f.length());
        }
        reader.relation(id).close();
        return image;
    }
    std::vector<char> accrual(const std::string& code) {
        return stored(FileId::Tahakkuk, tah::KORVELANKODU, code);
    }
    std::vector<char> asset(const std::string& code) {
        return stored(FileId::Korvelan, kvl::KORVELANKODU, code);
    }
    std::int64_t assetCount() {
        runtime::Thread reader(fx.process);
        reader.relation(FileId::Korvelan).open();
        const std::int64_t n = reader.file(FileId::Korvelan).records();
        reader.relation(FileId::Korvelan).close();
        return n;
    }

    testing::ProcessFixture fx;
    // Declared after fx, because members are built in that order and the thread needs the process
    // to be there.
    runtime::Thread thread{fx.process};
};

// The register that Tahakkuk.xls is read into: each asset's first fiscal year, and an
// accrual record for all but D-NOTAH.
class AccrualImport : public ::testing::Test {
protected:
    // D-2005 starts after 2004, D-NOTAH gets no accrual record, and D-1929 would need element 2004
    // - 1929 + 1 = 76, one more than the 75 years there are. D-003 is an ordinary asset whose row
    // lies below the one that ends the walk.
    void SetUp() override {
        reg.addAsset("D-001", "2004");
        // Not among the row's cells: this value is already in the record, and the import rounds it
        // in place, 10.5 to 11.
        reg.addAccruals("D-001", {{&tah::SABITKIYMETNETARTISI, 1, 10.5}});
        reg.addAsset("D-002", "2000");
        // The 77 in element 1 and the quantity in element 5 must survive the import, while the 7
        // in element 5 must be overwritten with 0.
        reg.addAccruals("D-002", {{&tah::YDOSABITKIYMETDEGERI, 1, 77},
                                  {&tah::DEGERLEMEFONU, 5, 7},
                                  {&tah::MIKTAR, 5, 3}});
        reg.addAsset("D-2005", "2005");
        reg.addAccruals("D-2005");
        reg.addAsset("D-NOTAH", "2004");
        reg.addAsset("D-1929", "1929");
        reg.addAccruals("D-1929");
        reg.addAsset("2004", "2003");
        reg.addAccruals("2004");
        reg.addAsset("D-003", "2004");
        reg.addAccruals("D-003");
    }

    Register reg;
};

struct Element {
    const store::FieldDef* array;
    double value;
};

TEST_F(AccrualImport, WritesThe2004ElementFromTheCellsDifferencesFirstThenRounded) {
    const ImportResult r = readTahakkukWorkbook(reg.thread, workbook("Tahakkuk.xls"), reg.fx.ui);
    ASSERT_TRUE(r.opened);
    EXPECT_EQ(r.taken, 3);

    struct Case {
        std::string code;
        int index; // the element of 2004
        std::vector<Element> expected;
    };
    const Case cases[] = {
        // Cells 1000.5, 200.6, 800.4, 799.5, 1500.5, 301.1, 100. The revalued depreciation
        // 301.1 - 100 = 201.1 gives 201 and the difference 201.1 - 200.6 = 0.5 gives 1 (from
        // the rounded values it would be 0); the remaining value 1501 - 301 = 1200 comes
        // from the rounded values (from the cells it would be 1199).
        {"D-001",
         1,
         {{&tah::YDOSABITKIYMETDEGERI, 1001},
          {&tah::YDOAMORTISMANDEGERI, 201},
          {&tah::ESKINETDEGER, 800},
          {&tah::YENINETDEGER, 800},
          {&tah::YDSSABITKIYMETDEGERI, 1501},
          {&tah::BUYILBIRIKMISAMORTISMAN, 301},
          {&tah::BUYILAYRILANAMORTISMAN, 100},
          {&tah::YDSAMORTISMANDEGERI, 201},
          {&tah::AMORTISMANFARKI, 1},
          {&tah::DEGERLEMEFONU, 0},
          {&tah::SABITKIYMETNETARTISI, 11},
          {&tah::KALANNETDEGER, 1200}}},
        // 4.35 - 1.85 is 2.5 in decimals (2.4999999999999996 in binary) and rounds to 3.
        {"D-002",
         5,
         {{&tah::YDOSABITKIYMETDEGERI, 10},
          {&tah::YDOAMORTISMANDEGERI, 0},
          {&tah::ESKINETDEGER, 5},
          {&tah::YENINETDEGER, 5},
          {&tah::YDSSABITKIYMETDEGERI, 5},
          {&tah::BUYILBIRIKMISAMORTISMAN, 4},
          {&tah::BUYILAYRILANAMORTISMAN, 2},
          {&tah::YDSAMORTISMANDEGERI, 3},
          {&tah::AMORTISMANFARKI, 3},
          {&tah::DEGERLEMEFONU, 0},
          {&tah::KALANNETDEGER, 1}}},
        // A code typed as a number; the difference 40.5 - 50 = -9.5 rounds away from zero.
        {"2004",
         2,
         {{&tah::YDOSABITKIYMETDEGERI, 100},
          {&tah::BUYILBIRIKMISAMORTISMAN, 61},
          {&tah::YDSAMORTISMANDEGERI, 41},
          {&tah::AMORTISMANFARKI, -10},
          {&tah::KALANNETDEGER, 39}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::vector<char> rec = reg.accrual(c.code);
        ASSERT_FALSE(rec.empty());
        for (const Element& e : c.expected) {
            // Compared exactly: the expected results are whole numbers, which a double holds
            // without error, so a fraction left by the import fails here.
            EXPECT_EQ(dictionary::getReal(rec.data(), *e.array, c.index), e.value) << e.array->name;
        }
    }
    // Only element 2004 is touched: the first year of D-002 and its quantity stay.
    const std::vector<char> d2 = reg.accrual("D-002");
    EXPECT_EQ(dictionary::getReal(d2.data(), tah::YDOSABITKIYMETDEGERI, 1), 77);
    EXPECT_EQ(dictionary::getReal(d2.data(), tah::MIKTAR, 5), 3);
    // The element of 2003, next to the one written, shows that the position is not off by one.
    EXPECT_EQ(dictionary::getReal(d2.data(), tah::YDOSABITKIYMETDEGERI, 4), 0);
}

TEST_F(AccrualImport, SkipsAndNamesRowsOutsideTheYearsOrWithoutAccrualsAndEndsAtAnUnknownCode) {
    // Whole images are kept, so a change to any field of a skipped or unreached record shows, not
    // only to the fields an import writes.
    const std::vector<char> before2005 = reg.accrual("D-2005");
    const std::vector<char> before1929 = reg.accrual("D-1929");
    const std::vector<char> before003 = reg.accrual("D-003");
    const ImportResult r = readTahakkukWorkbook(reg.thread, workbook("Tahakkuk.xls"), reg.fx.ui);

    // Three rows are skipped for three reasons: a first year after 2004, no accrual record, and a
    // first year too far back. After each the walk goes on, unlike after the unknown code in row
    // 10.
    ASSERT_EQ(r.skipped.size(), 3u);
    EXPECT_EQ(r.skipped[0].row, 6u);
    EXPECT_EQ(r.skipped[0].code, "D-2005");
    EXPECT_NE(r.skipped[0].reason.find("2005"), std::string::npos);
    EXPECT_EQ(r.skipped[1].row, 7u);
    EXPECT_EQ(r.skipped[1].reason, "Tahakkuk kaydı yok.");
    EXPECT_EQ(r.skipped[2].row, 8u);
    EXPECT_NE(r.skipped[2].reason.find("1929"), std::string::npos);
    EXPECT_EQ(reg.accrual("D-2005"), before2005);
    EXPECT_EQ(reg.accrual("D-1929"), before1929);
    EXPECT_TRUE(reg.accrual("D-NOTAH").empty());
    // YOK-1 in row 10 ends the walk: D-003 below it is never read.
    EXPECT_EQ(r.ended,
              "10. satırdaki YOK-1 kodlu korvelan kayıtlı değil; aktarım bu satırda bitti.");
    EXPECT_EQ(reg.accrual("D-003"), before003);
    EXPECT_FALSE(r.complete());

    ASSERT_EQ(reg.fx.ui.shown.size(), 1u);
    EXPECT_EQ(reg.fx.ui.shown[0].caption, "Uyarı Ekranı");
    const std::string& summary = reg.fx.ui.shown[0].text;
    // rfind with position 0 can match only at the start, so this is a prefix test; the reasons for
    // the skipped rows follow in the text.
    EXPECT_EQ(summary.rfind("Aktarılan satır: 3\nAtlanan satır: 3\n6. satır (D-2005): ", 0), 0u)
        << summary;
    EXPECT_NE(summary.find("\n7. satır (D-NOTAH): Tahakkuk kaydı yok.\n"), std::string::npos);
    EXPECT_NE(summary.find("YOK-1 kodlu korvelan kayıtlı değil"), std::string::npos);
    // The progress window, under its own title, showed the stage, then each asset as code/name.
    EXPECT_EQ(reg.fx.ui.progressCaptions,
              std::vector<std::string>{""}); // the framework's own title
    ASSERT_GE(reg.fx.ui.progressTexts.size(), 2u);
    EXPECT_EQ(reg.fx.ui.progressTexts[0], "Excel Tahakkuk Bilgileri Aktarılıyor");
    EXPECT_EQ(reg.fx.ui.progressTexts[1], "D-001/Ad D-001");
    EXPECT_EQ(r.shown, "2004/Ad 2004");
    EXPECT_EQ(reg.fx.ui.progressCloses, 1);
}

// Calls the hook once, when the import shows the row of the asset it waits for: the row's
// accrual record is read by then and written afterwards.
class StationUi : public testing::ScriptedUi {
public:
    void progressText(const std::string& text) override {
        ScriptedUi::progressText(text);
        if (hook && text == atLine) {
            // The hook is taken out and cleared before it runs: a further progress text, even from
            // inside the hook, finds none. The explicit nullptr is needed because a moved-from
            // std::function is left in an unspecified state.
            auto once = std::move(hook);
            hook = nullptr;
            once();
        }
    }
    std::string atLine;
    std::function<void()> hook;
};

// Another station edits D-002's accrual record through its form's path between the row's
// read and its write: its edits of other fields and of other years stay; the element of
// 2004 the row sets is the row's.
TEST_F(AccrualImport, AnotherStationsEditBetweenTheRowsReadAndItsWriteSurvives) {
    StationUi ui;
    ui.atLine = "D-002/Ad D-002";
    int edits = 0;
    ui.hook = [&] {
        ++edits;
        // A second thread on the same process acts as the other station, with a buffer of its own;
        // the record the import has already read stays as it was in the import's buffer.
        runtime::Thread station(reg.fx.process);
        ASSERT_TRUE(station.relation(FileId::Tahakkuk).open());
        runtime::AccessObject& access = station.access(FileId::Tahakkuk);
        station.file(FileId::Tahakkuk).clear();
        dictionary::setText(access.buffer(), tah::KORVELANKODU, "D-002");
        ASSERT_EQ(access.fetch(tah::keykod), runtime::outcome::Done);
        char* r = access.buffer();
        // Three edits lie beside the row's own values: a field with no year, and elements 1 and 7.
        // The fourth, 555 in element 5, collides with the row and must lose to its 10.
        dictionary::setReal(r, tah::DUZELTMEYEESASTUTAR, 123);
        dictionary::setReal(r, tah::YDOSABITKIYMETDEGERI, 88, 1);
        dictionary::setReal(r, tah::DEGERLEMEFONU, 9, 7);
        dictionary::setReal(r, tah::YDOSABITKIYMETDEGERI, 555, 5);
        EXPECT_EQ(access.update(), runtime::outcome::Done) << "acknowledged";
        station.relation(FileId::Tahakkuk).close();
    };
    const ImportResult r = readTahakkukWorkbook(reg.thread, workbook("Tahakkuk.xls"), ui);
    // Shows that the hook ran; with a mistyped atLine the import would go through undisturbed.
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(r.taken, 3);
    const std::vector<char> d2 = reg.accrual("D-002");
    ASSERT_FALSE(d2.empty());
    EXPECT_EQ(dictionary::getReal(d2.data(), tah::DUZELTMEYEESASTUTAR), 123);
    EXPECT_EQ(dictionary::getReal(d2.data(), tah::YDOSABITKIYMETDEGERI, 1), 88);
    EXPECT_EQ(dictionary::getReal(d2.data(), tah::DEGERLEMEFONU, 7), 9);
    // MIKTAR has an element for 2004 too, yet the row does not set it, so the seeded 3 stays.
    EXPECT_EQ(dictionary::getReal(d2.data(), tah::MIKTAR, 5), 3);
    // The row's own elements of 2004.
    EXPECT_EQ(dictionary::getReal(d2.data(), tah::YDOSABITKIYMETDEGERI, 5), 10);
    EXPECT_EQ(dictionary::getReal(d2.data(), tah::DEGERLEMEFONU, 5), 0);
    EXPECT_EQ(dictionary::getReal(d2.data(), tah::KALANNETDEGER, 5), 1);
}

TEST(AccrualImportCharacters, ACodeWithACharacterTheAssetFileCannotHoldEndsTheWalkByName) {
    // "D-?" is what the code would be looked up as if the character became "?".
    Register reg;
    // D-? really exists here, so a lookup with the replaced character would find it and write the
    // row's values to the wrong asset.
    for (const char* code : {"D-001", "D-?", "D-003"}) {
        reg.addAsset(code, "2004");
        reg.addAccruals(code);
    }
    const std::vector<char> before = reg.accrual("D-?");
    const ImportResult r =
        readTahakkukWorkbook(reg.thread, workbook("TahakkukOkunmaz.xls"), reg.fx.ui);
    EXPECT_EQ(r.taken, 1);
    EXPECT_EQ(r.ended,
              "5. satırdaki D-✓ kodunda '✓' karakteri kaydedilemez; aktarım bu satırda bitti.");
    EXPECT_TRUE(reg.accrual("D-?") == before);
    EXPECT_EQ(dictionary::getReal(reg.accrual("D-001").data(), tah::YDOSABITKIYMETDEGERI, 1), 10);
    // D-003 is not reached once the unreadable code has ended the walk, so its element of 2004 is
    // still the 0 it was seeded with.
    EXPECT_EQ(dictionary::getReal(reg.accrual("D-003").data(), tah::YDOSABITKIYMETDEGERI, 1), 0);
}

TEST_F(AccrualImport, CancelStopsAfterTheRowInHand) {
    // Cancel is set from the start, yet the row already begun is written: the request is honoured
    // between rows, so one row is taken and not none.
    reg.fx.ui.cancel = true;
    const ImportResult r = readTahakkukWorkbook(reg.thread, workbook("Tahakkuk.xls"), reg.fx.ui);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.taken, 1);
    EXPECT_EQ(dictionary::getReal(reg.accrual("D-002").data(), tah::YDOSABITKIYMETDEGERI, 5), 0);
    ASSERT_EQ(reg.fx.ui.shown.size(), 1u);
    EXPECT_NE(reg.fx.ui.shown[0].text.find("Aktarılan satır: 1\n"), std::string::npos);
    EXPECT_NE(reg.fx.ui.shown[0].text.find("durduruldu"), std::string::npos);
}

// Reads elements 1 to years. Callers ask for more years than the life has, to see the zeros behind
// the last rate.
std::vector<double> rates(const std::vector<char>& asset, int years) {
    std::vector<double> out;
    for (int y = 1; y <= years; ++y) {
        out.push_back(dictionary::getReal(asset.data(), kvl::AMORTISMANAYIRMAORANI, y));
    }
    return out;
}

TEST(AssetImport, AddsEachRowWithItsPurchaseDateAndEqualRatesFromItsLife) {
    Register reg;
    reg.addAsset("K-3", "2001"); // already there, in upper case: row 12's k-3 is refused
    const ImportResult r = readOMaliyetWorkbook(reg.thread, workbook("OMaliyet.xls"), reg.fx.ui);
    ASSERT_TRUE(r.opened);
    EXPECT_EQ(r.taken, 4);

    struct Case {
        std::string code;
        std::string name;
        std::int32_t bought;
        double unitPrice, quantity, amount, life;
        std::string year;
        int month;
        // The even share is 100 divided by the life, cut to two decimals and not rounded: 100 / 7
        // = 14.2857 gives 14.28. The last year takes the remainder, 100 - 6 * 14.28 = 14.32. A
        // life of 4.5 fills four years: three of 22.22, then 100 - 3 * 22.22 = 33.34.
        std::vector<double> rates; // then zeros up to year 75
    };
    const Case cases[] = {
        {"K-5",
         "Şoför Koltuğu",
         calendar::dayNumber(2005, 5, 28),
         20,
         1,
         20,
         5,
         "2005",
         5,
         {20, 20, 20, 20, 20}},
        {"K-7",
         "Iğdır Şube Jeneratörü",
         calendar::dayNumber(2005, 1, 1),
         7000,
         1,
         7000,
         7,
         "2005",
         1,
         {14.28, 14.28, 14.28, 14.28, 14.28, 14.28, 14.32}},
        // Serial 1 plus 36161 is day 36162, 31 December 1899.
        {"K-SERI1", "Seri bir", 36162, 1, 1, 1, 4, "1899", 12, {25, 25, 25, 25}},
        // A code and a first fiscal year typed as numbers become their texts.
        {"2004",
         "Sayı kodlu",
         calendar::dayNumber(2004, 1, 14),
         1,
         2,
         2,
         4.5,
         "2004",
         1,
         {22.22, 22.22, 22.22, 33.34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::vector<char> a = reg.asset(c.code);
        ASSERT_FALSE(a.empty());
        const char* rec = a.data();
        EXPECT_EQ(dictionary::getText(rec, kvl::KORVELANADI), c.name);
        EXPECT_EQ(dictionary::getDate(rec, kvl::ALIMTARIH), c.bought);
        EXPECT_EQ(dictionary::getReal(rec, kvl::BIRIMTUTAR), c.unitPrice);
        EXPECT_EQ(dictionary::getReal(rec, kvl::MIKTAR), c.quantity);
        // A new asset has had no exit, so the remaining quantity equals the quantity bought.
        EXPECT_EQ(dictionary::getReal(rec, kvl::KALANMIKTAR), c.quantity);
        EXPECT_EQ(dictionary::getReal(rec, kvl::TUTAR), c.amount);
        EXPECT_EQ(dictionary::getReal(rec, kvl::AMORTISMANERITMEYILI), c.life);
        EXPECT_EQ(dictionary::getText(rec, kvl::DONEMYILI), c.year);
        EXPECT_EQ(dictionary::getShort(rec, kvl::DONEMAY), c.month);
        EXPECT_EQ(dictionary::getText(rec, kvl::AMORTISMANAYIRMASEKLI), "D");
        EXPECT_EQ(dictionary::getText(rec, kvl::HESAPSEKLI), "N");
        EXPECT_EQ(dictionary::getText(rec, kvl::KORVELANGRUBU), "O");
        std::vector<double> expected = c.rates;
        expected.resize(75, 0);
        // The comparison of doubles is exact, so the remainder must be stored as 14.32 itself, not
        // as a neighbouring value that binary subtraction may leave.
        EXPECT_EQ(rates(a, 75), expected);
        // Everything else stays blank.
        EXPECT_EQ(dictionary::getText(rec, kvl::ACIKLAMA), "");
        EXPECT_EQ(dictionary::getReal(rec, kvl::YAMORTISMANAYIRMAORANI, 1), 0);
        EXPECT_EQ(dictionary::getText(rec, kvl::KISTHESAPSEKLI), "");
    }
}

TEST(AssetImport, LifeThreeGivesThirdsEndingInTheRemainder) {
    Register reg;
    // The register starts without K-3, so the workbook's own row for it is taken here; in the
    // tests that seed the code the same row is skipped.
    readOMaliyetWorkbook(reg.thread, workbook("OMaliyet.xls"), reg.fx.ui);
    const std::vector<char> a = reg.asset("K-3");
    ASSERT_FALSE(a.empty());
    // 100 / 3 cut to 33.33 twice leaves 33.34 for the third year, and year 4 is 0.
    EXPECT_EQ(rates(a, 4), (std::vector<double>{33.33, 33.33, 33.34, 0}));
    EXPECT_EQ(dictionary::getDate(a.data(), kvl::ALIMTARIH), calendar::dayNumber(2004, 1, 14));
    EXPECT_EQ(dictionary::getText(a.data(), kvl::KORVELANADI), "Masa Üçlü Takım Çekmeceli");
    EXPECT_EQ(dictionary::getReal(a.data(), kvl::TUTAR), 301.5);
}

TEST(AssetImport, SkipsRowsWithoutADateWithALifeOutsideTheTableOrAKnownCode) {
    Register reg;
    reg.addAsset("K-3", "2001");
    const ImportResult r = readOMaliyetWorkbook(reg.thread, workbook("OMaliyet.xls"), reg.fx.ui);
    struct Skip {
        std::uint32_t row;
        std::string code;
        std::string reason;
    };
    // Codes match without regard to case, so k-3 collides with K-3, while the skip list keeps the
    // spelling of the cell. A life must lie in 1 to 75, the years the rate table has room for; 0
    // and 76 are the first whole numbers outside.
    const Skip expected[] = {
        {5, "K-3", "Bu kodla bir korvelan zaten kayıtlı."},
        {9, "K-TARIHSIZ", "Alım tarihi boş."},
        {10, "K-OMUR0", "Eritme yılı 0; 1 ile 75 arasında olmalı."},
        {11, "K-OMUR76", "Eritme yılı 76; 1 ile 75 arasında olmalı."},
        {12, "k-3", "Bu kodla bir korvelan zaten kayıtlı."},
    };
    ASSERT_EQ(r.skipped.size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(r.skipped[k].row, expected[k].row);
        EXPECT_EQ(r.skipped[k].code, expected[k].code);
        EXPECT_EQ(r.skipped[k].reason, expected[k].reason);
    }
    // K-SONRA stands below the empty row 14, so it is absent without being in the skip list.
    for (const char* code : {"K-TARIHSIZ", "K-OMUR0", "K-OMUR76", "K-SONRA"}) {
        EXPECT_TRUE(reg.asset(code).empty()) << code;
    }
    // The register's own K-3 is left as it was; row 14 is empty and ends the walk.
    EXPECT_EQ(dictionary::getText(reg.asset("K-3").data(), kvl::DONEMYILI), "2001");
    EXPECT_EQ(reg.assetCount(), 5);
    // An empty row is the normal end; a text in ended is for a walk that broke off at a code.
    EXPECT_TRUE(r.ended.empty());
    ASSERT_EQ(reg.fx.ui.shown.size(), 1u);
    EXPECT_EQ(reg.fx.ui.shown[0].text.rfind("Aktarılan satır: 4\nAtlanan satır: 5\n", 0), 0u);
    EXPECT_EQ(reg.fx.ui.progressTexts.front(), "Özel Maliyet Excel Korvelan Bilgileri Aktarılıyor");
}

TEST(AssetImport, SkipsAndNamesUnreadableDatesMonthsAndCharactersTheRecordCannotHold) {
    Register reg;
    const ImportResult r =
        readOMaliyetWorkbook(reg.thread, workbook("OMaliyetOkunmaz.xls"), reg.fx.ui);
    struct Skip {
        std::uint32_t row;
        std::string code;
        std::string reason;
    };
    // A month must be a whole number that names a month: too large, fractional and text values are
    // each refused with the cell's content in the reason. A text that looks like a date is refused
    // as well, not parsed.
    const Skip expected[] = {
        {6, "U-METIN", "Alım tarihi 15.03.2021; bir tarih değil."},
        {7, "U-AY", "Dönem ayı 99999; bir ay değil."},
        {8, "U-AYK", "Dönem ayı 2.5; bir ay değil."},
        {9, "U-AYM", "Dönem ayı Mart; bir ay değil."},
        {11, "U-✓", "Korvelan kodu içinde '✓' karakteri kaydedilemez."},
        {12, "U-AD", "Korvelan adı içinde '✓' karakteri kaydedilemez."},
    };
    ASSERT_EQ(r.skipped.size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(r.skipped[k].row, expected[k].row);
        EXPECT_EQ(r.skipped[k].code, expected[k].code);
        EXPECT_EQ(r.skipped[k].reason, expected[k].reason);
    }
    // U-? is looked up because that is what U-✓ would have become with the character replaced.
    for (const char* code : {"U-METIN", "U-AY", "U-AYK", "U-AYM", "U-?", "U-AD"}) {
        EXPECT_TRUE(reg.asset(code).empty()) << code;
    }
    // The rows beside them are taken; an empty month stays none.
    EXPECT_EQ(r.taken, 2);
    EXPECT_EQ(dictionary::getShort(reg.asset("U-1").data(), kvl::DONEMAY), 3);
    EXPECT_EQ(dictionary::getShort(reg.asset("U-2").data(), kvl::DONEMAY), 0);
}

TEST(ExcelImports, AWorkbookThatCannotBeReadIsNamedWithItsReasonAndNothingIsWritten) {
    testing::TempDir dir;
    const std::string truncated = dir.file("OMaliyet.xls");
    {
        std::ifstream in(workbook("OMaliyet.xls"), std::ios::binary);
        // The extra parentheses keep this from being read as a function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The temporary stream is closed at the end of the statement, so the first 2,000 bytes are
        // in the file before an import reads them.
        std::ofstream(truncated, std::ios::binary).write(bytes.data(), 2000);
    }
    struct Case {
        std::string path;
        std::string reason;
    };
    // The first path is never created, so that file is missing; the other reasons come from a
    // newer format, a cut file and a password.
    const Case cases[] = {
        {dir.file("Tahakkuk.xls"), "Dosyası Bulunamıyor.!"},
        {workbook("Tahakkuk.xlsx"),
         "Dosya Excel 2007 ve sonrası (.xlsx) biçiminde; Excel 97-2003 Çalışma Kitabı (.xls) "
         "olarak kaydedilip yeniden okunmalı."},
        {truncated, "Çalışma kitabı bozuk; okunamıyor."},
        {workbook("Parolali.xls"),
         "Çalışma kitabı parola ile korunuyor; parolası kaldırılıp yeniden okunmalı."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Both imports go through the same cases, with a fresh register each, since both must
        // report a bad workbook alike.
        for (int import = 0; import < 2; ++import) {
            Register reg;
            const ImportResult r = import == 0
                                       ? readTahakkukWorkbook(reg.thread, c.path, reg.fx.ui)
                                       : readOMaliyetWorkbook(reg.thread, c.path, reg.fx.ui);
            EXPECT_FALSE(r.opened);
            EXPECT_EQ(r.taken, 0);
            ASSERT_EQ(reg.fx.ui.shown.size(), 1u);
            EXPECT_EQ(reg.fx.ui.shown[0].text, c.path + "\n" + c.reason);
            EXPECT_TRUE(reg.fx.ui.progressCaptions.empty());
            // The database is not even created: the workbook is opened and checked before the
            // import touches the record files.
            EXPECT_FALSE(std::filesystem::exists(reg.fx.dataFile("Korvelan.Db")));
        }
    }
}

TEST(ExcelImports, TheProposedWorkbookIsInTheDataFolderOrInDatUnderTheWorkingFolder) {
    testing::ProcessFixture fx;
    EXPECT_EQ(workbookPath(fx.process, TahakkukWorkbook), fx.dataFile("Tahakkuk.xls"));
    // An empty data folder makes the path fall back to Dat under the working folder; the call
    // above shows the folder winning when it is set.
    fx.process.setDataFolder("");
    EXPECT_EQ(workbookPath(fx.process, OMaliyetWorkbook),
              (std::filesystem::current_path() / "Dat" / "OMaliyet.xls").string());
}

TEST(ExcelImports, TheSummaryListsTheFirstTwentySkippedRows) {
    ImportResult r;
    r.opened = true;
    r.taken = 7;
    // Rows 5 to 29 make 25 skipped rows. The summary lists 20 of them, 5 to 24, and counts the
    // other 25 - 20 = 5 in its last line.
    for (std::uint32_t row = 5; row < 30; ++row) {
        r.skipped.push_back({row, "K" + std::to_string(row), "Alım tarihi boş."});
    }
    const std::string text = importSummary(r);
    EXPECT_EQ(
        text.rfind("Aktarılan satır: 7\nAtlanan satır: 25\n5. satır (K5): Alım tarihi boş.\n", 0),
        0u);
    EXPECT_NE(text.find("\n24. satır (K24): "), std::string::npos);
    // Row 25 is the first one left out. The count at the top does not match this search, since
    // there the number stands behind the word.
    EXPECT_EQ(text.find("25. satır"), std::string::npos);
    EXPECT_NE(text.find("\n... ve 5 satır daha."), std::string::npos);
}

} // namespace
} // namespace korvelan::exchange
