// The progress bar's geometry, probed at the fill's end, the halo and the
// band for ranges, values and bands of every kind; the sweep on the driven
// clock over 2.5 s, its end within one step, reduced motion, and closing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "controls_env.h"
#include "fw/ui_testing.h"
#include "graffiti/colors.h"
#include "toolkit/progress_bar.h"

namespace TavrelUI {
namespace {

using toolkit_env::Hex;

// 224 x 24: a scale of 200 points, 2 per unit of a 0 ... 100 range; the
// track runs from y 9 to 15 and the halo from 8.25 to 15.75.
constexpr fw::Rect kBar{40, 40, 224, 24};
constexpr int kTrackMiddle = 12;
constexpr int kAboveTrack = 3;

constexpr fw::Color kFill = OmbrixProgressBar::kFill;
constexpr fw::Color kTrack = OmbrixProgressBar::kTrack;
constexpr fw::Color kHalo = OmbrixProgressBar::kHalo;
constexpr fw::Color kBand = OmbrixProgressBar::kTarget;
constexpr fw::Color kGround = OmbrixWindow::kBackground;
constexpr fw::Color kCustomFill = fw::ColorFromHex(0x2060D0);
constexpr fw::Color kCustomTrack = fw::ColorFromHex(0xD8E4F8);
constexpr fw::Color kCustomBand = fw::ColorFromHex(0xF0C040);

struct Probe {
  int x, y;  // in the bar
  fw::Color expected;
};

struct GeometryCase {
  const char* name;
  double minimum, maximum, value, targetLow, targetHigh;
  bool custom;
  std::vector<Probe> probes;
};
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class ProgressBarTest : public controls_env::ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    bar = &window->Add<controls_env::Counted<OmbrixProgressBar>>("bar", kBar.left, kBar.top, kBar.width, kBar.height);
  }
  fw::Color BarAt(int x, int y) const { return At(kBar.left + x, kBar.top + y); }
  controls_env::Counted<OmbrixProgressBar>* bar = nullptr;
};

class ProgressBarGeometry : public ProgressBarTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(ProgressBarGeometry, IsWhereTheScaleOfWidthLessHeightPutsIt) {
  const GeometryCase& c = GetParam();
  bar->SetValueMinimum(c.minimum);
  bar->SetValueMaximum(c.maximum);
  bar->SetValue(c.value);
  bar->SetTargetLow(c.targetLow);
  bar->SetTargetHigh(c.targetHigh);
  bar->SetColorValue(kCustomFill);
  bar->SetColorBackground(kCustomTrack);
  bar->SetColorTarget(kCustomBand);
  bar->SetCustomColors(c.custom);
  Show();
  for (const Probe& p : c.probes)
    EXPECT_EQ(Hex(BarAt(p.x, p.y)), Hex(p.expected)) << "at " << p.x << "," << p.y;
}

