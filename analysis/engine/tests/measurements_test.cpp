// The colorimeter wrapper on the virtual hardware: the wait for the
// utility's sensor lock, the alert without a colorimeter, the dark
// calibration behind its painted window, readings of the patch on screen
// through the driver library, and a reading that fails (the sensor leaving
// the bus, or still held by the utility) stopping the test with nothing
// written.
#include "analysis_engine/Measurements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/globals.h"
#include "analysis_engine/Task.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndCalibrationProgress.h"
#include "analysis_windows/wndPatch.h"
#include "dialogs/AlertDialog.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/ui_testing.h"
#include "globals/AppServices.h"
#include "sim/sim.h"
#include "sim/usb_device.h"
#include "test_world/lock_holder.h"
#include "test_world/world.h"

namespace {

constexpr const char* kNoColorimeter = R"({ "displays": [
  { "id": 1, "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 } } ] })";

// A test that takes readings on its worker and writes each one only while
// the run has not been stopped, as the analysis tests do.
class MeasuringTask : public Task {
 public:
  explicit MeasuringTask(int readings) : readings_(readings) {}
  std::vector<XYZColor> written;
  std::vector<int64_t> ticks;  // each reading's duration
  std::function<void(int)> beforeReading;

 protected:
  void Event_TaskRun() override {
    for (int i = 0; i < readings_; ++i) {
      if (beforeReading) beforeReading(i);
      const int64_t start = fw::Ticks();
      const XYZColor c = globals::gmeasure->Measure();
      ticks.push_back(fw::Ticks() - start);
      if (globals::stopThread) return;
      written.push_back(c);
    }
  }

 private:
  int readings_;
};

class MeasurementsTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "one-display.json", .drivenClock = true, .plugins = true, .tracker = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    globals::gmeasure = std::make_shared<Measurements>();
    globals::stopThread = false;
  }
  void TearDown() override {
    if (sensor_) sensor_->ReleaseAll(&utility_);
    if (globals::gmeasure && !globals::gmeasure->Sensor.IsNil()) globals::gmeasure->Sensor.Release();
    globals::gmeasure.reset();
    globals::stopThread = false;
    WorldTest::TearDown();
  }
  size_t Beeps() const { return world_->Entries("beep").size(); }
  static void RunOut(const std::shared_ptr<Task>& task) {
    task->Start();
    fw::RunModalLoop([&] { return task->GetState() == fw::Thread::State::NotRunning && task->QueuedForTests() == 0; });
    fw::testing::ProcessEvents();
  }
  // The patch window shown with a grey patch, and an identity table loaded,
  // so that the model's reading of the drawn level is known.
  std::shared_ptr<wndPatch> GreyPatch(double v) {
    std::vector<float> ramp(256);
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<float>(i / 255.0);
    EXPECT_TRUE(sim::SetTable(1, ramp, ramp, ramp));
    auto w = wndPatch::Instance();
    w->Show();
    w->patchcolorNS = DeviceColor{w->m_colorspace, v, v, v, 1};
    w->Redraw();
    return w;
  }
  static sim::Xyz Expected(int level) {
    sim::DisplayState state;
    EXPECT_TRUE(sim::GetDisplayState(1, &state));
    const double d = level / 255.0;
    return sim::ModelOutput(*sim::FindDisplay(1), state.controls, {d, d, d});
  }
  static void ExpectNear(const XYZColor& got, const sim::Xyz& want, const std::string& what) {
    EXPECT_NEAR(got.X, want.X, 0.02 * want.X + 0.05) << what;
    EXPECT_NEAR(got.Y, want.Y, 0.02 * want.Y + 0.05) << what;
    EXPECT_NEAR(got.Z, want.Z, 0.02 * want.Z + 0.05) << what;
  }
  std::shared_ptr<sim::UsbDevice> Device() {
    const auto devices = sim::ConnectedUsbDevices();
    EXPECT_EQ(devices.size(), 1u);
    return devices.empty() ? nullptr : devices[0];
  }
  void UtilityTakesTheColorimeter() {
    sensor_ = Device();
    ASSERT_TRUE(sensor_);
    ASSERT_EQ(sensor_->Claim(0, &utility_), 0);
  }

  std::shared_ptr<sim::UsbDevice> sensor_;
  int utility_ = 0;
};

