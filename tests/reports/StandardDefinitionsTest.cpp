// The four standard definitions: their tables, their writing under a chosen number with the
// refusal of a number in use, and a written ledger run over one asset's records.
#include "reports/StandardReports.h"

#include "reports/ReportRun.h"

#include "DefinitionFixture.h"
#include "dictionary/Field.h"
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace korvelan::reports {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace rap = dictionary::rap;
namespace tah = dictionary::tah;

// Orders count from 1, positions from 0. The lookup relies on siraNo matching the position, which
// PrintedWidthsAddUpToTheLineWidth checks. An order of 0 turns into a huge index, and at() throws
// for it as for one past the end.
const StandardLine& lineOf(StandardReport report, int order) {
    return standardDefinition(report).lines.at(static_cast<std::size_t>(order - 1));
}

// Lines must be numbered 1, 2, 3 without gaps, and the widths of those with yaz 'E' must sum to
// the definition's uzunluk. Adding a line or changing a width therefore means changing the total
// as well. The blanks between columns are not part of that sum.
TEST(StandardDefinitions, PrintedWidthsAddUpToTheLineWidth) {
    const std::map<StandardReport, std::size_t> lineCounts{
        {StandardReport::KorvelanDefteri, 19},
        {StandardReport::EnflasyonDefteri, 10},
        {StandardReport::OncekiDonemKorvelanDefteri, 19},
        {StandardReport::FarkKorvelanDefteri, 19}};
    for (StandardReport report : StandardReports) {
        const StandardDefinition& def = standardDefinition(report);
        EXPECT_EQ(def.lines.size(), lineCounts.at(report)) << def.title;
        int width = 0;
        for (std::size_t i = 0; i < def.lines.size(); ++i) {
            EXPECT_EQ(def.lines[i].siraNo, static_cast<int>(i + 1)) << def.title;
            if (def.lines[i].yaz == 'E')
                width += def.lines[i].uzunluk;
        }
        EXPECT_EQ(width, def.uzunluk) << def.title;
    }
    EXPECT_EQ(standardDefinition(StandardReport::EnflasyonDefteri).uzunluk, 141);
}

TEST(StandardDefinitions, ThePreviousPeriodAndDifferenceLedgersVaryTheLedger) {
    using enum StandardReport;
    EXPECT_EQ(lineOf(OncekiDonemKorvelanDefteri, 8).fieldKod, "OTah:YDOAmortismanDegeri[Yil]");
    EXPECT_EQ(lineOf(OncekiDonemKorvelanDefteri, 9).fieldKod,
              "OTah:YDSSabitKiymetDegeri[Yil]/OTah:YDOSabitKiymetDegeri[Yil]");
    EXPECT_EQ(lineOf(OncekiDonemKorvelanDefteri, 19).fieldKod, "OTah:BuYilBirikmisAmortisman[Yil]");
    EXPECT_EQ(lineOf(FarkKorvelanDefteri, 8).fieldKod,
              "Tah:YDOAmortismanDegeri[Yil]-OTah:YDOAmortismanDegeri[Yil]");
    EXPECT_EQ(lineOf(FarkKorvelanDefteri, 9).fieldKod, lineOf(KorvelanDefteri, 9).fieldKod);
    EXPECT_EQ(lineOf(FarkKorvelanDefteri, 19).fieldKod,
              "Tah:BuYilBirikmisAmortisman[Yil]-OTah:BuYilBirikmisAmortisman[Yil]");
    for (int order = 1; order <= 7; ++order) {
        EXPECT_EQ(lineOf(OncekiDonemKorvelanDefteri, order).fieldKod,
                  lineOf(KorvelanDefteri, order).fieldKod);
        EXPECT_EQ(lineOf(FarkKorvelanDefteri, order).fieldKod,
                  lineOf(KorvelanDefteri, order).fieldKod);
    }
    // Names and widths of the difference ledger match on all 19 lines, so just the field
    // expressions tell the two apart.
    for (int order = 1; order <= 19; ++order) {
        EXPECT_EQ(lineOf(FarkKorvelanDefteri, order).ad1, lineOf(KorvelanDefteri, order).ad1);
        EXPECT_EQ(lineOf(FarkKorvelanDefteri, order).uzunluk,
                  lineOf(KorvelanDefteri, order).uzunluk);
    }
}

class StandardWriting : public DefinitionFixture {
protected:
    // The relation is opened around the count because an unopened file reports -1 records. The
    // number has to be read before the close.
    std::int64_t records(FileId id) {
        thread.relation(id).open();
        const std::int64_t n = thread.file(id).records();
        thread.relation(id).close();
        return n;
    }
};

// The definition is written from the table and read back through ReportRun, so the writer and the
// loader are held to the same fields. The number goes in as 3 and is looked up as the text "3".
TEST_F(StandardWriting, WritesTheHeaderAndLinesThatLoadBackAsTheTable) {
    EXPECT_EQ(writeStandardReport(thread, "1", 3, StandardReport::EnflasyonDefteri),
              WriteOutcome::Written);
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(records(FileId::Rapor), 1);
    EXPECT_EQ(records(FileId::DRapor), 10);

    ReportRun run(thread);
    run.RaporTanimYukle("1", "3");
    EXPECT_EQ(run.heading(), "ENFLASYON DEFTERİ");
    EXPECT_EQ(run.lineWidth(), 141);
    EXPECT_EQ(run.recordFilters(), (std::array<std::string, 3>{"KalanMiktar>0", "", ""}));
    // After the load the header record still stands in the thread's buffer, which is how its name
    // can be read here.
    EXPECT_EQ(dictionary::getText(thread.file(FileId::Rapor).buffer(), rap::AD),
              "ENFLASYON DEFTERİ");
    const StandardDefinition& def = standardDefinition(StandardReport::EnflasyonDefteri);
    // The loop pairs columns and table lines by index, so a different count has to stop the test
    // first.
    ASSERT_EQ(run.columns().size(), def.lines.size());
    int formulas = 0;
    for (std::size_t i = 0; i < def.lines.size(); ++i) {
        const ReportColumn& c = run.columns()[i];
        const StandardLine& l = def.lines[i];
        EXPECT_EQ(c.siraNo, l.siraNo);
        EXPECT_EQ(c.fieldKod, l.fieldKod);
        EXPECT_EQ(c.ntlk, l.ntlk);
        EXPECT_EQ(c.uzunluk, l.uzunluk);
        EXPECT_EQ(c.ad[0], l.ad1);
        EXPECT_EQ(c.ad[1], l.ad2);
        EXPECT_EQ(c.frml, l.frml);
        EXPECT_EQ(c.yaz, l.yaz);
        EXPECT_EQ(c.topla, l.topla);
        // The table keeps a single letter where the loaded column keeps a string.
        EXPECT_EQ(c.sonYilYaz, std::string(1, l.sonYilYaz));
        EXPECT_EQ(c.formul, l.formul);
        EXPECT_EQ(c.filtre, "");
        EXPECT_EQ(c.baglanti, "");
        // The comparison adds 1 for a formula column and 0 otherwise; the table has two of them.
        formulas += c.ntlk == 'F';
    }
    EXPECT_EQ(formulas, 2);
}

// The number is tested twice, once directly and once inside writeStandardReport, and each refusal
// shows its own warning, hence two messages. The test for a free number must also leave the header
// buffer alone, since the list's highlighted record lives there.
TEST_F(StandardWriting, ANumberInUseIsRefusedWithAWarningAndNothingChanges) {
    addHeader("1", 7, "Benim Raporum");
    addHeader("1", 8, "Seçili");
    // The definition list's highlighted record stays in the buffer.
    store::RecordFile& header = thread.file(FileId::Rapor);
    dictionary::setText(header.buffer(), rap::AD, "Seçili");

    EXPECT_FALSE(reportNumberFree(thread, "1", 7));
    EXPECT_EQ(writeStandardReport(thread, "1", 7, StandardReport::KorvelanDefteri),
              WriteOutcome::NumberInUse);
    ASSERT_EQ(fx.ui.shown.size(), 2u);
    for (const auto& m : fx.ui.shown) {
        EXPECT_EQ(m.caption, "Uyarı Ekranı");
        EXPECT_EQ(m.text, "Aynı Rapor Kodu Zaten Kullanılmaktadır!");
        EXPECT_EQ(m.icon, runtime::Icon::Information);
        EXPECT_EQ(m.buttons, "&Tamam");
    }
    EXPECT_EQ(dictionary::getText(header.buffer(), rap::AD), "Seçili");
    EXPECT_EQ(records(FileId::Rapor), 2);
    EXPECT_EQ(records(FileId::DRapor), 0);
    // Number 7 of the other family is free.
    EXPECT_TRUE(reportNumberFree(thread, "10", 7));
}

// Two ledgers of 19 lines give 2 headers and 38 lines. Loading number 2 must return the second
// one's lines and none of the first's.
TEST_F(StandardWriting, SeveralDefinitionsGoUnderTheirOwnNumbers) {
    EXPECT_EQ(writeStandardReport(thread, "1", 1, StandardReport::OncekiDonemKorvelanDefteri),
              WriteOutcome::Written);
    EXPECT_EQ(writeStandardReport(thread, "1", 2, StandardReport::FarkKorvelanDefteri),
              WriteOutcome::Written);
    EXPECT_EQ(records(FileId::Rapor), 2);
    EXPECT_EQ(records(FileId::DRapor), 38);
    ReportRun run(thread);
    run.RaporTanimYukle("1", "2");
    EXPECT_EQ(run.heading(), "FARK KORVELAN DEFTERİ");
    ASSERT_EQ(run.columns().size(), 19u);
    EXPECT_EQ(run.columns()[18].fieldKod,
              "Tah:BuYilBirikmisAmortisman[Yil]-OTah:BuYilBirikmisAmortisman[Yil]");
    EXPECT_FALSE(standardDefinition(StandardReport::FarkKorvelanDefteri).closesWindow);
    EXPECT_TRUE(standardDefinition(StandardReport::KorvelanDefteri).closesWindow);
}

// The leftover lines hold places 2 and 4, so two of the ten table lines collide. The other eight
// are written, 2 + 8 = 10 records, one message covers both refusals, and the outcome is still
// Written.
TEST_F(StandardWriting, ARefusedLineIsReportedOnceAndTheOthersAreWritten) {
    // Lines left behind under number 5 without their header.
    addLine("1", 5, {.siraNo = 2, .fieldKod = "Eski"});
    addLine("1", 5, {.siraNo = 4, .fieldKod = "Eski"});
    EXPECT_EQ(writeStandardReport(thread, "1", 5, StandardReport::EnflasyonDefteri),
              WriteOutcome::Written);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "");
    EXPECT_EQ(fx.ui.shown[0].text, "40 Creates Duplicate Key");
    EXPECT_EQ(fx.ui.shown[0].buttons, "&Tamam");
    EXPECT_EQ(records(FileId::DRapor), 10);
}

