// What the tests of the menu window and the pop-up menu share: two displays
// side by side with panels along their edges (work-area insets), and a
// window that holds pop-up menus, directly and inside nested containers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls_env.h"
#include "fw/controls.h"
#include "fw/geometry.h"
#include "ui/popup_menu.h"
#include "toolkit/window.h"

namespace menu_env {

// The first display: 0, 0, 1280 x 800, panels 25 at the top, 75 at the
// bottom and 30 at the right. The second, right of it: 1280, 0,
// 1024 x 560, panels 25 at the top and 35 at the bottom.
inline constexpr fw::Rect kFirstAvailable{0, 25, 1250, 700};
inline constexpr fw::Rect kSecondAvailable{1280, 25, 1024, 500};

// A container holding one container holding the control `inner`.
class Nest : public fw::ContainerControl {
 public:
  Nest();
  TavrelUI::OmbrixPopupMenu* inner = nullptr;
};

class MenusWindow : public TavrelUI::OmbrixWindow {
 public:
  MenusWindow();
  TavrelUI::OmbrixPopupMenu* menu = nullptr;  // at 50, 50, 200 x 30
  Nest* nest = nullptr;                       // at 40, 200; its inner one at 15 + 5, 20 + 10
  std::vector<std::string> log;               // "changed <text>" per SelectionChanged
};

class MenuTest : public controls_env::ControlsTest {
 protected:
  // The two displays with panels.
  std::string Displays() const override;
  void SetUp() override;
  void TearDown() override;
  std::shared_ptr<TavrelUI::OmbrixWindow> MakeWindow() override;
  MenusWindow& Menus() const { return static_cast<MenusWindow&>(*window); }
  // Puts the window at `bounds` of the desktop and shows it.
  void ShowAt(fw::Rect bounds);
  // Fills the menu with items "Item 0" ... "Item n-1".
  static void Fill(TavrelUI::OmbrixPopupMenu& menu, int n);
  // The menu window's rectangle on the desktop.
  static fw::Rect Placed(TavrelUI::OmbrixPopupMenu& menu);
};

}  // namespace menu_env
