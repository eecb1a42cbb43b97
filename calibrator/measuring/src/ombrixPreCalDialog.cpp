/*
 * Runs the window in which the user adjusts the display's white while readings are compared with
 * the target. The first Continue makes a PreCal task, gives it the target white and runs its first
 * step; the task reports back through the display calls, which fill the target panel. Further
 * readings go through OnUpdate, started by a timer in continuous mode or by the Update button. The
 * next Continue ends the adjusting. Completion and cancelling each reach their callback at most
 * once, and closing the window unbinds the task.
 */
#include "measuring/ombrixPreCalDialog.h"

#include <cmath>

#include "app/App.h"
#include "colour/conversions.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/picture.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "prefs/Utils.h"
#include "tasks/PreCal.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"

namespace {

namespace Process = TavrelUI::Strings::CalibrationProcess;
using XYZColor = ombrixPreCalDialog::XYZColor;

constexpr int64_t kGreySolver = 1;  // LumtraTracker.kGTCalG
constexpr int64_t kFullDisplay = 4;  // placement mode: the display's full bounds, full screen
constexpr int64_t kAdjustHeaderSize = 22;
constexpr int kPatchWidth = 700, kPatchHeight = 466;
constexpr int kSensorWidth = 400, kSensorHeight = 369;

}  // namespace

// The controls are made first, because layout_ and mPatch refer to them.
ombrixPreCalDialog::ombrixPreCalDialog(int64_t listID) {
  Layout();
  CreateControls();
  layout_.emplace(TavrelUI::MeasuringLayout::Window::PreCalibration, *this, Patch1(), progressContainerInstance(),
                  imageSensor(), &targetContainerInstance());
  mPatch = &Patch1();
  // The parameter hides the member of the same name, hence this->. The value waits here until
  // beginCalibrate hands it to FinishCreateSelf.
  this->listID = listID;
  SetVisible(true);
}

void ombrixPreCalDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::Document);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, kDesignWidth, kDesignHeight});
  SetHasBackgroundColor(true);
  SetBackgroundColor(kBackground);
}

void ombrixPreCalDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void ombrixPreCalDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  patch1_ = &Add<Patch>("Patch1", 0, 0, kPatchWidth, kPatchHeight);
  progress_ =
      &Add<calibrationProgressContainer>("progressContainerInstance", 198, 477, calibrationProgressContainer::kWidth,
                                         calibrationProgressContainer::kHeight);
  imageSensor_ = &Add<TavrelUI::OmbrixIcon>("imageSensor", 310, 80, kSensorWidth, kSensorHeight);
  target_ =
      &Add<precalibrationTargetContainer>("targetContainerInstance", 28, 181, precalibrationTargetContainer::kWidth,
                                          precalibrationTargetContainer::kHeight);

  Patch1().SetVisible(false);
  Patch1().SetColor(0, 0, 0);
  progressContainerInstance().SetCanContinue(true);
  progressContainerInstance().SetCanCancel(true);
  // Starting values only; Event_UpdateProgressBar sets the real maximum and step.
  progressContainerInstance().SetMaximum(4);
  progressContainerInstance().SetValue(1);
  progressContainerInstance().onContinuePressed = [this](calibrationProgressContainer&) {
    progressContainerInstance_ContinuePressed();
  };
  progressContainerInstance().onCancelPressed = [this](calibrationProgressContainer&) {
    progressContainerInstance_CancelPressed();
  };
  imageSensor().SetIcon(fw::PictureOpenFromApp("image_calibration_placesensor"));
  targetContainerInstance().SetVisible(false);
  targetContainerInstance().SetCanUpdate(false);
  targetContainerInstance().SetHasShadow(true);
  // Holds until beginCalibrate sets -1; after that SetWithinTolerance stores the result for each
  // difference it is given.
  targetContainerInstance().mWithinTolerance = 0;
  targetContainerInstance().onUpdatePressed = [this](precalibrationTargetContainer&) {
    targetContainerInstance_UpdatePressed();
  };
  targetContainerInstance().onMovePressed = [this](precalibrationTargetContainer&) {
    targetContainerInstance_MovePressed();
  };
}

// The timer was given a pointer to this window, so it goes first. mSampler points at the object
// task_ owns and is cleared before that object can be released.
ombrixPreCalDialog::~ombrixPreCalDialog() {
  DropMeasureTimer();
  mSampler = nullptr;
}

