// The designer's writes: the line width over the printed lines, the copy to 99 with and
// without a report 99 already there, the moves of a line across its neighbours and gaps,
// and what the picker makes of a catalogue entry.
#include "reports/ReportDesign.h"

#include "reports/DefinitionFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace korvelan::reports {
namespace {

using dictionary::FileId;
namespace drp = dictionary::drp;
namespace rap = dictionary::rap;

// Each test starts from report 12 of family "1" with four lines, whose printed widths are 10, 30
// and 15. SetUp leaves both relations open, as lines() and header() read the thread's files
// directly.
class Design : public DefinitionFixture {
protected:
    void SetUp() override {
        addHeader("1", 12, "DÖKÜM", "KVL:TUTAR>0", "", "", 55);
        addLine("1", 12, {1, "KVL:KORVELANKODU", 'S', 10, "Kod", "", "@s10", 'E', 'H'});
        addLine("1", 12, {2, "KVL:KORVELANADI", 'S', 30, "Ad", "", "@s30", 'E', 'H'});
        // The first of the two closing flags is 'H', which keeps this line off the printed report,
        // so its 7 must not enter a width.
        addLine("1", 12, {3, "1", 'D', 7, "Gizli", "", "@n7", 'H', 'H'});
        addLine("1", 12, {4, "KVL:TUTAR", 'D', 15, "Tutar", "", "@n15.2", 'E', 'E'});
        ASSERT_TRUE(thread.relation(FileId::Rapor).open());
        ASSERT_TRUE(thread.relation(FileId::DRapor).open());
    }
    void TearDown() override {
        thread.relation(FileId::DRapor).close();
        thread.relation(FileId::Rapor).close();
    }
    // The lines of a definition: order number -> expression.
    std::map<int, std::string> lines(const std::string& family, const std::string& number) {
        std::map<int, std::string> out;
        store::RecordFile& f = thread.file(FileId::DRapor);
        // Reads the whole file from its start and picks the matching records, so it needs no key.
        // The map sorts by order number, and two records with one number would show as a single
        // entry.
        f.set();
        while (f.next() == 0) {
            if (dictionary::getText(f.buffer(), drp::RAPKOD) == family &&
                dictionary::getText(f.buffer(), drp::RAPNO) == number)
                out[dictionary::getShort(f.buffer(), drp::SIRANO)] =
                    dictionary::getText(f.buffer(), drp::FIELDKOD);
        }
        return out;
    }
    // A keyed read: the buffer is cleared, the two key parts are set and get looks the record up.
    // On success the record stays in the thread's buffer, where a test can read further fields.
    bool header(const std::string& family, std::int16_t number, std::string* name = nullptr) {
        store::RecordFile& f = thread.file(FileId::Rapor);
        f.clear();
        dictionary::setText(f.buffer(), rap::RAPKOD, family);
        dictionary::setShort(f.buffer(), rap::RAPNO, number);
        if (f.get(rap::RapKodKey) != 0)
            return false;
        if (name)
            *name = dictionary::getText(f.buffer(), rap::AD);
        return true;
    }
};

TEST_F(Design, TheWidthCountsThePrintedLinesOnly) {
    EXPECT_EQ(printedWidth(thread, "1", 12), 55) << "10 + 30 + 15, the hidden 7 not";
    EXPECT_EQ(printedWidth(thread, "1", 13), 0);
    EXPECT_EQ(printedWidth(thread, "10", 12), 0) << "another family's report 12";
}

TEST_F(Design, TheLineLengthCountsABlankBetweenTwoPrintedColumns) {
    // Three printed columns have two gaps, so 55 becomes 57; the hidden line adds neither its
    // width nor a gap.
    EXPECT_EQ(printedLineLength(thread, "1", "12"), 57) << "10 + 30 + 15 and two blanks";
    EXPECT_EQ(printedLineLength(thread, "1", "13"), 0) << "no lines";
    EXPECT_EQ(printedLineLength(thread, "10", "12"), 0) << "another family's report 12";
}

TEST_F(Design, CopyTo99TakesTheHeaderAndEveryLineAndASecondCopyIsRefused) {
    ASSERT_EQ(copyTo99(thread, "1", 12), DesignOutcome::Done);
    std::string name;
    ASSERT_TRUE(header("1", 99, &name));
    EXPECT_EQ(name, "DÖKÜM");
    // header() left report 99 in the buffer, so this check and the filter check read the copy, not
    // report 12.
    EXPECT_EQ(thread.file(FileId::Rapor).buffer()[0], '1');
    EXPECT_EQ(dictionary::getText(thread.file(FileId::Rapor).buffer(), rap::FILTRE1),
              "KVL:TUTAR>0");
    EXPECT_EQ(lines("1", "99"), lines("1", "12"));
    EXPECT_EQ(lines("1", "99").size(), 4u);
    EXPECT_TRUE(fx.ui.shown.empty());

    // The report 99 gets a line of its own; a second copy must not merge into it.
    addLine("1", 99, {5, "KVL:MIKTAR", 'D', 11, "Miktar", "", "@n11", 'E', 'H'});
    // The relation is opened again after each addLine inside a test, before the file is used.
    ASSERT_TRUE(thread.relation(FileId::DRapor).open());
    const auto before = lines("1", "99");
    EXPECT_EQ(copyTo99(thread, "1", 12), DesignOutcome::Refused);
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{std::string(CopyExistsText)});
    EXPECT_EQ(lines("1", "99"), before);
    // Two headers, 12 and 99: the refused copy added no record here.
    EXPECT_EQ(thread.file(FileId::Rapor).records(), 2);
}

