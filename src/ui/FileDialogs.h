// The file and folder choices of the windows: Qt's own dialogs, opened at a size where their
// list shows every column (name, size, kind, date) whole, instead of Qt's small first size
// that cut the sizes and dates short.
#pragma once

#include <QString>

class QWidget;

namespace korvelan::ui {

// An existing file, chosen under one of filters (Qt's "Text (*.x);;Other (*)" form); empty
// when the user cancels.
QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& proposed,
                       const QString& filters);

// An existing folder; empty when the user cancels.
QString chooseExistingFolder(QWidget* parent, const QString& caption, const QString& proposed);

} // namespace korvelan::ui
