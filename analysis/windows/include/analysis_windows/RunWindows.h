// The windows that ask for and follow a running test: the place-sensor
// prompts, the measurement progress window and the preset prompt, all on
// the test-run dialog form. Their buttons resume the test named by
// globals::currentthread (through Task::Running) or stop it: a stop sets
// globals::stopThread, stops the task (a worker waiting for its UI step
// wakes with the stopped result and returns; its later steps have no
// effect), drops the test's references and closes the run's windows.
//
// A button pressed again while its window goes away does nothing more.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis_windows/TestRunDialog.h"

namespace TestRun {

// What the run's windows and tests do to the main window, which sits above
// them: the main window sets these when it is made; an unset one does
// nothing. startingPage: back to its first page; clearGamma and
// clearOSDSettings empty its gamma entry and its preset list (a tone test
// without gamma presets, a white point measured once); show: shown again;
// hide: hidden while a test measures;
// nextTest: a test that has completed hands on (its number); osdSettings:
// the rows of its preset list as they are now (none when unset); page: to
// that page of its panel; gammaText: its gamma entry's text;
// releaseToneSeries: the open tone-response series let go;
// focusNewMeasurement: the focus on its New Measurement button;
// waitingTest: the test (1 ... 5) whose first page it shows now, waiting for
// the person to start it, 0 for none (also while it is hidden).
struct MainWindowHooks {
  std::function<void()> startingPage, clearGamma, clearOSDSettings, show, hide;
  std::function<void(int)> nextTest;
  std::function<std::vector<std::string>()> osdSettings;
  std::function<void(int)> page;
  std::function<std::string()> gammaText;
  std::function<void()> releaseToneSeries, focusNewMeasurement;
  std::function<int()> waitingTest;
};
MainWindowHooks& MainWindow();

// Releases the running test of that number (Task::Release: resumed when it
// waits; a test with counted waits keeps the release); nothing when there
// is none.
void Resume(int64_t number);
// Stops the running test of that number and drops its references (its
// global and its registration); nothing when there is none.
void Stop(int64_t number);
// Closes the patch window and the sensor target window (those open).
void ClosePatchAndTarget();
// Shows a prompt of the run (a sensor prompt, a preset prompt, a review)
// modally from a test's step; whether the test goes on once its wait has
// ended. False when the run was stopped meanwhile: a display lost or a
// failed reading ends the prompt's wait only after its message has been
// answered, and the step that showed the prompt then does nothing more of
// the stopped test, whatever the person pressed.
bool Ask(fw::Window& prompt);
// A stop of the run (a failed reading, a display lost or asleep), before the
// person is told why: every prompt and question of the run that is open
// (the colour-accuracy chooser among them)
// closes, so that the loop waiting for its answer returns as soon as the
// handler running now (the message) has returned and nothing modal of a
// stopped run stays over the first page; the progress window is hidden, so
// that it is not left behind the message. The test's way out comes after.
void EndRunWindows();
// The running test's way out after a stop: the progress window's Cancel
// (that of the open window, else of one made for it) for tests 1, 3, 4, 5
// and 6; for the uniformity test its prompt's Cancel (the test stopped,
// its patch window closed; the test then brings the main window back).
void CancelRunningTest();
// What the user's close (Alt+F4, the close box) of a run window is: the
// user's Cancel of the run. The window's own Cancel when it shows one;
// else the running test stops as by the progress window's Cancel (the
// calibration put back, the run's windows closed, the main window back on
// its first page). The window closes afterwards as it would.
void CancelOnUsersClose(fw::PushButton* ownCancel);

}  // namespace TestRun

// "Place the sensor on the target and click the OK button." OK (the
// default) resumes the test of currentthread 1, 4, 5 or 6 (3 goes on by
// itself) and closes the prompt.
class wndPlaceSensor : public TestRunDialog {
 public:
  wndPlaceSensor();
  static std::shared_ptr<wndPlaceSensor> Instance();
  fw::PushButton& cmdOKforMeasurement;

 protected:
  // The user's close stops the test (TestRun::CancelOnUsersClose).
  bool Event_CancelClosing(bool appQuitting) override;

 private:
  void cmdOKforMeasurement_Action();
  bool answered_ = false;
};

// The uniformity test's prompt beside the cell to be measured: Measure (the
// default) closes it so that the test measures the cell; Cancel stops the
// uniformity test.
class wndPlaceSensorToMeasureUniformity : public TestRunDialog {
 public:
  wndPlaceSensorToMeasureUniformity();
  static std::shared_ptr<wndPlaceSensorToMeasureUniformity> Instance();
  // Moves the prompt next to cell 0 … 8 of the patch window (of this frame
  // and cells per line): centred on the cell, 20 points below it for rows 0
  // and 1, 20 points above it for row 2.
  void PlaceOnCell(int cell, fw::Rect patch, int64_t patchline);
  fw::PushButton& Cancel;
  fw::PushButton& Measure;

 protected:
  // The user's close is its Cancel (TestRun::CancelOnUsersClose).
  bool Event_CancelClosing(bool appQuitting) override;

 private:
  void Measure_Action();
  void Cancel_Action();
  bool answered_ = false;
};

// "Measurements in progress..." while a test reads its patches; floating,
// not modal. Cancel stops the running test, puts the display's calibration
// back (GammaOn, LoadLUTFromProfile) and closes the patch, target and
// progress windows. A window first opened during the contrast test has no
// Cancel.
class wndProgress : public TestRunDialog {
 public:
  wndProgress();
  static std::shared_ptr<wndProgress> Instance();
  static void CloseIfOpen();
  fw::PushButton& Cancel;

  // What Cancel does (also the run's way out after a failed reading):
  // once only.
  void Cancel_Action();

 protected:
  void Event_Opening() override;
  // The user's close is its Cancel, also where it shows none.
  bool Event_CancelClosing(bool appQuitting) override;

 private:
  bool cancelled_ = false;
};

// The preset prompt, one instance reused: "Set OSD to 'Name'" or "Set
// brightness to 50%". Measure (the default) resumes the test of
// currentthread 4 or 5 and hides the prompt; Cancel, shown only in the
// contrast test, stops it.
class wndOSDSettings : public TestRunDialog {
 public:
  wndOSDSettings();
  static std::shared_ptr<wndOSDSettings> Instance();
  static std::string PresetText(const std::string& name);
  // Step k of 0 … 4: k × 100 / 4 per cent.
  static std::string BrightnessText(int k);
  // Shows the prompt modally with this text, Cancel brought up to date
  // (TestRun::Ask); whether the test goes on.
  bool Prompt(const std::string& text);
  fw::Label& lbText;
  fw::PushButton& Measure;
  fw::PushButton& Cancel;

 protected:
  void Event_Opening() override;
  // The user's close stops the test (TestRun::CancelOnUsersClose).
  bool Event_CancelClosing(bool appQuitting) override;

 private:
  void Measure_Action();
  void Cancel_Action();
};
