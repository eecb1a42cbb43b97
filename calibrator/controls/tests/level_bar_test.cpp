// The level bar, drawn on a window and probed pixel by pixel: the worked
// example (300 x 21, range 0 to 200, target 100, value 50), the value
// limited to the range, and empty or reversed ranges drawn as frame only.
#include "controls/CBarDisplay.h"

#include <gtest/gtest.h>

#include "fw/ui_testing.h"
#include "fw/window.h"
#include "test_world/world.h"

namespace {

constexpr fw::Color kBack = fw::ColorFromHex(0x5B5B5B);
constexpr fw::Color kBorder = fw::ColorFromHex(0x7D7D7D);
constexpr fw::Color kGreen = fw::ColorFromHex(0x00BB00);
constexpr int kX = 10, kY = 10;  // the bar's place on its window

class BarWindow : public fw::Window {
 public:
  BarWindow() {
    SetBounds({100, 100, 320, 41});
    bar = &Add<CBarDisplay>("bar", kX, kY, 300, 21);
  }
  CBarDisplay* bar;
};

struct Bar {
  test_world::World world;
  std::shared_ptr<BarWindow> w = fw::NewWindow<BarWindow>();
  CBarDisplay& bar = *w->bar;
  ~Bar() { w->Close(); }
  fw::Color At(int x, int y) { return fw::testing::PixelAt(*w, kX + x, kY + y); }
  void Set(double min, double max, double target, double value) {
    bar.SetMin(min);
    bar.SetMax(max);
    bar.SetTgt(target);
    bar.SetValue(value);
    bar.Refresh(true);
  }
};

TEST(LevelBarTest, OpeningResetsTheFields) {
  Bar b;
  EXPECT_EQ(b.bar.GetMax(), 1.0);
  EXPECT_EQ(b.bar.GetTgt(), 0.3);
  EXPECT_TRUE(b.bar.mHasTickMarks);
  EXPECT_EQ(b.bar.mFromColor, fw::ColorFromHex(0x000080));
  EXPECT_EQ(b.bar.mToColor, fw::ColorFromHex(0x6060FF));
}

TEST(LevelBarTest, TheWorkedExampleDrawsFrameRingsAndTheGreenZone) {
  Bar b;
  b.Set(0, 200, 100, 50);
  // The frame at top 5, 10 high, the whole width.
  EXPECT_EQ(b.At(0, 5), kBorder);
  EXPECT_EQ(b.At(150, 5), kBorder);
  EXPECT_EQ(b.At(299, 14), kBorder);
  EXPECT_EQ(b.At(150, 4 + 11), kGreen);  // below the frame: the lower band
  // The fill from (1, 6), 74 x 8, in four rings from the outline inwards.
  EXPECT_EQ(b.At(1, 6), fw::ColorFromHex(0x000080));
  EXPECT_EQ(b.At(74, 13), fw::ColorFromHex(0x000080));
  EXPECT_EQ(b.At(2, 7), fw::RGB(32, 32, 170));
  EXPECT_EQ(b.At(3, 8), fw::RGB(64, 64, 212));
  EXPECT_EQ(b.At(4, 9), fw::RGB(96, 96, 255));
  EXPECT_EQ(b.At(71, 10), fw::RGB(96, 96, 255));
  EXPECT_EQ(b.At(72, 10), fw::RGB(64, 64, 212));
  EXPECT_EQ(b.At(75, 10), kBack);
  EXPECT_EQ(b.At(1, 4), kBack);
  // The green bands x 143 ... 153: at top 0 five high, from 15 to the edge.
  for (int y : {0, 4, 15, 20}) {
    EXPECT_EQ(b.At(143, y), kGreen) << y;
    EXPECT_EQ(b.At(153, y), kGreen) << y;
    EXPECT_EQ(b.At(142, y), kBack) << y;
    EXPECT_EQ(b.At(154, y), kBack) << y;
  }
  EXPECT_EQ(b.At(150, 5), kBorder);
}

TEST(LevelBarTest, ValuesAreLimitedToTheRange) {
  Bar b;
  b.Set(0, 200, 100, -10);
  EXPECT_EQ(b.bar.mCurVal, 0);
  EXPECT_EQ(b.At(1, 6), kBack);  // no fill at the lower end
  b.Set(0, 200, 100, 250);
  EXPECT_EQ(b.bar.mCurVal, 200);
  EXPECT_EQ(b.At(298, 6), fw::ColorFromHex(0x000080));  // the whole inner width
  EXPECT_EQ(b.At(298, 13), fw::ColorFromHex(0x000080));
  b.bar.SetHasTickMarks(false);
  b.bar.Refresh(true);
  EXPECT_EQ(b.At(150, 0), kBack);
}

TEST(LevelBarTest, AnEmptyOrReversedRangeDrawsTheFrameOnly) {
  for (const auto& [min, max] : {std::pair{100.0, 100.0}, std::pair{200.0, 0.0}}) {
    SCOPED_TRACE(std::to_string(min) + " to " + std::to_string(max));
    Bar b;
    b.Set(min, max, 100, 150);
    EXPECT_FALSE(b.bar.Percent(b.bar.mCurVal).has_value());
    EXPECT_EQ(b.At(0, 5), kBorder);
    EXPECT_EQ(b.At(299, 14), kBorder);
    EXPECT_EQ(b.At(1, 6), kBack);
    EXPECT_EQ(b.At(150, 10), kBack);
    EXPECT_EQ(b.At(150, 0), kBack);
    EXPECT_EQ(b.At(150, 18), kBack);
  }
}

}  // namespace