const fw::Color kBandEdge = graffiti::GraffitiColors::Darken(kBand, 10);

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressBarGeometry,
    ::testing::Values(
        // Only the halo, 3 points wide, at the left end.
        GeometryCase{"ValueAtTheMinimum", 0, 100, 0, 0, 0, false,
                     {{1, kTrackMiddle, kHalo}, {5, kTrackMiddle, kTrack}, {1, kAboveTrack, kGround}}},
        GeometryCase{"ValueHalfway", 0, 100, 50, 0, 0, false,
                     {{98, kTrackMiddle, kFill}, {101, kTrackMiddle, kHalo}, {105, kTrackMiddle, kTrack}}},
        // The fill ends H short of the track's end.
        GeometryCase{"ValueAtTheMaximum", 0, 100, 100, 0, 0, false,
                     {{198, kTrackMiddle, kFill}, {201, kTrackMiddle, kHalo}, {210, kTrackMiddle, kTrack}}},
        GeometryCase{"ValueAboveTheMaximum", 0, 100, 110, 0, 0, false,
                     {{218, kTrackMiddle, kFill}, {221, kTrackMiddle, kHalo}}},
        // Below the minimum: nothing of the fill or the halo.
        GeometryCase{"ValueBelowTheMinimum", 0, 100, -20, 0, 0, false, {{1, kTrackMiddle, kTrack}}},
        // A new bar: 0 ... 0, the track and the halo only.
        GeometryCase{"EmptyRange", 0, 0, 0, 50, 70, false,
                     {{1, kTrackMiddle, kHalo}, {100, kTrackMiddle, kTrack}, {120, kAboveTrack, kGround}}},
        GeometryCase{"NoBandByDefault", 0, 100, 40, 0, 0, false, {{120, kAboveTrack, kGround}}},
        GeometryCase{"BandOverTheFullHeightWithDarkerEdges", 0, 100, 40, 50, 70, false,
                     {{120, kAboveTrack, kBand},
                      {120, 22, kBand},
                      {100, kAboveTrack, kBandEdge},
                      {140, kAboveTrack, kBandEdge},
                      {90, kAboveTrack, kGround},
                      {150, kAboveTrack, kGround},
                      {120, kTrackMiddle, kTrack}}},
        GeometryCase{"BothBandEndsNegative", 0, 100, 40, -10, -5, false, {{1, kAboveTrack, kGround}}},
        GeometryCase{"BandFromZero", 0, 100, 40, 0, 30, false, {{30, kAboveTrack, kBand}, {70, kAboveTrack, kGround}}},
        // Reversed: no width between the edges.
        GeometryCase{"BandReversed", 0, 100, 40, 70, 50, false, {{120, kAboveTrack, kGround}}},
        GeometryCase{"CustomColors", 0, 100, 40, 50, 70, true,
                     {{70, kTrackMiddle, kCustomFill},
                      {81, kTrackMiddle, kHalo},
                      {90, kTrackMiddle, kCustomTrack},
                      {120, kAboveTrack, kCustomBand}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the sweep -------------------------------------------------------------------------------

class ProgressBarSweep : public ProgressBarTest {
 protected:
  void SetUp() override {
    ProgressBarTest::SetUp();
    bar->SetValueMaximum(100);
    bar->SetValue(100);  // the fill spans x 0 ... 200
    Show();
    RunFor(20);
  }
  void RunTo(int64_t ms) { RunFor(start + ms + 1 - Now()); }
  // The x of the brightest pixel along the fill's middle.
  int BrightestX() const {
    const fw::Picture picture = Render();
    int best = -1, bestSum = -1;
    for (int x = 0; x < 200; ++x) {
      const fw::Color c = picture.Pixel(kBar.left + x, kBar.top + kTrackMiddle);
      if (c.green + c.blue > bestSum) bestSum = c.green + c.blue, best = x;
    }
    return best;
  }
  int64_t start = 0;
};

TEST_F(ProgressBarSweep, TheBrightStopRunsAcrossTheFillAndBackEachSecond) {
  start = Now();
  bar->SetIsPulsing(true);
  // Each half ends at the first 17 ms step at or after its 1000 ms: 1003.
  struct Sample {
    int64_t ms;
    double position;
  } samples[] = {{170, 17}, {510, 51}, {1003, 100}, {1513, 49}, {2006, 0}, {2499, 49.3}};
  for (const Sample& s : samples) {
    RunTo(s.ms);
    EXPECT_NEAR(bar->PulsePosition(), s.position, 1e-6) << s.ms;
    EXPECT_NEAR(BrightestX(), 2 * s.position, 3) << s.ms;
  }
  const fw::Color bright = graffiti::GraffitiColors::Brighten(kFill, 30);
  EXPECT_EQ(Hex(bright), "#FF637B");
  // At 2.5 s "pulseIn" runs: switched off, it ends at 100.
  const int paints = bar->paints;
  bar->SetIsPulsing(false);
  EXPECT_EQ(bar->PulsePosition(), 0);
  RunFor(17);  // the running half ends at its end value and paints plain
  EXPECT_EQ(bar->PulsePosition(), 100);
  EXPECT_GT(bar->paints, paints);
  EXPECT_EQ(Hex(BarAt(100, kTrackMiddle)), Hex(kFill));
  const int after = bar->paints;
  RunFor(500);
  EXPECT_EQ(bar->paints, after);  // nothing runs any more
  EXPECT_EQ(bar->PulsePosition(), 100);
}

TEST_F(ProgressBarSweep, UnderReducedMotionTheGradientStandsStill) {
  services->reduceMotion = true;
  bar->SetIsPulsing(true);
  EXPECT_TRUE(bar->IsPulsing());
  RunFor(500);
  EXPECT_EQ(bar->PulsePosition(), 0);
  EXPECT_LT(BrightestX(), 4);  // bright at the left end
  // The setting is asked only when pulsing is switched on.
  services->reduceMotion = false;
  RunFor(500);
  EXPECT_EQ(bar->PulsePosition(), 0);
}

TEST_F(ProgressBarSweep, AClosedBarStepsNoMore) {
  bar->SetIsPulsing(true);
  RunFor(300);
  const double at = bar->PulsePosition();
  EXPECT_GT(at, 0);
  window->Close();
  RunFor(500);
  EXPECT_EQ(bar->PulsePosition(), at);
}

}  // namespace
}  // namespace TavrelUI
