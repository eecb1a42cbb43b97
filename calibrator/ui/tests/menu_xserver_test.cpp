// The pop-up menu on a private X server (Qt's xcb platform on Xvfb, also
// under a window manager): the open menu lies under its control on the
// server, and Escape closes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "fw/ui_testing.h"
#include "fw/xvfb.h"
#include "sim/sim.h"
#include "toolkit/window.h"
#include "ui/menu_window.h"
#include "ui/popup_menu.h"

namespace TavrelUI {
namespace {

constexpr const char* kOneDisplay = R"({
  "displays": [ { "id": 1, "main": true, "connector": "SIM-1",
                  "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 } } ]
})";

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new fw::testing::XServerEnvironment(1280, 800, [] {
      sim::UseDescription(sim::ParseDescription(kOneDisplay, "one-display.json", "/tmp"));
      fw::testing::StartApplication();
    }));

class MenusWindow : public OmbrixWindow {
 public:
  MenusWindow() {
    SetKind(fw::WindowKind::Document);
    menu = &Add<OmbrixPopupMenu>("menu", 50, 60, 200, 30);
    for (const char* text : {"Native", "D50", "D65"}) menu->AddItem(std::make_shared<OmbrixPopupMenuItem>(text));
  }
  OmbrixPopupMenu* menu = nullptr;
};

class MenuOnXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fw::testing::XServerEnvironment::Running()) GTEST_SKIP() << "Xvfb could not be started";
  }
  void TearDown() override { fw::testing::CloseAllWindows(); }
};

TEST_F(MenuOnXServer, TheOpenMenuLiesUnderItsControlAndEscapeClosesIt) {
  auto window = fw::NewWindow<MenusWindow>();
  window->SetBounds(fw::Rect{300, 200, 500, 300});
  window->Show();
  ASSERT_TRUE(fw::testing::ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*window).viewable; }));
  OmbrixPopupMenu& menu = *window->menu;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    fw::testing::Click(menu);
    ASSERT_TRUE(menu.IsMenuOpen());
    GraffitiMenuWindow& box = *menu.MenuWindow();
    // Slid open and shown by the server.
    ASSERT_TRUE(fw::testing::ProcessEventsUntil([&] {
      const sim_testing::ServerPlace p = fw::testing::OnTheXServer(box);
      return p.viewable && p.height == 3 * OmbrixPopupMenu::kRowHeight;
    }));
    const sim_testing::ServerPlace owner = fw::testing::OnTheXServer(*window);
    const sim_testing::ServerPlace open = fw::testing::OnTheXServer(box);
    EXPECT_EQ(open.x - owner.x, 50) << "under the control, not where the window manager would put it";
    EXPECT_EQ(open.y - owner.y, 60 + 30);
    EXPECT_EQ(box.Bounds().left, 300 + 50);
    EXPECT_EQ(box.Bounds().top, 200 + 60 + 30);
    fw::testing::PressKey(box, "\x1b");
    EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return !menu.IsMenuOpen() && !box.Visible(); }))
        << "Escape closes the menu";
    EXPECT_TRUE(
        fw::testing::ProcessEventsUntil([&] { return !fw::testing::OnTheXServer(box).viewable; }));
    // A press within 100 ms of the close is refused; the next round waits.
    fw::testing::ProcessEventsUntil([] { return false; }, 0.2);
  }
}

}  // namespace
}  // namespace TavrelUI