// Gives null as soon as mSampler is cleared, even while task_ still holds the object. Callers can
// therefore use it to ask whether the window is still bound to its task, which it no longer is
// after Event_Closing.
PreCal* ombrixPreCalDialog::Task() const { return mSampler ? task_.get() : nullptr; }

// --- opening ---------------------------------------------------------------------------------------

void ombrixPreCalDialog::Opening() {
  SetTitle(Utils::GetApplicationName(false));
  // The window is put on the display being calibrated before the layout places the panels in it.
  Utils::PositionDesktopWindowOnThisDevice(this, Globals::gGamma.GetMonitorHandle(), kFullDisplay);
  layout_->OpenAtStoredPosition();
  progressContainer = &progressContainerInstance();
  targetContainerInstance().SetCanUpdate(false);
  Patch1().UpdateNSColorSpace();
  // No PreCal task has been made at this point; that waits for beginCalibrate, after the user has
  // placed the sensor.
  OmbrixCoreSampleDialog::Opening();
}

// --- Continue and the run ------------------------------------------------------------------------------

void ombrixPreCalDialog::progressContainerInstance_ContinuePressed() {
  // The sensor flag decides what Continue means: the first press begins the run, a later one ends
  // it. It is set before beginCalibrate, so a press arriving during the first step takes the
  // ending branch and does not start a second task.
  if (!misSensorPositioned) {
    SetIsSensorPositioned(true);
    imageSensor().SetVisible(false);
    beginCalibrate();
    return;
  }
  // The adjusting ends here; the task's own completion step is not run.
  StopMeasuring();
  OnCompleted();
}

void ombrixPreCalDialog::beginCalibrate() {
  PositionControlsOnThisDevice();
  targetContainerInstance().mWithinTolerance = -1;
  progressContainerInstance().SetHeaderText(Process::MeasuringText());
  progressContainerInstance().SetContentText("");
  Patch1().UpdateNSColorSpace();
  // Empties the seven texts of the panel through a list of member function pointers, so that no
  // figures show before the task supplies its own. A new text field on the panel needs an entry
  // here.
  for (void (precalibrationTargetContainer::*clear)(const std::string&) :
       {&precalibrationTargetContainer::SetTargetColor, &precalibrationTargetContainer::SetValueColor,
        &precalibrationTargetContainer::SetDifferenceColor, &precalibrationTargetContainer::SetTargetKelvin,
        &precalibrationTargetContainer::SetValueKelvin, &precalibrationTargetContainer::SetTargetBrightness,
        &precalibrationTargetContainer::SetValueBrightness})
    (targetContainerInstance().*clear)("");
  // The solver is replaced and the gamma object refreshed before the task is made, because
  // FinishCreateSelf reads the target from Globals::gGamma and the first step follows directly.
  Globals::gGammaTracker.ReplaceCurrent(kGreySolver);
  Globals::RefreshGammaObject();
  task_ = std::make_shared<PreCal>();
  // mSampler does not own the task; task_ does. Both this pointer and the task's pointer back to
  // the window must be set before FinishCreateSelf, which runs the first step.
  mSampler = task_.get();
  task_->mDialOmbrix = this;
  targetContainerInstance().mToleranceRect = std::make_shared<precalibrationTargetContainer::ToleranceRect>();
  FinishCreateSelf(listID);
}

// The task must know its target white before OnOK runs the first step, so the target is read and
// passed on in between.
void ombrixPreCalDialog::FinishCreateSelf(int64_t mode) {
  OmbrixCoreSampleDialog::FinishCreateSelf(mode);
  SetButtons();
  // Comes after SetButtons and has the last word: the panel starts hidden with Update off, until
  // ShowUpdateButton brings it up.
  HideUpdateButton();
  const plugins::Lumtra& gamma = Globals::gGamma;
  XYZColor white;
  gamma.GetTargetWhitePoint(white);
  // Chromaticity and brightness are passed separately: the Kelvin value and white point describe
  // the colour, the luminance its level. With no bound task there is nothing to set.
  if (PreCal* task = Task()) task->SetTargetWhite(gamma.GetTargetKelvin(), white, gamma.GetTargetWhiteLuminance());
  OnOK();
}

void ombrixPreCalDialog::SetButtons() { targetContainerInstance().SetCanUpdate(true); }

