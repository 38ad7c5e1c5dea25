// The list widget over a file larger than one sample: keys and scroll bar move it, the
// header sorts and a change of tab returns the key order, a refresh keeps the highlighted
// record, per-cell colours and the zoom reach the table.
#include "ui/Browse.h"
#include "register/windows/OzelSahaListesi.h"
#include "ui/UiTestSupport.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace korvelan::testing {
namespace {

using dictionary::FileId;

// The records run from V00000 to V02999. The zero padding makes the order of the texts the order
// of the numbers, so a test can work out the text at a position.
constexpr int Records = 3000;

// The file is filled once for the whole suite, while each test opens its own thread and list over
// it. What a test adds to the file stays there for the tests that run after it.
class BrowseWidget : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        application();
        process = new ProcessFixture;
        runtime::Thread t(process->process);
        t.relation(FileId::OzelSaha1).open();
        store::RecordFile& f = t.file(FileId::OzelSaha1);
        f.send("QUICKSCAN=on");
        for (int n = 0; n < Records; ++n) {
            // Large enough for the V, five digits and the closing null.
            char text[16];
            std::snprintf(text, sizeof text, "V%05d", n);
            f.clear();
            dictionary::setText(f.buffer(), dictionary::oz1::SAHA, text);
            ASSERT_EQ(f.add(), 0);
        }
        t.relation(FileId::OzelSaha1).close();
    }
    static void TearDownTestSuite() {
        delete process;
        process = nullptr;
    }

    BrowseWidget() : thread(process->process), list(thread) {}

    ui::Browse* browse() const { return list->browse(); }
    QString highlighted() const {
        // Cell texts are compared without the blanks around them.
        return browse()->cellText(browse()->highlightedRow(), 0).trimmed();
    }

    static ProcessFixture* process;
    // The list is built on the thread, so the thread is declared before it and outlives it.
    runtime::Thread thread;
    Shown<registry::OzelSaha1Listesi> list;
};

ProcessFixture* BrowseWidget::process = nullptr;

// Walks to both ends of the file and one page back from each. The expected texts are computed from
// the page size, which depends on the font and the height of the widget.
TEST_F(BrowseWidget, KeysMoveThroughTheWholeFile) {
    QTableView* table = browse()->table();
    const int page = browse()->pageSize();
    // Smaller pages would leave too little room for the steps below to be told apart.
    ASSERT_GT(page, 3);
    EXPECT_EQ(browse()->model()->rowCount(), page);
    EXPECT_EQ(highlighted(), "V00000");

    const std::int64_t before = browse()->view().rowsRead();
    QTest::keyClick(table, Qt::Key_End);
    // End must not walk through the file: fewer than 1500 of the 3000 rows may be read to reach
    // the last one.
    EXPECT_LT(browse()->view().rowsRead() - before, Records / 2);
    EXPECT_EQ(highlighted(), "V02999");
    EXPECT_EQ(browse()->highlightedRow(), page - 1);
    EXPECT_EQ(browse()->scrollBar()->value(), browse()->scrollBar()->maximum());

    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(highlighted(), "V02998");
    QTest::keyClick(table, Qt::Key_PageUp);
    // The last page starts at 3000 - page, and one page up starts at 3000 - 2 * page. With 10 rows
    // that is V02980.
    EXPECT_EQ(browse()->cellText(0, 0).trimmed().toStdString(),
              "V0" + std::to_string(3000 - 2 * page));

    QTest::keyClick(table, Qt::Key_Home);
    EXPECT_EQ(highlighted(), "V00000");
    EXPECT_EQ(browse()->scrollBar()->value(), 0);
    QTest::keyClick(table, Qt::Key_PageDown);
    // A page down from the start puts record number page on top. With 12 rows this is V00012;
    // below 10 one more zero is needed to keep five digits.
    EXPECT_EQ(browse()->cellText(0, 0).trimmed().toStdString(),
              (page < 10 ? "V0000" : "V000") + std::to_string(page));
    // Up at the top row brings the row before it into the page.
    EXPECT_EQ(browse()->highlightedRow(), 0);
    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(browse()->highlightedRow(), 0);
    // The highlight stays in the top row while the page moves by one record: with 10 rows from
    // V00010 to V00009.
    EXPECT_EQ(highlighted().toStdString(),
              (page - 1 < 10 ? "V0000" : "V000") + std::to_string(page - 1));
    EXPECT_EQ(browse()->model()->rowCount(), page);
}

TEST_F(BrowseWidget, ScrollBarJumpsToAFractionOfTheFile) {
    QScrollBar* bar = browse()->scrollBar();
    // The bar's value is the number of the first visible row, so its end is a page short of the
    // number of records.
    EXPECT_NEAR(bar->maximum(), Records - browse()->pageSize(), 1);
    bar->setSliderPosition(bar->maximum() / 2); // as dragging the thumb does
    const int first = browse()->cellText(0, 0).trimmed().mid(1).toInt();
    // Half of the way is about record 1500, and a miss of 150 is allowed, since the position is a
    // fraction of the file and not an exact count.
    EXPECT_NEAR(first, Records / 2, Records / 20);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(highlighted(), "V02999");
}

