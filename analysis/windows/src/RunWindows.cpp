/*
 * Steers the dialogs shown around a running test and the steps that stop or resume it. The
 * functions in TestRun find a task by its number, release or stop it, drop its result object and
 * close the patch and target windows; the dialogs' button handlers call them. Control is shared
 * through globals: currentthread says which test a dialog belongs to, and stopThread carries a
 * cancel back to code waiting in Ask. A dialog marks itself answered, cancelled or hidden before
 * it closes, so that the closing event does not take its own close for a user's cancel.
 */
#include "analysis_windows/RunWindows.h"

#include <algorithm>
#include <cmath>

#include "analysis/globals.h"
#include "analysis_engine/Task.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "analysis_windows/wndCalibrationAccuracy.h"
#include "analysis_windows/wndNext.h"
#include "analysis_windows/wndPatch.h"
#include "analysis_windows/wndTarget.h"

namespace {

fw::PushButton& AddButton(fw::Window& w, const char* name, fw::Rect frame, const std::string& caption,
                          bool isDefault) {
  auto& button = w.Add<fw::PushButton>(name, frame.left, frame.top, frame.width, frame.height);
  button.SetCaption(caption);
  button.SetDefault(isDefault);
  return button;
}

// Looks the window up by its exact type and does not create one, so a call with nothing open has
// no effect.
template <class T>
void CloseOpen() {
  if (auto open = fw::detail::FindOpenWindow(typeid(T))) open->Close();
}

}  // namespace

namespace TestRun {

// The counterpart of a task waiting for the user: OK in a prompt releases it. A number with no
// running task is ignored, so a late click does no harm.
void Resume(int64_t number) {
  if (std::shared_ptr<Task> task = Task::Running(number)) task->Release();
}

// One shared set of callbacks into the main window. Any of them may be empty, so test a hook
// before calling it, as the callers here do.
MainWindowHooks& MainWindow() {
  static MainWindowHooks hooks;
  return hooks;
}

// The task is told to stop while it can still be looked up by its number; SetRunning then clears
// that entry, and the test's results go last. Calling it with no task running still clears the
// entry and the results.
void Stop(int64_t number) {
  if (std::shared_ptr<Task> task = Task::Running(number)) task->Stop();
  Task::SetRunning(number, nullptr);
  switch (number) {
    case 1: globals::gammut.reset(); break;
    case 2: globals::uniformity.reset(); break;
    case 4: globals::contrast.reset(); break;
    case 5: globals::osd.reset(); break;
    case 6: globals::calibrationAccuracy.reset(); break;
    case 3:  // the tone-response series is held by the main window
      if (MainWindow().releaseToneSeries) MainWindow().releaseToneSeries();
      break;
    default: break;
  }
}

void ClosePatchAndTarget() {
  if (auto patch = wndPatch::IfOpen()) patch->Close();
  wndTarget::CloseIfOpen();
}

// The answer is read from stopThread, not from the dialog: a Cancel handler sets the flag before
// it closes the prompt. The flag is not cleared here, so one left set from before also gives
// false.
bool Ask(fw::Window& prompt) {
  prompt.ShowModal();
  return !globals::stopThread;
}

void EndRunWindows() {
  CloseOpen<wndPlaceSensor>();
  CloseOpen<wndPlaceSensorToMeasureUniformity>();
  CloseOpen<wndOSDSettings>();
  CloseOpen<wndNext>();
  wndCalibrationAccuracy::EndIfOpen();
  // A new review window for every level: each one open goes.
  while (auto review = fw::detail::FindOpenWindow(typeid(wndNextUniformityResult))) review->Close();
  // Hidden rather than closed: a close that reaches this window's Event_CancelClosing would run
  // Cancel_Action and set stopThread.
  if (auto progress = fw::detail::FindOpenWindow(typeid(wndProgress))) progress->Hide();
}

// Tests 1, 3, 4, 5 and 6 share the progress window's cancel path; keep this list in step with the
// one in wndProgress::Cancel_Action. With any other number except 2 nothing happens.
void CancelRunningTest() {
  const int64_t n = globals::currentthread;
  if (n == 1 || n == 3 || n == 4 || n == 5 || n == 6) {
    wndProgress::Instance()->Cancel_Action();
  } else if (n == 2) {
    // As the uniformity prompt's Cancel: its test brings the main window back.
    Stop(2);
    ClosePatchAndTarget();
  }
}

// Treats a close by the user as a cancel. A dialog's own Cancel button is pressed if it can be
// used, so its handler does the work; otherwise the running test's general cancel applies. For
// example, wndOSDSettings shows Cancel in test 4 and it is pressed, but in test 5 the button is
// hidden and the call goes on to CancelRunningTest.
void CancelOnUsersClose(fw::PushButton* ownCancel) {
  if (ownCancel && ownCancel->Visible() && ownCancel->Enabled()) {
    ownCancel->Press();
    return;
  }
  CancelRunningTest();
}

}  // namespace TestRun

// --- place-sensor prompts ------------------------------------------------------------------

