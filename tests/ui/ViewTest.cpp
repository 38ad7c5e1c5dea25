// Reading a view a page at a time over a file larger than the sample: pages forward and
// backward meet every record once in key order, the last page and a fraction are reached
// without reading the file, a filter and range limits hold, a column order sorts, and a
// row deleted under the list still marks its place.
#include "ui/View.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace korvelan::testing {
namespace {

using dictionary::FileId;

// Pages through a view and checks the order and number of records it meets. The test keeps no
// cursor: it hands the last or first row of a page back to after() or before() to get the next
// one. ViewPaging fills one file for its whole suite and gives a case a fresh thread and view, so
// a case that changes the file has to restore it. The range test builds a small file of its own.
constexpr int Records = 3000; // about three times the sample
// 3000 records make exactly 120 pages, so the walk also meets an empty page right after a full
// one.
constexpr int Page = 25;

// The zero padding makes text order equal to number order: V00500 sorts before V01234. number()
// below reverses it.
std::string valueOf(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "V%05d", n);
    return text;
}

class ViewPaging : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        process = new ProcessFixture;
        runtime::Thread t(process->process);
        t.relation(FileId::OzelSaha1).open();
        store::RecordFile& f = t.file(FileId::OzelSaha1);
        // Added out of key order, so positions and key order differ.
        std::vector<int> order(Records);
        for (int i = 0; i < Records; ++i) {
            order[static_cast<std::size_t>(i)] = i;
        }
        // The fixed seed keeps the shuffle the same from run to run.
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        f.send("QUICKSCAN=on");
        for (int n : order) {
            // Clears what the record before left in the buffer.
            f.clear();
            dictionary::setText(f.buffer(), dictionary::oz1::SAHA, valueOf(n));
            ASSERT_EQ(f.add(), 0);
        }
        t.relation(FileId::OzelSaha1).close();
    }
    static void TearDownTestSuite() {
        delete process;
        process = nullptr;
    }

    // Runs for each case, so a filter or column order set by one does not reach the next. The
    // relation is opened before the view is built on its file, and the key is set before the first
    // read.
    ViewPaging() : thread(process->process) {
        thread.relation(FileId::OzelSaha1).open();
        view = std::make_unique<ui::View>(thread.file(FileId::OzelSaha1));
        view->setKey(dictionary::oz1::KySaha);
    }

    static std::string saha(const ui::ViewRow& row) {
        return dictionary::getText(row.image.data(), dictionary::oz1::SAHA);
    }
    static int number(const ui::ViewRow& row) { return std::stoi(saha(row).substr(1)); }

    // One file for the whole suite: filling it is the slow part.
    static ProcessFixture* process;
    runtime::Thread thread;
    // Declared after the thread whose file it reads, so it is destroyed first.
    std::unique_ptr<ui::View> view;
};

ProcessFixture* ViewPaging::process = nullptr;

TEST_F(ViewPaging, ForwardPagesMeetEveryRecordOnceInKeyOrder) {
    auto rows = view->first(Page);
    int expected = 0;
    while (!rows.empty()) {
        for (const auto& row : rows) {
            // Comparing with a running number catches a skipped, repeated or misplaced record at
            // once; the total after the loop catches a walk that ends early.
            ASSERT_EQ(number(row), expected);
            ++expected;
        }
        rows = view->after(rows.back(), Page);
    }
    EXPECT_EQ(expected, Records);
}

TEST_F(ViewPaging, BackwardPagesFromTheEndMeetEveryRecordOnce) {
    const std::int64_t before = view->rowsRead();
    auto rows = view->last(Page);
    // The last page is found from the sample, not by reading the file through.
    EXPECT_LT(view->rowsRead() - before, Records / 2);
    int expected = Records - 1;
    while (!rows.empty()) {
        // Pages come in key order even when going back, so a page is walked from its end, and its
        // front row marks where the page before it stops.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            ASSERT_EQ(number(*it), expected);
            --expected;
        }
        rows = view->before(rows.front(), Page);
    }
    EXPECT_EQ(expected, -1);
}

TEST_F(ViewPaging, FractionLandsNearItsPlaceAndIsEstimatedBack) {
    const auto rows = view->atFraction(0.5, Page);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(Page));
    // The middle is an estimate: record 1500 give or take 150, which is the same 0.05 allowed for
    // the fraction. The two ends below must be exact.
    EXPECT_NEAR(number(rows.front()), Records / 2, Records / 20);
    EXPECT_NEAR(view->fractionOf(rows.front()), 0.5, 0.05);
    EXPECT_EQ(view->estimatedCount(), Records);
    EXPECT_EQ(number(view->atFraction(0, Page).front()), 0);
    EXPECT_EQ(number(view->atFraction(1, Page).back()), Records - 1);
}

TEST_F(ViewPaging, LocatePositionsOnTheFirstValueNotBelow) {
    EXPECT_EQ(saha(view->locate(dictionary::oz1::SAHA, "V01234", 1).front()), "V01234");
    // V01234 is a shorter prefix and so sorts below the wanted text, which leaves V01235 as the
    // first value not below it. The small v shows that case is ignored.
    EXPECT_EQ(saha(view->locate(dictionary::oz1::SAHA, "v012345", 1).front()), "V01235");
    EXPECT_TRUE(view->locate(dictionary::oz1::SAHA, "W", 1).empty());
}

