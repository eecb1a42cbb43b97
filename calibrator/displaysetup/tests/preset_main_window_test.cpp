// The colour-temperature preset sheet on the way into calibrating, through
// the main window on a virtual display with presets: the sheet names the
// target, the user turns the display's own preset control, and a virtual
// colorimeter on the display reads the preset's white; Cancel keeps the
// settings stage and asks again at the next Next.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "colour/conversions.h"
#include "displaysetup/modalResetKelvin.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "main_window_env.h"
#include "mainwindow/ombrixMainWindow.h"
#include "sim/sim.h"
#include "toolkit/modal.h"

namespace {

constexpr int kSettings = 3, kCalibrating = 4;

class PresetOnTheWay : public main_window_test::MainWindowTest {
 protected:
  const char* Description() const override {
    return R"({
  "displays": [ { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
                  "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" },
                  "presets": { "5000K": { "white": [0.3457, 0.3585] },
                               "6500K": { "white": [0.3127, 0.3290] },
                               "9300K": { "white": [0.2848, 0.2932] } } } ]
})";
  }
  // On the settings stage, with a display that has presets and a 5000 K
  // target, Next: the preset sheet slides in.
  modalResetKelvin& NextToTheSheet() {
    window->nextButton().Press();
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 200);
    EXPECT_EQ(CurrentIndex(), kSettings);
    auto* sheet = window->modalKelvinReset;
    auto* preset = sheet ? dynamic_cast<modalResetKelvin*>(sheet->container()) : nullptr;
    if (!preset) throw std::runtime_error("no preset sheet");
    return *preset;
  }
  void Click(fw::Control& control) {
    fw::testing::MoveMouse(*window, window->Width() - 1, window->Height() - 1);
    fw::testing::ProcessEvents();
    fw::testing::MouseMoveTo(control, control.Width() / 2, control.Height() / 2);
    fw::testing::Click(control);
    fw::testing::ProcessEvents();
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 200);
  }
  void Prepare() {
    Open();
    WalkTo(kSettings);
    Globals::gGamma.Set(plugins::LumtraProperty::mHasKelvinPresets, 1);
    Globals::gGamma.SetTargetWhitePoint(int64_t{5000});
  }
};

TEST_F(PresetOnTheWay, TheUserSetsThePresetAndTheCalibrationGoesAhead) {
  Prepare();
  modalResetKelvin& preset = NextToTheSheet();
  EXPECT_NE(preset.content().Text().find("White Point of 5000K."), std::string::npos) << preset.content().Text();

  // The user turns the display's own control to its 5000 K preset.
  const uint32_t id = Globals::gGamma.GetMonitorHandle();
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(id, &state));
  state.controls.preset = "5000K";
  ASSERT_TRUE(sim::SetControls(id, state.controls));
  // A colorimeter on the sheet's white margin, in the display's points.
  const fw::Rect bounds = window->Bounds();
  const sim::Xyz white = sim::MeasureAt(id, bounds.left + preset.Left() + 6, bounds.top + preset.Top() + 6);
  const int64_t kelvin = ColorSpaces::XYZ2Kelvin(::XYZColor{white.X, white.Y, white.Z});
  EXPECT_NEAR(static_cast<double>(kelvin), 5000.0, 100.0);

  Click(preset.buttonOK());
  RunFor(2000);
  EXPECT_EQ(window->modalKelvinReset, nullptr);
  EXPECT_EQ(CurrentIndex(), kCalibrating);
}

TEST_F(PresetOnTheWay, CancelKeepsTheSettingsStageAndAsksAgain) {
  Prepare();
  Click(NextToTheSheet().buttonCancel());
  EXPECT_EQ(window->modalKelvinReset, nullptr);
  EXPECT_EQ(CurrentIndex(), kSettings);
  EXPECT_TRUE(window->nextButton().Enabled());
  modalResetKelvin& again = NextToTheSheet();
  EXPECT_NE(again.content().Text().find("5000K"), std::string::npos);
}

}  // namespace
