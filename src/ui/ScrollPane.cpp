// The scrolled body of a window: its size hints.
#include "ui/ScrollPane.h"

#include <QScrollBar>

namespace korvelan::ui {

ScrollPane::ScrollPane(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(content);
}

QSize ScrollPane::sizeHint() const {
    const int frame = 2 * frameWidth();
    const QWidget* content = widget();
    if (!content) {
        return QScrollArea::sizeHint();
    }
    return content->sizeHint().expandedTo(content->minimumSizeHint()) + QSize(frame, frame);
}

QSize ScrollPane::minimumSizeHint() const {
    // Room for a few rows and both scroll bars: less than that cannot be worked in.
    const int bar = verticalScrollBar()->sizeHint().width();
    const int line = fontMetrics().height();
    return {20 * line + bar, 6 * line + bar};
}

} // namespace korvelan::ui
