// The batch edit on real files: only assets that no calculation reached get new settings
// (accruals in a later year count as much as in the first), each choice reaches its field
// in the order the rules need, the ranges pick the assets, a part-year mode missing for
// vehicles or a new group that does not exist edits nothing, and "Grup Düzenle" moves every
// asset of the ranges.
#include "register/KvlDuzFiltreEkrani.h"

#include "register/RegisterFixture.h"
#include "runtime/RateTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace korvelan::registry {
namespace {

using dictionary::FileId;
using dictionary::getReal;
using dictionary::getText;
using dictionary::setReal;
using testing::FileImages;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

// The set callback changes a default-built object, so a field the test doesn't mention keeps its
// default and counts as not asked for. The case "no type keeps the type" depends on that.
template <class Set> BatchEditValues values(Set set) {
    BatchEditValues v;
    set(v);
    return v;
}

// Group and date bounds stay at their defaults, so the codes alone choose. Passing the same code
// twice narrows the edit to one asset.
BatchEditRanges codes(const std::string& from, const std::string& to) {
    BatchEditRanges r;
    r.codeFrom = from;
    r.codeTo = to;
    return r;
}

// The members are public because the checks in the case table reach them through a BatchEdit
// reference. Protected members could not be read that way from the classes TEST_F derives.
class BatchEdit : public ::testing::Test, public testing::RegisterFixture {
public:
    // The RegisterFixture base is built before this body runs, so its thread is ready for add. An
    // ASSERT that fails inside add only leaves add; the constructor carries on with the next
    // record.
    BatchEdit() {
        // A fiscal year from July to June, and the groups the assets move between.
        add(FileId::Yasal, [](char* r) {
            dictionary::setText(r, dictionary::yas::DONEMBASIAY, "7");
            dictionary::setText(r, dictionary::yas::DONEMSONUAY, "6");
        });
        // G1 and G2 are the only groups with a record. The unknown-group test needs G9 to be
        // absent, and R4 of the range test sits in G3, which has no record either and still gets
        // edited.
        for (const char* group : {"G1", "G2"}) {
            add(FileId::Grub,
                [&](char* r) { dictionary::setText(r, dictionary::grb::GRUBKODU, group); });
        }
    }

    // Left out, the ranges are all open, so the whole register is offered to the edit.
    BatchEditResult edit(const BatchEditValues& values, const BatchEditRanges& ranges = {}) {
        return editAssets(thread, fx.ui, ranges, values);
    }
    // Each call reads the whole file again, so a check sees what is stored now. It also replaces
    // assets_, so a reference from an earlier call must not be used after the next one.
    const std::vector<char>& asset(const std::string& code) {
        assets_ = images(FileId::Korvelan);
        // An unknown code makes at() throw, which fails the test instead of handing back an empty
        // record.
        return assets_.at(code);
    }
    std::string text(const std::string& code, const store::FieldDef& field) {
        return getText(asset(code).data(), field);
    }
    // Array elements count from 1, and a field with a single value is read with the same index 1.
    double real(const std::string& code, const store::FieldDef& field, int index = 1) {
        return getReal(asset(code).data(), field, index);
    }
    // One read of the file serves all the years. The reference stays good through the loop because
    // nothing in it calls asset() again.
    std::vector<double> rates(const std::string& code, const store::FieldDef& field) {
        const std::vector<char>& image = asset(code);
        std::vector<double> out;
        // The whole table is read, not just the years in use, so a rate left behind after the last
        // year of the new life shows up as a difference.
        for (int k = 1; k <= runtime::RateTableYears; ++k) {
            out.push_back(getReal(image.data(), field, k));
        }
        return out;
    }

