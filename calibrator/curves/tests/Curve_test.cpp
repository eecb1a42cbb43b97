// The tone-curve window base: the series a selection adds, the lookup
// table's scale, nudging and putting back the target through libLumtra.so,
// squaring the chart, maximise and restore, and the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "curves_env.h"
#include "fake_displays.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "sim/sim.h"

namespace {

using curves_test::CurvesTest;
using curves_test::Names;
using curves_test::Samples;
using curves_test::TestCurve;
using Kind = Curve::CurveKind;

// Left, top, width and height. The chart leaves 634 - 402 = 232 of the window's width and 504 -
// 402 = 102 of its height to the margins, so a chart that follows the window stays square as long
// as both sides change by the same amount.
constexpr fw::Rect kWindow{100, 80, 634, 504};
constexpr fw::Rect kChart{25, 39, 402, 402};

// Keeps the messages that begin with the given text. Searching backwards from position 0 can match
// at the very start and nowhere else, so the same words further inside a message do not count.
std::vector<std::string> Starting(const std::vector<std::string>& all, const std::string& start) {
  std::vector<std::string> out;
  for (const std::string& m : all)
    if (m.rfind(start, 0) == 0) out.push_back(m);
  return out;
}

class CurveBase : public CurvesTest {};

// Drives SetGraphs_ with both the channel selector and the four kind flags. Selector 0 stands for
// all channels and 1 to 3 for a single one; 4 and -1 match no channel and add no series, even with
// every flag set.
TEST_F(CurveBase, ASelectionAddsItsSeriesInKindAndChannelOrder) {
  CalibrateGrey();
  auto curve = ShowTestCurve(kWindow, kChart);
  GraphCanvas& chart = curve->chart;
  const std::vector<std::string> all = {"Red Target",       "Green Target",       "Blue Target",
                                        "Red Uncalibrated", "Green Uncalibrated", "Blue Uncalibrated",
                                        "Red Calibrated",   "Green Calibrated",   "Blue Calibrated",
                                        "Red Correction",   "Green Correction",   "Blue Correction"};
  // In each expected list the kind is the outer order and the channel the inner one. Selector 2
  // with target and correction therefore gives Green Target before Green Correction.
  const struct {
    int64_t selector;
    bool target, uncalibrated, calibrated, correction;
    std::vector<std::string> names;
  } kCases[] = {
      {0, true, true, true, true, all},
      {2, true, false, false, true, {"Green Target", "Green Correction"}},
      {3, false, true, true, false, {"Blue Uncalibrated", "Blue Calibrated"}},
      {4, true, true, true, true, {}},
      {-1, true, true, true, true, {}},
      {0, false, false, false, false, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "selector " << c.selector << " " << c.target << c.uncalibrated
                                    << c.calibrated << c.correction);
    chart.reset();
    // Deliberately wrong settings go in before the call, here and in the next two lines. The
    // checks below then pass because SetGraphs_ wrote the axis values, not because they were left
    // from the case before.
    chart.tickMarks = 0;
    chart.showNodes = true;
    chart.xTickLabelFormat = chart.yTickLabelFormat = "-#.#";
    curve->SetGraphs_(Globals::gGamma, c.selector, c.target, c.uncalibrated, c.calibrated, c.correction);
    EXPECT_EQ(Names(chart), c.names);
    // The axis settings come with every selection, also one of no series.
    EXPECT_EQ(chart.xLabel(), "Input RGB");
    EXPECT_EQ(chart.yLabel(), "Output Brightness");
    EXPECT_EQ(chart.tickMarks, 5);
    EXPECT_FALSE(chart.showNodes);
    EXPECT_FALSE(chart.showCaptions());
    EXPECT_EQ(chart.xTickLabelFormat, "##0");
    EXPECT_EQ(chart.yTickLabelFormat, "##0");
  }
  // The index fields of the whole selection, and the series as sampled.
  chart.reset();
  // Twelve series are added, three per kind, so the index fields start at 0, 3, 6 and 9. The
  // fourth entry of each array belongs to no channel and stays 0.
  curve->SetGraphs_(Globals::gGamma, 0, true, true, true, true);
  EXPECT_EQ(curve->ixTarg, (std::array<int64_t, 4>{0, 1, 2, 0}));
  EXPECT_EQ(curve->ixUnca, (std::array<int64_t, 4>{3, 4, 5, 0}));
  EXPECT_EQ(curve->ixCali, (std::array<int64_t, 4>{6, 7, 8, 0}));
  EXPECT_EQ(curve->ixCorr, (std::array<int64_t, 4>{9, 10, 11, 0}));
  // Eleven inputs spread evenly over 0 to 255, in steps of 255 / 10 = 25.5. They are written out
  // because the comparison below is exact.
  const double xs[] = {0, 25.5, 51, 76.5, 102, 127.5, 153, 178.5, 204, 229.5, 255};
  const double scale = curve->GetLumScale();
  // Runs on through both loops, so it equals kind position times 3 plus channel. Blue Calibrated,
  // for example, is 2 * 3 + 2 = 8, the last value expected in ixCali above.
  int index = 0;
  for (Kind kind : {Kind::Target, Kind::Uncalibrated, Kind::Calibrated, Kind::Correction}) {
    for (int64_t channel = 0; channel < 3; ++channel, ++index) {
      const DataSet& set = *chart.getSets()[index];
      SCOPED_TRACE(set.name());
      EXPECT_EQ(set.getColor(), Curve::SeriesColor(kind, channel));
      EXPECT_TRUE(set.Visible());
      const Samples samples = Sampled(Globals::gGamma, kind, channel);
      const double s = kind == Kind::Uncalibrated ? 1 : scale;
      ASSERT_EQ(set.count(), 11);
      for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(set.xvalue(i), xs[i]);
        // Exact equality holds because the expected value is multiplied in the same order, sample
        // by 255 and then by the scale. Regrouping the product on either side could change its
        // last bits and fail the check.
        EXPECT_EQ(set.yvalue(i), samples[i] * 255 * s);
      }
    }
  }
  // Target and correction series take the colour of their channel, while calibrated and
  // uncalibrated series are black whatever the channel. Each kind is sampled at one channel here;
  // the loop above compares the chart with SeriesColor itself and would not notice a wrong colour
  // in it.
  EXPECT_EQ(Curve::SeriesColor(Kind::Target, 1), fw::ColorFromHex(0x00FF00));
  EXPECT_EQ(Curve::SeriesColor(Kind::Correction, 2), fw::ColorFromHex(0x0000FF));
  EXPECT_EQ(Curve::SeriesColor(Kind::Calibrated, 0), fw::ColorFromHex(0x000000));
  EXPECT_EQ(Curve::SeriesColor(Kind::Uncalibrated, 2), fw::ColorFromHex(0x000000));
}

