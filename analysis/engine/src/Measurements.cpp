#include "analysis_engine/Measurements.h"

#include <string>

#include "analysis/globals.h"
#include "analysis_engine/StoppedTest.h"
#include "analysis_engine/Task.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndCalibrationAccuracy.h"
#include "analysis_windows/wndCalibrationProgress.h"
#include "analysis_windows/wndPatch.h"
#include "analysis_windows/wndTarget.h"
#include "fw/events.h"
#include "fw/services.h"
#include "fw/text.h"
#include "fw/thread.h"
#include "globals/AppServices.h"
#include "prefs/Utils.h"

namespace {

constexpr int64_t kUtilityWaitTicks = 600;
constexpr int64_t kUtilitySleepMs = 500;
constexpr int64_t kLedOn = 2, kLedOff = 0;

bool TaskStopped() {
  const Task* task = Task::CurrentTask();
  return task && task->Stopped();
}

}  // namespace

bool Measurements::Init() {
  const int32_t start = Utils::TickCount();
  while (Globals::UtilityRunning()) {
    // The quit ends the wait, and nothing is opened.
    if (!fw::Thread::Sleep(kUtilitySleepMs)) return false;
    if (Utils::TickCount() - start > kUtilityWaitTicks) break;
    fw::DoEvents();
  }
  // Still held: beep and go on. A reading the utility's hold then refuses
  // comes back as a failed status, which stops the test (Measure).
  if (Globals::UtilityRunning()) fw::Beep();
  // The run's prompts wait on the display under test from here on: a loss
  // during one of them stops the test at once, not at its next reading. A
  // loss held from an earlier run is not this run's.
  heldLoss_.reset();
  Task::BeforeEachStep() = [] {
    if (globals::gmeasure) globals::gmeasure->TellHeldLoss(globals::currentthread);
  };
  WatchTheDisplay();
  if (Sensor.IsNil()) Sensor = plugins::Vomerix::New("CTavrelH");
  Sensor.Initialize(2, 1);
  Sensor.ResetCalibration(globals::gSensorMode);
  if (!Sensor.DeviceIsPresent()) {
    std::string message = pxr::PXR_Strings1::kCantOpenSensor();
    fw::ReplaceAll(message, "#1", globals::GetApplicationName());
    fw::ReplaceAll(message, "#2", pxr::PXR_Strings1::MenuItem_Preferences());
    globals::DoAlert(message, false, false);
    return false;
  }
  return true;
}

bool Measurements::IsAvailable() const { return !Sensor.IsNil() && Sensor.DeviceIsPresent(); }

bool Measurements::NeedsCalibration() {
  Init();
  if (!globals::gmeasure || !globals::gmeasure->IsAvailable()) return false;
  return Sensor.NeedsBlackCalibration();
}

bool Measurements::Calibrate() {
  const bool r = Init();
  if (!globals::gmeasure || !globals::gmeasure->IsAvailable()) return false;
  if (!Sensor.NeedsBlackCalibration()) return r;
  return CalibrateBehindWindow([this] { return Sensor.DoBlackCalibration(); }) && r;
}

bool Measurements::CalibrateBehindWindow(const std::function<int64_t()>& calibration) {
  // The calibration blocks this (the main) thread: the window is painted
  // first, so that its text is on screen for the whole call.
  std::shared_ptr<wndCalibrationProgress> window = wndCalibrationProgress::Instance();
  window->Show();
  // The window system takes the new window in (exposes it) before it can
  // be painted on screen.
  fw::DoEvents();
  window->Refresh(true);
  int64_t status = -1;
  try {
    status = calibration();
  } catch (...) {
    window->Close();
    throw;
  }
  window->Close();
  return status == 0;
}

void Measurements::WatchTheDisplay() {
  if (globals::gGamma.IsNil()) return;
  const uint32_t display = globals::gGamma.GetMonitorHandle();
  if (!watch_)
    watch_ = std::make_unique<Globals::MeasuredDisplayWatch>(
        [this](Globals::MeasuredDisplayWatch::Loss loss) { DisplayLost(loss); });
  // Looked at afresh for every reading: a display gone or asleep since the
  // last look is told now.
  watch_->Watch(display);
}

