// Tests of the frame's menu table and of which entries a user sees.
#include "app/Menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace korvelan::app {
namespace {

// Entries whose menu number is 0 are skipped, as no number governs them. The rest must carry their
// identifier with the sign turned, so -2045 goes with 2045. Sorting first makes the comparison
// independent of the order of the table.
TEST(MenuTable, TwentyFourItemsAreGovernedByTheirNegatedIdentifier) {
    std::vector<double> numbers;
    for (const MenuEntry& e : mainMenu()) {
        if (e.menuNumber != 0) {
            EXPECT_EQ(e.menuNumber, -e.id) << e.text;
            numbers.push_back(e.menuNumber);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    const std::vector<double> expected{1000, 1100, 1200, 1300, 1400, 1500, 2000, 2010,
                                       2020, 2030, 2040, 2045, 2050, 2060, 3000, 3010,
                                       3020, 3030, 3040, 3050, 3060, 3070, 3080, 3090};
    EXPECT_EQ(numbers, expected);
}

// One pass is enough because a menu must stand before its items: its identifier is already in the
// set when an item names it as parent. A parent of 0 means the entry sits on the bar itself.
TEST(MenuTable, IdentifiersAreUniqueAndEveryItemLiesInAMenuOrOnTheBar) {
    std::set<int> ids;
    std::set<int> menus;
    for (const MenuEntry& e : mainMenu()) {
        // insert() gives false in second when the identifier is already there, which exposes a
        // duplicate.
        EXPECT_TRUE(ids.insert(e.id).second) << e.id;
        EXPECT_LT(e.id, 0);
        if (e.kind == MenuKind::Menu) {
            EXPECT_EQ(e.parent, 0);
            menus.insert(e.id);
        } else if (e.parent != 0) {
            EXPECT_TRUE(menus.contains(e.parent)) << e.id; // its menu comes before it
        }
        if (e.kind == MenuKind::Separator) {
            EXPECT_TRUE(e.text.empty());
            EXPECT_NE(e.parent, 0);
        }
    }
    EXPECT_EQ(findMenuEntry(-2050)->text, "Sermaye İşlemleri ");
    EXPECT_EQ(findMenuEntry(ExitItem)->text, "Çı&kış");
    EXPECT_EQ(findMenuEntry(-1300)->argument, "1");
    EXPECT_EQ(findMenuEntry(-1400)->argument, "10");
    EXPECT_EQ(findMenuEntry(-1400)->procedure, "TnmDepRaporlar");
    EXPECT_EQ(findMenuEntry(-1), nullptr);
}

// The lookup counts its calls and would refuse each number. A master must therefore get his result
// without it: the call count stays 0, and exactly the seven identifiers of the definition are
// hidden.
TEST(HiddenMenuEntries, MasterSeesAllButTheEntriesHiddenInTheDefinition) {
    const std::set<int> definitionHidden{-3011, -3912, -3917, -3918, -3919, -3920, -3921};
    int asked = 0;
    EXPECT_EQ(hiddenMenuEntries(true,
                                [&](double) {
                                    ++asked;
                                    return false;
                                }),
              definitionHidden);
    EXPECT_EQ(asked, 0);
}

TEST(HiddenMenuEntries, NonMasterSeesWhatHisShowRightsAllowAndNeverTheUserDefinitions) {
    // Show rights for the menu 3000 and for 3020, for 3900 and 3910 too: those two do not
    // count for a user who is not master.
    const std::set<double> shown{3000, 3020, 3900, 3910};
    const std::set<int> hidden =
        hiddenMenuEntries(false, [&](double number) { return shown.contains(number); });
    // The entries -3041 to -3043 stay out of the hidden set although their neighbour -3040 is in
    // it, since they carry no menu number for the lookup to refuse.
    for (int id : {-3020, -3041, -3042, -3043, -3913, -3914, -3915, -3916, ExitItem, -3000}) {
        EXPECT_FALSE(hidden.contains(id)) << id;
    }
    // -3030 is hidden because 3030 is not among the rights, while -3900 and -3910 are hidden in
    // spite of theirs.
    for (int id : {-3030, -3040, -3010, -1000, -2000, -3900, -3910, -3011, -3912}) {
        EXPECT_TRUE(hidden.contains(id)) << id;
    }
}

} // namespace
} // namespace korvelan::app