    // Owns the images that asset() refers to; a local map there would be gone before the caller
    // could read the field.
    FileImages assets_;
};

// Pads the listed rates with zeros to the full table length. So table({30, 30, 30, 10}) also
// demands that the fifth year and those after it are 0.
std::vector<double> table(std::vector<double> first) {
    first.resize(runtime::RateTableYears, 0.0);
    return first;
}

TEST_F(BatchEdit, OnlyAssetsNeverCalculatedInAnyYearAreEdited) {
    addAsset("A1", day(2005, 1, 1), "2005"); // no accrual record
    addAsset("A2", day(2005, 1, 1), "2005"); // an empty one
    addAccruals("A2");
    addAsset("A3", day(2005, 1, 1), "2005"); // calculated in its first year
    // One nonzero amount is enough to count as calculated, here the net value of 900 in element 1.
    addAccruals("A3", [](char* r) { setReal(r, tah::KALANNETDEGER, 900, 1); });
    addAsset("A4", day(2005, 1, 1), "2005"); // only in its third year
    // Elements 1 and 2 stay zero, so a check that looked at the first year alone would wrongly
    // take A4.
    addAccruals("A4", [](char* r) { setReal(r, tah::BUYILAYRILANAMORTISMAN, 50, 3); });
    const FileImages before = images(FileId::Korvelan);

    // No selectMethod is set, so the method the assets have now filters nothing and the accruals
    // alone decide.
    const BatchEditResult r = edit(values([](BatchEditValues& v) {
        v.method = "H";
        v.periodFix = true;
        v.type = "A";
    }));
    EXPECT_EQ(r.outcome, BatchEditOutcome::Done);
    EXPECT_EQ(r.edited, 2);
    // A3 and A4 are counted here, apart from the two edited, so the two counts together cover the
    // four assets in range.
    EXPECT_EQ(r.calculated, 2);
    // This is the last asset edited, not the last one in the range, which would be A4.
    EXPECT_EQ(r.lastCode, "A2");
    const FileImages after = images(FileId::Korvelan);
    // The images are compared byte for byte, so even a field outside the three choices may not
    // change in a calculated asset.
    EXPECT_EQ(after.at("A3"), before.at("A3"));
    EXPECT_EQ(after.at("A4"), before.at("A4"));
    for (const std::string code : {"A1", "A2"}) {
        EXPECT_EQ(text(code, kvl::HESAPSEKLI), "H");
        EXPECT_EQ(text(code, kvl::AMORTISMANAYIRMASEKLI), "A");
        EXPECT_EQ(text(code, kvl::DONEMYILI), "2004"); // January 2005 is in fiscal 2004
    }
    EXPECT_TRUE(fx.ui.shown.empty());

    // "Grup Düzenle" moves calculated assets all the same.
    const BatchEditResult moved = moveAssets(thread, fx.ui, {}, "G2");
    // All four move, though two of them were just refused new settings: the accrual check belongs
    // to editAssets and not to moveAssets.
    EXPECT_EQ(moved.edited, 4);
    for (const std::string code : {"A1", "A2", "A3", "A4"}) {
        EXPECT_EQ(text(code, kvl::KORVELANGRUBU), "G2") << code;
    }
}

// Each case seeds an asset, asks for one set of values and checks the stored fields. The seed is
// rates of 25 for four years, life 4, part-year mode "Y" and first year 1990, so a changed field
// stands out from a kept one.
TEST_F(BatchEdit, EachChoiceReachesItsField) {
    struct Case {
        const char* what;
        char method;            // the asset's method
        std::int32_t bought;    // its purchase date
        bool byHand;            // its rates typed by hand
        BatchEditValues values; // what is asked
        // The fixture is passed in as a parameter, and the code too, since the case does not know
        // which number its asset will get.
        std::function<void(BatchEdit&, const std::string& code)> check;
    };
    // The parentheses matter: they make four elements of 25, while braces would make the two
    // elements 4 and 25.
    const std::vector<double> untouched = table(std::vector<double>(4, 25));
    const Case cases[] = {
        {"the new method, used by the rule: 40 on 'H' is five years", 'N', day(2002, 5, 1), false,
         values([](BatchEditValues& v) {
             // The seeded method is 'N', so the method has to be stored before the rate is worked
             // out. Under 'N' the rates add up to 100 and 40 would give 40, 40, 20; under 'H' they
             // add up to 200, which is five years of 40.
             v.method = "H";
             v.rate = 40;
         }),
         [&](BatchEdit& t, const std::string& code) {
             EXPECT_EQ(t.text(code, kvl::HESAPSEKLI), "H");
             EXPECT_EQ(t.rates(code, kvl::AMORTISMANAYIRMAORANI), table({40, 40, 40, 40, 40}));
             EXPECT_EQ(t.real(code, kvl::AMORTISMANERITMEYILI), 5);
             // The second table and its life follow the first whenever the rule runs.
             EXPECT_EQ(t.rates(code, kvl::YAMORTISMANAYIRMAORANI), table({40, 40, 40, 40, 40}));
             EXPECT_EQ(t.real(code, kvl::YAMORTISMANERITMEYILI), 5);
         }},
        {"a rate before 2004", 'N', day(2003, 12, 31), false,
         values([](BatchEditValues& v) { v.rate = 30; }),
         [&](BatchEdit& t, const std::string& code) {
             // Three years of 30 make 90, so the fourth year takes the remaining 10 and the life
             // becomes 4. The purchase on 31 December 2003 is the last day on which the rate
             // counts.
             EXPECT_EQ(t.rates(code, kvl::AMORTISMANAYIRMAORANI), table({30, 30, 30, 10}));
             EXPECT_EQ(t.real(code, kvl::AMORTISMANERITMEYILI), 4);
             EXPECT_EQ(t.rates(code, kvl::YAMORTISMANAYIRMAORANI), table({30, 30, 30, 10}));
         }},
        {"a rate from 2004 on: not used", 'N', day(2004, 1, 1), false,
         values([](BatchEditValues& v) { v.rate = 30; }),
         [&](BatchEdit& t, const std::string& code) {
             EXPECT_EQ(t.rates(code, kvl::AMORTISMANAYIRMAORANI), untouched);
             EXPECT_EQ(t.real(code, kvl::AMORTISMANERITMEYILI), 4);
             // The seed never sets the second life, so 0 shows that an unused rate does not copy
             // the first table across either.
             EXPECT_EQ(t.real(code, kvl::YAMORTISMANERITMEYILI), 0);
         }},
        {"a life from 2004 on", 'H', day(2004, 1, 1), false,
         values([](BatchEditValues& v) { v.life = 3; }),
         [&](BatchEdit& t, const std::string& code) {
             // 200 over three years is 66.666..., cut to 66.66, and the last year takes what is
             // left: 200 - 133.32 = 66.68.
             EXPECT_EQ(t.rates(code, kvl::AMORTISMANAYIRMAORANI), table({66.66, 66.66, 66.68}));
             EXPECT_EQ(t.real(code, kvl::AMORTISMANERITMEYILI), 3);
             EXPECT_EQ(t.rates(code, kvl::YAMORTISMANAYIRMAORANI), table({66.66, 66.66, 66.68}));
             EXPECT_EQ(t.real(code, kvl::YAMORTISMANERITMEYILI), 3);
         }},
        {"a life before 2004: not used", 'N', day(2003, 6, 1), false,
         values([](BatchEditValues& v) { v.life = 3; }),
         [&](BatchEdit& t, const std::string& code) {
             EXPECT_EQ(t.rates(code, kvl::AMORTISMANAYIRMAORANI), untouched);
             EXPECT_EQ(t.real(code, kvl::AMORTISMANERITMEYILI), 4);
         }},
        {"both given, bought before 2004: the rate", 'N', day(2003, 6, 1), false,
         values([](BatchEditValues& v) {
             // Both values are given here and in the next case, so the purchase date alone decides
             // which one is used.
             v.rate = 30;
             v.life = 3;
         }),
         [&](BatchEdit& t, const std::string& code) {
             EXPECT_EQ(t.rates(code, kvl::AMORTISMANAYIRMAORANI), table({30, 30, 30, 10}));
             EXPECT_EQ(t.real(code, kvl::AMORTISMANERITMEYILI), 4);
         }},
        {"both given, bought in 2004: the life", 'N', day(2004, 6, 1), false,
         values([](BatchEditValues& v) {
             v.rate = 30;
             v.life = 3;
         }),
         [&](BatchEdit& t, const std::string& code) {
             // 100 over three years, cut to two decimals, with 33.34 left for the last. Had the
             // rate won, the table would read 30, 30, 30, 10.
             EXPECT_EQ(t.rates(code, kvl::AMORTISMANAYIRMAORANI), table({33.33, 33.33, 33.34}));
             EXPECT_EQ(t.real(code, kvl::YAMORTISMANERITMEYILI), 3);
         }},
        {"rates typed by hand keep rates and life, take the rest", 'N', day(2005, 1, 1), true,
         values([](BatchEditValues& v) {
             v.group = "G2";
             v.method = "H";
             v.life = 7;
             v.type = "B";
         }),
         [&](BatchEdit& t, const std::string& code) {
             // The purchase in 2005 would normally let the life of 7 rebuild the table. The
             // by-hand mark blocks just that step; method, type and group are still stored.
             EXPECT_EQ(t.rates(code, kvl::AMORTISMANAYIRMAORANI), untouched);
             EXPECT_EQ(t.real(code, kvl::AMORTISMANERITMEYILI), 4);
             EXPECT_EQ(t.real(code, kvl::YAMORTISMANERITMEYILI), 0);
             EXPECT_EQ(t.text(code, kvl::HESAPSEKLI), "H");
             EXPECT_EQ(t.text(code, kvl::AMORTISMANAYIRMASEKLI), "B");
             EXPECT_EQ(t.text(code, kvl::KORVELANGRUBU), "G2");
         }},
        {"a vehicle with its part-year mode", 'N', day(2005, 1, 1), false,
         values([](BatchEditValues& v) {
             v.type = "T";
             v.partYear = "P";
         }),
         [&](BatchEdit& t, const std::string& code) {
             EXPECT_EQ(t.text(code, kvl::AMORTISMANAYIRMASEKLI), "T");
             // The seeded mode is "Y", so "P" can only have come from the edit.
             EXPECT_EQ(t.text(code, kvl::KISTHESAPSEKLI), "P");
         }},
        {"a part-year mode only goes with vehicles", 'N', day(2005, 1, 1), false,
         values([](BatchEditValues& v) {
             v.type = "D";
             v.partYear = "P";
         }),
         [&](BatchEdit& t, const std::string& code) {
             EXPECT_EQ(t.text(code, kvl::AMORTISMANAYIRMASEKLI), "D");
             // The asked "P" is dropped without a message because the new type is not "T", and the
             // seeded "Y" stays.
             EXPECT_EQ(t.text(code, kvl::KISTHESAPSEKLI), "Y");
         }},
        {"no type keeps the type", 'N', day(2005, 1, 1), false,
         values([](BatchEditValues& v) { v.group = "G2"; }),
         [&](BatchEdit& t, const std::string& code) {
             EXPECT_EQ(t.text(code, kvl::AMORTISMANAYIRMASEKLI), "D");
             EXPECT_EQ(t.text(code, kvl::KORVELANGRUBU), "G2");
             // Without periodFix the seeded 1990 stays, although a purchase in January 2005 would
             // give 2004.
             EXPECT_EQ(t.text(code, kvl::DONEMYILI), "1990");
         }},
        {"the first fiscal period, bought before July", 'N', day(2004, 3, 15), false,
         values([](BatchEditValues& v) { v.periodFix = true; }),
         [&](BatchEdit& t, const std::string& code) {
             // The fiscal year that holds March 2004 began in July 2003, so the year is 2003. With
             // July as month 1, March is month 9.
             EXPECT_EQ(t.text(code, kvl::DONEMYILI), "2003");
             EXPECT_EQ(dictionary::getShort(t.asset(code).data(), kvl::DONEMAY), 9);
         }},
        {"the first fiscal period, bought after July", 'N', day(2004, 8, 10), false,
         values([](BatchEditValues& v) { v.periodFix = true; }),
         [&](BatchEdit& t, const std::string& code) {
             // August 2004 falls after the July start, so the fiscal year is 2004 and August is
             // its second month.
             EXPECT_EQ(t.text(code, kvl::DONEMYILI), "2004");
             EXPECT_EQ(dictionary::getShort(t.asset(code).data(), kvl::DONEMAY), 2);
         }},
        {"no purchase date keeps its period", 'N', 0, false,
         values([](BatchEditValues& v) { v.periodFix = true; }),
         [&](BatchEdit& t, const std::string& code) {
             // With a purchase date of 0 there is nothing to work the period out from, so the edit
             // leaves the seeded year alone.
             EXPECT_EQ(t.text(code, kvl::DONEMYILI), "1990");
         }},
    };
    // Each case on an asset of its own, taken by the code range alone.
    int n = 0;
    // All the assets exist before the first edit, so each edit can be checked against all the
    // others. X1 stands beside X10 to X14 as well, so a range that matched by prefix would edit
    // too many.
    for (const Case& c : cases) {
        const std::string code = "X" + std::to_string(++n);
        addAsset(code, c.bought, "1990", [&](char* r) {
            // The fill runs after the defaults of addAsset, so this replaces its "N" where the
            // case asks for another method.
            dictionary::setText(r, kvl::HESAPSEKLI, std::string(1, c.method));
            dictionary::setText(r, kvl::KISTHESAPSEKLI, "Y");
            dictionary::setByte(r, kvl::AMORTIMANORANELLEGIR, c.byHand ? 1 : 0);
            setReal(r, kvl::AMORTISMANERITMEYILI, 4);
            for (int k = 1; k <= 4; ++k) {
                setReal(r, kvl::AMORTISMANAYIRMAORANI, 25, k);
            }
        });
    }
    // The numbering starts again so that each case meets the asset it seeded in the first loop.
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string code = "X" + std::to_string(++n);
        // Taken anew for each case, because the edits of earlier cases have already changed their
        // own assets.
        const FileImages before = images(FileId::Korvelan);
        const BatchEditResult r = edit(c.values, codes(code, code));
        // Counts the asset taken, not fields changed: the case with an unused rate expects 1 as
        // well.
        EXPECT_EQ(r.edited, 1);
        c.check(*this, code);
        // No other asset is touched.
        FileImages after = images(FileId::Korvelan);
        // The edited asset is removed from both maps, and the rest must match byte for byte.
        after.erase(code);
        FileImages others = before;
        others.erase(code);
        EXPECT_EQ(after, others);
    }
    EXPECT_TRUE(fx.ui.shown.empty());
}

