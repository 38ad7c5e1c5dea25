// The repair processes and the rate-table rebuild over small registers on real files: each
// leaves exactly the files it should (every record compared byte for byte), walks its file
// in its own order, stops whole records at a Cancel, and says when a write failed.
#include "register/RepairProcesses.h"

#include "dictionary/Messages.h"
#include "register/RegisterFixture.h"
#include "runtime/Accruals.h"
#include "runtime/RateTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace korvelan::registry {
namespace {

using dictionary::FileId;
using dictionary::getReal;
using dictionary::setReal;
using testing::FileImages;
using testing::Image;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

// The tests take images of the files, change in them just the fields a process should change, and
// compare whole maps afterwards. Any other byte the process altered then fails the comparison too.
class Repair : public ::testing::Test, public testing::RegisterFixture {
protected:
    // Sets a field in the expected image of a record.
    static void expectText(FileImages& files, const std::string& code, const store::FieldDef& f,
                           const std::string& value) {
        // at() throws for a code that is not in the map, so a mistyped code cannot quietly add a
        // record to the expected files.
        dictionary::setText(files.at(code).data(), f, value);
    }
    static void expectReal(FileImages& files, const std::string& code, const store::FieldDef& f,
                           double value, int index = 1) {
        dictionary::setReal(files.at(code).data(), f, value, index);
    }
};

// Element k of the twelve shifted arrays and of the quantity, part-year and not-expensed
// arrays, each a value of its own.
void fillAccruals(char* r) {
    // The array number goes in the thousands and the year below it, so element 74 of the twelfth
    // array holds 12074. A value that lands in the wrong array or year can be told by its number.
    int a = 0;
    for (const store::FieldDef* array : runtime::accrualTestArrays()) {
        ++a;
        for (int k = 1; k <= runtime::RateTableYears; ++k) {
            setReal(r, *array, a * 1000 + k, k);
        }
    }
    for (int k = 1; k <= runtime::RateTableYears; ++k) {
        setReal(r, tah::MIKTAR, 5, k);
        setReal(r, tah::KISTSONYILGIDEREATILAN, 100 + k, k);
        setReal(r, tah::BUYILGIDEREATILMAYANAMORTISMAN, 200 + k, k);
    }
}

// A1 and A2 stand on either side of the date limit, one day apart. Accruals are indexed from the
// first fiscal year: when that moves from 2001 to 2002, the amounts of 2002 must move from element
// 2 to element 1.
TEST_F(Repair, xxxxShiftsAssetsBoughtUpToTheEndOfMarch2002) {
    addAsset("A1", day(2002, 3, 31), "2001");
    addAccruals("A1", fillAccruals);
    addAsset("A2", day(2002, 4, 1), "2002");
    addAccruals("A2", fillAccruals);
    addAsset("A3", 0, "1999"); // no purchase date: shifted, and it has no accruals
    addAsset("A4", day(1995, 6, 1), "1995");
    addAccruals("A4", fillAccruals);
    FileImages assets = images(FileId::Korvelan);
    FileImages accruals = images(FileId::Tahakkuk);

    const BatchOutcome outcome = xxxx(thread, fx.ui);
    // A2 is walked but not shifted, so the count covers all the assets and not just those changed.
    EXPECT_EQ(outcome.walked, 4);
    EXPECT_FALSE(outcome.failed || outcome.cancelled);

    // A2 gets no expected change, so the comparisons below also prove that its first year and its
    // accruals were left alone.
    expectText(assets, "A1", kvl::DONEMYILI, "2002");
    expectText(assets, "A3", kvl::DONEMYILI, "2000");
    expectText(assets, "A4", kvl::DONEMYILI, "1996");
    for (const std::string code : {"A1", "A4"}) {
        int a = 0;
        for (const store::FieldDef* array : runtime::accrualTestArrays()) {
            ++a;
            // Stops at 74 because element 75 has no successor to take a value from.
            for (int k = 1; k <= 74; ++k) {
                // Element 1 of the first array goes from 1001 to 1002, and so on up the years.
                expectReal(accruals, code, *array, a * 1000 + k + 1, k);
            }
        }
    }
    EXPECT_EQ(images(FileId::Korvelan), assets);
    EXPECT_EQ(images(FileId::Tahakkuk), accruals);

    // Element 75 keeps its value and so stands twice; the arrays not shifted keep theirs.
    const Image& a1 = accruals.at("A1");
    // KALANNETDEGER is the twelfth of the shifted arrays, hence the 12 in front.
    EXPECT_EQ(getReal(a1.data(), tah::KALANNETDEGER, 74), 12075);
    EXPECT_EQ(getReal(a1.data(), tah::KALANNETDEGER, 75), 12075);
    EXPECT_EQ(getReal(a1.data(), tah::KISTSONYILGIDEREATILAN, 1), 101);
    EXPECT_TRUE(fx.ui.shown.empty());
}

// The first year and the accruals sit in two files and must change together. If only the first
// year were stored, each amount would be read one year late.
TEST_F(Repair, xxxxPutsTheFirstYearBackWhenItsAccrualsCannotFollow) {
    addAsset("A1", day(2001, 5, 1), "2001");
    addAccruals("A1", fillAccruals);
    const FileImages assets = images(FileId::Korvelan);
    const FileImages accruals = images(FileId::Tahakkuk);
    // Rewrites of the asset file still work, so the new first year can be stored and then has to
    // be put back once the accruals are refused.
    fx.refuseUpdates("Tahakkuk.Db");

    const BatchOutcome outcome = xxxx(thread, fx.ui);
    EXPECT_TRUE(outcome.failed);
    // The whole asset file must equal its first image, so putting the year back may leave no other
    // trace.
    EXPECT_EQ(images(FileId::Korvelan), assets);
    EXPECT_EQ(images(FileId::Tahakkuk), accruals);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].text.rfind("1 kayıt yazılamadı (Tahakkuk.Db", 0), 0u)
        << fx.ui.shown[0].text;
}