// The same column goes through three states: ascending on the first click, descending on the
// second and back to the key order on the third. The later two are called directly instead of
// clicked.
TEST_F(BrowseWidget, HeaderClickSortsThenReturnsToKeyOrder) {
    QHeaderView* header = browse()->table()->horizontalHeader();
    // The click goes to the viewport, the part of the header that takes mouse events, five pixels
    // inside the first section.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(browse()->sortColumn(), 0);
    EXPECT_EQ(browse()->cellText(0, 0).trimmed(), "V00000");
    browse()->sortByColumn(0); // descending, the highlighted record kept
    EXPECT_EQ(highlighted(), "V00000");
    // In descending order V00000 is the last record of all, so keeping it highlighted means
    // showing the final page with it in the bottom row.
    EXPECT_EQ(browse()->highlightedRow(), browse()->pageSize() - 1);
    QTest::keyClick(browse()->table(), Qt::Key_Home);
    EXPECT_EQ(browse()->cellText(0, 0).trimmed(), "V02999");
    EXPECT_EQ(browse()->cellText(1, 0).trimmed(), "V02998");
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    browse()->sortByColumn(0); // cleared: the key order
    // -1 stands for no sort column.
    EXPECT_EQ(browse()->sortColumn(), -1);
    QTest::keyClick(browse()->table(), Qt::Key_Home);
    EXPECT_EQ(browse()->cellText(0, 0).trimmed(), "V00000");
}

// The new record V01001a sorts between V01001 and V01002. After the refresh the highlight must be
// on the same record and in the same row, with the new record directly above it.
TEST_F(BrowseWidget, RefreshKeepsTheHighlightedRecordInItsPlace) {
    browse()->locate("V01000");
    QTest::keyClick(browse()->table(), Qt::Key_Down);
    QTest::keyClick(browse()->table(), Qt::Key_Down);
    const int row = browse()->highlightedRow();
    EXPECT_EQ(highlighted(), "V01002");
    {
        // The record is added through a second thread on the same process, so the list learns of
        // it only by the refresh.
        runtime::Thread other(process->process);
        addRecord(other, FileId::OzelSaha1,
                  [](char* rec) { dictionary::setText(rec, dictionary::oz1::SAHA, "V01001a"); });
    }
    browse()->refresh();
    EXPECT_EQ(highlighted(), "V01002");
    EXPECT_EQ(browse()->highlightedRow(), row);
    EXPECT_EQ(browse()->cellText(row - 1, 0).trimmed(), "V01001a");
}

// The colours are asked for by record and not by row. Only V00001, row 1 of a newly opened list,
// gets any; a colour left unset must come out as no value at all, so that the table's own colours
// apply.
TEST_F(BrowseWidget, CellColoursReachTheTable) {
    browse()->setCellColours([](const char* rec, int) {
        ui::CellColours c;
        if (dictionary::getText(rec, dictionary::oz1::SAHA) == "V00001") {
            c.text = Qt::red;
            c.selectedBackground = Qt::red;
        }
        return c;
    });
    browse()->refresh();
    const QModelIndex red = browse()->model()->index(1, 0);
    EXPECT_EQ(red.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(red.data(ui::BrowseModel::SelectedBackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(red.data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(browse()->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
}

// One zoom step is one point of font size. The page may shrink or stay the same, as a slightly
// taller row does not always cost a whole line.
TEST_F(BrowseWidget, ZoomChangesTheFontAndThePage) {
    const int pointsBefore = browse()->table()->font().pointSize();
    const int pageBefore = browse()->pageSize();
    QTest::keyClick(browse()->table(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(browse()->table(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(browse()->zoom(), 2);
    EXPECT_EQ(browse()->table()->font().pointSize(), pointsBefore + 2);
    EXPECT_LE(browse()->pageSize(), pageBefore);
    // The model must follow the new page size, or rows would be missing or left over.
    EXPECT_EQ(browse()->model()->rowCount(), browse()->pageSize());
    QTest::keyClick(browse()->table(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(browse()->zoom(), 1);
}

// The purposes 09, 01 and 05 run against the order of the codes. By code the list begins with A01;
// by purpose it is B02, C03, A01. No other order used here gives that sequence.
TEST(BrowseOrders, ChangingTheTabChangesTheKeyAndResetsTheSorter) {
    application();
    ProcessFixture fx;
    runtime::Thread t(fx.process);
    addGroup(t, "A01", "Bir", "09");
    addGroup(t, "B02", "İki", "01");
    addGroup(t, "C03", "Üç", "05");
    t.relation(FileId::Grub).open();
    // Declared before browse, its child. The child is destroyed first and leaves its parent, so
    // the window does not delete an object that lives on the stack.
    QWidget window;
    ui::Browse browse(t, FileId::Grub, &window);
    browse.addOrder({dictionary::grb::KeyKod, ui::LocatorKind::None, nullptr, nullptr, "Kodu"});
    browse.addOrder({dictionary::grb::KeyAmac, ui::LocatorKind::None, nullptr, nullptr, "Amaç"});
    browse.addColumn({"Grub Kodu", &dictionary::grb::GRUBKODU, "@s3"});
    browse.addColumn({"Grub Adı", &dictionary::grb::GRUBADI, "@s20"});
    browse.resize(400, 300);
    window.show();
    browse.open();
    ASSERT_NE(browse.tabs(), nullptr);
    EXPECT_EQ(browse.tabs()->tabText(1), "Amaç");
    EXPECT_EQ(browse.cellText(0, 0).trimmed(), "A01");
    browse.sortByColumn(1);
    browse.sortByColumn(1); // descending by name: Üç, İki, Bir
    EXPECT_EQ(browse.cellText(0, 1).trimmed(), "Üç");
    browse.tabs()->setCurrentIndex(1);
    // The sort by name must not survive the change of tab, or it would hide the order of the new
    // key.
    EXPECT_EQ(browse.sortColumn(), -1);
    QTest::keyClick(browse.table(), Qt::Key_Home);
    EXPECT_EQ(browse.cellText(0, 0).trimmed(), "B02");
    EXPECT_EQ(browse.cellText(2, 0).trimmed(), "A01");
    t.relation(FileId::Grub).close();
}

} // namespace
} // namespace korvelan::testing
