// Windows placed on the display under analysis: a main screen of 800 × 600
// at (0, 0) and a second one of 640 × 480 at (800, 0).
#include <gtest/gtest.h>

#include "fw/window.h"
#include "globals/Placement.h"
#include "test_world/world.h"

namespace {

constexpr const char* kScreens = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 800, "height": 600 },
    "edid": { "vendor": "TVR", "product": 1, "serial": 1, "name": "Main" } },
  { "id": 2, "connector": "SIM-2", "bounds": { "x": 800, "y": 0, "width": 640, "height": 480 },
    "edid": { "vendor": "TVR", "product": 2, "serial": 2, "name": "Second" } }
] })";

class AnalysisPlacement : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = kScreens}; }
  // The default left and top are odd values that no placement code gives, so a window that was not
  // moved is easy to tell.
  static std::shared_ptr<fw::Window> Window(fw::Rect bounds = {5, 7, 400, 300}) {
    auto w = fw::NewWindow<fw::Window>();
    w->SetBounds(bounds);
    return w;
  }
};

// The free space is 800 - 400 = 400 across and 600 - 300 = 300 down. Half of it gives 200, 150 for
// code 1; an eighth gives 50, 37 for code 2; seven eighths give 350, 262 for code 3, with
// fractions dropped. Code 0 leaves the window alone.
TEST_F(AnalysisPlacement, CodesOnTheMainScreen) {
  const struct {
    int64_t code;
    fw::Rect bounds;  // left, top, width, height
    bool fullScreen = false;
  } cases[] = {
      {0, {5, 7, 400, 300}},     {1, {200, 150, 400, 300}}, {8, {200, 150, 400, 300}},
      {2, {50, 37, 400, 300}},   {6, {50, 37, 400, 300}},   {3, {350, 262, 400, 300}},
      {4, {0, 0, 800, 600}, true}, {7, {0, 0, 400, 300}},   {9, {0, 0, 400, 300}},
      {-1, {0, 0, 400, 300}},
  };
  // Display 0 must give the same places as display 1, the main screen.
  for (uint32_t id : {0u, 1u}) {
    for (const auto& c : cases) {
      auto w = Window();
      Utils::PositionWindowOnThisDevice(w.get(), id, c.code);
      EXPECT_EQ(w->Bounds(), c.bounds) << "display " << id << " code " << c.code;
      EXPECT_EQ(w->FullScreen(), c.fullScreen) << "display " << id << " code " << c.code;
      w->Close();
    }
  }
}

// The top is held at 25 or lower down and the bottom at 600: a top of 400 becomes 600 - 300 = 300.
// A window 700 high cannot meet both, and the bottom wins with 600 - 700 = -100.
TEST_F(AnalysisPlacement, CodeFiveKeepsTheWindowInside) {
  const struct {
    fw::Rect from, to;
  } cases[] = {
      {{100, -40, 400, 300}, {100, 25, 400, 300}},
      {{100, 400, 400, 300}, {100, 300, 400, 300}},
      {{100, -40, 400, 700}, {100, -100, 400, 700}},  // (c) decides the top
      {{-30, 10, 400, 300}, {0, 10, 400, 300}},
      {{600, 10, 400, 300}, {400, 10, 400, 300}},
      {{100, 100, 400, 300}, {100, 100, 400, 300}},
  };
  for (const auto& c : cases) {
    auto w = Window(c.from);
    Utils::PositionWindowOnThisDevice(w.get(), 1, 5);
    EXPECT_EQ(w->Bounds(), c.to) << c.from.left << ", " << c.from.top;
    w->Close();
  }
}

TEST_F(AnalysisPlacement, TheSecondScreenWideWindowsAndUnknownDisplays) {
  auto w = Window();
  Utils::PositionWindowOnThisDevice(w.get(), 2, 1);
  // Centred on the second screen: 800 + (640 - 400) / 2 = 920 and (480 - 300) / 2 = 90.
  EXPECT_EQ(w->Bounds(), (fw::Rect{920, 90, 400, 300}));
  w->Close();

  auto wide = Window({5, 7, 961, 300});
  Utils::PositionWindowOnThisDevice(wide.get(), 1, 1);
  // (800 - 961) / 2 is -80.5.
  EXPECT_EQ(wide->Left(), -80) << "truncated toward zero, not -81";
  wide->Close();

  // No display has the id 77, so even code 4 must neither move the window nor make it full screen.
  for (int64_t code : {0, 1, 2, 3, 4, 5, 7}) {
    auto u = Window();
    Utils::PositionWindowOnThisDevice(u.get(), 77, code);
    EXPECT_EQ(u->Bounds(), (fw::Rect{5, 7, 400, 300})) << code;
    EXPECT_FALSE(u->FullScreen()) << code;
    u->Close();
  }
}

}  // namespace