// The index is 2006 less the first fiscal year plus 1. The assets try it inside the table, before
// its start, at its last element and one past it.
TEST_F(Repair, GidereAtilmayanCopiesThe2006ChargeAtItsYearIndex) {
    const auto charge = [](char* r) {
        for (int k = 1; k <= runtime::RateTableYears; ++k) {
            // Each year has its own amount, ten times its index, so the copied value tells which
            // year it was read from.
            setReal(r, tah::BUYILAYRILANAMORTISMAN, 10 * k, k);
        }
    };
    addAsset("B1", day(2004, 2, 1), "2004"); // 2006 is year 3
    addAccruals("B1", charge);
    // 2006 - 2007 + 1 is 0, and elements start at 1, so there is nothing to copy.
    addAsset("B2", day(2007, 1, 1), "2007"); // 2006 before its first year
    addAccruals("B2", charge);
    addAsset("B3", day(1931, 1, 1), "1931"); // 2006 is year 76
    addAccruals("B3", charge);
    addAsset("B4", day(1932, 1, 1), "1932"); // 2006 is year 75
    addAccruals("B4", charge);
    addAccruals("B5", charge); // no asset
    const FileImages assets = images(FileId::Korvelan);
    FileImages accruals = images(FileId::Tahakkuk);

    const BatchOutcome outcome = GidereAtilmayan(thread, fx.ui);
    // The walk goes over the accrual records, five of them against four assets, so B5 is counted
    // even though its asset can't be found.
    EXPECT_EQ(outcome.walked, 5);
    EXPECT_EQ(outcome.written, 2);
    // Year 3 holds 10 * 3 = 30. The copy goes to the same index in the other array, and the charge
    // itself stays.
    expectReal(accruals, "B1", tah::BUYILGIDEREATILMAYANAMORTISMAN, 30, 3);
    // 2006 - 1932 + 1 is 75, the last element, with 10 * 75 = 750 in it.
    expectReal(accruals, "B4", tah::BUYILGIDEREATILMAYANAMORTISMAN, 750, 75);
    EXPECT_EQ(images(FileId::Tahakkuk), accruals);
    EXPECT_EQ(images(FileId::Korvelan), assets);
    EXPECT_TRUE(fx.ui.shown.empty());
}

