/*
 * Sets up a window with one pop-up menu placed directly and one two containers deep, on a
 * simulated desktop with two displays. MakeWindow supplies that window, and the helpers position
 * it, fill menus and read where a drop-down landed.
 */
#include "menu_env.h"

#include "fw/ui_testing.h"

namespace menu_env {
namespace {

// The insets give the available areas in the header: 1280 - 30 = 1250 by 800 - 25 - 75 = 700, and
// 560 - 25 - 35 = 500 high for the second.
constexpr const char* kDescription = R"({
  "displays": [
    { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
      "workArea": { "top": 25, "bottom": 75, "right": 30 } },
    { "id": 2, "connector": "SIM-2", "bounds": { "x": 1280, "y": 0, "width": 1024, "height": 560 },
      "workArea": { "top": 25, "bottom": 35 } }
  ]
})";

class Inner : public fw::ContainerControl {
 public:
  Inner() { menu = &Add<TavrelUI::OmbrixPopupMenu>("inner", 5, 10, 200, 30); }
  TavrelUI::OmbrixPopupMenu* menu;
};

}  // namespace

Nest::Nest() { inner = Add<Inner>("middle", 15, 20, 240, 60).menu; }

MenusWindow::MenusWindow() {
  menu = &Add<TavrelUI::OmbrixPopupMenu>("menu", 50, 50, 200, 30);
  menu->onSelectionChanged = [this] {
    log.push_back("changed " + (menu->SelectedItem() ? menu->SelectedItem()->Text() : std::string("none")));
  };
  // The nested menu lies at 40 + 15 + 5 = 60, 200 + 20 + 10 = 230 in the window.
  nest = &Add<Nest>("nest", 40, 200, 300, 100);
}

std::string MenuTest::Displays() const { return kDescription; }

void MenuTest::SetUp() { ControlsTest::SetUp(); }

void MenuTest::TearDown() { ControlsTest::TearDown(); }

std::shared_ptr<TavrelUI::OmbrixWindow> MenuTest::MakeWindow() { return fw::NewWindow<MenusWindow>(); }

void MenuTest::ShowAt(fw::Rect bounds) {
  window->SetBounds(bounds);
  Show();
}

void MenuTest::Fill(TavrelUI::OmbrixPopupMenu& menu, int n) {
  for (int i = 0; i < n; ++i) menu.AddItem(std::make_shared<TavrelUI::OmbrixPopupMenuItem>("Item " + std::to_string(i)));
}

fw::Rect MenuTest::Placed(TavrelUI::OmbrixPopupMenu& menu) { return menu.MenuWindow()->Bounds(); }

}  // namespace menu_env
