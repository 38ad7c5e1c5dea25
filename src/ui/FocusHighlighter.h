// Focus highlighting: the control that has the focus in a window is shown in the
// highlight colours, and gets its own look back when the focus leaves it. One highlighter
// serves each control: the one of the nearest window around it that has one, so a frame's
// highlighter and its child windows' never both colour the same control.
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>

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
    ~FocusHighlighter() override;

    // Whether the control is one that is highlighted (lists keep their own selection
    // colours), and the palette it shows while it has the focus.
    static bool highlights(const QWidget* control);
    QPalette highlightPalette(const QWidget* control) const;

    // The highlighter that serves a control: the one of the nearest window around it.
    static FocusHighlighter* serving(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* old, QWidget* now);
    void restore();

    QWidget* window_;
    FocusColours colours_;
    QPointer<QWidget> highlighted_;
    QPalette savedPalette_;      // the control's own palette
    bool hadOwnPalette_ = false; // it was set on the control, not inherited
    bool savedAutoFill_ = false;
    QPointer<QWidget> frame_; // the frame drawn over the highlighted entry
};

} // namespace korvelan::ui