void Measurements::DisplayLost(Globals::MeasuredDisplayWatch::Loss loss) {
  // Only a test that has its windows on the display (its patches, or the
  // sensor target while it asks for the sensor) or its chooser waiting
  // stops; the run's stop has been told already. The message says once
  // what has stopped: the loss's cause, then the test.
  if (globals::stopThread) {
    if (watch_) watch_->Rearm();
    return;
  }
  if (wndCalibrationAccuracy::Waiting()) {
    StopForLoss(6, loss);
    return;
  }
  const std::shared_ptr<wndPatch> patch = wndPatch::IfOpen();
  const std::shared_ptr<fw::Window> target = fw::detail::FindOpenWindow(typeid(wndTarget));
  const bool onTheDisplay = (patch && patch->Visible()) || (target && target->Visible() &&
                                                            Task::Running(globals::currentthread) != nullptr);
  if (onTheDisplay) {
    StopForLoss(globals::currentthread, loss);
    return;
  }
  // A test's first page waits only for the person to start the test, on a
  // display that is gone or asleep now: the loss is told there and then, as
  // at a prompt, and not at the page's button, when the display may well be
  // back.
  const auto& waitingTest = TestRun::MainWindow().waitingTest;
  if (const int test = waitingTest ? waitingTest() : 0; test != 0) {
    heldLoss_ = loss;
    TellHeldLoss(test);
    return;
  }
  // Told while nothing is measured: held for the next prompt or patch, and
  // the next readings still hear of a display that is still gone.
  heldLoss_ = loss;
  if (watch_) watch_->Rearm();
}

bool Measurements::TellHeldLoss(int64_t test) {
  if (!heldLoss_ || globals::stopThread) return false;
  StopForLoss(test, *heldLoss_);
  // The uniformity test brings the main window back from its own step,
  // which a test stopped here never runs.
  const TestRun::MainWindowHooks& main = TestRun::MainWindow();
  if (test == 2) {
    if (main.startingPage) main.startingPage();
    if (main.show) main.show();
  }
  return true;
}

void Measurements::StopForLoss(int64_t test, Globals::MeasuredDisplayWatch::Loss loss) {
  StopTest(test, StoppedTest::Message(test, Globals::MeasuredDisplayWatch::Cause(loss), ""), 0);
}

XYZColor Measurements::Measure() {
  lastStatus_ = 0;
  if (!IsAvailable()) return {};
  if (globals::stopThread) return {};
  WatchTheDisplay();
  if (globals::stopThread) return {};
  const double start = Utils::TickCountD();
  Sensor.SetLED(kLedOn, 0);
  // At least the settle time, and until the patch window (while shown)
  // has painted the patch last asked for; events and threads run meanwhile.
  // A stopped test, or the quit (which ends the wait), reads nothing.
  for (bool waiting = true;;) {
    if (!waiting || TaskStopped() || globals::stopThread) {
      Sensor.SetLED(kLedOff, 0);
      return {};
    }
    const std::shared_ptr<wndPatch> patch = wndPatch::IfOpen();
    const bool patchShown = !patch || !patch->Visible() || patch->PatchOnScreen();
    if (patchShown && !(Utils::TickCountD() - kSettleTicks < start)) break;
    waiting = fw::AllowEventsFor(1);
  }
  Sensor.SetLED(kLedOff, 0);
  plugins::XYZColor c;
  const int64_t status = Sensor.ReadXYZ(c, globals::gSensorMode, 1);
  if (status != 0) {
    ReadingFailed(status);
    return {};
  }
  return XYZColor{c.X, c.Y, c.Z};
}

void Measurements::ReadingFailed(int64_t status) {
  lastStatus_ = status;
  // A display brighter than the colorimeter's range is no fault of the
  // colorimeter: the user is to lower the brightness, not check the cable.
  const int64_t test = globals::currentthread;
  const std::string message =
      status == plugins::kReadingTooBright
          ? StoppedTest::Message(test, plugins::kTooBrightText,
                                 "Lower the display's brightness, then run the test again.")
          : StoppedTest::Message(test, "The colorimeter could not take a reading (error " + std::to_string(status) + ").",
                                 "Check that the " + globals::GetApplicationName() +
                                     " colorimeter is plugged in and not in use, then run the test again.");
  StopTest(test, message, status);
}

void Measurements::StopTest(int64_t test, const std::string& message, int64_t status) {
  // One message for a run: the first failure stops it, later readings of
  // the stopped run are not taken.
  if (globals::stopThread) return;
  globals::stopThread = true;
  heldLoss_.reset();
  auto tell = [test, message, status, hook = onReadingFailed] {
    // The selector names the stopped test for its way out (the chooser's
    // test has not started).
    globals::currentthread = test;
    // Nothing of the stopped run waits for the person behind the message.
    TestRun::EndRunWindows();
    globals::DisplayError(message, status, "Measurements", "Measure", false, 0);
    // The running test's way out: the progress window's Cancel stops the
    // test, restores the display's calibration and closes its windows; the
    // run then keeps its finished tests.
    if (hook)
      hook();
    else
      TestRun::CancelRunningTest();
    StoppedTest::KeepFinishedTests();
  };
  // The message and the cancel path belong to the main thread; a worker
  // hands them over and returns at once.
  if (fw::Thread::Current())
    fw::CallLater(0, std::move(tell));
  else
    tell();
}

void Measurements::SynthesizeXYZ(XYZColor& colour, int64_t) { colour = XYZColor{89.0, 49.0, 1.0}; }
