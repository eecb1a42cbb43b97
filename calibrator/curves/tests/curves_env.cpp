/*
 * Backs the curve tests with a simulated display world, built from a named description before each
 * test, and a small window holding a chart and two buttons. Curves are reached two ways: through
 * the display object, which is asked for sampled curves, and through the simulator, whose red,
 * green and blue table is read or replaced directly. Comparing the two lets a test tell a changed
 * target from a loaded table.
 */
#include "curves_env.h"

#include <cstdlib>

#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "sim/sim.h"

namespace curves_test {

TestCurve::TestCurve(fw::Rect window, fw::Rect chartBounds, bool chartFollows)
    : chart(Add<GraphCanvas>("m_GraphView", chartBounds.left, chartBounds.top, chartBounds.width, chartBounds.height)),
      ok(Add<fw::PushButton>("ok", 0, 0, 60, 22)),
      cancel(Add<fw::PushButton>("cancel", 70, 0, 60, 22)) {
  SetTitle("Test curve");
  SetBounds(window);
  // The first two locks are fixed; chartFollows sets the other two, so one class serves both a
  // chart that resizes with the window and one that does not.
  chart.SetLocks(true, true, chartFollows, chartFollows);
  ok.SetDefault(true);
  cancel.SetCancel(true);
  ok.onAction = [this] { ++presses[0]; };
  cancel.onAction = [this] { ++presses[1]; };
  mGraphView = &chart;
}

void CurvesTest::SetUp() { StartDescribed("one-display.json"); }

void CurvesTest::TearDown() {
  // The viewer and the remaining windows close before the base class tears down the world they
  // were opened in.
  if (Globals::gCurves) Globals::gCurves->Close();
  fw::testing::CloseAllWindows();
  EngineTest::TearDown();
}

void CurvesTest::StartDescribed(const std::string& name) {
  StartWorld(engine_test::Read(std::string(std::getenv("TAVREL_SOURCE_DIR")) + "/platform/sim/descriptions/" + name));
}

// A failed ASSERT leaves only this helper, so the calling test still runs on.
void CurvesTest::CalibrateGrey() { ASSERT_EQ(RunList(engine_test::kGreyList), 1); }

Samples CurvesTest::Sampled(const plugins::Lumtra& display, Curve::CurveKind kind, int64_t channel) {
  // Zeroed first, so a kind outside the four cases yields zeros.
  Samples samples{};
  switch (kind) {
    case Curve::CurveKind::Target: display.GetTarget(channel, Curve::kPoints, samples.data()); break;
    case Curve::CurveKind::Uncalibrated: display.GetUncalibrated(channel, Curve::kPoints, samples.data()); break;
    case Curve::CurveKind::Calibrated: display.GetCalibrated(channel, Curve::kPoints, samples.data()); break;
    case Curve::CurveKind::Correction: display.GetCorrection(channel, Curve::kPoints, samples.data()); break;
  }
  return samples;
}

void CurvesTest::TopTable(int red, int green, int blue) {
  const uint32_t id = Globals::gGamma.GetMonitorHandle();
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(id, &state));
  const size_t n = state.red.size();
  auto ramp = [n](int top) {
    std::vector<float> r(n);
    // Linear from 0 to top/255: a top of 128 ends at about 0.502. Needs at least two entries, as n
    // - 1 divides.
    for (size_t i = 0; i < n; ++i) r[i] = static_cast<float>(top / 255.0 * static_cast<double>(i) / (n - 1));
    return r;
  };
  ASSERT_TRUE(sim::SetTable(id, ramp(red), ramp(green), ramp(blue)));
}

std::shared_ptr<TestCurve> CurvesTest::ShowTestCurve(fw::Rect window, fw::Rect chart, bool chartFollows) {
  auto curve = fw::NewWindow<TestCurve>(window, chart, chartFollows);
  curve->Show();
  fw::testing::ProcessEvents();
  return curve;
}

std::vector<float> CurvesTest::LoadedTable() {
  sim::DisplayState state;
  EXPECT_TRUE(sim::GetDisplayState(Globals::gGamma.GetMonitorHandle(), &state));
  // Red, green, then blue in one vector, so a single == compares the whole table.
  std::vector<float> table = state.red;
  table.insert(table.end(), state.green.begin(), state.green.end());
  table.insert(table.end(), state.blue.begin(), state.blue.end());
  return table;
}

std::array<Samples, 3> CurvesTest::Targets() {
  std::array<Samples, 3> targets{};
  for (int64_t c = 0; c < 3; ++c) targets[c] = Sampled(Globals::gGamma, Curve::CurveKind::Target, c);
  return targets;
}

void Press(UpDownArrows& arrows, bool up) {
  // Clicks 3 pixels inside the top or bottom edge: at height 20, y is 3 or 17.
  fw::testing::Click(arrows, arrows.Width() / 2, up ? 3 : arrows.Height() - 3);
}

std::vector<std::string> Names(GraphCanvas& chart) {
  // Hidden sets are listed too.
  std::vector<std::string> names;
  for (const auto& set : chart.getSets()) names.push_back(set->name());
  return names;
}

}  // namespace curves_test