// Hides the whole target panel and not just its button. Continue stays on, so the user can still
// end the adjusting.
void ombrixPreCalDialog::HideUpdateButton() {
  targetContainerInstance().SetVisible(false);
  targetContainerInstance().SetCanUpdate(false);
  progressContainerInstance().SetCanContinue(true);
}

void ombrixPreCalDialog::Event_UpdateProgressBar(int64_t value, int64_t maximum) {
  progressContainerInstance().SetMaximum(maximum);
  progressContainerInstance().SetValue(value);
  progressContainerInstance().Refresh();
  OmbrixCoreSampleDialog::Event_UpdateProgressBar(value, maximum);
}

// --- adjusting -----------------------------------------------------------------------------------------------

void ombrixPreCalDialog::ShowUpdateButton() {
  // These are the texts for measuring by hand. In continuous mode the block below replaces them,
  // but the header keeps the size set here.
  progressContainerInstance().SetHeaderText(Vask3_10_WizardStrings::IDS_CAL_ClickUpdate());
  progressContainerInstance().SetHeaderFontSize(kAdjustHeaderSize);
  progressContainerInstance().SetContentText(Vask3_10_WizardStrings::IDS_CAL_AdjustRGB());
  progressContainerInstance().SetCanContinue(true);
  targetContainerInstance().SetVisible(true);
  targetContainerInstance().SetCanUpdate(true);
  // UpdateUIForContinuousMeasuring turns Update off again and StartMeasuring then writes the final
  // header and instructions, so the two must run in this order.
  if (MainApp().fPrecalContMeas) {
    progressContainerInstance().SetContentText("");
    UpdateUIForContinuousMeasuring();
    StartMeasuring(kMeasuringPeriodMs);
  }
}

void ombrixPreCalDialog::UpdateUIForContinuousMeasuring() {
  progressContainerInstance().SetHeaderText(Process::MeasuringText());
  progressContainerInstance().SetContentText("");
  targetContainerInstance().SetCanUpdate(false);
}

// In continuous mode a press takes no reading itself; it restarts the timer, which begins a fresh
// period.
void ombrixPreCalDialog::targetContainerInstance_UpdatePressed() {
  if (MainApp().fPrecalContMeas) {
    UpdateUIForContinuousMeasuring();
    StartMeasuring(kMeasuringPeriodMs);
    return;
  }
  // A failure of the reading is the engine's to report; anything else that
  // goes wrong passes on to the application's handling of unhandled errors.
  OnUpdate();
}

void ombrixPreCalDialog::OnUpdate() {
  // A reading lets events run while the colorimeter measures; a tick or an
  // Update arriving then would start a second reading inside the first.
  if (readingInProgress_) return;
  PreCal* task = Task();
  if (!task) return;
  // Closing the window during the reading must not destroy it while this method still runs. Locals
  // are destroyed in reverse order, so the guard on readingInProgress_, a member of the window,
  // goes before this reference does. Keep this declaration ahead of the guard.
  const std::shared_ptr<void> keepWindow = weak_from_this().lock();
  // A second owner of the task, so that it lasts until MeasureWhite has returned, whatever happens
  // to the window's own reference meanwhile.
  const std::shared_ptr<PreCal> keepTask = task_;
  FlagWhile reading(readingInProgress_);
  keepTask->MeasureWhite();
}

void ombrixPreCalDialog::OnMeasurementTimer() {
  // A tick may still arrive after the window has closed; it must not start a reading.
  if (IsClosed()) return;
  try {
    OnUpdate();
  } catch (...) {
    // One failed tick never stops continuous measuring.
  }
}

void ombrixPreCalDialog::StartMeasuring(int64_t periodMs) {
  if (!MainApp().fPrecalContMeas) return;
  // Dropping the old timer first keeps it to one timer at a time, however often measuring is
  // restarted.
  DropMeasureTimer();
  progressContainerInstance().SetHeaderText(Process::MeasuringContinuously());
  progressContainerInstance().SetContentText(Process::MeauringRGBContinuouslyInstructions());
  // The timer takes either kind of window: this one goes in the second place, while the
  // calibration window passes itself in the first.
  mMeasureTimer = std::make_unique<TavrelUI::OmbrixUpdateMeasurementTimer>(nullptr, this, periodMs);
  mMeasureTimer->Start();
}

// Acts only in continuous mode. Hiding, closing and destroying the window call DropMeasureTimer
// directly, so there the timer goes whatever the mode.
void ombrixPreCalDialog::StopMeasuring() {
  if (!MainApp().fPrecalContMeas) return;
  DropMeasureTimer();
}

