/*
 * Carries the calibration window from placing the colorimeter to the finished or cancelled run.
 * Opening picks the task, and the run then begins by itself after a short delay if the sensor is
 * already placed, otherwise at the first press of Continue. beginCalibrate prepares the panels and
 * runs the first step through OnOK; later presses of Continue, and of Update where it does not ask
 * for a reading, run the next one. The base's events bring progress, completion and cancelling
 * back to the panels, and the window's two callbacks pass the outcome on.
 */
#include "measuring/ombrixCalibrateDialog.h"

#include <algorithm>

#include "app/App.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "periphery/Pictures.h"
#include "prefs/Utils.h"
#include "tasks/CalibrationChoice.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/texts.h"

namespace {

constexpr const char* kEndSound = "EndReading";
constexpr const char* kPlaceSensorPicture = "image_calibration_placesensor";
constexpr const char* kCompany = "Morvaleen";
constexpr int64_t kCoverDisplayMode = 4;

std::string FinishText() { return texts::Lookup(ombrixCalibrateDialog::kFinishKey, "Finish", {}); }

}  // namespace

// The controls must exist before the other calls: setSensorPositioned may show imageSensor_, and
// layout_ is built from the dereferenced control pointers.
ombrixCalibrateDialog::ombrixCalibrateDialog(int64_t listID, bool sensorPositioned) {
  Layout();
  CreateControls();
  mListID = listID;
  setSensorPositioned(sensorPositioned);
  layout_.emplace(TavrelUI::MeasuringLayout::Window::Calibration, *this, *patch1_, *progress_, *imageSensor_, target_);
  mPatch = patch1_;

  // Only the period and the handler are set here. The timer is started in Opening, once there is a
  // task to run.
  deferredBegin_.SetPeriod(kDeferredBeginMs);
  deferredBegin_.SetActionHandler([this](fw::Timer&) {
    // A window that is cancelling or has closed begins nothing.
    if (m_isCanceling || IsClosed()) return;
    beginCalibrate();
  });
}

void ombrixCalibrateDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::PlainBox);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetTitle("Backdrop");
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorFromHex(0xFFFFFF));
  SetBounds(fw::Rect{0, 0, kDesignWidth, kDesignHeight});
  SetVisible(true);
}

void ombrixCalibrateDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void ombrixCalibrateDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  patch1_ = &Add<Patch>("Patch1", 0, 0, 700, 450);
  progress_ = &Add<calibrationProgressContainer>(
      "progressContainerInstance", 0, 0, calibrationProgressContainer::kWidth, calibrationProgressContainer::kHeight);
  imageSensor_ = &Add<TavrelUI::OmbrixIcon>("imageSensor", 0, 0, 400, 369);
  target_ = &Add<calibrationBrightnessContainer>("targetContainerInstance", 0, 0, 333, 170);

  // The patch stays hidden, with the sensor picture in view, until beginCalibrate swaps the two.
  patch1_->SetVisible(false);

  progress_->SetHasBackgroundColor(true);
  progress_->SetBackgroundColor(fw::ColorFromHex(0xFEFEFE));
  progress_->SetCanContinue(true);
  // Cancel stays off until Opening has placed the window and turns it on.
  progress_->SetCanCancel(false);
  // Step 1 of 4 is only a starting display; Event_UpdateProgressBar replaces both numbers.
  progress_->SetMaximum(4);
  progress_->SetValue(1);
  progress_->SetHasShadow(false);
  progress_->onContinuePressed = [this](calibrationProgressContainer&) { progressContainerInstance_ContinuePressed(); };
  progress_->onCancelPressed = [this](calibrationProgressContainer&) { progressContainerInstance_CancelPressed(); };

  imageSensor_->SetTransparent(true);
  imageSensor_->SetIcon(fw::PictureOpenFromApp(kPlaceSensorPicture));

  target_->SetVisible(false);
  target_->SetHasBackgroundColor(true);
  target_->SetBackgroundColor(fw::ColorFromHex(0xFFFFFF));
  target_->SetHasShadow(true);
  target_->SetCanUpdate(false);
  // The window's own settings of the bar replace the panel's sample values
  // until a brightness step sets its target.
  target_->SetMinimum(0);
  target_->SetMaximum(0);
  target_->SetTargetLow(0);
  target_->SetTargetHigh(0);
  target_->SetValue(0);
  target_->onUpdatePressed = [this](calibrationBrightnessContainer&) { targetContainerInstance_UpdatePressed(); };
  target_->onMovePressed = [this](calibrationBrightnessContainer&) { targetContainerInstance_MovePressed(); };
}