TEST_F(MeasurementsTest, TheUtilityLetsGoAfterThreeSeconds) {
  test_world::LockHolder utility(Globals::kUtilityBusyLock);
  ASSERT_TRUE(utility.Holds());
  fw::CallLater(3000, [&] { utility.Release(); });
  const int64_t start = fw::Ticks();
  EXPECT_TRUE(globals::gmeasure->Init());
  // Six sleeps of 30 ticks, then the lock is found free.
  EXPECT_EQ((fw::Ticks() - start) / 30, 6);
  EXPECT_EQ(Beeps(), 0u);
  EXPECT_TRUE(globals::gmeasure->IsAvailable());
}

TEST_F(MeasurementsTest, TheUtilityKeepsTheLockThroughout) {
  test_world::LockHolder utility(Globals::kUtilityBusyLock);
  ASSERT_TRUE(utility.Holds());
  const int64_t start = fw::Ticks();
  EXPECT_TRUE(globals::gmeasure->Init());
  // More than 600 ticks: 21 sleeps; one beep, then the sensor is opened anyway.
  EXPECT_EQ((fw::Ticks() - start) / 30, 21);
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_TRUE(globals::gmeasure->IsAvailable());
  EXPECT_EQ(globals::gmeasure->Sensor.ClassName(), "CTavrelH");
}

TEST_F(MeasurementsTest, NoWaitAndOneSensorObject) {
  const int64_t start = fw::Ticks();
  EXPECT_TRUE(globals::gmeasure->Init());
  EXPECT_LT(fw::Ticks() - start, 30);
  const plugins::Vomerix first = globals::gmeasure->Sensor;
  EXPECT_TRUE(globals::gmeasure->Init());
  EXPECT_EQ(globals::gmeasure->Sensor, first);
  // The H model asks for no dark calibration: no window, Init's answer.
  EXPECT_FALSE(globals::gmeasure->NeedsCalibration());
  EXPECT_TRUE(globals::gmeasure->Calibrate());
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
}

TEST_F(MeasurementsTest, TheFixedAnswers) {
  EXPECT_FALSE(Measurements::Is7264Sensor());
  EXPECT_TRUE(Measurements::Is7352Sensor());
  EXPECT_FALSE(Measurements::IsSynthesizingSensor());
  for (int64_t index : {0, 3, -7}) {
    XYZColor c{1, 2, 3};
    Measurements::SynthesizeXYZ(c, index);
    EXPECT_EQ(c.X, 89.0);
    EXPECT_EQ(c.Y, 49.0);
    EXPECT_EQ(c.Z, 1.0);
  }
  // No sensor object: no reading, no wait.
  const int64_t start = fw::Ticks();
  const XYZColor none = globals::gmeasure->Measure();
  EXPECT_EQ(fw::Ticks(), start);
  EXPECT_EQ(none.Y, 0.0);
  EXPECT_FALSE(globals::gmeasure->IsAvailable());
}

TEST_F(MeasurementsTest, DarkCalibrationBehindItsPaintedWindow) {
  const struct {
    int64_t status;
    bool result;
  } cases[] = {{0, true}, {0x10003, false}};
  for (const auto& c : cases) {
    bool painted = false;
    const bool result = Measurements::CalibrateBehindWindow([&] {
      // During the blocking call the window's grey is on the screen.
      auto w = wndCalibrationProgress::Instance();
      const fw::Color px = fw::testing::ScreenPixel(1, w->Left() + 10, w->Top() + 150);
      painted = w->Visible() && px == fw::RGB(0xE7, 0xE7, 0xE7);
      return c.status;
    });
    EXPECT_TRUE(painted) << c.status;
    EXPECT_EQ(result, c.result) << c.status;
    // Closed afterwards, whatever the calibration answered.
    EXPECT_EQ(fw::detail::FindOpenWindow(typeid(wndCalibrationProgress)), nullptr) << c.status;
  }
}

TEST_F(MeasurementsTest, ReadsThePatchOnScreen) {
  ASSERT_TRUE(globals::gmeasure->Init());
  GreyPatch(0.5);
  auto task = std::make_shared<MeasuringTask>(2);
  RunOut(task);
  ASSERT_EQ(task->written.size(), 2u);
  ExpectNear(task->written[0], Expected(128), "grey 128");
  // Back to back, each reading settles for 15 ticks at least.
  for (int64_t t : task->ticks) EXPECT_GE(t, 15);
  EXPECT_EQ(globals::gmeasure->LastReadStatus(), 0);
}