// The asset is laid into the file buffers and never stored. The order is that of a real row:
// record filters, then column values, then the formatted line.
TEST_F(StandardWriting, TheInflationLedgerRunsOverAnAssetsRecords) {
    ASSERT_EQ(writeStandardReport(thread, "1", 1, StandardReport::EnflasyonDefteri),
              WriteOutcome::Written);
    ReportRun run(thread);
    std::int16_t yil = 2;
    double kalanMiktar = 3;
    double ilkDeger = 1000;
    // The evaluator reads the bound variables where they are, so they must stay alive while the
    // run evaluates. Setting kalanMiktar to 0 further down changes the filter's answer without a
    // new binding.
    run.evaluator().bindings().bindVariable("Yil", yil);
    run.evaluator().bindings().bindVariable("KalanMiktar", kalanMiktar);
    run.evaluator().bindings().bindVariable("ILKDEGER", ilkDeger);
    run.RaporTanimYukle("1", "1");

    char* k = thread.file(FileId::Korvelan).buffer();
    dictionary::setText(k, kvl::KORVELANKODU, "A001");
    dictionary::setText(k, kvl::KORVELANADI, "Bina");
    dictionary::setDate(k, kvl::ALIMTARIH, 74514);
    char* t = thread.file(FileId::Tahakkuk).buffer();
    // The value goes into element 2 because Yil is 2 and the column asks for the element [Yil].
    dictionary::setReal(t, tah::BUYILBIRIKMISAMORTISMAN, 400, 2);
    dictionary::setReal(t, tah::DUZELTMEYEESASTUTAR, 1500);
    dictionary::setReal(t, tah::DUZELTILMISBIRIKMISAMORTISMAN, 650);

    ASSERT_EQ(run.applyRecordFilters(), FilterOutcome::Keep);
    ASSERT_TRUE(run.evaluateColumns());
    std::string line;
    run.RaporSatirHazirla("D", LineSize, line, 1);
    // Each column in its width, one blank between: texts flush left, numbers flush right.
    const std::string expected =
        std::string("A001      ") + " " + "Bina" + std::string(26, ' ') + " " + "01.01.2005" + " " +
        "    3" + " " + "       1,000.00" + " " + "        400.00" + " " + "      1,500.00" + " " +
        "         650.00" + " " + "        500.00" + " " + "        250.00";
    // The ten widths add up to the 141 of the definition, plus nine blanks between them. Two
    // amounts were set nowhere and agree with the inputs: 500.00 = 1500 - 1000 and 250.00 = 650 -
    // 400.
    EXPECT_EQ(text::trimRight(line), expected);
    run.RaporSatirHazirla("D", LineSize, line, 2);
    EXPECT_EQ(run.cells().back(), (ExcelCell{'D', 250, "", "@n14.2"}));

    // The record filter is KalanMiktar>0, so a remaining quantity of exactly 0 leaves the asset
    // out.
    kalanMiktar = 0;
    EXPECT_EQ(run.applyRecordFilters(), FilterOutcome::LeaveOut);
}

} // namespace
} // namespace korvelan::reports
