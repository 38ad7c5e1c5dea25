// Focus highlighting through a style sheet given to the focused control and taken back.
#include "ui/FocusHighlighter.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace korvelan::ui {

namespace {

QString rgb(const QColor& c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

FocusHighlighter::FocusHighlighter(QWidget* window, FocusColours colours)
    : QObject(window), window_(window), colours_(colours) {
    connect(qApp, &QApplication::focusChanged, this, &FocusHighlighter::focusChanged);
}

QString FocusHighlighter::highlightSheet(const QWidget* control) const {
    const QString entry = QStringLiteral("%1 { background-color: %2; border: 1px solid %3; "
                                         "selection-background-color: %4; "
                                         "selection-color: black; color: black; }");
    if (qobject_cast<const QLineEdit*>(control)) {
        return entry.arg("QLineEdit", rgb(colours_.fill), rgb(colours_.frame),
                         rgb(colours_.selection));
    }
    if (qobject_cast<const QAbstractSpinBox*>(control)) {
        return entry.arg("QAbstractSpinBox", rgb(colours_.fill), rgb(colours_.frame),
                         rgb(colours_.selection));
    }
    if (qobject_cast<const QComboBox*>(control)) {
        return entry.arg("QComboBox", rgb(colours_.fill), rgb(colours_.frame),
                         rgb(colours_.selection));
    }
    if (qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control)) {
        return entry.arg("QAbstractScrollArea", rgb(colours_.fill), rgb(colours_.frame),
                         rgb(colours_.selection));
    }
    if (qobject_cast<const QAbstractButton*>(control)) {
        return QStringLiteral("background-color: %1;").arg(rgb(colours_.control));
    }
    return {};
}

void FocusHighlighter::focusChanged(QWidget* /*old*/, QWidget* now) {
    if (highlighted_) {
        highlighted_->setStyleSheet(savedSheet_);
    }
    highlighted_ = nullptr;
    if (!now || !window_->isAncestorOf(now)) {
        return;
    }
    const QString sheet = highlightSheet(now);
    if (sheet.isEmpty()) {
        return;
    }
    highlighted_ = now;
    savedSheet_ = now->styleSheet();
    now->setStyleSheet(sheet);
}

} // namespace korvelan::ui