wndPlaceSensor::wndPlaceSensor()
    : TestRunDialog(pxr::PXR_Strings1::kPlaceSensorPrompt(), {115, 26, 318, 46}),
      cmdOKforMeasurement(
          AddButton(*this, "cmdOKforMeasurement", {338, 135, 99, 22}, pxr::PXR_Strings1::kOK(), true)) {
  SetTitle(pxr::PXR_Strings1::kPlaceSensorTitle());
  SetClassicBackgroundColorAtOpening();
  cmdOKforMeasurement.onAction = [this] { cmdOKforMeasurement_Action(); };
}

// answered_ is set before Close, so Event_CancelClosing sees an answered prompt and cancels
// nothing. It also makes a second click harmless. For tests 2 and 3 the prompt just closes and no
// task is released.
void wndPlaceSensor::cmdOKforMeasurement_Action() {
  if (answered_) return;
  answered_ = true;
  const int64_t n = globals::currentthread;
  if (n == 1 || n == 4 || n == 5 || n == 6) TestRun::Resume(n);
  Close();
}

std::shared_ptr<wndPlaceSensor> wndPlaceSensor::Instance() { return fw::ImplicitInstance<wndPlaceSensor>(); }

// Returning false lets the close go ahead. When the application is quitting, the test is not
// cancelled from here.
bool wndPlaceSensor::Event_CancelClosing(bool appQuitting) {
  if (!appQuitting && !answered_) {
    answered_ = true;
    TestRun::CancelOnUsersClose(nullptr);
  }
  return false;
}

wndPlaceSensorToMeasureUniformity::wndPlaceSensorToMeasureUniformity()
    : TestRunDialog(pxr::PXR_Strings1::kToMeasureScreenUniformity(), {115, 26, 318, 71}),
      Cancel(AddButton(*this, "Cancel", {318, 138, 115, 22}, pxr::PXR_Strings1::kCancel(), false)),
      Measure(AddButton(*this, "Measure", {175, 138, 115, 22}, pxr::PXR_Strings1::kMeasure(), true)) {
  // A modal dialog of the fixed kind, as the preset prompt: the uniformity
  // test sets its place beside each cell.
  SetKind(fw::WindowKind::PlainBox);
  SetTitleBarButtons(true, true, false, false);
  SetClassicBackgroundColorAtOpening();
  Measure.onAction = [this] { Measure_Action(); };
  Cancel.onAction = [this] { Cancel_Action(); };
}

// Releases no task, unlike OK in wndPlaceSensor. Closing leaves stopThread alone, so a caller
// waiting in TestRun::Ask gets true if the flag was clear.
void wndPlaceSensorToMeasureUniformity::Measure_Action() {
  if (answered_) return;
  answered_ = true;
  Close();
}

void wndPlaceSensorToMeasureUniformity::Cancel_Action() {
  if (answered_) return;
  answered_ = true;
  Hide();
  // Must be set before the prompt closes, because TestRun::Ask reads it as soon as ShowModal
  // returns.
  globals::stopThread = true;
  TestRun::Stop(2);
  TestRun::ClosePatchAndTarget();
  Close();
}

std::shared_ptr<wndPlaceSensorToMeasureUniformity> wndPlaceSensorToMeasureUniformity::Instance() {
  return fw::ImplicitInstance<wndPlaceSensorToMeasureUniformity>();
}

bool wndPlaceSensorToMeasureUniformity::Event_CancelClosing(bool appQuitting) {
  if (!appQuitting && !answered_) TestRun::CancelOnUsersClose(&Cancel);
  return false;
}

// Puts the prompt beside the measured cell so that it does not cover it. Cells are numbered 0 to 8
// by rows of three. With a patch of 1920 × 1080 at 0, 0, three cells a line and a prompt of 464 ×
// 180, cell 4 (column 1, row 1) gives left 640 + 320 - 232 = 728 and top 2 × 360 + 20 = 740, just
// below the cell.
void wndPlaceSensorToMeasureUniformity::PlaceOnCell(int cell, fw::Rect patch, int64_t patchline) {
  // Keeps a patchline of zero or less from dividing by zero; the whole patch then counts as one
  // cell.
  const int64_t line = std::max<int64_t>(patchline, 1);
  const int column = cell % 3, row = cell / 3;
  const int cw = static_cast<int>(patch.width / line), ch = static_cast<int>(patch.height / line);
  // Centred in real numbers, then cut toward zero: on a screen left of the
  // main one (negative left) this is not the whole-number halving.
  SetLeft(static_cast<int>(std::trunc(patch.left + column * cw + cw / 2.0 - Width() / 2.0)));
  // Below the bottom row there is no room, so there the prompt goes 20 above the cell: in the same
  // example cell 7 gives 720 - 180 - 20 = 520.
  if (row < 2)
    SetTop(patch.top + (row + 1) * ch + 20);
  else
    SetTop(patch.top + row * ch - Height() - 20);
}

// --- progress --------------------------------------------------------------------------------

