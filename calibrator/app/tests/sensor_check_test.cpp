// The colorimeter check before a measurement, with the menu-bar utility's
// locks held by a helper process and the virtual colorimeter taken by
// "the utility" on the virtual USB bus; the lock tests; the fixed answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "settingsdialogs/PreferencesDialog.h"
#include "shell_env.h"
#include "sim/usb_device.h"

namespace {

using shell_test::LockHolder;
using shell_test::ShellTest;

const std::string kSelectSensor = "Please select your sensor from the following dialog";
const std::string kNoSensorSelected = "No sensor was selected";
const std::string kInUse =
    "The colorimeter is in use by TavrelUtility. Please try again when it has finished its measurement.";

TEST(SensorAnswersTest, GlenvoraSerials) {
  struct Case {
    const char* serial;
    bool glenvora;
  } cases[] = {{"10345678", true}, {"1034567", false}, {"20345678", false}, {"", false},
               {"10abcdef", true}, {"103456789", false}, {"01345678", false}};
  for (const Case& c : cases) EXPECT_EQ(App::IsGlenvoraSensor(c.serial), c.glenvora) << c.serial;
}

TEST(SensorAnswersTest, FixedAnswers) {
  App app;
  EXPECT_TRUE(app.SensorSupportsMonitor());
  EXPECT_FALSE(app.Is7264Sensor());
  EXPECT_TRUE(app.Is7352Sensor());
  EXPECT_FALSE(app.IsAllowingSlowMeasurements() || app.IsMultiSensor() || app.IsSynthesizingSensor() ||
               app.UseMeasurementAutoscaling());
  int64_t integration = 17;
  EXPECT_FALSE(app.UseSlowerIntegration(fw::RGB(1, 2, 3), integration));
  EXPECT_EQ(integration, 17);
  for (int64_t any : {0, 5, -1}) {
    plugins::XYZColor c{1, 2, 3};
    App::SynthesizeXYZ(c, any);
    EXPECT_EQ(c.X, 89.0);
    EXPECT_EQ(c.Y, 49.0);
    EXPECT_EQ(c.Z, 1.0);
  }
  bool a = true, b = true, c = true;
  EXPECT_EQ(app.SensorFindAttached(a, b, c), 0);
  EXPECT_FALSE(a || b || c);
  EXPECT_FALSE(app.IsTapwiseCalibration());
  app.fTapwiseCalibrationDisplayName = "Sim 1";
  EXPECT_TRUE(app.IsTapwiseCalibration());
}

class SensorCheckTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Globals::OpenSensor(PreferencesDialog::kTavrelHUSB);
  }
  void TearDown() override {
    if (taken_)
      for (const auto& device : sim::ConnectedUsbDevices()) device->ReleaseAll(&utility_);
    ShellTest::TearDown();
  }
  // The virtual colorimeter, opened by the utility.
  void UtilityTakesTheColorimeter() {
    const auto devices = sim::ConnectedUsbDevices();
    ASSERT_EQ(devices.size(), 1u);
    ASSERT_EQ(devices[0]->Claim(0, &utility_), 0);
    taken_ = true;
  }
  // The check, with the clock's ticks from its start until the first window
  // it shows (or its end).
  bool Check(bool showErrors, int64_t* ticks) {
    const int64_t start = fw::Ticks();
    seenAt_ = -1;
    const bool present = app_.SensorIsSelected(showErrors, 0);
    *ticks = (seenAt_ >= 0 ? seenAt_ : fw::Ticks()) - start;
    return present;
  }
  void ReadErrorsNoting(std::vector<std::string>* messages) {
    fw::testing::QueueModalStep([this, messages](fw::Window& w) {
      seenAt_ = fw::Ticks();
      auto& error = dynamic_cast<DisplayErrorDial&>(w);
      messages->push_back(error.msg.Text());
      fw::testing::Click(error.PB_OK1);
    });
  }
  // The preferences dialog: choose a row of the colorimeter pop-up, OK.
  void ChooseInPreferences(int row, bool* shown) {
    fw::testing::QueueModalStep([row, shown, this](fw::Window& w) {
      auto& dialog = dynamic_cast<PreferencesDialog&>(w);
      *shown = true;
      Grab(dialog, "preferences-dialog");
      fw::testing::ChooseRow(dialog.mSensorMenu(), row);
      fw::testing::Click(dialog.PB_OK1());
    });
  }

  int utility_ = 0;
  bool taken_ = false;
  int64_t seenAt_ = -1;
};

TEST_F(SensorCheckTest, LockTestsSeeOnlyLocksOthersHold) {
  struct Case {
    const char* name;
    bool (*test)();
  } cases[] = {{"Tavrel3Busy", App::UtilityRunning},
               {"Tavrel3Utility", App::UtilityIsRunning},
               {"ProfileManagement", App::ProfileManagementIsOpen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.test());
    {
      LockHolder holder(c.name);
      ASSERT_TRUE(holder.Holds());
      EXPECT_TRUE(c.test());
      for (const Case& other : cases) {
        if (other.test != c.test) {
          EXPECT_FALSE(other.test()) << other.name;
        }
      }
    }
    // The test kept nothing: another process takes the lock at once.
    LockHolder after(c.name);
    EXPECT_TRUE(after.Holds());
  }
}

