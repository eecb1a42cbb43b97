#include "globals/PlacementRules.h"

#include <gtest/gtest.h>

namespace {

using placement::Placement;
using placement::Rect;
using placement::Routine;

TEST(PlacementRules, ModeTableOfEachRoutine) {
  using P = Placement;
  struct Row {
    int64_t mode;
    P thisDevice, desktop, current;
  } rows[] = {
      {0, P::kNone, P::kNone, P::kNone},
      {1, P::kCentred, P::kCentred, P::kCentred},
      {2, P::kEighthTopLeft, P::kEighthTopLeft, P::kNone},
      {3, P::kEighthBottomRight, P::kEighthBottomRight, P::kFlushBottomRight},
      {4, P::kCover, P::kCover, P::kNone},
      {5, P::kPullInside, P::kPullInside, P::kPullInside},
      {6, P::kEighthTopLeft, P::kEighthTopLeft, P::kEighthTopLeftMin45},
      {7, P::kTopLeftCorner, P::kNone, P::kFlushBottomLeft},
      {8, P::kCentred, P::kCentred, P::kNone},
      {9, P::kTopLeftCorner, P::kNone, P::kNone},
      {-1, P::kTopLeftCorner, P::kNone, P::kNone},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(placement::PlacementFor(Routine::kThisDevice, r.mode), r.thisDevice) << r.mode;
    EXPECT_EQ(placement::PlacementFor(Routine::kDesktopThisDevice, r.mode), r.desktop) << r.mode;
    EXPECT_EQ(placement::PlacementFor(Routine::kCurrentDevice, r.mode), r.current) << r.mode;
  }
}

// A 600 × 300 window at (10, 10) placed on a screen left of and below the
// main one: left -1512, top 200, 1512 × 982 (free space 912 × 682).
TEST(PlacementRules, PositionsOnAScreenWithNegativeOrigin) {
  const Rect screen{-1512, 200, 1512, 982};
  const Rect window{10, 10, 600, 300};
  struct Case {
    Placement p;
    Rect expected;
    bool moved, fullScreen;
  } cases[] = {
      {Placement::kNone, window, false, false},
      {Placement::kCentred, {-1056, 541, 600, 300}, true, false},
      {Placement::kEighthTopLeft, {-1398, 285, 600, 300}, true, false},         // 200 + 85.25
      {Placement::kEighthBottomRight, {-714, 796, 600, 300}, true, false},      // 882 - 85.25
      {Placement::kCover, screen, true, true},
      {Placement::kTopLeftCorner, {-1512, 200, 600, 300}, true, false},
      {Placement::kFlushBottomRight, {-600, 882, 600, 300}, true, false},
      {Placement::kFlushBottomLeft, {-1512, 882, 600, 300}, true, false},
      {Placement::kEighthTopLeftMin45, {45, 285, 600, 300}, true, false},      // 45 is a desktop coordinate
      {Placement::kPullInside, {-600, 225, 600, 300}, true, false},
  };
  for (const Case& c : cases) {
    placement::Result r = placement::Place(c.p, screen, window);
    EXPECT_EQ(r.window, c.expected) << static_cast<int>(c.p);
    EXPECT_EQ(r.moved, c.moved) << static_cast<int>(c.p);
    EXPECT_EQ(r.fullScreen, c.fullScreen) << static_cast<int>(c.p);
  }
}

// "At least 45" counts from the main screen's top-left corner, wherever
// the main screen lies: a window for the main screen stays on it, one for a
// display left of or above it is pulled onto it.
TEST(PlacementRules, AtLeast45CountsFromTheMainScreensCorner) {
  const Rect window{10, 10, 600, 300};
  const Rect mainAtNegativeOrigin{-1512, 200, 1512, 982};
  struct Case {
    Rect screen, main, expected;
  } cases[] = {
      {mainAtNegativeOrigin, mainAtNegativeOrigin, {-1398, 285, 600, 300}},
      {{-3000, 0, 1400, 900}, mainAtNegativeOrigin, {-1467, 245, 600, 300}},
      // Its top is above the main screen's: pulled down to 45 below the main's.
      {{0, 0, 2560, 1440}, mainAtNegativeOrigin, {245, 245, 600, 300}},
      {{-1512, 200, 1512, 982}, {0, 0, 2560, 1440}, {45, 285, 600, 300}},
  };
  for (const Case& c : cases) {
    placement::Result r = placement::Place(Placement::kEighthTopLeftMin45, c.screen, window, c.main);
    EXPECT_EQ(r.window, c.expected) << c.screen.left << ", " << c.screen.top;
  }
}

TEST(PlacementRules, TruncationAndPullingInside) {
  struct Case {
    Placement p;
    Rect screen, window;
    int64_t top, left;
  } cases[] = {
      // 101 taller than the screen: top + fh/2 = -50.5 and 49.5, truncated toward zero.
      {Placement::kCentred, {0, 0, 800, 600}, {0, 0, 800, 701}, -50, 0},
      {Placement::kCentred, {0, 100, 800, 600}, {0, 0, 800, 701}, 49, 0},
      // Above the screen, bottom inside: 25 below the screen's top.
      {Placement::kPullInside, {0, 0, 1000, 800}, {100, -10, 200, 300}, 25, 100},
      // The bottom test uses the top read before the move: -10 + 805 is inside.
      {Placement::kPullInside, {0, 0, 1000, 800}, {100, -10, 200, 805}, 25, 100},
      // Taller than the screen: ends at bottom - height, above the screen's top.
      {Placement::kPullInside, {0, 0, 1000, 800}, {100, 0, 200, 900}, -100, 100},
      {Placement::kPullInside, {0, 0, 1000, 800}, {-5, 100, 1200, 200}, 100, -200},
  };
  for (const Case& c : cases) {
    placement::Result r = placement::Place(c.p, c.screen, c.window);
    EXPECT_EQ(r.window.top, c.top);
    EXPECT_EQ(r.window.left, c.left);
    EXPECT_EQ(r.window.width, c.window.width);
    EXPECT_EQ(r.window.height, c.window.height);
  }
}

}  // namespace
