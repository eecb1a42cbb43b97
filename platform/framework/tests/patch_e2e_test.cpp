// End to end through the plugin runtime: a window draws a patch on a
// virtual display, and a virtual H colorimeter sitting there, reached
// through libVomerix.so as the applications reach it, reads what the
// display's model makes of the patch's colour. The window's pixels reach
// the colorimeter only through fw's screen sampler.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "fw/canvas.h"
#include "fw/graphics.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "plugin/plugin.h"
#include "sensor_host.h"
#include "sim/sim.h"

namespace {

constexpr double kSensorX = 250, kSensorY = 200;  // in display 1's points
constexpr long kStandardLED = 1;                   // the H model's display type for these panels

constexpr const char* kDescription = R"({
  "displays": [{ "id": 1, "main": true, "bounds": { "x": 0, "y": 0, "width": 800, "height": 600 },
                 "model": { "black": 0, "peak": 100, "response": { "gamma": 2.2 } } }],
  "colorimeters": [{ "kind": "H", "serial": "PATCH001", "display": 1, "position": { "x": 250, "y": 200 } }]
})";

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    sim::UseDescription(sim::ParseDescription(kDescription, "patch.json", "/tmp"));
    fw::testing::StartApplication();
  }
  void TearDown() override { fw::testing::StopApplication(); }
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new Environment);
  return true;
}();

// A borderless window whose canvas shows one colour, around the sensor.
class PatchWindow : public fw::Window {
 public:
  PatchWindow() {
    SetKind(fw::WindowKind::Borderless);
    SetBounds({static_cast<int>(kSensorX) - 100, static_cast<int>(kSensorY) - 80, 200, 160});
    canvas = &Add<fw::Canvas>("patch", 0, 0, 200, 160);
    canvas->onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>&) {
      g.SetDrawingColor(color);
      g.FillRectangle(0, 0, g.Width(), g.Height());
    };
  }
  void Draw(fw::Color c) {
    color = c;
    canvas->Refresh(true);
  }
  fw::Canvas* canvas;
  fw::Color color;
};

sim::Xyz ModelOf(fw::Color c) {
  sim::DisplayState state;
  EXPECT_TRUE(sim::GetDisplayState(1, &state));
  return sim::ModelOutput(*sim::FindDisplay(1), state.controls, {c.red / 255.0, c.green / 255.0, c.blue / 255.0});
}

TEST(PatchEndToEnd, AVirtualHColorimeterReadsThePatchAWindowDrew) {
  sensor_test::LoadVomerix();
  sensor_test::SensorApi api("CTavrelH");
  plugin::Object* sensor = plugin::NewObject("CTavrelH");
  ASSERT_NE(sensor, nullptr);
  ASSERT_EQ(api.Initialize(sensor, 0, 1), 0);

  auto window = fw::NewWindow<PatchWindow>();
  window->Show();
  fw::testing::ProcessEvents();
  for (fw::Color c : {fw::RGB(255, 255, 255), fw::RGB(128, 128, 128), fw::RGB(255, 0, 0), fw::RGB(40, 90, 200)}) {
    SCOPED_TRACE(testing::Message() << int(c.red) << "," << int(c.green) << "," << int(c.blue));
    window->Draw(c);
    sensor_test::XYZColor got{};
    ASSERT_EQ(api.ReadXYZ(sensor, &got, kStandardLED, 0), 0);
    const sim::Xyz want = ModelOf(c);
    EXPECT_NEAR(got.X, want.X, 0.01 * want.X + 0.02);
    EXPECT_NEAR(got.Y, want.Y, 0.01 * want.Y + 0.02);
    EXPECT_NEAR(got.Z, want.Z, 0.01 * want.Z + 0.02);
  }

  // Without the window the display shows black under the sensor.
  window->Hide();
  sensor_test::XYZColor dark{};
  ASSERT_EQ(api.ReadXYZ(sensor, &dark, kStandardLED, 0), 0);
  EXPECT_LT(dark.Y, 0.05);

  api.Release(sensor);
  plugin::Release(sensor);
  window->Close();
  fw::testing::ProcessEvents();
}

}  // namespace