// Neither code has an asset, so the process must work from the accrual records alone.
TEST_F(Repair, TasitDuzenleClearsThePartYearAmountsAfterTheFirstYear) {
    addAccruals("T2", fillAccruals);
    addAccruals("T1", fillAccruals);
    FileImages accruals = images(FileId::Tahakkuk);
    for (const std::string code : {"T1", "T2"}) {
        // Starts at 2: the first year keeps its 101, and so do the other arrays with their
        // amounts.
        for (int k = 2; k <= runtime::RateTableYears; ++k) {
            expectReal(accruals, code, tah::KISTSONYILGIDEREATILAN, 0, k);
        }
    }
    const BatchOutcome outcome = TasitDuzenle(thread, fx.ui);
    EXPECT_EQ(outcome.written, 2);
    EXPECT_EQ(images(FileId::Tahakkuk), accruals);
}

// Unlike the processes that go on and count their failures, this one ends at the first refused
// rewrite, with its own caption and text.
TEST_F(Repair, TasitDuzenleEndsWithMessage31WhenARewriteFails) {
    addAccruals("T1", fillAccruals);
    addAccruals("T2", fillAccruals);
    const FileImages accruals = images(FileId::Tahakkuk);
    fx.refuseUpdates("Tahakkuk.Db");

    const BatchOutcome outcome = TasitDuzenle(thread, fx.ui);
    EXPECT_TRUE(outcome.stopped);
    // T2 is never reached, since the walk ends on the first record.
    EXPECT_EQ(outcome.walked, 1);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Record was not updated");
    // The driver's text of the refusal, whichever code the stand-in gives.
    const std::string& text = fx.ui.shown[0].text;
    EXPECT_EQ(text.rfind("An error (", 0), 0u) << text;
    const std::string end = ") was experienced when making changes to the Process:View file.";
    // The sizes are unsigned, so a text shorter than the ending would make the substr position
    // below wrap round. The 10 is the length of "An error (", so some driver text must stand
    // between the two parts.
    ASSERT_GT(text.size(), end.size() + 10);
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    EXPECT_EQ(images(FileId::Tahakkuk), accruals);
}

// A year counts as computed when accumulated depreciation plus net value is not 0. The last such
// year gets the remaining quantity of the asset, and the other years keep theirs.
TEST_F(Repair, TahMiktarYazWritesTheQuantityOfTheLastComputedYear) {
    const auto quantity = [](double q) {
        // The inner lambda takes q by value because it is called after this outer one has
        // returned.
        return [q](char* r) { setReal(r, kvl::KALANMIKTAR, q); };
    };
    addAsset("C1", day(2003, 1, 1), "2003", quantity(7));
    addAccruals("C1", [](char* r) {
        setReal(r, tah::BUYILBIRIKMISAMORTISMAN, 50, 2);
        setReal(r, tah::KALANNETDEGER, 30, 3);
        // Year 4 sums to 0: not a computed year.
        setReal(r, tah::BUYILBIRIKMISAMORTISMAN, 100, 4);
        // 100 - 100 cancels out, so the search must fall back to year 3, where the net value of 30
        // stands alone.
        setReal(r, tah::KALANNETDEGER, -100, 4);
        // An old quantity that the 7 of the asset must replace.
        setReal(r, tah::MIKTAR, 9, 3);
    });
    addAsset("C2", day(2003, 1, 1), "2003", quantity(4)); // never calculated
    // A quantity by itself does not make a year computed, so this 9 has to stay.
    addAccruals("C2", [](char* r) { setReal(r, tah::MIKTAR, 9, 1); });
    addAsset("C3", day(2003, 1, 1), "2003", quantity(3)); // no accrual record
    addAsset("C4", day(2003, 1, 1), "2003", quantity(2));
    // Only element 75 is filled, so a search that stopped short of the end of the array would miss
    // it.
    addAccruals("C4", [](char* r) { setReal(r, tah::KALANNETDEGER, 1, 75); });
    const FileImages assets = images(FileId::Korvelan);
    FileImages accruals = images(FileId::Tahakkuk);

    const BatchOutcome outcome = TahMiktarYaz(thread, fx.ui);
    // The walk goes over the assets. C2 and C3 are counted but write nothing, and the missing
    // accrual record of C3 raises no message.
    EXPECT_EQ(outcome.walked, 4);
    EXPECT_EQ(outcome.written, 2);
    expectReal(accruals, "C1", tah::MIKTAR, 7, 3);
    expectReal(accruals, "C4", tah::MIKTAR, 2, 75);
    EXPECT_EQ(images(FileId::Tahakkuk), accruals);
    EXPECT_EQ(images(FileId::Korvelan), assets);
    EXPECT_TRUE(fx.ui.shown.empty());
}

