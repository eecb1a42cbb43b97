// The classic large menu bar: File, Tools and Help with their items in their
// order, each item named as the menu handlers know it. The shortcuts are
// written in the framework's form ("Cmd" is the Ctrl key). Start-up builds
// one bar and adjusts it (the utility launcher, the Help item texts); its
// menus are found by name.
#pragma once

#include "fw/menu.h"

// A new bar: "FileMenu" ("MenuItemSaveTargetAs" Cmd+S, a separator,
// "MenuItemPreferences" Cmd+,, "MenuItemRenameDisplay", a separator,
// "FileQuit" Cmd+Q), "MenuTools" ("MenuItemCurves", "MenuItemInformation",
// "MenuItemColorimeter", "MenuItemHistory", a separator,
// "MenuItemEditCurves"), "MenuHelp" ("MenuItemHelp", "MenuItemWhatsNew",
// "MenuItemVideoHelp", "MenuItemAbout", "MenuItemSoftwareUpdate").
fw::MenuItem MenuBarLargeDunmor();
