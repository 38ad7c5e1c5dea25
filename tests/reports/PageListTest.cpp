// The compact page list against the list of lists of lines it stands for: pages, lines,
// iteration, comparison, and what it holds for its text.
#include "reports/PageList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace korvelan::reports {
namespace {

using Pages = std::vector<std::vector<std::string>>;

// Opens each page before adding its lines, so a page without lines still counts: {{}} gives one
// empty page, while {} gives no page at all.
PageList listOf(const Pages& pages) {
    PageList list;
    for (const auto& page : pages) {
        list.newPage();
        for (const std::string& line : page)
            list.addLine(line);
    }
    return list;
}

// Every way the windows, the runners and the tests read pages gives what the lists hold.
void expectSame(const PageList& list, const Pages& pages) {
    // The sizes have to agree before the loop, which takes pages[p] for each page of the list
    // without a check. A failed ASSERT returns from this helper alone, and the calling test goes
    // on with its next case.
    ASSERT_EQ(list.size(), pages.size());
    EXPECT_EQ(list.empty(), pages.empty());
    std::size_t p = 0;
    for (const auto& page : list) {
        const std::vector<std::string>& want = pages[p];
        EXPECT_EQ(page, want) << "page " << p;
        EXPECT_EQ(list[p], want);
        EXPECT_EQ(list.at(p), want);
        ASSERT_EQ(page.size(), want.size());
        std::vector<std::string> read;
        for (const std::string& line : page)
            read.push_back(line);
        EXPECT_EQ(read, want);
        std::vector<std::string> inserted;
        // Insert takes the page as an iterator pair and may measure the range before it copies,
        // which the loop above does not do.
        inserted.insert(inserted.end(), page.begin(), page.end());
        EXPECT_EQ(inserted, want);
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(page[i], want[i]);
            EXPECT_EQ(page.line(i), want[i]);
        }
        ++p;
    }
    EXPECT_EQ(p, pages.size());
    // The first index past the end, which for a list without pages is at(0).
    EXPECT_THROW(list.at(pages.size()), std::out_of_range);
}

TEST(PageList, ReadsLikeTheListsOfLinesItHolds) {
    const std::string wide(5000, 'x'); // wider than the first block
    struct Case {
        const char* label;
        Pages pages;
    };
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"one empty page", {{}}},
        {"empty lines and pages between", {{"", "A"}, {}, {"", ""}, {"B"}}},
        {"Turkish letters", {{"KORVELAN DEFTERİ", "ÖRNEK SANAYİ A.Ş.", "Değer %'si ığüşöç"}}},
        {"a line wider than a block", {{"a", wide, "b"}, {wide}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectSame(listOf(c.pages), c.pages);
    }
}

TEST(PageList, ALineBeforeAnyPageOpensTheFirst) {
    PageList list;
    list.addLine("A");
    list.addLine("B");
    // The first two lines already stand on a page opened without newPage, so this call opens the
    // second page.
    list.newPage();
    list.addLine("C");
    expectSame(list, {{"A", "B"}, {"C"}});
}

TEST(PageList, ComparesByItsLinesAndCopiesWhole) {
    const Pages pages = {{"A", "B"}, {"C"}};
    const PageList list = listOf(pages);
    PageList copy = list;
    EXPECT_EQ(copy, list);
    EXPECT_EQ((PageList{{"A", "B"}, {"C"}}), list) << "given whole";
    // The extra line lands on the copy's last page, giving {"C", "D"}. The closing expectSame
    // reads the original again, so text shared between the two would show there.
    copy.addLine("D");
    EXPECT_NE(copy, list);
    EXPECT_NE(listOf({{"A"}, {"B", "C"}}), list) << "the same lines on other pages";
    EXPECT_NE(listOf({{"A", "b"}, {"C"}}), list);
    EXPECT_EQ(list[0], list[0]);
    EXPECT_FALSE(list[0] == list[1]);
    expectSame(list, pages);
}

TEST(PageList, HoldsAtMostTwiceItsText) {
    struct Case {
        const char* label;
        int lines;
        std::size_t width;
    };
    // A ledger's lines, short lines, and enough of them to fill many blocks.
    const std::vector<Case> cases = {
        {"ledger lines", 120000, 240}, {"short lines", 200000, 20}, {"a few pages", 300, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PageList list;
        std::vector<std::string> lastPage;
        for (int i = 0; i < c.lines; ++i) {
            if (i % 60 == 0) {
                list.newPage();
                lastPage.clear();
            }
            std::string line = std::to_string(i);
            // Widths run from c.width down to c.width - 6, so the short lines have 14 to 20 bytes.
            // The number has six digits at the most and stays whole at the front, which makes
            // every line different.
            line.resize(c.width - static_cast<std::size_t>(i % 7), '-');
            list.addLine(line);
            lastPage.push_back(line);
        }
        std::size_t text = 0;
        for (const auto& page : list)
            for (const std::string& line : page)
                text += line.size();
        EXPECT_EQ(list.textBytes(), text);
        // Short lines are the hard case: they average 17 bytes, so about 17 more per line must
        // cover everything else that heldBytes counts.
        EXPECT_LE(list.heldBytes(), 2 * text) << list.heldBytes() << " for " << text;
        EXPECT_EQ(list.back(), lastPage);
    }
}

} // namespace
} // namespace korvelan::reports
