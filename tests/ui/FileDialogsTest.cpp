// The file and folder choices open at a size where the list shows its columns whole: a
// file's size, kind and date are never cut to "46....KiB" or "4 Jan 2...2:04".
#include "ui/FileDialogs.h"

#include "support/TempDir.h"
#include "ui/UiTestSupport.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace korvelan::ui {
namespace {

// Waits until the dialog's list holds every name, then reads what a user sees of it.
struct Seen {
    int listed = 0;
    QSize dialog;
    int columnsEnd = 0; // where the last column ends, and the list's visible width
    int visible = 0;
    std::vector<std::pair<int, int>> columns; // width given, width its contents need
};

Seen lookAt(QFileDialog* d, int expected) {
    Seen seen;
    auto* model = d->findChild<QFileSystemModel*>();
    auto* list = d->findChild<QTreeView*>();
    if (!model || !list) {
        return seen;
    }
    const QModelIndex shown = model->index(d->directory().absolutePath());
    for (int i = 0; i < 200 && model->rowCount(shown) < expected; ++i) {
        QTest::qWait(10);
    }
    QTest::qWait(50); // the columns follow the entries' arrival
    seen.listed = model->rowCount(shown);
    seen.dialog = d->size();
    QStyleOptionViewItem option;
    option.font = list->font();
    option.fontMetrics = list->fontMetrics();
    for (int column = 0; column < list->header()->count(); ++column) {
        int needed = 0;
        for (int row = 0; row < seen.listed; ++row) {
            const QModelIndex cell = model->index(row, column, shown);
            needed = std::max(needed, list->itemDelegate()->sizeHint(option, cell).width());
        }
        seen.columns.emplace_back(list->columnWidth(column), needed);
        seen.columnsEnd += list->columnWidth(column);
    }
    seen.visible = list->viewport()->width();
    return seen;
}

TEST(FileDialogs, EveryColumnOfTheListTakesTheWidthOfItsContents) {
    testing::TempDir folder;
    std::ofstream(folder.file("SUBE1")) << std::string(47'000, 'x');
    std::ofstream(folder.file("Korvelan Listesi 2026.xlsx")) << std::string(1'234'567, 'x');
    Seen seen;
    testing::onNextWindow<QFileDialog>([&](QFileDialog* d) {
        seen = lookAt(d, 2);
        d->reject();
    });
    chooseOpenFile(nullptr, QStringLiteral("Excel Dosyası Seçiniz"),
                   QString::fromStdString(folder.path().string()),
                   QStringLiteral("Tüm Dosyalar (*)"));
    ASSERT_EQ(seen.listed, 2);
    ASSERT_GE(seen.columns.size(), 4u);
    for (std::size_t c = 1; c < seen.columns.size(); ++c) {
        EXPECT_GE(seen.columns[c].first, seen.columns[c].second) << "column " << c;
    }
    EXPECT_LE(seen.columnsEnd, seen.visible) << "the last column is out of sight";
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(seen.dialog.width(), screen.width());
    EXPECT_LE(seen.dialog.height(), screen.height());
}

} // namespace
} // namespace korvelan::ui