// A selection keeps its full count even when the display has no data for it. The series are added
// hidden with zero values, so the positions held in the index fields stay the same with or without
// a calibration.
TEST_F(CurveBase, CurvesTheDisplayLacksAreAddedHiddenAtZero) {
  // Before any calibration there is nothing measured; a target of gamma 0
  // is the native response and draws nothing either.
  Globals::gGamma.SetTargetGammaExt(0);
  auto curve = ShowTestCurve(kWindow, kChart);
  curve->SetGraphs_(Globals::gGamma, 0, true, true, true, true);
  ASSERT_EQ(curve->chart.getSets().size(), 12u);
  for (const auto& set : curve->chart.getSets()) {
    SCOPED_TRACE(set->name());
    EXPECT_FALSE(set->Visible());
    for (int i = 0; i < 11; ++i) EXPECT_EQ(set->yvalue(i), 0.0);
  }
}

// Visibility of the target depends on the gamma value and not on whether curves exist.
// SetTargetGammaExt(2.2) makes the curves, SetTargetGamma(0) then changes the number alone, and
// GetTarget still succeeds.
TEST_F(CurveBase, TheTargetHidesWithGammaZeroEvenWithItsCurves) {
  Globals::gGamma.SetTargetGammaExt(2.2);
  Globals::gGamma.SetTargetGamma(0);  // the value only: the curves stay
  Samples kept{};
  ASSERT_TRUE(Globals::gGamma.GetTarget(0, 11, kept.data()));
  auto curve = ShowTestCurve(kWindow, kChart);
  curve->SetGraphs_(Globals::gGamma, 1, true, false, false, false);
  ASSERT_EQ(curve->chart.getSets().size(), 1u);
  EXPECT_FALSE(curve->chart.getSets()[0]->Visible());
  // The hidden series still carries the real sample, unlike the zeros given when there is no
  // curve. A hidden series therefore does not prove that the data is absent.
  EXPECT_EQ(curve->chart.getSets()[0]->yvalue(10), kept[10] * 255);
}

