// The room-light measurement sheet as the main window opens it, on a
// virtual colorimeter: Next on the settings stage opens it, Return twice
// measures, confirms and moves on; Cancel leaves the window on its stage.

#include <gtest/gtest.h>

#include "customsettings/modalAmbientMeasurement.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "main_window_env.h"

namespace main_window_test {
namespace {

using plugins::LumtraProperty;

// Sets up a simulated display and colorimeter so that Next on the settings stage leads to the
// room-light sheet, then answers that sheet by key or by click. SetUp must fill in the Globals
// objects before OpenSheet walks to the stage, because stepForward chooses the sheet from those
// properties. OpenSheet hands the sheet's content to the test, and Press sends keys to the main
// window, not to the sheet. Both tests finish on the stage index and on modalAmbient being null
// again.
constexpr int64_t kSheetSettle = 1500;
constexpr int kSettingsStage = 3;

class RoomLightSheet : public MainWindowTest {
 protected:
  const char* Description() const override {
    return R"({
  "displays": [ { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
                  "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" } } ],
  "colorimeters": [ { "kind": "X", "serial": "00000001", "display": 1 } ],
  "room": { "lux": 30 }
})";
  }
  void SetUp() override {
    MainWindowTest::SetUp();
    // The recording shell answers ready; the sheet reads this colorimeter.
    Globals::gSensor = plugins::Vomerix::New("CTavrelX");
    Globals::gSensor.Initialize(2, 0);
    Globals::gGamma.SetMonitorType(0);
    // With presets at 1 their own sheet would come first and modalAmbient would still be null
    // after stepForward.
    Globals::gGamma.Set(LumtraProperty::mHasKelvinPresets, 0);
    Globals::gGamma.Set(LumtraProperty::mAmbientLight, 1);
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    Globals::gSensor = plugins::Vomerix();
  }
  modalAmbientMeasurement* OpenSheet() {
    Open();
    WalkTo(kSettingsStage);
    window->stepForward();
    EXPECT_NE(window->modalAmbient, nullptr);
    // ASSERT macros cannot be used in a method that returns a value, so a missing sheet is handed
    // on as null and the caller's ASSERT_NE stops the test.
    if (!window->modalAmbient) return nullptr;
    RunFor(kSheetSettle);
    return dynamic_cast<modalAmbientMeasurement*>(window->modalAmbient->container());
  }
  void Press(const char* key) {
    fw::testing::PressKey(*window, key);
    fw::testing::ProcessEvents();
  }
};

TEST_F(RoomLightSheet, ReturnTwiceMeasuresConfirmsAndMovesOn) {
  modalAmbientMeasurement* sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  Press("\r");
  EXPECT_TRUE(sheet->hasMeasured);
  EXPECT_EQ(sheet->valueLevel->Text(), "Room light is Medium.");
  EXPECT_EQ(CurrentIndex(), kSettingsStage);
  Press("\r");
  // The stage index changes on the key press itself; the sheet needs the settle time below before
  // its pointer is cleared.
  EXPECT_EQ(CurrentIndex(), kSettingsStage + 1);
  EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 180);
  RunFor(kSheetSettle);
  EXPECT_EQ(window->modalAmbient, nullptr);
}

TEST_F(RoomLightSheet, CancelLeavesTheStage) {
  modalAmbientMeasurement* sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  fw::testing::Click(*sheet->buttonCancel);
  fw::testing::ProcessEvents();
  RunFor(kSheetSettle);
  EXPECT_EQ(window->modalAmbient, nullptr);
  EXPECT_EQ(CurrentIndex(), kSettingsStage);
}

}  // namespace
}  // namespace main_window_test
