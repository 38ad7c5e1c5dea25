// Reading and writing window positions and list zooms in the settings file.
#include "ui/Placement.h"

#include "platform/ini/Settings.h"

#include <QApplication>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace korvelan::ui {

namespace {

std::optional<int> readInt(const ini::Settings& settings, std::string_view section,
                           std::string_view key) {
    const std::string text = settings.get(section, key);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

void writeInt(ini::Settings& settings, std::string_view section, std::string_view key, int value) {
    settings.set(section, key, std::to_string(value));
}

// The widget whose geometry is the window's: the MDI frame around a child.
const QWidget& frameOf(const QWidget& window) {
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(window.parentWidget())) {
        return *sub;
    }
    return window;
}

QWidget& frameOf(QWidget& window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget())) {
        return *sub;
    }
    return window;
}

} // namespace

std::optional<Placement> readPlacement(const ini::Settings& settings, std::string_view section) {
    const auto maximized = readInt(settings, section, "Maximize");
    const auto minimized = readInt(settings, section, "Minimize");
    const auto x = readInt(settings, section, "XPos");
    const auto y = readInt(settings, section, "YPos");
    const auto width = readInt(settings, section, "Width");
    const auto height = readInt(settings, section, "Height");
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0) {
        return std::nullopt;
    }
    Placement p;
    p.maximized = maximized.value_or(0) != 0;
    p.minimized = minimized.value_or(0) != 0;
    p.x = *x;
    p.y = *y;
    p.width = *width;
    p.height = *height;
    return p;
}

void writePlacement(ini::Settings& settings, std::string_view section, const Placement& p) {
    writeInt(settings, section, "Maximize", p.maximized ? 1 : 0);
    writeInt(settings, section, "Minimize", p.minimized ? 1 : 0);
    writeInt(settings, section, "XPos", p.x);
    writeInt(settings, section, "YPos", p.y);
    writeInt(settings, section, "Width", p.width);
    writeInt(settings, section, "Height", p.height);
}

std::optional<int> readZoom(const ini::Settings& settings, std::string_view section,
                            std::string_view key) {
    return readInt(settings, section, key);
}

void writeZoom(ini::Settings& settings, std::string_view section, std::string_view key, int zoom) {
    writeInt(settings, section, key, zoom);
}

namespace {

// The room a window's frame stands in: its frame area for a child window, else the available
// area of the screen it stands on (or the first one); empty when there is none.
QRect roomOf(const QWidget& frame) {
    if (!frame.isWindow()) {
        if (const auto* area = qobject_cast<const QMdiArea*>(
                frame.parentWidget() ? frame.parentWidget()->parentWidget() : nullptr)) {
            return area->viewport()->rect();
        }
        return frame.parentWidget() ? frame.parentWidget()->rect() : QRect();
    }
    const QScreen* screen = frame.screen();
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}

QRect grown(const QRect& rect, const QMargins& m) {
    return rect.marginsAdded(m);
}

} // namespace

QRect keptWithin(const QRect& rect, const QRect& room) {
    if (!room.isValid()) {
        return rect;
    }
    QRect kept(rect.topLeft(), rect.size().boundedTo(room.size()));
    kept.moveRight(std::min(kept.right(), room.right()));
    kept.moveBottom(std::min(kept.bottom(), room.bottom()));
    kept.moveLeft(std::max(kept.left(), room.left()));
    kept.moveTop(std::max(kept.top(), room.top()));
    return kept;
}

QMargins windowFrame(const QWidget& window) {
    if (!window.isWindow()) {
        return {};
    }
    if (window.windowHandle()) {
        // Shown once: the window system has told its frame (none on some platforms).
        const QRect outer = window.frameGeometry();
        const QRect inner = window.geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }
    // Not drawn yet: a title bar and thin borders, as window managers draw them.
    const int border = 4;
    const int title =
        std::max(24, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    return {border, title + border, border, border};
}

QSize roomOnScreen(const QWidget& window) {
    const QRect room = roomOf(window);
    const QMargins m = windowFrame(window);
    return (room.size() - QSize(m.left() + m.right(), m.top() + m.bottom()))
        .expandedTo(QSize(1, 1));
}

Placement placementOf(const QWidget& window) {
    const QWidget& frame = frameOf(window);
    Placement p;
    p.maximized = frame.isMaximized();
    p.minimized = frame.isMinimized();
    // The normal geometry is what the window returns to, so it is what is kept.
    const QRect normal =
        frame.isMaximized() || frame.isMinimized() ? frame.normalGeometry() : frame.geometry();
    const QRect rect = normal.isValid() ? normal : frame.geometry();
    // The corner is kept: a top-level window's frame's, a child window's own.
    QPoint corner = frame.isWindow() ? grown(rect, windowFrame(frame)).topLeft() : rect.topLeft();
    // A corner off the room (a window dragged past the screen's top or left edge) is saved
    // on it; the rest of the window is brought inside when it is placed again.
    if (const QRect room = roomOf(frame); room.isValid()) {
        corner.setX(std::clamp(corner.x(), room.left(), room.right()));
        corner.setY(std::clamp(corner.y(), room.top(), room.bottom()));
    }
    p.x = corner.x();
    p.y = corner.y();
    p.width = rect.width();
    p.height = rect.height();
    return p;
}

void applyPlacement(QWidget& window, const Placement& p) {
    QWidget& frame = frameOf(window);
    bool onScreen = !frame.isWindow();
    const QMargins m = windowFrame(frame);
    // The stored corner is the frame's for a top-level window, the client's for a child.
    QRect outer = frame.isWindow() ? QRect(p.x, p.y, p.width + m.left() + m.right(),
                                           p.height + m.top() + m.bottom())
                                   : QRect(p.x, p.y, p.width, p.height);
    QRect room = roomOf(frame);
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (frame.isWindow() && screen->availableGeometry().intersects(outer)) {
            if (!onScreen) {
                room = screen->availableGeometry();
            }
            onScreen = true;
        }
    }
    outer = keptWithin(outer, room);
    if (frame.isWindow()) {
        frame.resize(outer.marginsRemoved(m).size());
    } else {
        frame.resize(outer.size());
    }
    if (onScreen) {
        frame.move(outer.topLeft());
    }
    if (p.maximized) {
        frame.setWindowState(frame.windowState() | Qt::WindowMaximized);
    } else if (p.minimized) {
        frame.setWindowState(frame.windowState() | Qt::WindowMinimized);
    }
}