// The result is the life less the years from the first fiscal year through 2003, stored in the
// second life field. An asset that starts in 2004 or has no first year is walked but not written.
TEST_F(Repair, KorvelanxxxxLeavesTheLifeLessTheYearsUsedThrough2003) {
    const auto life = [](double l) {
        return [l](char* r) { setReal(r, kvl::AMORTISMANERITMEYILI, l); };
    };
    addAsset("D1", day(2001, 3, 1), "2001", life(10));
    addAsset("D2", day(2004, 3, 1), "2004", life(10));
    addAsset("D3", day(1990, 3, 1), "1990", life(5)); // used up before 2004
    addAsset("D4", 0, "", life(10));                  // no first fiscal year
    addAsset("D5", day(2003, 3, 1), "2003", life(4));
    FileImages assets = images(FileId::Korvelan);
    // 2001, 2002 and 2003 are three years used: 10 - 3 = 7.
    expectReal(assets, "D1", kvl::YAMORTISMANERITMEYILI, 7);
    // 1990 through 2003 is 14 years: 5 - 14 = -9. The value is stored below zero and not cut off
    // at 0.
    expectReal(assets, "D3", kvl::YAMORTISMANERITMEYILI, -9);
    expectReal(assets, "D5", kvl::YAMORTISMANERITMEYILI, 3);

    const BatchOutcome outcome = Korvelanxxxx(thread, fx.ui);
    EXPECT_EQ(outcome.walked, 5);
    EXPECT_EQ(outcome.written, 3);
    EXPECT_EQ(images(FileId::Korvelan), assets);
    // Run twice, the same as once.
    Korvelanxxxx(thread, fx.ui);
    // The second run gives the same because it starts again from the first life, which the process
    // does not change, and not from its own earlier result.
    EXPECT_EQ(images(FileId::Korvelan), assets);
}

// E1 carries the by-hand mark and E2 does not, yet both get the copy, so here the mark protects
// nothing.
TEST_F(Repair, KorvelanyyyyCopiesLifeAndRatesAndClearsTheByHandMark) {
    const auto table = [](bool byHand) {
        return [byHand](char* r) {
            setReal(r, kvl::AMORTISMANERITMEYILI, 4);
            // The second life and table start with values that differ from the first ones, so a
            // field that was not copied would show.
            setReal(r, kvl::YAMORTISMANERITMEYILI, 9);
            for (int k = 1; k <= runtime::RateTableYears; ++k) {
                setReal(r, kvl::AMORTISMANAYIRMAORANI, k <= 4 ? 25 : 0, k);
                setReal(r, kvl::YAMORTISMANAYIRMAORANI, 1, k);
            }
            dictionary::setByte(r, kvl::AMORTIMANORANELLEGIR, byHand ? 1 : 0);
        };
    };
    addAsset("E1", day(2001, 3, 1), "2001", table(true));
    addAsset("E2", day(2005, 3, 1), "2005", table(false));
    FileImages assets = images(FileId::Korvelan);
    for (const std::string code : {"E1", "E2"}) {
        expectReal(assets, code, kvl::YAMORTISMANERITMEYILI, 4);
        for (int k = 1; k <= runtime::RateTableYears; ++k) {
            // The zeros after the fourth year are copied too; otherwise the seeded 1 would stay in
            // the later years.
            expectReal(assets, code, kvl::YAMORTISMANAYIRMAORANI, k <= 4 ? 25 : 0, k);
        }
        dictionary::setByte(assets.at(code).data(), kvl::AMORTIMANORANELLEGIR, 0);
    }
    Korvelanyyyy(thread, fx.ui);
    EXPECT_EQ(images(FileId::Korvelan), assets);
}

// The table a rule gives, as the asset form's rules make it on a copy of the record.
Image ruled(Image image, const std::function<void(char*)>& rule) {
    // image is a copy, so the snapshot the caller passes in keeps its old bytes and can be
    // compared again later.
    rule(image.data());
    return image;
}