// The four assets differ in group, date and method so that each range or method picks a different
// set. None has accruals, so none is left out for being calculated.
TEST_F(BatchEdit, TheRangesAndTheMethodChooseTheAssets) {
    struct Asset {
        const char* code;
        const char* group;
        std::int32_t bought;
        const char* method;
    };
    // The trailing underscore is needed because register is a reserved word in C++.
    const Asset register_[] = {
        {"R1", "G1", day(2004, 1, 1), "N"},
        {"R2", "G2", day(2004, 6, 1), "H"},
        {"R3", "G2", day(2005, 1, 1), "N"},
        {"R4", "G3", day(2003, 1, 1), "N"},
    };
    for (const Asset& a : register_) {
        addAsset(a.code, a.bought, "2004", [&](char* r) {
            dictionary::setText(r, kvl::KORVELANGRUBU, a.group);
            dictionary::setText(r, kvl::HESAPSEKLI, a.method);
        });
    }
    const auto ranges = [](auto set) {
        BatchEditRanges r;
        set(r);
        return r;
    };
    struct Case {
        const char* what;
        BatchEditRanges ranges;
        // Filters on the method an asset has now; it is not the new method that values.method
        // would store.
        std::string selectMethod;
        std::vector<std::string> edited;
    };
    const Case cases[] = {
        {"no ranges", {}, "", {"R1", "R2", "R3", "R4"}},
        {"groups from G2", ranges([](auto& r) { r.groupFrom = "G2"; }), "", {"R2", "R3", "R4"}},
        {"groups G1 to G2",
         ranges([](auto& r) {
             r.groupFrom = "G1";
             r.groupTo = "G2";
         }),
         "",
         {"R1", "R2", "R3"}},
        {"codes from R2", ranges([](auto& r) { r.codeFrom = "R2"; }), "", {"R2", "R3", "R4"}},
        {"codes r2 to r3",
         ranges([](auto& r) {
             // The bounds are in lower case and the codes in upper case, yet R2 and R3 are
             // expected, so case must not matter in the range.
             r.codeFrom = "r2";
             r.codeTo = "r3";
         }),
         "",
         {"R2", "R3"}},
        {"bought from June 2004",
         ranges([](auto& r) { r.dateFrom = day(2004, 6, 1); }),
         "",
         {"R2", "R3"}},
        {"bought up to June 2004",
         ranges([](auto& r) { r.dateTo = day(2004, 6, 1); }),
         "",
         {"R1", "R2", "R4"}},
        {"the fast method", {}, "H", {"R2"}},
        {"the normal method", {}, "N", {"R1", "R3", "R4"}},
        {"Bos: any method", {}, "B", {"R1", "R2", "R3", "R4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The progress texts serve as the list of codes taken, so those of the previous case must
        // go first.
        fx.ui.progressTexts.clear();
        const std::string select = c.selectMethod;
        const BatchEditResult r = edit(values([&](BatchEditValues& v) {
                                           v.selectMethod = select;
                                           // Writing the type gives the edit something to do
                                           // without disturbing what the ranges and the method
                                           // filter look at, so each case starts from the same
                                           // choice of assets.
                                           v.type = "B";
                                       }),
                                       c.ranges);
        // Comparing the vectors checks the order of the walk as well as its members.
        EXPECT_EQ(fx.ui.progressTexts, c.edited);
        EXPECT_EQ(r.edited, static_cast<std::int64_t>(c.edited.size()));
        // "Grup Düzenle" takes the same assets, whatever their method.
        if (c.selectMethod.empty()) {
            fx.ui.progressTexts.clear();
            // An empty new group raises no message and must leave the groups as they are: this
            // runs on all four assets after the first case, and the group ranges that follow still
            // find G2 and G3.
            moveAssets(thread, fx.ui, c.ranges, "");
            EXPECT_EQ(fx.ui.progressTexts, c.edited);
        }
    }
    EXPECT_TRUE(fx.ui.shown.empty());
}

// Both refusals come before the first write. Each edit also carries a valid choice, the group G2
// or the method "H", which must not be stored on its own.
TEST_F(BatchEdit, AVehicleWithoutAPartYearModeOrAnUnknownGroupEditsNothing) {
    addAsset("A1", day(2005, 1, 1), "2005");
    addAsset("A2", day(2005, 1, 1), "2005");
    const FileImages before = images(FileId::Korvelan);

    const BatchEditResult vehicle = edit(values([](BatchEditValues& v) {
        v.type = "T";
        v.group = "G2";
    }));
    EXPECT_EQ(vehicle.outcome, BatchEditOutcome::PartYearMissing);
    // A missing part-year mode is told by the outcome alone, while an unknown group also shows a
    // message.
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(images(FileId::Korvelan), before);

    const BatchEditResult unknown = edit(values([](BatchEditValues& v) {
        v.group = "G9";
        v.method = "H";
    }));
    EXPECT_EQ(unknown.outcome, BatchEditOutcome::GroupUnknown);
    EXPECT_EQ(images(FileId::Korvelan), before);
    const BatchEditResult moved = moveAssets(thread, fx.ui, {}, "G9");
    EXPECT_EQ(moved.outcome, BatchEditOutcome::GroupUnknown);
    EXPECT_EQ(images(FileId::Korvelan), before);
    // One message comes from the edit and one from the move; the vehicle case added none.
    ASSERT_EQ(fx.ui.shown.size(), 2u);
    for (const testing::ShownMessage& m : fx.ui.shown) {
        EXPECT_EQ(m.caption, "Uyarı Ekranı");
        EXPECT_EQ(m.text, "Yeni Grup Kodu Tanımlı Değil!");
    }
}

TEST_F(BatchEdit, AFailedRewriteIsSaid) {
    addAsset("A1", day(2005, 1, 1), "2005");
    addAsset("A2", day(2005, 1, 1), "2005");
    // The 2 lets the rewrite of A1 through and refuses that of A2, so the test sees a success and
    // a failure in one run.
    fx.refuseUpdates("Korvelan.Db", 2);
    const BatchEditResult r = moveAssets(thread, fx.ui, {}, "G2");
    EXPECT_EQ(r.outcome, BatchEditOutcome::Failed);
    // A refused rewrite is not counted as edited.
    EXPECT_EQ(r.edited, 1);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    // rfind with position 0 matches at the start of the text only, so this is a prefix check and
    // what follows the file name is left open.
    EXPECT_EQ(fx.ui.shown[0].text.rfind("1 kayıt yazılamadı (Korvelan.Db", 0), 0u);
}

} // namespace
} // namespace korvelan::registry
