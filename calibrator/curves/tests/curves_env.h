// The tone-curve windows' tests: the engine tests' world (virtual hardware,
// the application's start-up, the grey solver, driven clock, scripted
// message boxes) on a description of platform/sim/descriptions, a grey
// calibration run headless as engine-run runs it, and a base window with a
// chart of its own for the base's tables.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "curves/Curve.h"
#include "curves/UpDownArrows.h"
#include "engine_env.h"
#include "fw/controls.h"
#include "linechart/GraphCanvas.h"

namespace curves_test {

using Samples = Curve::CurveBuffer;

// A tone-curve window with nothing but its chart (and a default and a
// cancel button that count their presses), opening the base's protected
// operations to the tests.
class TestCurve : public Curve {
 public:
  // The window's content rectangle, the chart's bounds in it and whether
  // the chart follows the window's right and bottom edges.
  TestCurve(fw::Rect window, fw::Rect chart, bool chartFollows = true);

  GraphCanvas& chart;
  fw::PushButton& ok;
  fw::PushButton& cancel;
  int layouts = 0;
  int presses[2] = {0, 0};  // OK, Cancel

  void LayoutControls() override { ++layouts; }
  using Curve::GetLumScale;
  using Curve::ixCali;
  using Curve::ixCorr;
  using Curve::ixTarg;
  using Curve::ixUnca;
  using Curve::SetGraphs_;
};

class CurvesTest : public engine_test::EngineTest {
 protected:
  // The world of one-display.json.
  void SetUp() override;
  void TearDown() override;

  // Starts the world of a description of platform/sim/descriptions.
  void StartDescribed(const std::string& name);
  // A grey calibration of the display being worked on, completed.
  void CalibrateGrey();
  // The curve of a kind as the library samples it for a display, eleven
  // points (zeros when it has none).
  static Samples Sampled(const plugins::Lumtra& display, Curve::CurveKind kind, int64_t channel);
  // The current display's lookup table with each channel's ramp topped at
  // the value (255ths).
  static void TopTable(int red, int green, int blue);
  // A shown base window.
  std::shared_ptr<TestCurve> ShowTestCurve(fw::Rect window, fw::Rect chart, bool chartFollows = true);
  // The table loaded into the current display, red, green and blue entries
  // one after the other.
  static std::vector<float> LoadedTable();
  // The current display's target, each channel's eleven samples.
  static std::array<Samples, 3> Targets();
};

// A press on the upper (up) or lower half of an arrow pair.
void Press(UpDownArrows& arrows, bool up);

// The series' names, in order.
std::vector<std::string> Names(GraphCanvas& chart);

}  // namespace curves_test
