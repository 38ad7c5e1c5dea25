// Focus highlighting: the control that has the focus in a window is shown in the
// highlight colours, and gets its own look back when the focus leaves it.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace korvelan::ui {

// The four highlight colours.
struct FocusColours {
    QColor fill{255, 255, 192};    // background of the entry that has the focus
    QColor frame{128, 128, 128};   // its frame
    QColor selection{255, 255, 0}; // the selected text in it
    QColor control{255, 192, 192}; // background of a button, check box or option with focus
};

class FocusHighlighter : public QObject {
    Q_OBJECT
public:
    // Highlights the focused controls inside window for as long as window lives.
    explicit FocusHighlighter(QWidget* window, FocusColours colours = {});

    // The style sheet given to a control while it has the focus; empty for controls that
    // are not highlighted (lists keep their own selection colours).
    QString highlightSheet(const QWidget* control) const;

private:
    void focusChanged(QWidget* old, QWidget* now);

    QWidget* window_;
    FocusColours colours_;
    QPointer<QWidget> highlighted_;
    QString savedSheet_;
};

} // namespace korvelan::ui
