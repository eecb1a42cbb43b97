// The classic small menu bar: Go and Help (see MenuBarLargeDunmor.h).
#pragma once

#include "fw/menu.h"

// A new bar: "MenuGo" ("MenuItemGoFullCalibration", "UntitledSeparator3",
// "MenuItemPreferences" Cmd+,, "MenuItemRenameDisplay") and the Help menu of
// the large bar, each built by the operation of its name.
class MenuBarSmallMacDunmor : public fw::MenuItem {
 public:
  MenuBarSmallMacDunmor();
  void MenuGo();
  void MenuHelp();
};
