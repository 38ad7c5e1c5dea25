// Focus highlighting through the palette of the focused control, given back when the focus
// leaves. A palette changes no size or margin, so nothing in the window moves when the focus
// does; the entry's frame is drawn by a small overlay of its own, for the same reason.
#include "ui/FocusHighlighter.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace korvelan::ui {

namespace {

// The window property that names its highlighter.
constexpr const char* HighlighterProperty = "korvelanFocusHighlighter";

bool isEntry(const QWidget* control) {
    return qobject_cast<const QLineEdit*>(control) ||
           qobject_cast<const QAbstractSpinBox*>(control) ||
           qobject_cast<const QComboBox*>(control) ||
           qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control);
}

// A one-pixel frame in the frame colour over the entry that has the focus; it takes no
// mouse and no room in any layout.
class FocusFrame : public QWidget {
public:
    FocusFrame(QWidget* entry, const QColor& colour) : QWidget(entry), colour_(colour) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(entry->rect());
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(colour_);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor colour_;
};

} // namespace

FocusHighlighter::FocusHighlighter(QWidget* window, FocusColours colours)
    : QObject(window), window_(window), colours_(colours) {
    window->setProperty(HighlighterProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    connect(qApp, &QApplication::focusChanged, this, &FocusHighlighter::focusChanged);
}

FocusHighlighter::~FocusHighlighter() {
    restore();
}

FocusHighlighter* FocusHighlighter::serving(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        const QVariant v = w->property(HighlighterProperty);
        if (v.isValid()) {
            if (auto* h = qobject_cast<FocusHighlighter*>(v.value<QObject*>())) {
                return h;
            }
        }
    }
    return nullptr;
}

bool FocusHighlighter::highlights(const QWidget* control) {
    return isEntry(control) || qobject_cast<const QAbstractButton*>(control);
}

QPalette FocusHighlighter::highlightPalette(const QWidget* control) const {
    QPalette p = control->palette();
    if (isEntry(control)) {
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::Base, colours_.fill);
            p.setColor(group, QPalette::Text, Qt::black);
            p.setColor(group, QPalette::Highlight, colours_.selection);
            p.setColor(group, QPalette::HighlightedText, Qt::black);
        }
    } else {
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::Button, colours_.control);
            p.setColor(group, QPalette::Window, colours_.control);
        }
    }
    return p;
}

void FocusHighlighter::restore() {
    if (frame_) {
        delete frame_.data();
    }
    if (!highlighted_) {
        return;
    }
    QWidget* control = highlighted_;
    highlighted_ = nullptr;
    control->removeEventFilter(this);
    // A palette the control inherited is inherited again, so later changes around it reach it.
    control->setPalette(hadOwnPalette_ ? savedPalette_ : QPalette());
    if (!hadOwnPalette_) {
        control->setAttribute(Qt::WA_SetPalette, false);
    }
    control->setAutoFillBackground(savedAutoFill_);
}

void FocusHighlighter::focusChanged(QWidget* /*old*/, QWidget* now) {
    restore();
    if (!now || !window_->isAncestorOf(now) || serving(now) != this || !highlights(now)) {
        return;
    }
    highlighted_ = now;
    hadOwnPalette_ = now->testAttribute(Qt::WA_SetPalette);
    savedPalette_ = now->palette();
    savedAutoFill_ = now->autoFillBackground();
    now->setPalette(highlightPalette(now));
    if (isEntry(now)) {
        frame_ = new FocusFrame(now, colours_.frame);
        frame_->setObjectName(QStringLiteral("focusFrame"));
        now->installEventFilter(this);
    } else {
        now->setAutoFillBackground(true);
    }
}

bool FocusHighlighter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == highlighted_ && frame_ && event->type() == QEvent::Resize) {
        frame_->setGeometry(highlighted_->rect());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace korvelan::ui
