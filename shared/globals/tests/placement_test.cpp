// The placement routines on two virtual displays: the main one left of and
// below the other, at a negative origin.
#include "globals/Placement.h"

#include <gtest/gtest.h>

#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "sim/sim.h"
#include "globals/Globals.h"
#include "startup_env.h"

namespace {

using startup_test::StartupTest;

// Display 1: 0, 0, 2560 × 1440. Display 2 (main): -1512, 200, 1512 × 982.
class PlacementTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // Each display is given as id, left, top, width, height and whether it is the main one. They
    // must be in place before StartUp, since the tests look them up in the state it leaves.
    dir_ = startup_test::UseWorld({{1, 0, 0, 2560, 1440, false}, {2, -1512, 200, 1512, 982, true}});
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a program
    // that did not start.
    ASSERT_TRUE(StartUp());
  }
  std::shared_ptr<fw::Window> Window() {
    auto w = fw::NewWindow<fw::Window>();
    w->SetBounds(fw::Rect{10, 10, 600, 300});
    return w;
  }
  // Walks the tracker until gGamma belongs to the wanted display and leaves that one selected.
  // Selecting alone is not enough: RefreshGammaObject must follow before the handle is read. FAIL
  // ends this helper but not the calling test.
  static void MakeCurrentDisplay(uint32_t id) {
    for (int64_t i = 0; i < Globals::gGammaTracker.GetCount(); ++i) {
      Globals::gGammaTracker.SetCurrentGammaObject(i);
      Globals::RefreshGammaObject();
      if (Globals::gGamma.GetMonitorHandle() == id) return;
    }
    FAIL() << "no display " << id;
  }
};

struct Expected {
  int64_t mode;
  fw::Rect bounds;
  bool fullScreen = false;
};

// Must equal the bounds that Window() sets, or a routine that moves nothing would look as if it
// had moved the window.
const fw::Rect kUnmoved{10, 10, 600, 300};

TEST_F(PlacementTest, ModeTableOnTheMainDisplayAtANegativeOrigin) {
  // The window leaves 912 × 682 free on display 2. Centring adds half of that: -1512 + 456 = -1056
  // and 200 + 341 = 541. Mode 2 adds an eighth, 114 and 85.25, with the fraction dropped.
  const Expected byId[] = {
      {0, kUnmoved},
      {1, {-1056, 541, 600, 300}},
      {2, {-1398, 285, 600, 300}},
      {3, {-714, 796, 600, 300}},
      {4, {-1512, 200, 1512, 982}, true},
      {5, {-600, 225, 600, 300}},
      {6, {-1398, 285, 600, 300}},
      {7, {-1512, 200, 600, 300}},
      {8, {-1056, 541, 600, 300}},
      {9, {-1512, 200, 600, 300}},
  };
  // Differs from the table above in modes 7 and 9, where a desktop window stays where it is.
  const Expected desktop[] = {
      {0, kUnmoved}, {1, {-1056, 541, 600, 300}}, {4, {-1512, 200, 1512, 982}, true}, {6, {-1398, 285, 600, 300}},
      {7, kUnmoved}, {8, {-1056, 541, 600, 300}}, {9, kUnmoved},
  };
  // Matters to the third routine alone, as the other two are given the display's id.
  MakeCurrentDisplay(2);
  const Expected current[] = {
      {0, kUnmoved},
      {1, {-1056, 541, 600, 300}},
      {2, kUnmoved},
      {3, {-600, 882, 600, 300}},
      {4, kUnmoved},
      {5, {-600, 225, 600, 300}},
      {6, {-1398, 285, 600, 300}},  // at least 45 from the main display's corner: it stays there
      {7, {-1512, 882, 600, 300}},
      {8, kUnmoved},
      {9, kUnmoved},
  };
  struct Routine {
    const char* name;
    const Expected* rows;
    size_t count;
    // The lambdas capture nothing and so convert to this one pointer type, which hides that the
    // current-device routine takes no id.
    void (*place)(fw::Window*, int64_t);
  } routines[] = {
      {"this device", byId, std::size(byId), [](fw::Window* w, int64_t m) { Utils::PositionWindowOnThisDevice(w, 2, m); }},
      {"desktop window", desktop, std::size(desktop),
       [](fw::Window* w, int64_t m) { Utils::PositionDesktopWindowOnThisDevice(w, 2, m); }},
      {"current device", current, std::size(current),
       [](fw::Window* w, int64_t m) { Utils::PositionWindowOnCurrentDevice(w, m); }},
  };
  for (const Routine& r : routines) {
    for (size_t i = 0; i < r.count; ++i) {
      SCOPED_TRACE(std::string(r.name) + " mode " + std::to_string(r.rows[i].mode));
      // A new window for each row, because pulling inside (mode 5) depends on where the window was
      // before.
      auto w = Window();
      r.place(w.get(), r.rows[i].mode);
      EXPECT_EQ(w->Bounds(), r.rows[i].bounds);
      EXPECT_EQ(w->FullScreen(), r.rows[i].fullScreen);
      // The flag has to be down again after every call, also when the mode moved nothing.
      EXPECT_FALSE(Utils::gPositioning);
      w->Close();
    }
  }
}

