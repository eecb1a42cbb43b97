// TavrelUI.OmbrixDesktopMenubar, the newer interface's menu bar: the
// framework's menu bar item, menus appended in order. It adds no members.
#pragma once

#include "fw/menu.h"

namespace TavrelUI {

class OmbrixDesktopMenubar : public fw::MenuItem {
 public:
  OmbrixDesktopMenubar() : fw::MenuItem("OmbrixDesktopMenubar") {}
};

}  // namespace TavrelUI