// Does nothing when there is no timer, so the several ways of ending may call it one after
// another.
void ombrixPreCalDialog::DropMeasureTimer() {
  if (!mMeasureTimer) return;
  mMeasureTimer->Stop();
  mMeasureTimer.reset();
}

// --- the task's display calls ----------------------------------------------------------------------------------

void ombrixPreCalDialog::DisplayTarget(int64_t kelvin, const XYZColor& target, double luminance) {
  targetContainerInstance().SetTargetColor(TargetColorText(kelvin, target));
  targetContainerInstance().SetTargetKelvin(TargetKelvinText(kelvin, target));
  targetContainerInstance().SetTargetBrightness(
      TargetBrightnessText(Globals::gGamma.Get(plugins::LumtraProperty::mLuminanceMode), luminance));
}

// The brightness text needs only Y, since in XYZ that component carries the luminance.
void ombrixPreCalDialog::DisplayCurrentReading(const XYZColor& current) {
  targetContainerInstance().SetValueColor(ValueColorText(current));
  targetContainerInstance().SetValueKelvin(ValueKelvinText(current));
  targetContainerInstance().SetValueBrightness(ValueBrightnessText(current.Y));
}

void ombrixPreCalDialog::DisplayDelta(double difference) {
  targetContainerInstance().SetDifferenceColor(DifferenceText(difference));
}

// This setter and the three after it only store values for the graphic. The task has to call
// RefreshTargetGraphic afterwards for the canvas to be redrawn with them.
void ombrixPreCalDialog::SetPhosphors(const XYZColor& red, const XYZColor& green, const XYZColor& blue) {
  targetContainerInstance().mScaledRed = red;
  targetContainerInstance().mScaledGrn = green;
  targetContainerInstance().mScaledBlu = blue;
}

void ombrixPreCalDialog::SetTargetWhite(const XYZColor& target) { targetContainerInstance().mTargetWhite = target; }

void ombrixPreCalDialog::SetCurrentWhite(const XYZColor& current) { targetContainerInstance().mWhiteColor = current; }

void ombrixPreCalDialog::SetWithinTolerance(double difference) {
  targetContainerInstance().mWithinTolerance = ToleranceResult(difference);
}

void ombrixPreCalDialog::RefreshTargetGraphic() { targetContainerInstance().Canvas1.Refresh(); }

// --- completing and cancelling -------------------------------------------------------------------------------------

void ombrixPreCalDialog::HideWindow() {
  // The timer goes before the window is hidden, so that no tick starts a reading for a window the
  // user no longer sees.
  DropMeasureTimer();
  Hide();
}

void ombrixPreCalDialog::Event_Completed() {
  if (completedRaised_) return;
  // Set before the base event and the callback, so that a second completion arriving during either
  // returns at once. The callback comes last, when the window is already hidden and marked
  // complete.
  completedRaised_ = true;
  isComplete = true;
  HideWindow();
  OmbrixCoreSampleDialog::Event_Completed();
  if (onCalibrationCompleted) onCalibrationCompleted(*this);
}

void ombrixPreCalDialog::progressContainerInstance_CancelPressed() {
  StopMeasuring();
  // Stops a second press. The separate canceledRaised_ below is shared with Event_Canceled: if a
  // step has already cancelled the run, the press hides the window but does not raise the callback
  // again.
  if (m_isCanceling) return;
  m_isCanceling = true;
  HideWindow();
  if (canceledRaised_) return;
  canceledRaised_ = true;
  if (onCalibrationCanceled) onCalibrationCanceled(*this);
}

void ombrixPreCalDialog::Event_Canceled() {
  HideWindow();
  // The base hears of the event even when the callback has already been raised by the Cancel
  // button; only the callback is held to one call.
  OmbrixCoreSampleDialog::Event_Canceled();
  if (canceledRaised_) return;
  canceledRaised_ = true;
  if (onCalibrationCanceled) onCalibrationCanceled(*this);
}

void ombrixPreCalDialog::Event_Closing() {
  // Closing can come without completing or cancelling, so the timer is dropped here too.
  DropMeasureTimer();
  // The task is unbound here and goes with the window object, which lives
  // until a step or reading the window was closed from has returned.
  mSampler = nullptr;
  OmbrixCoreSampleDialog::Event_Closing();
}
