// The analysis application's only access to the colorimeter (one instance,
// globals::gmeasure). Init waits for the menu-bar utility to let go of the
// sensor, opens it and selects the calibration set of globals::gSensorMode;
// Calibrate runs the sensor's dark calibration behind its window when the
// sensor asks for one; Measure takes one XYZ reading once the patch has
// settled.
//
// A reading that fails (the sensor unplugged, or still held by the utility
// after the wait, or a display too bright for it) is never taken for a
// result: Measure keeps its status, sets globals::stopThread, tells the user
// once with a plain message which test has stopped and why, and runs the
// test's cancel path (the progress window's Cancel) on the main thread; it
// returns (0, 0, 0), which the tests, seeing stopThread, never write. The
// run keeps its finished tests and goes on to its report (StoppedTest).
//
// So too when the display under test goes away (unplugged) or to sleep
// while a test measures it (its patch window open): the user is told so,
// with the main application's message of a lost display, and the test stops
// as after a failed reading.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "colour/types.h"
#include "globals/MeasuredDisplayWatch.h"
#include "globals/PluginClasses.h"

class Measurements {
 public:
  // The open sensor: nil until the first Init creates a CTavrelH; kept.
  plugins::Vomerix Sensor;

  // Waits while the utility holds its sensor lock (500 ms sleeps; after more
  // than 600 ticks one beep and on regardless), creates the sensor object
  // once, initialises it and selects the calibration set. No sensor: the
  // alert "Can't open the Tavrel X2! …" and False, at every call.
  bool Init();
  // A sensor object that reports a device present.
  bool IsAvailable() const;
  // Init, then whether the available sensor asks for a dark calibration.
  bool NeedsCalibration();
  // Init, then the dark calibration when the sensor asks for one, behind
  // wndCalibrationProgress (painted before the blocking call, closed after
  // it): False when no sensor is available or the calibration failed.
  bool Calibrate();
  // One reading with Y in cd/m²: LED on, at least 15 ticks of settling that
  // also wait for the patch window (when open) to show the patch last asked
  // for, LED off, then the reading. (0, 0, 0) at once without a sensor, and
  // for a stopped task or a stopped run.
  XYZColor Measure();

  static bool Is7264Sensor() { return false; }
  static bool Is7352Sensor() { return !Is7264Sensor(); }
  static bool IsSynthesizingSensor() { return false; }
  // (89, 49, 1) whatever the index.
  static void SynthesizeXYZ(XYZColor& colour, int64_t index);

  // The status of the last reading (0 when it succeeded or none was taken).
  int64_t LastReadStatus() const { return lastStatus_; }

  // The display under test was lost (Globals::MeasuredDisplayWatch): while a
  // test has its windows on the display or its prompts wait for the person
  // (the colour-accuracy chooser among them), it stops at once as after a
  // failed reading; so too while the main window waits on a test's first
  // page (gamut, uniformity, tone response, brightness, presets) for the
  // person to start it. Heard while nothing of the run is up (another page
  // of the main window between prompts), the loss is held for the run's
  // next step.
  void DisplayLost(Globals::MeasuredDisplayWatch::Loss loss);
  // Before a prompt, the target or a patch of test `test` opens: a loss
  // held since Begin Tests (a sleep that has ended since is one too: the
  // display's tables and state may have changed) stops the run now, told
  // as at a prompt, and True; else False.
  bool TellHeldLoss(int64_t test);

  // No longer watches the display (the quit: the watch lets go of the
  // display and wake services while they still run).
  void StopWatching() { watch_.reset(); }

  // Run on the main thread after a failed reading or a lost display, in
  // place of the default:
  // the open progress window's Cancel (the running test's cancel path).
  std::function<void()> onReadingFailed;

  // The settle time of a reading, in ticks.
  static constexpr int64_t kSettleTicks = 15;

  // The dark calibration as Calibrate runs it: wndCalibrationProgress shown
  // and painted, the blocking call, the window closed whatever the call
  // answered; True when it answered 0.
  static bool CalibrateBehindWindow(const std::function<int64_t()>& calibration);

 private:
  void ReadingFailed(int64_t status);
  // Stops test `test` once: `message` told, then its way out.
  void StopTest(int64_t test, const std::string& message, int64_t status);
  void StopForLoss(int64_t test, Globals::MeasuredDisplayWatch::Loss loss);
  // Watches the display under test (globals::gGamma's) from a reading on.
  void WatchTheDisplay();
  int64_t lastStatus_ = 0;
  std::unique_ptr<Globals::MeasuredDisplayWatch> watch_;
  // A loss heard while nothing of the run was up, not told yet.
  std::optional<Globals::MeasuredDisplayWatch::Loss> heldLoss_;
};