TEST_F(MeasurementsTest, AReadingWaitsForItsPatchToBePainted) {
  ASSERT_TRUE(globals::gmeasure->Init());
  auto w = GreyPatch(0.0);
  auto task = std::make_shared<MeasuringTask>(1);
  // The patch changes before the reading, but is painted only 42 ticks later.
  task->beforeReading = [&](int) {
    w->patchcolorNS = DeviceColor{w->m_colorspace, 1, 1, 1, 1};
    fw::CallLater(700, [&] { w->Redraw(); });
  };
  RunOut(task);
  ASSERT_EQ(task->written.size(), 1u);
  EXPECT_GE(task->ticks[0], 41);
  ExpectNear(task->written[0], Expected(255), "white, once painted");
}

TEST_F(MeasurementsTest, ASensorLeavingTheBusStopsTheTest) {
  ASSERT_TRUE(globals::gmeasure->Init());
  GreyPatch(0.5);
  // The run as a test shows it: the gamut test, its progress window.
  globals::currentthread = 1;
  auto progress = wndProgress::Instance();
  progress->Show();
  auto task = std::make_shared<MeasuringTask>(3);
  Task::SetRunning(1, task);
  task->beforeReading = [&](int i) {
    if (i == 1) Device()->InjectFault(sim::UsbFault::kDisconnect);
  };
  world().TakeMessages();
  RunOut(task);
  // The first reading only; the failed one is not written, nor any after it.
  EXPECT_EQ(task->written.size(), 1u);
  EXPECT_TRUE(globals::stopThread);
  EXPECT_NE(globals::gmeasure->LastReadStatus(), 0);
  const std::vector<std::string> messages = world().TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("could not take a reading"), std::string::npos) << messages[0];
  // Ended through the cancel path: the test released, the run's windows closed.
  EXPECT_EQ(Task::Running(1), nullptr);
  EXPECT_TRUE(task->Stopped());
  EXPECT_TRUE(progress->IsClosed());
  EXPECT_EQ(wndPatch::IfOpen(), nullptr);
  globals::currentthread = 0;
}

TEST_F(MeasurementsTest, AFailedReadingRunsTheGivenCancelPathOnce) {
  ASSERT_TRUE(globals::gmeasure->Init());
  GreyPatch(0.5);
  int cancels = 0;
  globals::gmeasure->onReadingFailed = [&] { ++cancels; };
  auto task = std::make_shared<MeasuringTask>(2);
  task->beforeReading = [&](int i) {
    if (i == 0) Device()->InjectFault(sim::UsbFault::kDisconnect);
  };
  RunOut(task);
  EXPECT_TRUE(task->written.empty());
  EXPECT_EQ(cancels, 1);
  // Later readings of the stopped run are not taken and say nothing more.
  EXPECT_EQ(globals::gmeasure->Measure().Y, 0.0);
  fw::testing::ProcessEvents();
  EXPECT_EQ(cancels, 1);
}

TEST_F(MeasurementsTest, TheUtilityStillHoldingTheSensorStopsTheTest) {
  ASSERT_TRUE(globals::gmeasure->Init());
  GreyPatch(0.5);
  UtilityTakesTheColorimeter();
  auto task = std::make_shared<MeasuringTask>(2);
  world().TakeMessages();
  RunOut(task);
  EXPECT_TRUE(task->written.empty());
  EXPECT_TRUE(globals::stopThread);
  EXPECT_EQ(world().TakeMessages().size(), 1u);
}

class NoColorimeter : public MeasurementsTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = kNoColorimeter, .drivenClock = true, .plugins = true, .tracker = true};
  }
  void ExpectAlert(std::vector<std::string>& texts) {
    fw::testing::QueueModalStep([&texts](fw::Window& w) {
      auto* alert = dynamic_cast<AlertDialog*>(&w);
      texts.push_back(alert ? alert->AlertText().Text() : "(not the alert)");
      if (alert) alert->OKButton().Press();
    });
  }
};

TEST_F(NoColorimeter, TheAlertAtEveryInit) {
  std::vector<std::string> texts;
  for (int i = 0; i < 4; ++i) ExpectAlert(texts);
  EXPECT_FALSE(globals::gmeasure->Init());
  EXPECT_FALSE(globals::gmeasure->Init());
  EXPECT_FALSE(globals::gmeasure->NeedsCalibration());
  EXPECT_FALSE(globals::gmeasure->Calibrate());
  ASSERT_EQ(texts.size(), 4u);
  const std::string expected =
      "Can't open the Tavrel X2! Please Quit and return to the Main application, and in Preferences, reselect "
      "your Tavrel X2. Then return here to Display Analysis and try again.";
  for (const std::string& t : texts) EXPECT_EQ(t, expected);
  EXPECT_FALSE(globals::gmeasure->IsAvailable());
  EXPECT_EQ(globals::gmeasure->Measure().Y, 0.0);
}

}  // namespace