wndProgress::wndProgress()
    : TestRunDialog(pxr::PXR_Strings1::kMeasurementsInProgress(), {115, 26, 306, 36}, kWidth, kHeight,
                    "StaticText1", ControlOrder::kMessageFirst),
      Cancel(AddButton(*this, "Cancel", {106, 138, 115, 22}, pxr::PXR_Strings1::kCancel(), false)) {
  // Replaces the movable modal kind that the base constructor has set.
  SetKind(fw::WindowKind::Floating);
  SetClassicBackgroundColorAtOpening();
  Cancel.onAction = [this] { Cancel_Action(); };
}

std::shared_ptr<wndProgress> wndProgress::Instance() { return fw::ImplicitInstance<wndProgress>(); }

void wndProgress::CloseIfOpen() { CloseOpen<wndProgress>(); }

void wndProgress::Event_Opening() {
  TestRunDialog::Event_Opening();
  // Only a window made for the contrast test goes without Cancel.
  if (globals::currentthread == 4) {
    Cancel.SetVisible(false);
    Refresh();
  }
}

bool wndProgress::Event_CancelClosing(bool appQuitting) {
  if (!appQuitting) Cancel_Action();
  return false;
}

// Works once per window: cancelled_ turns away a second click and also the closing event raised by
// the Close below.
void wndProgress::Cancel_Action() {
  if (cancelled_) return;
  cancelled_ = true;
  globals::stopThread = true;
  StaticText1.SetText("Closing");
  if (!globals::gGamma.IsNil()) {
    globals::gGamma.GammaOn();
    plugins::LoadLUTFromProfile(globals::gGamma);
  }
  // Taken once and used after Close, from where on no member of this window is read. Tests outside
  // the list are not stopped here and this window stays open; only the steps before and the main
  // window's show apply.
  const int64_t n = globals::currentthread;
  if (n == 1 || n == 3 || n == 4 || n == 5 || n == 6) {
    TestRun::Stop(n);
    TestRun::ClosePatchAndTarget();
    Close();
    const TestRun::MainWindowHooks& main = TestRun::MainWindow();
    if (main.startingPage) main.startingPage();
    if (n == 3 && globals::MeasureLuminanceOnlyOnce && main.clearGamma) main.clearGamma();
    if (n == 5 && globals::MeasureOSDonce && main.clearOSDSettings) main.clearOSDSettings();
  }
  // The tests hide the main window while they measure.
  if (TestRun::MainWindow().show) TestRun::MainWindow().show();
}

// --- preset prompt ---------------------------------------------------------------------------

wndOSDSettings::wndOSDSettings()
    : TestRunDialog(pxr::PXR_Strings1::kSetOSDSetting(), {115, 26, 318, 71}, kWidth, kHeight, "lbText"),
      lbText(StaticText1),
      Measure(AddButton(*this, "Measure", {175, 138, 115, 22}, pxr::PXR_Strings1::kMeasure(), true)),
      Cancel(AddButton(*this, "Cancel", {318, 138, 115, 22}, pxr::PXR_Strings1::kCancel(), false)) {
  SetKind(fw::WindowKind::PlainBox);
  SetClassicBackgroundColorAtOpening();
  Measure.onAction = [this] { Measure_Action(); };
  Cancel.onAction = [this] { Cancel_Action(); };
}

// Visibility does the work of the answered_ flag in the other prompts. The window is hidden, not
// closed, so a test with several presets can prompt again with the same one.
void wndOSDSettings::Measure_Action() {
  if (!Visible()) return;
  const int64_t n = globals::currentthread;
  if (n == 4 || n == 5) TestRun::Resume(n);
  Hide();
}

// Acts in test 4 alone, the same condition that makes the button visible. Hide comes first, so
// Event_CancelClosing finds the window invisible and does not cancel again.
void wndOSDSettings::Cancel_Action() {
  if (globals::currentthread != 4 || !Visible()) return;
  Hide();
  globals::stopThread = true;
  TestRun::Stop(4);
  TestRun::ClosePatchAndTarget();
  Close();
}

std::shared_ptr<wndOSDSettings> wndOSDSettings::Instance() { return fw::ImplicitInstance<wndOSDSettings>(); }

std::string wndOSDSettings::PresetText(const std::string& name) {
  return pxr::PXR_Strings1::kSetOSDTo() + " '" + name + "'";
}

// k counts quarters: 1 gives 25%, 3 gives 75%.
std::string wndOSDSettings::BrightnessText(int k) {
  return pxr::PXR_Strings1::kSetBrightnessTo() + " " + std::to_string(k * 100 / 4) + "%";
}

void wndOSDSettings::Event_Opening() {
  TestRunDialog::Event_Opening();
  Cancel.SetVisible(globals::currentthread == 4);
}

bool wndOSDSettings::Event_CancelClosing(bool appQuitting) {
  if (!appQuitting && Visible()) TestRun::CancelOnUsersClose(&Cancel);
  return false;
}

// The button is set again here as well as at opening, because a reused window may have been opened
// for another test.
bool wndOSDSettings::Prompt(const std::string& text) {
  lbText.SetText(text);
  Cancel.SetVisible(globals::currentthread == 4);
  return TestRun::Ask(*this);
}
