// What the three classic menu bars share: named separators and the Help
// menu, the same in every set.
#pragma once

#include <string>

#include "fw/menu.h"

namespace classic_menus {

// A separator found by its own name.
inline fw::MenuItem Separator(const std::string& name) { return fw::MenuItem(name, "-"); }

// "MenuHelp": Help, What's New, the introduction video, and About and
// Software Update for the application menu.
fw::MenuItem MenuHelp();

// The preferences item (Cmd+, in the application menu) and Rename Display.
fw::MenuItem MenuItemPreferences();
fw::MenuItem MenuItemRenameDisplay();

}  // namespace classic_menus
