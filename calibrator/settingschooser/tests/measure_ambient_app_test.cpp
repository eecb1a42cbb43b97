// "Measure Ambient" of the settings panel with the application's own
// colorimeter check: no colorimeter (the user is sent to the preferences),
// and the menu-bar utility's busy lock held by a helper process (the check
// waits on the driven clock, then the room light is measured).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "settingschooser/calibrationSettingsChooser.h"
#include "settingsdialogs/PreferencesDialog.h"
#include "shell_env.h"
#include "toolkit/window.h"

namespace {

const std::string kSelectSensor = "Please select your sensor from the following dialog";
const std::string kNoSensorSelected = "No sensor was selected";

class MeasureAmbientAppTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Globals::OpenSensor(PreferencesDialog::kTavrelHUSB);
    window = fw::NewWindow<TavrelUI::OmbrixWindow>();
    window->SetBounds(fw::Rect{40, 40, calibrationSettingsChooser::kWidth, calibrationSettingsChooser::kHeight});
    window->Show();
    panel = &dynamic_cast<calibrationSettingsChooser&>(fw::EmbedWithin(
        std::make_unique<calibrationSettingsChooser>(), *window, "panel", 0, 0, calibrationSettingsChooser::kWidth,
        calibrationSettingsChooser::kHeight));
    fw::testing::ProcessEvents();
    panel->valueRoomLightLevel->SetText("Unknown");
  }
  void TearDown() override {
    window->Close();
    window.reset();
    ShellTest::TearDown();
  }
  // Every error window's message, each closed with OK.
  void NoteErrors(std::vector<std::string>* messages) {
    fw::testing::QueueModalStep([messages](fw::Window& w) {
      auto& error = dynamic_cast<DisplayErrorDial&>(w);
      messages->push_back(error.msg.Text());
      fw::testing::Click(error.PB_OK1);
    });
  }

  std::shared_ptr<TavrelUI::OmbrixWindow> window;
  calibrationSettingsChooser* panel = nullptr;
};

class WithoutColorimeter : public MeasureAmbientAppTest {
 protected:
  WithoutColorimeter() { withColorimeter_ = false; }
};

TEST_F(WithoutColorimeter, TheUserIsSentToThePreferencesAndNothingIsMeasured) {
  plugins::XYZColor before{1, 7, 1};
  Globals::gGamma.SetAmbientLight(before);
  std::vector<std::string> messages;
  bool preferencesShown = false;
  NoteErrors(&messages);
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& dialog = dynamic_cast<PreferencesDialog&>(w);
    preferencesShown = true;
    fw::testing::Click(dialog.PB_Cancel1());
  });
  NoteErrors(&messages);
  panel->buttonAmbient_Pressed();
  EXPECT_TRUE(preferencesShown);
  EXPECT_EQ(messages, (std::vector<std::string>{kSelectSensor, kNoSensorSelected}));
  plugins::XYZColor reading;
  Globals::gGamma.GetAmbientLight(reading);
  EXPECT_EQ(reading.Y, 7);
  EXPECT_EQ(panel->valueRoomLightLevel->Text(), "Unknown");
  EXPECT_TRUE(panel->buttonAmbient->Enabled());
}

TEST_F(MeasureAmbientAppTest, TheUtilitysBusyLockIsWaitedForThenTheLightIsRead) {
  shell_test::LockHolder utility(App::kUtilityBusyLock);
  ASSERT_TRUE(utility.Holds());
  const int64_t start = fw::Ticks();
  panel->buttonAmbient_Pressed();
  // The check's bounded wait (21 sleeps of 30 ticks), then the 8-tick pause.
  EXPECT_EQ((fw::Ticks() - start) / 30, 21);
  EXPECT_EQ(Entries("beep").size(), 1u);
  EXPECT_EQ(panel->valueRoomLightLevel->Text(), "Very High");  // 120 lux
  plugins::XYZColor reading;
  Globals::gGamma.GetAmbientLight(reading);
  EXPECT_NEAR(reading.Y, 120, 5);
  EXPECT_TRUE(panel->buttonAmbient->Enabled());
}

}  // namespace