// The deferred handler captures this and the measuring timer was given this, so both are stopped
// before the members go.
ombrixCalibrateDialog::~ombrixCalibrateDialog() {
  deferredBegin_.SetMode(fw::Timer::kModeOff);
  if (mMeasureTimer) mMeasureTimer->Stop();
}

// --- opening and starting ---------------------------------------------------------------------

void ombrixCalibrateDialog::Opening() {
  // Each way out of the run, whether completed, cancelled by the user or cancelled by a step,
  // calls AllowDisplaySleep to undo this.
  MainApp().KeepDisplayAwake();
  Utils::PositionDesktopWindowOnThisDevice(this, Globals::gGamma.GetMonitorHandle(), kCoverDisplayMode);
  layout_->OpenAtStoredPosition();
  progressContainer = progress_;
  brightnessContainer = target_;
  progress_->SetCanCancel(true);
  layout_->PositionControlsOnThisDevice();
  patch1_->UpdateNSColorSpace();
  // The choice first makes the display object a grey solver, and a
  // grey-balanced one for the classes that need it.
  task_ = calibration_choice::ChooseCalibrateTask(false, &className_);
  // className_ was filled in by the choice above, so the message names the class that gave no
  // task. Throwing here also leaves the deferred start unarmed.
  if (!task_) throw fw::NilObjectException("ombrixCalibrateDialog: no task of class " + className_);
  // mSampler only points at the task; task_ owns it and has to outlive every use of mSampler.
  mSampler = task_.get();
  if (misSensorPositioned) deferredBegin_.SetMode(fw::Timer::kModeSingle);
}

// Reached from the deferred timer or from Continue. The timer is disarmed first, so that a press
// just before it fires does not begin the run twice. begun_ is set before FinishCreateSelf because
// the first step runs in there, and a Continue arriving during it must count as a step and not as
// a new start.
void ombrixCalibrateDialog::beginCalibrate() {
  deferredBegin_.SetMode(fw::Timer::kModeOff);
  begun_ = true;
  patch1_->SetVisible(true);
  imageSensor_->SetVisible(false);
  progress_->SetHeaderText(TavrelUI::Strings::CalibrationProcess::MeasuringText());
  progress_->SetContentText(TavrelUI::Strings::CalibrationProcess::PleaseWaitText());
  FinishCreateSelf(mListID);
}

// The base is set up before the panels are hidden, and OnOK comes last because it runs the first
// step, which may show a panel again. HideLuminanceBar also leaves targetMet true, and
// HideUpdateLuminance gives the focus to the progress panel.
void ombrixCalibrateDialog::FinishCreateSelf(int64_t listID) {
  OmbrixCoreSampleDialog::FinishCreateSelf(listID);
  HideLuminanceBar();
  HideCheckButton();
  HideUpdateLuminance();
  OnOK();
}

// --- the panels' buttons ---------------------------------------------------------------------------

void ombrixCalibrateDialog::progressContainerInstance_ContinuePressed() {
  // Completion is tested first because the sensor flag and begun_ are still true after the run;
  // tested later, the Finish press would run another step.
  if (isComplete) {
    Hide();
    if (onCalibrationCompleted) onCalibrationCompleted();
  } else if (misSensorPositioned && begun_) {
    // The run is under way and the task waits for the user: one step.
    StopMeasuring();
    OnOK();
  } else {
    // Continue before the run began (a placed colorimeter's start is a
    // moment away) begins it now, once.
    setSensorPositioned(true);
    // This has to follow setSensorPositioned, which may show the sensor picture that
    // beginCalibrate hides.
    beginCalibrate();
  }
}

void ombrixCalibrateDialog::progressContainerInstance_CancelPressed() {
  StopMeasuring();
  if (m_isCanceling) return;
  // Besides stopping a second press, this flag makes the deferred start do nothing if it still
  // fires.
  m_isCanceling = true;
  deferredBegin_.SetMode(fw::Timer::kModeOff);
  MainApp().AllowDisplaySleep();
  Hide();
  RaiseCanceled();
}

