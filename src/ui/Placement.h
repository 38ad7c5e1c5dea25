// Window position and list zoom in the settings file: every window keeps its position under
// a section named after its procedure ("Maximize", "Minimize", "XPos", "YPos", "Width",
// "Height"), every list its font zoom under a key such as "sz::Browse:1_Zoom".
#pragma once

#include <optional>
#include <string_view>

class QMargins;
class QMdiArea;
class QPoint;
class QRect;
class QSize;
class QWidget;

namespace korvelan::ini {
class Settings;
}

namespace korvelan::ui {

// The list-zoom keys: the first list of a window, a second one, and the plain lists.
inline constexpr std::string_view BrowseZoom1 = "sz::Browse:1_Zoom";
inline constexpr std::string_view BrowseZoom2 = "sz::Browse:2_Zoom";
inline constexpr std::string_view ListZoom = "sz::List_Zoom";
inline constexpr std::string_view ListZoom2 = "sz::List:2_Zoom";

// A window's position: its frame's top-left corner and its client size in pixels.
struct Placement {
    bool maximized = false;
    bool minimized = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Placement&) const = default;
};

// The placement stored under section; none when an entry is absent or not a whole number
// (a window that was never saved keeps the size its layout gives it).
std::optional<Placement> readPlacement(const ini::Settings& settings, std::string_view section);
void writePlacement(ini::Settings& settings, std::string_view section, const Placement& p);

// A list's zoom: the font size change in points, 0 for none; none when absent.
std::optional<int> readZoom(const ini::Settings& settings, std::string_view section,
                            std::string_view key);
void writeZoom(ini::Settings& settings, std::string_view section, std::string_view key, int zoom);

// The placement of a window (the frame window of an MDI child when it has one), and its
// restore; a position that lies on no screen is not restored, only the size. Both keep the
// window whole within its room (a top-level window's screen, a child window's frame area),
// so no window is saved or placed where part of it cannot be seen.
Placement placementOf(const QWidget& window);
void applyPlacement(QWidget& window, const Placement& p);

// A rectangle moved, and made smaller where it must, so that it lies whole within room.
QRect keptWithin(const QRect& rect, const QRect& room);
// What a top-level window's frame (title bar and borders) adds around its client area: as
// the window system drew it once the window is shown, a fair guess before that.
QMargins windowFrame(const QWidget& window);
// The client size a top-level window may take on its screen, its frame included.
QSize roomOnScreen(const QWidget& window);

// Whether a saved placement is used: its top-left corner lies inside the room the window
// opens in (a screen's available area; for a child window its frame's area).
bool placementOnScreen(const Placement& p);
bool placementInside(const Placement& p, const QRect& room);

// A first size: the size a window asks for, kept within the room it opens in.
QSize fittedSize(const QSize& wanted, const QSize& room);

// Where a new child window of area opens: the first step of a cascade from the area's
// top-left corner that no other child window stands on, the whole window within the area
// as far as it fits.
QPoint cascadePosition(const QMdiArea& area, const QWidget& child);

// Moves a top-level window so that it stands centred on the caller (a window or a child
// window of the frame), kept on the caller's screen.
void centreOn(QWidget& window, const QWidget& caller);
// The window a called procedure stands over: the child window of the frame or the top-level
// window that holds caller.
const QWidget* callingWindow(const QWidget* caller);
// Where the saved position of a called window is counted from: the top-left corner of the
// frame's area when the window is called from within the frame, as a child window's is, so
// that one procedure opened either way keeps one place inside the frame; the screen's corner
// otherwise.
QPoint placementOrigin(const QWidget* caller);

// The window a message or progress window asked for from parent speaks for: the one the user
// works in (holding the focus) when it lies in parent's window, as a child window of the frame
// does; the frame's current child window when the frame holds no focus (a run disabled it);
// else the one that holds parent.
const QWidget* workingWindow(const QWidget* parent);

} // namespace korvelan::ui