// GetLumScale turns the highest entry of the display's lookup table into a factor. The test tops
// the table at chosen levels and checks which kinds of series are multiplied by that factor.
TEST_F(CurveBase, TheTablesTopScalesTargetCalibratedAndCorrectionButNotUncalibrated) {
  CalibrateGrey();
  auto curve = ShowTestCurve(kWindow, kChart);
  // The brightest channel decides the scale for all of them. Tops of 100, 200 and 150 give 200 /
  // 255, and a single channel at 255 is enough for 1.0 although the others are lower.
  const struct {
    int red, green, blue;
    double scale;
  } kCases[] = {{255, 240, 230, 1.0}, {230, 230, 230, 230.0 / 255}, {100, 200, 150, 200.0 / 255}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.red << " " << c.green << " " << c.blue);
    TopTable(c.red, c.green, c.blue);
    EXPECT_EQ(curve->GetLumScale(), c.scale);
    curve->chart.reset();
    // Selector 1 gives the red channel alone, so the four kinds land at positions 0 to 3 in the
    // order of the loop below.
    curve->SetGraphs_(Globals::gGamma, 1, true, true, true, true);
    const auto& sets = curve->chart.getSets();
    ASSERT_EQ(sets.size(), 4u);
    int index = 0;
    for (Kind kind : {Kind::Target, Kind::Uncalibrated, Kind::Calibrated, Kind::Correction}) {
      const Samples samples = Sampled(Globals::gGamma, kind, 0);
      const double s = kind == Kind::Uncalibrated ? 1 : c.scale;
      EXPECT_EQ(sets[index++]->yvalue(10), samples[10] * 255 * s) << Curve::SeriesName(kind, 0);
    }
  }
  // Topped at 230 in all channels: full output reads 230 on the three scaled
  // kinds and 255 on the uncalibrated one.
  TopTable(230, 230, 230);
  curve->chart.reset();
  curve->SetGraphs_(Globals::gGamma, 1, true, true, true, true);
  const auto& sets = curve->chart.getSets();
  // A full sample of 1 becomes 1 * 255 * 230 / 255 = 230. The division and multiplication may not
  // cancel exactly in floating point, hence the small tolerance here in place of equality.
  EXPECT_NEAR(sets[0]->yvalue(10), 230, 1e-9);
  EXPECT_NEAR(sets[1]->yvalue(10), 255, 1e-9);
  EXPECT_NEAR(sets[2]->yvalue(10), 230, 1e-9);
  EXPECT_NEAR(sets[3]->yvalue(10), 230, 1e-9);
}