// Purchases up to the end of 2003 rebuild the table from the first year's rate, later ones from
// the life. A by-hand table or a first rate of 0 leaves the record as it was.
TEST_F(Repair, AmortismanOranDuzeltRebuildsByTheRuleOfThePurchaseYear) {
    const auto rates = [](char method, double life, std::vector<double> table,
                          bool byHand = false) {
        // Captures by copy, since the fill runs after rates has returned and its parameters are
        // gone.
        return [=](char* r) {
            dictionary::setText(r, kvl::HESAPSEKLI, std::string(1, method));
            setReal(r, kvl::AMORTISMANERITMEYILI, life);
            for (std::size_t k = 0; k < table.size(); ++k) {
                setReal(r, kvl::AMORTISMANAYIRMAORANI, table[k], static_cast<int>(k) + 1);
            }
            // The second table gets 3 in each year and the life below gets 33, so that a rebuild
            // touching them would be seen.
            for (int k = 1; k <= runtime::RateTableYears; ++k) {
                setReal(r, kvl::YAMORTISMANAYIRMAORANI, 3, k);
            }
            setReal(r, kvl::YAMORTISMANERITMEYILI, 33);
            dictionary::setByte(r, kvl::AMORTIMANORANELLEGIR, byHand ? 1 : 0);
        };
    };
    // Bought on the last day of the rate rule. 100 / 20 gives five years, so the missing life of 0
    // becomes 5.
    addAsset("F1", day(2003, 12, 31), "2003", rates('N', 0, {20, 20, 20, 20, 20}));
    addAsset("F2", day(2001, 1, 1), "2001", rates('N', 9, {30, 5, 5}));  // stale life
    // Bought on the first day of the life rule, so the 50s are ignored and seven years are worked
    // out afresh.
    addAsset("F3", day(2004, 1, 1), "2004", rates('N', 7, {50, 50}));    // from the life
    addAsset("F4", day(2002, 1, 1), "2002", rates('N', 0, {1}));         // 100 years
    // Without the mark, 'H' with a life of 3 would turn the single 9 into 66.66, 66.66 and 66.68.
    addAsset("F5", day(2005, 1, 1), "2005", rates('H', 3, {9}, true));   // by hand
    // Only the first element is asked for the rate. The 40 and 60 behind it do not count, so there
    // is nothing to rebuild from.
    addAsset("F6", day(2002, 1, 1), "2002", rates('N', 6, {0, 40, 60})); // no rate
    // Method 'H' spreads 200, so a rate of 40 gives a life of 5, where 'N' would give 3.
    addAsset("F7", 0, "", rates('H', 0, {40}));                          // no date: rule A
    const FileImages before = images(FileId::Korvelan);
    FileImages expected = before;
    // These expected records come from the shared rule functions, so they prove which rule was
    // chosen; the plain numbers further down check what the rules return.
    for (const std::string code : {"F1", "F2", "F4", "F7"}) {
        expected[code] = ruled(before.at(code), [](char* r) {
            runtime::ratesFromRate(r, getReal(r, kvl::AMORTISMANAYIRMAORANI, 1));
        });
    }
    expected["F3"] = ruled(before.at("F3"), [](char* r) { runtime::ratesFromLife(r); });

    const BatchOutcome outcome = AmortismanOranDuzelt(thread, fx.ui);
    EXPECT_EQ(outcome.walked, 7);
    EXPECT_EQ(outcome.written, 7); // every asset, changed or not
    const FileImages after = images(FileId::Korvelan);
    EXPECT_EQ(after, expected);

    // What the rules made of them, in the register's own terms.
    const auto rate = [&](const std::string& code, int k) {
        return getReal(after.at(code).data(), kvl::AMORTISMANAYIRMAORANI, k);
    };
    const auto life = [&](const std::string& code) {
        return getReal(after.at(code).data(), kvl::AMORTISMANERITMEYILI);
    };
    EXPECT_EQ(life("F1"), 5);
    EXPECT_EQ(rate("F1", 5), 20);
    EXPECT_EQ(rate("F1", 6), 0);
    // 30, 30, 30 and then 10 make 100, so the stale life of 9 is replaced by 4.
    EXPECT_EQ(life("F2"), 4);
    EXPECT_EQ(rate("F2", 4), 10);
    EXPECT_EQ(rate("F3", 6), 14.28);
    // 100 / 7 is cut to 14.28. Six of those make 85.68, and the last year takes the other 14.32.
    EXPECT_EQ(rate("F3", 7), 14.32);
    EXPECT_EQ(life("F4"), 100);
    // The life of 100 is longer than the table, which simply stays filled to its last element.
    EXPECT_EQ(rate("F4", 75), 1);
    EXPECT_EQ(life("F7"), 5);
    EXPECT_EQ(after.at("F5"), before.at("F5"));
    EXPECT_EQ(after.at("F6"), before.at("F6"));
    // The second table is not the rebuild's.
    EXPECT_EQ(getReal(after.at("F3").data(), kvl::YAMORTISMANAYIRMAORANI, 1), 3);
    EXPECT_EQ(getReal(after.at("F3").data(), kvl::YAMORTISMANERITMEYILI), 33);
}