void ombrixCalibrateDialog::targetContainerInstance_UpdatePressed() {
  // In continuous mode the timer takes the readings, so a press here means "go on". Otherwise it
  // goes on only when the target is met.
  if (targetMet || MainApp().fPrecalContMeas) {
    StopMeasuring();
    OnOK();
  } else {
    // Continuous measuring is off in this branch, so this takes a single reading.
    UpdateLuminance();
  }
}

void ombrixCalibrateDialog::targetContainerInstance_MovePressed() { layout_->targetContainerInstance_MovePressed(); }

// --- the uncorrected-data log ---------------------------------------------------------------------

fw::FolderItem ombrixCalibrateDialog::UncorrectedDataFolder() {
  return fw::GetSpecialFolder(fw::SpecialFolder::ApplicationData)
      .Child(kCompany)
      .Child(Utils::GetApplicationNameForPrefsFolder());
}

void ombrixCalibrateDialog::LogMeasurements() { WriteMeasurementLog(mSampler); }

// Writes "measured" followed by three values per sample: two samples give
// "measured,X0,Y0,Z0,X1,Y1,Z1". Without a sampler the line is the word alone.
void ombrixCalibrateDialog::WriteMeasurementLog(const CoreSample* sampler) {
  std::string line = "measured";
  if (sampler) {
    // The count is capped at kRampSize, so a larger mSamplesToTake cannot carry the index past the
    // ramp.
    const int64_t count = std::min<int64_t>(sampler->mSamplesToTake, CoreSample::kRampSize);
    for (int64_t i = 0; i < count; ++i) line += "," + XYZ2Str(sampler->mBluSamples[static_cast<size_t>(i)]);
  }
  AppendUncorrectedDataLine(line);
}

void ombrixCalibrateDialog::AppendUncorrectedDataLine(const std::string& line) {
  try {
    const fw::FolderItem folder = UncorrectedDataFolder();
    // The folder is created on first use. This failure and the one below are thrown so that both
    // end in the same message box, and a log that cannot be written does not end the run.
    if (!folder.IsFolder() && !folder.CreateFolders()) throw fw::IOException("no data folder");
    std::unique_ptr<fw::TextOutputStream> out = fw::TextOutputStream::Append(folder.Child(kUncorrectedDataFile));
    if (!out) throw fw::IOException("no log file");
    out->Write(line + "\n");
    out->Close();
  } catch (const std::exception&) {
    fw::MsgBox(kLogFailedMessage);
  }
}

// --- the base's events -------------------------------------------------------------------------------

void ombrixCalibrateDialog::Event_UpdateProgressBar(int64_t value, int64_t maximum) {
  // The maximum goes in first, so that the value is set against its own range and not that of the
  // previous step.
  progress_->SetMaximum(maximum);
  progress_->SetValue(value);
  progress_->Refresh();
}

// The window stays open here: the user is told to remove the sensor, and Continue, now labelled as
// the finish button, closes it.
void ombrixCalibrateDialog::Event_Completed() {
  MainApp().AllowDisplaySleep();
  if (mPatch) mPatch->Close();
  progress_->SetHeaderText(Vask3_10_Strings::IDS_Measuring_Completed());
  progress_->SetContentText(Vask3_10_Strings::IDS_Remove_Sensor());
  progress_->SetContinueText(FinishText());
  progress_->SetCanContinue(true);
  progress_->SetValue(-1);
  if (EndReading()) fw::Sounds().PlaySound(kEndSound);
  // From here on Continue hides the window and raises onCalibrationCompleted.
  isComplete = true;
}

void ombrixCalibrateDialog::Event_Canceled() {
  MainApp().AllowDisplaySleep();
  Hide();
  RaiseCanceled();
}

void ombrixCalibrateDialog::RaiseCanceled() {
  // The user's cancel and a step that ends the run may both arrive; the
  // stage hears of it once.
  if (canceledRaised_) return;
  // Set before the callback, so that a cancel arriving while it runs returns at once.
  canceledRaised_ = true;
  if (onCalibrationCanceled) onCalibrationCanceled();
}

// The window object can outlive its closing, so the timers are stopped here and not left to the
// destructor.
void ombrixCalibrateDialog::Event_Closing() {
  deferredBegin_.SetMode(fw::Timer::kModeOff);
  if (mMeasureTimer) mMeasureTimer->Stop();
  OmbrixCoreSampleDialog::Event_Closing();
}