// When the lookup table cannot be read, the scale falls back to 1 and one message is written for
// the whole redraw, not one for each series that would have used the scale.
TEST_F(CurveBase, AFailedTableReadIsToldOnceARedrawAndLeavesTheCurvesUnscaled) {
  CalibrateGrey();
  auto curve = ShowTestCurve(kWindow, kChart);
  // Taken before the fake displays replace the real backend. The fake list must hold the same id,
  // or the read would concern a display that is not there instead of one whose table fails to
  // read.
  const uint32_t id = Globals::gGamma.GetMonitorHandle();
  {
    devicesupport_test::UseFakeDisplays fake;
    displays::DisplayInfo info;
    info.id = id;
    info.isMain = true;
    fake->list = {info};
    fake->readFails = true;
    curve->SetGraphs_(Globals::gGamma, 0, true, true, true, true);
  }
  // The virtual displays again, as the world had them.
  displays::SetBackendForTesting(displays::MakeVirtualBackend());
  const std::vector<std::string> told = Starting(Messages(), "Curve.GetLumScale-GetWhitepointLUT err = ");
  // One message although twelve series were drawn and nine of them are scaled, which shows that
  // the table is read once per SetGraphs_ call.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Curve.GetLumScale-GetWhitepointLUT err = " + std::to_string(displays::kFailure));
  const auto& sets = curve->chart.getSets();
  ASSERT_EQ(sets.size(), 12u);
  // Positions 0, 6 and 9 are Red Target, Red Calibrated and Red Correction, the scaled kinds. Red
  // Uncalibrated at 3 is left out because the scale does not touch it.
  for (int index : {0, 6, 9}) {
    const Samples samples = Sampled(Globals::gGamma, index == 0 ? Kind::Target : index == 6 ? Kind::Calibrated
                                                                                           : Kind::Correction,
                                    0);
    EXPECT_EQ(sets[index]->yvalue(10), samples[10] * 255) << sets[index]->name();
    // Without this check, equality would also hold if both sides were zero. A positive value shows
    // that the curve was really drawn at full height after the failed read.
    EXPECT_GT(sets[index]->yvalue(10), 0) << sets[index]->name();
  }
}

// --- nudging and putting back -----------------------------------------------------------------

class CurveTarget : public CurvesTest {
 protected:
  // A straight target (gamma 1) named "Straight", kept by a window opening on it.
  void SetUp() override {
    // The order matters. The target is set and sampled before the window opens, because the window
    // takes its copy for Reset at opening; a target set later would not be the one put back.
    CurvesTest::SetUp();
    const plugins::Lumtra& g = Globals::gGamma;
    g.SetTargetGammaExt(1.0);
    g.SetTargetName("Straight.tgt");
    for (int64_t c = 0; c < 3; ++c) before[c] = Sampled(g, Kind::Target, c);
    curve = ShowTestCurve(kWindow, kChart);
  }
  Samples before[3];
  std::shared_ptr<TestCurve> curve;
};