TEST_F(Design, MovesSwapWithTheNextNumberOnlyAndALine99BlocksThem) {
    struct Case {
        const char* what;
        int order;
        bool up;
        std::map<int, std::string> after;
    } cases[] = {
        {"the second line up", 2, true,
         {{1, "KVL:KORVELANADI"}, {2, "KVL:KORVELANKODU"}, {3, "1"}, {4, "KVL:TUTAR"}}},
        {"the same line back down", 1, false,
         {{1, "KVL:KORVELANKODU"}, {2, "KVL:KORVELANADI"}, {3, "1"}, {4, "KVL:TUTAR"}}},
        {"the first line up stays", 1, true,
         {{1, "KVL:KORVELANKODU"}, {2, "KVL:KORVELANADI"}, {3, "1"}, {4, "KVL:TUTAR"}}},
        {"the last line down stays", 4, false,
         {{1, "KVL:KORVELANKODU"}, {2, "KVL:KORVELANADI"}, {3, "1"}, {4, "KVL:TUTAR"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(moveLine(thread, "1", "12", static_cast<std::int16_t>(c.order), c.up),
                  DesignOutcome::Done);
        EXPECT_EQ(lines("1", "12"), c.after);
    }
    // A gap: line 6 with no line 5 stays when moved up.
    addLine("1", 12, {6, "KVL:MIKTAR", 'D', 11, "Miktar", "", "@n11", 'E', 'H'});
    ASSERT_TRUE(thread.relation(FileId::DRapor).open());
    // A move with no neighbour at the next number is Done without a message, and the line is not
    // renumbered into the gap: 6 stays 6 and does not become 5.
    EXPECT_EQ(moveLine(thread, "1", "12", 6, true), DesignOutcome::Done);
    EXPECT_EQ(lines("1", "12").count(6), 1u);
    EXPECT_TRUE(fx.ui.shown.empty());

    addLine("1", 12, {99, "KVL:KALANMIKTAR", 'D', 11, "Kalan", "", "@n11", 'E', 'H'});
    ASSERT_TRUE(thread.relation(FileId::DRapor).open());
    const auto before = lines("1", "12");
    EXPECT_EQ(moveLine(thread, "1", "12", 2, true), DesignOutcome::Refused);
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{std::string(MoveBlockedText)});
    EXPECT_EQ(lines("1", "12"), before);
}

TEST_F(Design, AMoveThatCannotBeWrittenLeavesEveryLineWhereItWas) {
    const auto before = lines("1", "12");
    // Closed while the refusal is set, then opened again so that the move finds an open relation.
    thread.relation(FileId::DRapor).close();
    fx.refuseUpdates("DRapor.Db", 2); // the neighbour's rewrite fails halfway
    ASSERT_TRUE(thread.relation(FileId::DRapor).open());
    EXPECT_EQ(moveLine(thread, "1", "12", 1, false), DesignOutcome::Failed);
    EXPECT_EQ(lines("1", "12"), before) << "the parked line is back at its number";
    EXPECT_EQ(fx.ui.shown.size(), 1u);
}

TEST(Picker, TheKindWidthAndPictureByTypeName) {
    struct Case {
        std::string cins;
        std::int16_t size;
        char ntlk;
        std::int16_t width;
        std::string picture;
    } cases[] = {
        {"STRING", 35, 'S', 35, "@s35"}, {"CSTRING", 5, 'S', 5, "@s05"},
        {"DATE", 4, 'T', 10, "@d6b"},    {"REAL", 8, 'D', 15, "@n15.2"},
        {"SHORT", 2, 'D', 15, "@n15.2"}, {"BYTE", 1, 'D', 15, "@n15.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cins);
        // Text types keep the field's own size as width, with a picture padded to two digits, so 5
        // gives "@s05". The other types have a fixed width whatever the size: 15 for REAL, SHORT
        // and BYTE alike, 10 for a DATE of 4 bytes.
        const PickedKind k = pickedKind(c.cins, c.size);
        EXPECT_EQ(k.ntlk, c.ntlk);
        EXPECT_EQ(k.width, c.width);
        EXPECT_EQ(k.picture, c.picture);
    }
    EXPECT_EQ(appendPicked("", "TAH:KALANNETDEGER[Yil]", 500), "TAH:KALANNETDEGER[Yil]");
    // Trailing blanks of the old text go first, and the new name is joined directly on.
    EXPECT_EQ(appendPicked("TAH:KALANNETDEGER[Yil]   ", "TAH:KALANNETDEGER[Yil]", 500),
              "TAH:KALANNETDEGER[Yil]TAH:KALANNETDEGER[Yil]")
        << "no separator";
    // 250 characters plus the 9 of "KVL:TUTAR" make 259, cut to the limit of 254.
    EXPECT_EQ(appendPicked(std::string(250, 'x'), "KVL:TUTAR", 254).size(), 254u);
    EXPECT_EQ(headingPicture(5), "@s05");
}

} // namespace
} // namespace korvelan::reports
