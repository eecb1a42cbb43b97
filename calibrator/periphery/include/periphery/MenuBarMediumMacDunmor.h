// The classic medium menu bar: File and Help (see MenuBarLargeDunmor.h).
#pragma once

#include "fw/menu.h"

// A new bar: "FileMenu" ("MenuItemPreferences" Cmd+,,
// "MenuItemRenameDisplay", "UntitledSeparator", "FileQuit" Cmd+Q) and the
// Help menu of the large bar, each built by the operation of its name.
class MenuBarMediumMacDunmor : public fw::MenuItem {
 public:
  MenuBarMediumMacDunmor();
  void FileMenu();
  void MenuHelp();
};