// A nudge at point p changes entry p + 1 of the eleven, so point 4 moves entry 5 and point 9 the
// last, entry 10. Entry 0, the black end, is not reached by these points.
TEST_F(CurveTarget, NudgesMoveOnePointOfTheChannelsNamedAndMarkTheTargetAsDrawn) {
  const struct {
    int64_t selector, point;
    double delta;
    // Selectors 7 and -1 name no channel and move nothing. They are still expected to mark the
    // target as drawn: gamma -1 and the Untitled names are checked for every case.
    std::vector<int64_t> moved;  // channels whose entry point + 1 moves
  } kCases[] = {
      {0, 4, Curve::kNudge, {0, 1, 2}},
      {2, 9, Curve::kNudge, {1}},  // the top may go above 1
      {3, 0, -Curve::kNudge, {2}},
      {7, 4, Curve::kNudge, {}},
      {-1, 4, Curve::kNudge, {}},
  };
  const plugins::Lumtra& g = Globals::gGamma;
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "selector " << c.selector << " point " << c.point);
    // Each case starts again from the opening curves, so the expected value is one delta away from
    // the first samples and not the sum of the cases so far.
    curve->Reset();
    // Reset leaves the curve name alone, so it is blanked by hand. Otherwise the Untitled.crv of
    // the previous case would satisfy the check even if this nudge had not set it.
    g.SetCurveName("");
    curve->AdjustPoint(c.selector, c.point, c.delta);
    for (int64_t channel = 0; channel < 3; ++channel) {
      const Samples now = Sampled(g, Kind::Target, channel);
      const bool moved = std::find(c.moved.begin(), c.moved.end(), channel) != c.moved.end();
      for (int i = 0; i < 11; ++i) {
        const double expected = before[channel][i] + (moved && i == c.point + 1 ? c.delta : 0);
        EXPECT_NEAR(now[i], expected, 1e-12) << "channel " << channel << " entry " << i;
      }
    }
    EXPECT_EQ(g.GetTargetGamma(), -1);
    std::string curveName;
    g.GetCurvePath(curveName);
    EXPECT_EQ(curveName, "Untitled.crv");
    std::string targetName;
    g.GetTargetPath(targetName);
    EXPECT_EQ(targetName, "Untitled.tgt");
    EXPECT_EQ(g.GetTargetName(), "Untitled");
  }
  // Point 4 is the middle of the curve.
  curve->Reset();
  curve->AdjustPoint(0, 4, Curve::kNudge);
  // The straight target has 0.5 at entry 5, so one nudge of 1 / 256 gives 0.50390625. Green is
  // read although selector 0 was used, which confirms that all channels move together.
  EXPECT_NEAR(Sampled(g, Kind::Target, 1)[5], 0.5 + 1.0 / 256, 1e-12);
  // Point 9, nudged up, stays above full output.
  curve->Reset();
  curve->AdjustPoint(1, 9, Curve::kNudge);
  EXPECT_GT(Sampled(g, Kind::Target, 0)[10], 1.0);
}

TEST_F(CurveTarget, APointOutsideTheCurveChangesNothing) {
  const plugins::Lumtra& g = Globals::gGamma;
  // With the shift by one, point 10 would be entry 11 and point -2 entry -1, each just outside the
  // eleven. The exception must come before anything is written: the curves and the gamma of 1.0
  // are compared afterwards.
  EXPECT_THROW(curve->AdjustPoint1(0, 10, Curve::kNudge), fw::OutOfBoundsException);
  EXPECT_THROW(curve->AdjustPoint1(0, -2, Curve::kNudge), fw::OutOfBoundsException);
  for (int64_t channel = 0; channel < 3; ++channel)
    for (int i = 0; i < 11; ++i) EXPECT_EQ(Sampled(g, Kind::Target, channel)[i], before[channel][i]);
  EXPECT_EQ(g.GetTargetGamma(), 1.0);
}

TEST_F(CurveTarget, ResetPutsBackGammaNameAndTheElevenValuesButNotTheCurveName) {
  const plugins::Lumtra& g = Globals::gGamma;
  curve->AdjustPoint(0, 4, Curve::kNudge);
  curve->AdjustPoint(1, 2, -Curve::kNudge);
  // The three nudges differ in selector, point and direction, so Reset has to restore several
  // entries in more than one channel and not simply undo the last change.
  curve->AdjustPoint(3, 8, Curve::kNudge);
  curve->Reset();
  EXPECT_EQ(g.GetTargetGamma(), 1.0);
  EXPECT_EQ(g.GetTargetName(), "Straight");
  for (int64_t channel = 0; channel < 3; ++channel) {
    const Samples now = Sampled(g, Kind::Target, channel);
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(now[i], before[channel][i], 1e-12) << channel << " " << i;
  }
  std::string curveName;
  g.GetCurvePath(curveName);
  EXPECT_EQ(curveName, "Untitled.crv");
}