bool placementInside(const Placement& p, const QRect& room) {
    return room.contains(QPoint(p.x, p.y));
}

bool placementOnScreen(const Placement& p) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (placementInside(p, screen->availableGeometry())) {
            return true;
        }
    }
    return false;
}

QSize fittedSize(const QSize& wanted, const QSize& room) {
    return wanted.boundedTo(room).expandedTo(QSize(1, 1));
}

QPoint cascadePosition(const QMdiArea& area, const QWidget& child) {
    const QSize room = area.viewport()->size();
    // One title bar down and across from the window before.
    const int step =
        std::max(8, child.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &child));
    const int across = std::max(0, (room.width() - child.width()) / step);
    const int down = std::max(0, (room.height() - child.height()) / step);
    const int steps = std::min(across, down) + 1;
    std::vector<QPoint> taken;
    for (const QMdiSubWindow* other : area.subWindowList()) {
        if (other != &child && other->isVisible()) {
            taken.push_back(other->pos());
        }
    }
    for (int k = 0; k < steps; ++k) {
        const QPoint at(k * step, k * step);
        if (std::find(taken.begin(), taken.end(), at) == taken.end()) {
            return at;
        }
    }
    const int k = static_cast<int>(taken.size()) % steps;
    return {k * step, k * step};
}

const QWidget* callingWindow(const QWidget* caller) {
    for (const QWidget* w = caller; w; w = w->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow*>(w) || w->isWindow()) {
            return w;
        }
    }
    return nullptr;
}

QPoint placementOrigin(const QWidget* caller) {
    for (const QWidget* w = caller; w; w = w->parentWidget()) {
        const auto* area = qobject_cast<const QMdiArea*>(w);
        if (!area && !w->parentWidget()) {
            // The frame itself, calling from its menu.
            area = w->findChild<const QMdiArea*>();
        }
        if (area) {
            return area->viewport()->mapToGlobal(QPoint(0, 0));
        }
    }
    return {};
}

const QWidget* workingWindow(const QWidget* parent) {
    const QWidget* focus = QApplication::focusWidget();
    if (parent && focus && focus->window() == parent->window()) {
        return callingWindow(focus);
    }
    const QWidget* calling = callingWindow(parent);
    // No focus in the frame: the child window that holds it was disabled for a run, which
    // takes the focus away. It is still the frame's current child window.
    if (calling && calling->isWindow() && (!focus || focus->window() != calling)) {
        if (const auto* area = calling->findChild<const QMdiArea*>()) {
            if (const QMdiSubWindow* current = area->currentSubWindow();
                current && current->isVisible()) {
                return current;
            }
        }
    }
    return calling;
}

void centreOn(QWidget& window, const QWidget& caller) {
    // A top-level window's own geometry: the window system translates the corner of one that
    // has only just been shown (a progress window a run opened a moment ago) as if it stood
    // at the screen's corner.
    const QRect over = caller.isWindow() ? caller.frameGeometry()
                                         : QRect(caller.mapToGlobal(QPoint(0, 0)), caller.size());
    QRect placed(QPoint(0, 0), window.frameGeometry().size());
    placed.moveCenter(over.center());
    const QScreen* screen = caller.screen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        placed.moveRight(std::min(placed.right(), room.right()));
        placed.moveBottom(std::min(placed.bottom(), room.bottom()));
        placed.moveLeft(std::max(placed.left(), room.left()));
        placed.moveTop(std::max(placed.top(), room.top()));
    }
    window.move(placed.topLeft());
}

} // namespace korvelan::ui
