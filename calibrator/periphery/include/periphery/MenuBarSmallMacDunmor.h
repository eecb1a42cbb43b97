// The classic small menu bar: Go and Help (see MenuBarLargeDunmor.h).
#pragma once

#include "fw/menu.h"

// A new bar: "MenuGo" ("MenuItemGoFullCalibration", "UntitledSeparator3",
// "MenuItemPreferences" Cmd+,, "MenuItemRenameDisplay") and the Help menu of
// the large bar.
fw::MenuItem MenuBarSmallMacDunmor();