// With no target at opening there is nothing to copy, and Reset must not invent a curve from that.
// The saved copies are optional values, so a missing target differs from one that is all zeros.
TEST_F(CurveBase, ADisplayWithoutATargetAtOpeningKeepsNoneAfterReset) {
  const plugins::Lumtra& g = Globals::gGamma;
  g.SetTargetGammaExt(0);
  Samples probe{};
  ASSERT_FALSE(g.GetTarget(0, 11, probe.data()));
  auto curve = ShowTestCurve(kWindow, kChart);
  curve->AdjustPoint(0, 4, Curve::kNudge);
  EXPECT_FALSE(g.GetTarget(0, 11, probe.data())) << "a nudge of no target changes no curve";
  curve->Reset();
  for (int64_t channel = 0; channel < 3; ++channel)
    EXPECT_FALSE(g.GetTarget(channel, 11, probe.data())) << "channel " << channel;
  EXPECT_EQ(g.GetTargetGamma(), 0);
  // Closed, the window lets its copies go.
  curve->Close();
  EXPECT_FALSE(curve->mSaveTarget[0].has_value());
}

// --- the window's geometry ----------------------------------------------------------------------

TEST_F(CurveBase, ResizingSquaresTheChartOnceAndStopsWhereTheSizeIsRefused) {
  // Each case follows one user resize. In the first, the width grows by 18 from 616 to 634, the
  // chart becomes 420 by 402, and the window answers by growing its height by 18, from 504 to 522.
  const struct {
    const char* name;
    fw::Rect screen;
    fw::Rect window;
    fw::Rect chart;
    bool chartFollows;
    int minWidth, minHeight;
    int userWidth, userHeight;
    int answerWidth, answerHeight;  // the desktop's answer to what the window asked, 0 for none
    // The narrowed window ends at left 240 because (1280 - 800) / 2 = 240. In the minimum case the
    // chart is 200 by 240 after the user's resize, which asks for a height of 260, and the window
    // stops at the minimum of 294.
    fw::Rect expected;
    // How often the window laid itself out. It is 2 just for the refused case, where the desktop's
    // answer arrives as a second resize; a higher number would mean that the window keeps asking
    // for a size it cannot get.
    int layouts;
  } kCases[] = {
      // A chart 420 x 402: the window grows by the difference.
      {"taller", {0, 0, 1440, 900}, {100, 80, 616, 504}, {25, 39, 402, 402}, true, 0, 0, 634, 504, 0, 0,
       {100, 80, 634, 522}, 1},
      // A screen lower than the window is wide: the window narrows and is centred.
      {"narrower", {0, 0, 1280, 700}, {100, 40, 800, 660}, {25, 39, 600, 600}, true, 0, 0, 1000, 660, 0, 0,
       {240, 40, 800, 660}, 1},
      // Already square: only the layout and the redraw.
      {"square", {0, 0, 1440, 900}, {100, 80, 634, 504}, {25, 39, 402, 402}, true, 0, 0, 654, 524, 0, 0,
       {100, 80, 654, 524}, 1},
      // The minimum refuses the smaller height: one attempt.
      {"minimum", {0, 0, 1440, 900}, {100, 80, 400, 320}, {25, 39, 200, 260}, true, 400, 294, 400, 300, 0, 0,
       {100, 80, 400, 294}, 1},
      // A chart that does not follow the window: one attempt, not one per
      // size the attempt brings.
      {"fixed chart", {0, 0, 1440, 900}, {100, 80, 616, 504}, {25, 39, 420, 402}, false, 0, 0, 634, 504, 0, 0,
       {100, 80, 634, 522}, 1},
      // The desktop gives the window its size back: no second request.
      {"refused", {0, 0, 1440, 900}, {100, 80, 616, 504}, {25, 39, 402, 402}, true, 0, 0, 634, 504, 634, 504,
       {100, 80, 634, 504}, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(sim::ResizeDisplay(1, sim::Rect{static_cast<double>(c.screen.left), static_cast<double>(c.screen.top),
                                                static_cast<double>(c.screen.width), static_cast<double>(c.screen.height)}));
    fw::testing::ProcessEvents();
    ASSERT_EQ(fw::ScreenAt(0).bounds, c.screen);
    auto curve = fw::NewWindow<TestCurve>(c.window, c.chart, c.chartFollows);
    if (c.minWidth) curve->SetMinimumSize(c.minWidth, c.minHeight);
    curve->Show();
    fw::testing::ProcessEvents();
    ASSERT_EQ(curve->Bounds(), c.window);
    fw::testing::ResizeAsUser(*curve, c.userWidth, c.userHeight);
    // Sent straight after the user's resize, with no event processing between, to play a desktop
    // that puts the old size back. The window must accept it instead of asking for 522 again.
    if (c.answerWidth) fw::testing::ResizeAsUser(*curve, c.answerWidth, c.answerHeight);
    fw::testing::ProcessEvents();
    EXPECT_EQ(curve->Bounds(), c.expected);
    EXPECT_EQ(curve->layouts, c.layouts);
    curve->Close();
    fw::testing::ProcessEvents();
  }
}

// The margins here are 634 - 450 = 184 and 504 - 402 = 102. On a screen of 1282 by 1200 that
// leaves a chart of 1098 by 1098, so maximising needs no correction and the full screen rectangle
// can be checked exactly.
TEST_F(CurveBase, TwoMaximisesAndAResizeBringBackTheRectangleOfTheFirst) {
  // A screen on which the maximised window's chart comes out square, and a
  // chart that is not square at the window's first size: a squaring step
  // would show.
  ASSERT_TRUE(sim::ResizeDisplay(1, sim::Rect{0, 0, 1282, 1200}));
  fw::testing::ProcessEvents();
  const fw::Rect opened{100, 80, 634, 504};
  auto curve = ShowTestCurve(opened, {25, 39, 450, 402});
  fw::testing::ZoomAsUser(*curve);
  EXPECT_EQ(curve->Bounds(), (fw::Rect{0, 0, 1282, 1200}));
  EXPECT_EQ(curve->chart.Width(), curve->chart.Height());
  fw::testing::ZoomAsUser(*curve);
  EXPECT_EQ(curve->Bounds(), opened);
  // The chart returns to 450 by 402, which is not square. Restoring must skip the squaring step,
  // or the window would not come back to the rectangle it had before the first maximise.
  EXPECT_EQ(curve->chart.Width(), 450);
  EXPECT_EQ(curve->chart.Height(), 402);
  EXPECT_EQ(curve->layouts, 2);
  // The next resize squares again.
  fw::testing::ResizeAsUser(*curve, 640, 504);
  EXPECT_EQ(curve->chart.Width(), curve->chart.Height());
}

TEST_F(CurveBase, ReturnEnterAndEscapeGoToTheWindowsDefaultAndCancelButtons) {
  auto curve = ShowTestCurve(kWindow, kChart);
  // Return and the Enter key, sent as \x03, both press the default button, and Escape presses the
  // cancel button. An ordinary letter must reach neither, so it expects two zeros.
  const struct {
    const char* key;
    int ok, cancel;
  } kCases[] = {{"\r", 1, 0}, {"\x03", 1, 0}, {"\x1b", 0, 1}, {"a", 0, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << int(c.key[0]));
    // Both counters start from zero for each key, so the expected numbers are the presses made by
    // that key alone.
    curve->presses[0] = curve->presses[1] = 0;
    fw::testing::PressKey(*curve, c.key);
    EXPECT_EQ(curve->presses[0], c.ok);
    EXPECT_EQ(curve->presses[1], c.cancel);
  }
  // A disabled default button is not pressed.
  curve->ok.SetEnabled(false);
  curve->presses[0] = 0;
  fw::testing::PressKey(*curve, "\r");
  EXPECT_EQ(curve->presses[0], 0);
}

}  // namespace
