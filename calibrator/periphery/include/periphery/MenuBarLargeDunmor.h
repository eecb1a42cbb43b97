// The classic large menu bar: File, Tools and Help with their items in their
// order, each item named as the menu handlers know it. The shortcuts are
// written in the framework's form ("Cmd" is the Ctrl key). Start-up builds
// one of the three classic bars, as "programMode" says, and adjusts it (the
// utility launcher, the Help item texts); its menus are found by name.
#pragma once

#include "fw/menu.h"

// A new bar: "FileMenu" ("MenuItemSaveTargetAs" Cmd+S, "UntitledSeparator5",
// "MenuItemPreferences" Cmd+,, "MenuItemRenameDisplay", "UntitledItem",
// "FileQuit" Cmd+Q), "MenuTools" ("MenuItemCurves", "MenuItemInformation",
// "MenuItemColorimeter", "MenuItemHistory", "UntitledSeparator0",
// "MenuItemEditCurves"), "MenuHelp" ("MenuItemHelp", "MenuItemWhatsNew",
// "MenuItemVideoHelp", and "MenuItemAbout" and "MenuItemSoftwareUpdate" for
// the application menu). Each menu is built by the operation of its name,
// in that order.
class MenuBarLargeDunmor : public fw::MenuItem {
 public:
  MenuBarLargeDunmor();
  void FileMenu();
  void MenuTools();
  void MenuHelp();
};