TEST_F(SensorCheckTest, APresentColorimeterNeedsNoWaitAndNoMessage) {
  int64_t ticks = -1;
  EXPECT_TRUE(Check(true, &ticks));
  EXPECT_LT(ticks, 30);  // not one sleep
  EXPECT_TRUE(Entries("beep").empty());
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
}

TEST_F(SensorCheckTest, TheUtilityMeasuresThroughoutTheWait) {
  LockHolder utility(App::kUtilityBusyLock);
  ASSERT_TRUE(utility.Holds());
  UtilityTakesTheColorimeter();
  std::vector<std::string> messages;
  ReadErrorsNoting(&messages);
  int64_t ticks = -1;
  EXPECT_FALSE(Check(true, &ticks));
  // 21 sleeps of 30 ticks: the wait ends once more than 600 have passed.
  EXPECT_EQ(ticks / 30, 21);
  EXPECT_EQ(Entries("beep").size(), 1u);
  // Not sent to choose another colorimeter: told that the utility has it.
  EXPECT_EQ(messages, std::vector<std::string>{kInUse});
}

TEST_F(SensorCheckTest, TheUtilityStillHoldsItsLockButTheColorimeterIsFree) {
  LockHolder utility(App::kUtilityBusyLock);
  int64_t ticks = -1;
  EXPECT_TRUE(Check(true, &ticks));
  EXPECT_EQ(ticks / 30, 21);
  EXPECT_EQ(Entries("beep").size(), 1u);  // beeps, and opens it anyway
}

TEST_F(SensorCheckTest, TheUtilityLetsGoDuringTheWait) {
  LockHolder utility(App::kUtilityBusyLock);
  fw::CallLater(2000, [&] { utility.Release(); });
  int64_t ticks = -1;
  EXPECT_TRUE(Check(true, &ticks));
  // The test after the fourth sleep finds the lock free.
  EXPECT_EQ(ticks, 120);
  EXPECT_TRUE(Entries("beep").empty());
}

TEST_F(SensorCheckTest, WithoutShowingErrorsNothingIsSaid) {
  UtilityTakesTheColorimeter();
  int64_t ticks = -1;
  EXPECT_FALSE(Check(false, &ticks));
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
}

TEST_F(SensorCheckTest, TheUserChoosesAWorkingColorimeter) {
  Globals::gSensor = plugins::Vomerix::New("Vomerix");  // the device-less object
  std::vector<std::string> messages;
  bool dialogShown = false;
  ReadErrorsNoting(&messages);
  ChooseInPreferences(1, &dialogShown);
  int64_t ticks = -1;
  EXPECT_TRUE(Check(true, &ticks));
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(messages, std::vector<std::string>{kSelectSensor});
  EXPECT_EQ(Globals::gSensor.ClassName(), "CTavrelH");
  EXPECT_EQ(Pref("sensorType"), "3");
  EXPECT_EQ(Pref("sensorPort"), "0");
}

class NoColorimeterTest : public SensorCheckTest {
 protected:
  NoColorimeterTest() { withColorimeter_ = false; }
};

TEST_F(NoColorimeterTest, TheUserIsAskedToChooseOneAndToldNoneWasSelected) {
  std::vector<std::string> messages;
  bool dialogShown = false;
  ReadErrorsNoting(&messages);
  ChooseInPreferences(1, &dialogShown);
  ReadErrorsNoting(&messages);
  int64_t ticks = -1;
  EXPECT_FALSE(Check(true, &ticks));
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(messages, (std::vector<std::string>{kSelectSensor, kNoSensorSelected}));
  // No device answered the choice: the dialog fell back to the device-less
  // object, and OK stores its kind.
  EXPECT_EQ(Pref("sensorType"), "0");
  EXPECT_EQ(Globals::gSensor.ClassName(), "Vomerix");
}

TEST_F(NoColorimeterTest, CancellingThePreferencesChangesNothing) {
  Globals::gNewPrefs->SetValue("sensorType", int64_t{0});
  std::vector<std::string> messages;
  ReadErrorsNoting(&messages);
  fw::testing::QueueModalStep([](fw::Window& w) {
    auto& dialog = dynamic_cast<PreferencesDialog&>(w);
    fw::testing::ChooseRow(dialog.mSensorMenu(), 1);
    fw::testing::Click(dialog.PB_Cancel1());
  });
  ReadErrorsNoting(&messages);
  int64_t ticks = -1;
  EXPECT_FALSE(Check(true, &ticks));
  EXPECT_EQ(messages, (std::vector<std::string>{kSelectSensor, kNoSensorSelected}));
  EXPECT_EQ(Pref("sensorType"), "0");
  // The stored choice is unchanged; gSensor keeps what the dialog left, the
  // device-less object its fall-back opened.
  EXPECT_EQ(Globals::gSensor.ClassName(), "Vomerix");
}

}  // namespace
