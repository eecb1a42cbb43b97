// The pop-up menu on a private X server (Qt's xcb platform on Xvfb, also
// under a window manager): the open menu lies under its control on the
// server, and Escape closes it; on a display larger than the server's
// screen, where the window is pushed onto the screen and a window manager
// puts it elsewhere than asked, the menu still opens under its control, and
// the window brought back after a box stands where it stood.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <memory>
#include <string>

#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "fw/xvfb.h"
#include "sim/sim.h"
#include "sim_testing/xvfb.h"
#include "toolkit/window.h"
#include "ui/menu_window.h"
#include "ui/popup_menu.h"

namespace TavrelUI {
namespace {

constexpr const char* kOneDisplay = R"({
  "displays": [ { "id": 1, "main": true, "connector": "SIM-1",
                  "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 } } ]
})";

// The display of the virtual hardware's one-display.json, larger than the
// server's 1280 x 800 screen.
constexpr const char* kLargerDisplay = R"({
  "displays": [ { "id": 1, "main": true, "connector": "SIM-1",
                  "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 } } ]
})";

void UseDescription(const char* text) { sim::UseDescription(sim::ParseDescription(text, "one-display.json", "/tmp")); }

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new fw::testing::XServerEnvironment(1280, 800, [] {
      UseDescription(kOneDisplay);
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
  void TearDown() override {
    fw::testing::CloseAllWindows();
    UseDescription(kOneDisplay);
  }
};

// Opens the menu (a press soon after its close is refused: pressed again
// until it opens) and waits until it has slid open on the server.
GraffitiMenuWindow& OpenMenu(OmbrixPopupMenu& menu) {
  EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] {
    if (!menu.IsMenuOpen()) fw::testing::Click(menu);
    return menu.IsMenuOpen();
  }, 5));
  GraffitiMenuWindow& box = *menu.MenuWindow();
  EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] {
    const sim_testing::ServerPlace p = fw::testing::OnTheXServer(box);
    return p.viewable && p.height == 3 * OmbrixPopupMenu::kRowHeight;
  }));
  return box;
}

void CloseMenu(OmbrixPopupMenu& menu, GraffitiMenuWindow& box) {
  fw::testing::PressKey(box, "\x1b");
  EXPECT_TRUE(fw::testing::ProcessEventsUntil(
      [&] { return !menu.IsMenuOpen() && !fw::testing::OnTheXServer(box).viewable; }));
}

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


// The window's top-left corner on the server, and whether the program's
// idea of its place agrees: its desktop place moved as its frame was.
struct Stood {
  int x, y;
  fw::Rect bounds;
  bool operator==(const Stood&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Stood& s) {
    return out << "(" << s.x << ", " << s.y << ") on the server, (" << s.bounds.left << ", " << s.bounds.top
               << ") on the desktop";
  }
};
Stood WhereItStands(const fw::Window& w) {
  const sim_testing::ServerPlace p = fw::testing::OnTheXServer(w);
  return Stood{p.x, p.y, w.Bounds()};
}

TEST_F(MenuOnXServer, OnADisplayLargerThanTheScreenTheMenuOpensWhereTheWindowStandsAndABoxMovesNothing) {
  UseDescription(kLargerDisplay);
  ASSERT_TRUE(fw::testing::ProcessEventsUntil([] { return fw::ScreenForDisplayOrMain(1).bounds.width == 1920; }));
  auto window = fw::NewWindow<MenusWindow>();
  // Centred on the display, as the main window of the calibrator places
  // itself: as wide as the screen, so pushed onto it, where a window
  // manager's frame does not fit either.
  window->SetBounds(fw::Rect{320, 145, 1280, 790});
  window->Show();
  ASSERT_TRUE(fw::testing::ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*window).viewable; }));
  // A window manager puts the window in its own time; the program follows.
  ASSERT_TRUE(fw::testing::ProcessEventsUntil([&] {
    const sim_testing::ServerPlace p = fw::testing::OnTheXServer(*window);
    const fw::Rect shown = window->ShownBounds();
    return p.x == shown.left && p.y == shown.top - window->MenuBarHeight();
  }));
  // The window manager puts it elsewhere (clear of a panel at the top);
  // the program follows.
  const fw::Rect asked = window->Bounds();
  sim_testing::PlaceLikeAWindowManager(std::getenv("DISPLAY"), fw::testing::XWindowId(*window), 0, 13);
  ASSERT_TRUE(fw::testing::ProcessEventsUntil([&] {
    const sim_testing::ServerPlace p = fw::testing::OnTheXServer(*window);
    return p.x == 0 && p.y == 13 && window->Bounds() != asked;
  }));
  OmbrixPopupMenu& menu = *window->menu;
  const auto opensUnderItsControl = [&] {
    GraffitiMenuWindow& box = OpenMenu(menu);
    const sim_testing::ServerPlace owner = fw::testing::OnTheXServer(*window);
    const sim_testing::ServerPlace open = fw::testing::OnTheXServer(box);
    EXPECT_EQ(open.x - owner.x, 50) << "under the control, where the window stands";
    EXPECT_EQ(open.y - owner.y, window->MenuBarHeight() + 60 + 30);
    CloseMenu(menu, box);
  };
  const Stood stood = WhereItStands(*window);
  opensUnderItsControl();
  EXPECT_EQ(WhereItStands(*window), stood) << "its menu moves the window";

  struct Case {
    const char* what;
    bool displayGone;  // the display unplugged while the box shows, attached again after
  };
  for (const Case& c : {Case{"a box", false}, Case{"a box while the display is gone", true}}) {
    SCOPED_TRACE(c.what);
    window->Hide();
    if (c.displayGone) {
      ASSERT_TRUE(sim::RemoveDisplay(1));
      ASSERT_TRUE(fw::testing::ProcessEventsUntil([] { return fw::Screens().empty(); }));
    }
    auto box = fw::NewWindow<OmbrixWindow>();
    box->SetKind(fw::WindowKind::MovableModal);
    box->SetBounds(fw::Rect{700, 400, 420, 160});
    fw::testing::QueueModalStep([](fw::Window& shown) {
      fw::testing::ProcessEventsUntil([&] { return fw::testing::OnTheXServer(shown).viewable; });
      shown.Close();
    });
    box->ShowModal();
    window->Show();
    ASSERT_TRUE(fw::testing::ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*window).viewable; }));
    EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return WhereItStands(*window) == stood; }, 5))
        << "brought back at " << WhereItStands(*window) << " instead of " << stood;
    if (c.displayGone) {
      ASSERT_TRUE(sim::AttachDisplay(1));
      ASSERT_TRUE(fw::testing::ProcessEventsUntil([] { return !fw::Screens().empty(); }));
      fw::testing::ProcessEvents();
      EXPECT_EQ(WhereItStands(*window), stood) << "the display back";
    }
    opensUnderItsControl();
  }
}

}  // namespace
}  // namespace TavrelUI
