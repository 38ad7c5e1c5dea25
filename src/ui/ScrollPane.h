// The scrolled body of a window that may not fit a small screen: it asks for the whole room
// its content needs, so that on a screen large enough nothing scrolls, and lets the window
// shrink below that where the screen is smaller, its content then scrolled rather than cut.
#pragma once

#include <QScrollArea>

namespace korvelan::ui {

class ScrollPane : public QScrollArea {
    Q_OBJECT
public:
    // Takes content (laid out) as the scrolled widget.
    explicit ScrollPane(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace korvelan::ui
