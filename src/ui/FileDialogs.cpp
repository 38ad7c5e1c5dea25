// The file and folder dialogs at a size that shows their columns: the dialog takes the width
// of about 120 characters, and each time a folder's entries arrive the detail list's columns
// take the width of their contents and the dialog grows, within the screen, to show them all.
#include "ui/FileDialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace korvelan::ui {
namespace {

constexpr int WidthInCharacters = 120;
constexpr int HeightInLines = 28;

// The room the dialog may take on the screen it opens on.
QSize roomOn(const QFileDialog& dialog) {
    const QScreen* screen =
        dialog.parentWidget() ? dialog.parentWidget()->screen() : dialog.screen();
    return screen ? screen->availableGeometry().size() * 9 / 10 : QSize(1200, 690);
}

void showColumnsWhole(QFileDialog& dialog) {
    const QFontMetrics metrics(dialog.font());
    dialog.resize(
        QSize(metrics.averageCharWidth() * WidthInCharacters, metrics.height() * HeightInLines)
            .boundedTo(roomOn(dialog)));

    auto* model = dialog.findChild<QFileSystemModel*>();
    auto* list = dialog.findChild<QTreeView*>();
    if (!model || !list) {
        return;
    }
    // The entries of a folder arrive after the dialog is shown: fit the columns to them then,
    // and widen the dialog, within the screen, until the last column is in sight.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, list, [&dialog, list] {
        int needed = 0;
        for (int column = 0; column < list->header()->count(); ++column) {
            list->resizeColumnToContents(column);
            needed += list->columnWidth(column);
        }
        const int missing = needed - list->viewport()->width();
        if (missing > 0) {
            dialog.resize(
                QSize(dialog.width() + missing, dialog.height()).boundedTo(roomOn(dialog)));
        }
    });
}

QString run(QFileDialog& dialog) {
    showColumnsWhole(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& proposed,
                       const QString& filters) {
    QFileDialog dialog(parent, caption, proposed, filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

QString chooseExistingFolder(QWidget* parent, const QString& caption, const QString& proposed) {
    QFileDialog dialog(parent, caption, proposed);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return run(dialog);
}

} // namespace korvelan::ui