TEST_F(ViewPaging, FilterHoldsForwardBackwardAndInTheCount) {
    // Keeps the multiples of 3, a thousand records from 0 to 2997, so neighbours under the filter
    // are 3 apart.
    view->setFilter([](const char* rec) {
        return std::stoi(dictionary::getText(rec, dictionary::oz1::SAHA).substr(1)) % 3 == 0;
    });
    int seen = 0;
    for (auto rows = view->first(Page); !rows.empty(); rows = view->after(rows.back(), Page)) {
        for (const auto& row : rows) {
            ASSERT_EQ(number(row) % 3, 0);
            ++seen;
        }
    }
    EXPECT_EQ(seen, Records / 3);
    const auto last = view->last(Page);
    EXPECT_EQ(number(last.back()), 2997);
    EXPECT_EQ(number(view->before(last.front(), 1).front()), number(last.front()) - 3);
    // Under a filter the count is estimated, so 1000 may be off by 200.
    EXPECT_NEAR(static_cast<double>(view->estimatedCount()), Records / 3.0, Records / 15.0);
}

TEST_F(ViewPaging, ColumnOrderSortsAndReturnsToKeyOrder) {
    // The flag asks for descending order: the first page is 2999, 2998, 2997, the row after it is
    // 2996, and the last row is 0.
    view->setColumnOrder(
        [](const char* rec) {
            ui::ColumnValue v;
            v.text = dictionary::getText(rec, dictionary::oz1::SAHA);
            return v;
        },
        true);
    auto rows = view->first(3);
    EXPECT_EQ(number(rows[0]), Records - 1);
    EXPECT_EQ(number(rows[2]), Records - 3);
    EXPECT_EQ(number(view->after(rows.back(), 1).front()), Records - 4);
    EXPECT_EQ(number(view->last(1).front()), 0);
    view->clearColumnOrder();
    EXPECT_EQ(number(view->first(1).front()), 0);
}

TEST_F(ViewPaging, DeletedRowStillMarksItsPlace) {
    auto rows = view->locate(dictionary::oz1::SAHA, "V00500", 1);
    ASSERT_EQ(rows.size(), 1U);
    const ui::ViewRow gone = rows.front();
    {
        // Deletes through another thread, as a second user would, while the view keeps the row it
        // has already read.
        runtime::Thread other(process->process);
        other.relation(FileId::OzelSaha1).open();
        store::RecordFile& f = other.file(FileId::OzelSaha1);
        ASSERT_EQ(f.getByPosition(gone.position), 0);
        ASSERT_EQ(f.remove(), 0);
        other.relation(FileId::OzelSaha1).close();
    }
    // The row is reread through a copy, so gone keeps the image and position that mark the place
    // for after() and before().
    ui::ViewRow copy = gone;
    EXPECT_FALSE(view->reread(copy));
    EXPECT_EQ(number(view->after(gone, 1).front()), 501);
    EXPECT_EQ(number(view->before(gone, 1).front()), 499);
    // Put back for the other cases.
    runtime::Thread other(process->process);
    // The file is shared by the suite, and other cases count on all 3000 records. The checks above
    // do not stop the case when they fail, so this point is still reached.
    other.relation(FileId::OzelSaha1).open();
    store::RecordFile& f = other.file(FileId::OzelSaha1);
    f.clear();
    dictionary::setText(f.buffer(), dictionary::oz1::SAHA, valueOf(500));
    ASSERT_EQ(f.add(), 0);
    other.relation(FileId::OzelSaha1).close();
}

TEST(ViewRange, RangeLimitsHoldForwardAndBackward) {
    ProcessFixture fx;
    runtime::Thread t(fx.process);
    for (int i = 0; i < 40; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "G%02d", i);
        // Numbers that leave 1 when divided by 4 get "01": G01, G05 and so on to G37, ten of the
        // forty, scattered among the others.
        addGroup(t, code, "Grup", i % 4 == 1 ? "01" : "02");
    }
    t.relation(FileId::Grub).open();
    ui::View view(t.file(FileId::Grub));
    view.setKey(dictionary::grb::KeyAmac);
    // The limit is given as a full record image in which just the limiting field is filled.
    std::vector<char> limit(t.file(FileId::Grub).length(), ' ');
    dictionary::setText(limit.data(), dictionary::grb::AMACKODU, "01");
    view.setRange(1, limit.data());
    std::vector<std::string> forward;
    // Ten rows in pages of three make 3, 3, 3 and 1, so a short last page at the edge of the range
    // is covered too.
    for (auto rows = view.first(3); !rows.empty(); rows = view.after(rows.back(), 3)) {
        for (const auto& row : rows) {
            forward.push_back(dictionary::getText(row.image.data(), dictionary::grb::GRUBKODU));
            EXPECT_EQ(dictionary::getText(row.image.data(), dictionary::grb::AMACKODU), "01");
        }
    }
    EXPECT_EQ(forward.size(), 10U);
    std::vector<std::string> backward;
    for (auto rows = view.last(3); !rows.empty(); rows = view.before(rows.front(), 3)) {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            backward.push_back(dictionary::getText(it->image.data(), dictionary::grb::GRUBKODU));
        }
    }
    // The backward walk collects from the end, so it is turned round before the two lists are
    // compared.
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
    EXPECT_EQ(view.estimatedCount(), 10);
    t.relation(FileId::Grub).close();
}

} // namespace
} // namespace korvelan::testing
