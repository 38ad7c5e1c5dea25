// The frame's menu as data: every menu, item and separator in display order with its
// identifier, the menu number of the right that governs it, and the procedure it starts;
// and which items a user sees.
#pragma once

#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace korvelan::app {

enum class MenuKind {
    Menu,      // a menu of the menu bar (holds items)
    Item,      // a command: in a menu, or on the menu bar itself
    Separator, // a line between items of a menu
};

struct MenuEntry {
    MenuKind kind;
    int id;                     // negative; the item's identifier
    int parent;                 // identifier of the menu that holds it; 0 for the menu bar
    std::string_view text;      // as shown, '&' marking the mnemonic; empty for separators
    double menuNumber;          // the governing right's menu number, -id; 0 for none
    bool hidden;                // hidden in the window's definition: never shown
    bool masterOnly;            // shown to master users only
    std::string_view procedure; // started on a new Thread when chosen; empty for none
    std::string_view argument;  // the procedure's one argument; empty for none
};

// The whole menu, in display order.
std::span<const MenuEntry> mainMenu();
// The entry of an identifier; nullptr when there is none.
const MenuEntry* findMenuEntry(int id);

// The text of the first visible item that starts the procedure, without its mnemonic mark;
// empty when no item starts it.
std::string menuItemText(std::string_view procedure);

// "Çı&kış": closes the frame.
inline constexpr int ExitItem = -3922;

// The identifiers of the entries a user does not see: those hidden in the definition and,
// for a user who is not master, those whose menu number mayShow denies and the master-only
// ones. (A hidden menu hides its items with it; they are not listed for that.)
std::set<int> hiddenMenuEntries(bool master, const std::function<bool(double menuNumber)>& mayShow);

} // namespace korvelan::app