TEST_F(PlacementTest, DisplaysAreFoundByTheirId) {
  struct Case {
    uint32_t id;
    fw::Rect centred;
  } cases[] = {
      {1, {980, 570, 600, 300}},
      {2, {-1056, 541, 600, 300}},
      {0, {-1056, 541, 600, 300}},  // the main screen
      {7, kUnmoved},                // no such display
  };
  for (const Case& c : cases) {
    auto w = Window();
    Utils::PositionWindowOnThisDevice(w.get(), c.id, 1);
    EXPECT_EQ(w->Bounds(), c.centred) << c.id;
    EXPECT_FALSE(Utils::gPositioning);
  }
  MakeCurrentDisplay(1);
  auto w = Window();
  // An eighth of the free width, 1960 / 8 = 245, already lies right of the main display's minimum
  // of -1512 + 45, so the left value is kept and just the top is raised to the limit.
  Utils::PositionWindowOnCurrentDevice(w.get(), 6);
  // Display 1's top lies above the main display's: 45 below the main's top.
  EXPECT_EQ(w->Bounds(), (fw::Rect{245, 245, 600, 300}));
}

// A display of the list that was unplugged: the window is placed on the
// main screen as for display 0, inside its work area;
// an id of no display still moves nothing.
TEST_F(PlacementTest, AWindowForADisplayThatWentIsPlacedOnTheMainScreen) {
  ASSERT_TRUE(sim::RemoveDisplay(1));
  // Lets the program take in the removal before a window is placed; id 1 is then a display it once
  // knew, unlike id 7 below.
  fw::testing::ProcessEvents();
  auto w = Window();
  Utils::PositionWindowOnThisDevice(w.get(), 1, 1);
  EXPECT_EQ(w->Bounds(), (fw::Rect{-1056, 541, 600, 300}));
  w->Show();
  const fw::Rect area = fw::ScreenAt(0).available;
  const fw::Rect frame = w->ShownBounds();
  EXPECT_GE(frame.left, area.left);
  EXPECT_GE(frame.top, area.top);
  EXPECT_LE(frame.left + frame.width, area.left + area.width);
  EXPECT_LE(frame.top + frame.height, area.top + area.height);
  w->Close();
  auto other = Window();
  Utils::PositionWindowOnThisDevice(other.get(), 7, 1);
  EXPECT_EQ(other->Bounds(), kUnmoved);
}

TEST_F(PlacementTest, NoWindowOrNoDisplayObjectMovesNothing) {
  Utils::PositionWindowOnThisDevice(nullptr, 1, 1);
  EXPECT_FALSE(Utils::gPositioning);
  // Replaces the current display's object with a default-made one that has no display behind it.
  Globals::gGamma = plugins::Lumtra();
  auto w = Window();
  Utils::PositionWindowOnCurrentDevice(w.get(), 1);
  EXPECT_EQ(w->Bounds(), kUnmoved);
  EXPECT_FALSE(Utils::gPositioning);
}

TEST_F(PlacementTest, CentringOverTheWizardWindow) {
  auto w = Window();
  Utils::PositionWindowOnCurrentDevice(w.get());  // the wizard window is not open
  EXPECT_EQ(w->Bounds(), kUnmoved);
  auto wizard = fw::NewWindow<fw::Window>();
  // The odd width makes the centred left end in a half, which shows that it is cut to 200 and not
  // rounded up. The top comes out even: 50 + 300 / 2 = 200.
  wizard->SetBounds(fw::Rect{100, 50, 801, 600});
  app_.wizard = wizard.get();
  Utils::PositionWindowOnCurrentDevice(w.get());
  EXPECT_EQ(w->Bounds(), (fw::Rect{200, 200, 600, 300}));  // 100 + 201 / 2 = 200.5
  EXPECT_FALSE(Utils::gPositioning);
}

TEST_F(PlacementTest, TopLeftCornerOnADisplay) {
  struct Case {
    int left, top;
    uint32_t id;
    bool on;
  } cases[] = {
      {2560, 700, 1, true},    // the rectangle's right value counts as inside
      {0, 1440, 1, true},
      {-1, 700, 1, false},     // one point left of the display
      {-1512, 200, 2, true},
      {-1513, 500, 2, false},
      {100, 100, 9, false},    // no such display: an empty rectangle at 0, 0
  };
  // Just the corner counts: at (2560, 700) the whole 800-point width lies off display 1, and the
  // answer is still true.
  for (const Case& c : cases) {
    auto w = fw::NewWindow<fw::Window>();
    w->SetBounds(fw::Rect{c.left, c.top, 800, 600});
    EXPECT_EQ(Utils::WindowIsOnThisDevice(*w, c.id), c.on) << c.left << "," << c.top << " on " << c.id;
  }
}

}  // namespace