// Cancel is asked for before each record: the records before it are new, the others old,
// and which come first is the process's own order (record order or code order).
TEST_F(Repair, ACancelledProcessLeavesEachRecordOldOrNewInItsOrder) {
    // Added out of code order, so that record order starts with K3 and code order with K1.
    for (const std::string code : {"K3", "K1", "K2"}) {
        addAsset(code, day(2005, 1, 1), "2005",
                 [](char* r) { setReal(r, kvl::AMORTISMANERITMEYILI, 5); });
    }
    const FileImages before = images(FileId::Korvelan);

    // Record order: the first record added is the first one changed.
    testing::CancellingUi stopAfterOne(1);
    const BatchOutcome inRecordOrder = Korvelanyyyy(thread, stopAfterOne);
    EXPECT_TRUE(inRecordOrder.cancelled);
    EXPECT_EQ(inRecordOrder.walked, 1);
    FileImages after = images(FileId::Korvelan);
    // Its life of 5 was copied to the second life, which is what makes the image differ.
    EXPECT_NE(after.at("K3"), before.at("K3"));
    EXPECT_EQ(after.at("K1"), before.at("K1"));
    EXPECT_EQ(after.at("K2"), before.at("K2"));
    // The progress window must be closed after a cancel too, and just once.
    EXPECT_EQ(stopAfterOne.progressCloses, 1);

    // Code order: two records, the lowest codes.
    testing::CancellingUi stopAfterTwo(2);
    // The second run starts from what the first one left, so K3 has to be compared with this state
    // and not with the one before both.
    const FileImages middle = after;
    const BatchOutcome byCode = AmortismanOranDuzelt(thread, stopAfterTwo);
    EXPECT_EQ(byCode.walked, 2);
    after = images(FileId::Korvelan);
    for (const std::string code : {"K1", "K2"}) {
        EXPECT_EQ(after.at(code), ruled(middle.at(code), rebuildRateTable)) << code;
        // Makes sure the rebuild had something to change. Without it, the line above would also
        // pass for a record that was never touched.
        EXPECT_NE(after.at(code), middle.at(code)) << code;
    }
    EXPECT_EQ(after.at("K3"), middle.at("K3"));
    EXPECT_TRUE(stopAfterTwo.shown.empty());
}

TEST_F(Repair, AProcessWhoseWritesFailSaysSo) {
    // A life the process copies, so that each record has a change to write.
    const auto withLife = [](char* r) { setReal(r, kvl::AMORTISMANERITMEYILI, 5); };
    addAsset("G1", day(2005, 1, 1), "2005", withLife);
    addAsset("G2", day(2005, 1, 1), "2005", withLife);
    const FileImages before = images(FileId::Korvelan);
    // The rewrite of G1 goes through and that of G2 is refused.
    fx.refuseUpdates("Korvelan.Db", 2);
    const BatchOutcome outcome = Korvelanyyyy(thread, fx.ui);
    EXPECT_TRUE(outcome.failed);
    // The refused record still counts as walked, and the failure is told once, with the number of
    // records, after the walk.
    EXPECT_EQ(outcome.walked, 2);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");
    EXPECT_EQ(fx.ui.shown[0].text.rfind("1 kayıt yazılamadı (Korvelan.Db", 0), 0u)
        << fx.ui.shown[0].text;
    // A refused rewrite must leave the old record whole, not partly changed.
    EXPECT_EQ(images(FileId::Korvelan).at("G2"), before.at("G2"));
}

} // namespace
} // namespace korvelan::registry
