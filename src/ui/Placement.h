// Window position and list zoom in the settings file: every window keeps its position under
// a section named after its procedure ("Maximize", "Minimize", "XPos", "YPos", "Width",
// "Height"), every list its font zoom under a key such as "sz::Browse:1_Zoom".
#pragma once

#include <optional>
#include <string_view>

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
// restore; a position that lies on no screen is not restored, only the size.
Placement placementOf(const QWidget& window);
void applyPlacement(QWidget& window, const Placement& p);

} // namespace korvelan::ui
