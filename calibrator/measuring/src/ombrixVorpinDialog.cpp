#include "measuring/ombrixVorpinDialog.h"

#include "fw/form.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "periphery/Pictures.h"
#include "prefs/Utils.h"
#include "tasks/Validate.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/texts.h"

namespace {

constexpr int64_t kGreySolver = 1;  // LumtraTracker.kGTCalG
constexpr int64_t kCheckRun = 1;    // the task mode of a check window's run
constexpr int64_t kOnThisDisplay = 4;

}  // namespace

ombrixVorpinDialog::ombrixVorpinDialog() {
  Layout();
  CreateControls();
  layout_.emplace(TavrelUI::MeasuringLayout::Window::Check, *this, Patch1(), progressContainerInstance(), imageSensor(),
                  nullptr);
  mPatch = &Patch1();
  SetVisible(true);
}

void ombrixVorpinDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::Borderless);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  // White is kept as its colour, but the window draws the system's own
  // background until the run shows its first patch colour.
  SetBackgroundColor(fw::ColorGroup(fw::ColorFromHex(0xFFFFFF)));
  SetHasBackgroundColor(false);
}

void ombrixVorpinDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void ombrixVorpinDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  patch1_ = &Add<Patch>("Patch1", 0, 0, 700, 450);
  imageSensor_ = &Add<TavrelUI::OmbrixIcon>("imageSensor", 0, 0, 400, 369);
  progress_ = &Add<calibrationProgressContainer>(
      "progressContainerInstance", 0, 0, calibrationProgressContainer::kWidth, calibrationProgressContainer::kHeight);

  Patch1().SetVisible(false);
  imageSensor().SetTransparent(true);
  imageSensor().SetIcon(fw::PictureOpenFromApp("image_calibration_placesensor"));
  progressContainerInstance().SetCanCancel(false);
  progressContainerInstance().SetCanContinue(true);
  progressContainerInstance().SetMaximum(4);
  progressContainerInstance().SetValue(1);
  progressContainerInstance().SetHasShadow(false);
  progressContainerInstance().SetIsDark(false);
  progressContainerInstance().onContinuePressed = [this](calibrationProgressContainer&) {
    progressContainerInstance_ContinuePressed();
  };
  progressContainerInstance().onCancelPressed = [this](calibrationProgressContainer&) {
    progressContainerInstance_CancelPressed();
  };
}

ombrixVorpinDialog::~ombrixVorpinDialog() = default;

// The calibration window's own key: both windows end a run with the same Finish.
std::string ombrixVorpinDialog::FinishText() { return texts::Lookup(ombrixCalibrateDialog::kFinishKey, "Finish", {}); }

void ombrixVorpinDialog::Opening() {
  SetTitle(Utils::GetApplicationName(false));
  Utils::PositionDesktopWindowOnThisDevice(this, Globals::gGamma.GetMonitorHandle(), kOnThisDisplay);
  layout_->positionElements();
  progressContainer = &progressContainerInstance();
  // The panel opened before the window: these replace its first texts.
  // Until Continue nothing is measured: the header asks for the sensor, as
  // the calibration window's does while it waits.
  progressContainerInstance().SetHeaderText(TavrelUI::Strings::CalibrationProcess::PlaceSensor::Header());
  progressContainerInstance().SetContentText(TavrelUI::Strings::CalibrationProcess::PlaceSensor::ContentVorpin());
  Patch1().UpdateNSColorSpace();
  // The check measures through a grey solver that takes over the display's
  // whole state.
  Globals::gGammaTracker.ReplaceCurrent(kGreySolver);
  Globals::RefreshGammaObject();
  task_ = NewTask();
  mSampler = task_.get();
}

std::unique_ptr<CoreSample> ombrixVorpinDialog::NewTask() { return std::make_unique<Validate>(); }

void ombrixVorpinDialog::FinishCreateSelf(int64_t mode) {
  layout_->PositionControlsOnThisDevice();
  OmbrixCoreSampleDialog::FinishCreateSelf(mode);
  OnOK();
}

void ombrixVorpinDialog::progressContainerInstance_ContinuePressed() {
  if (isComplete) {
    Hide();
    if (onCalibrationCompleted) onCalibrationCompleted(*this);
    return;
  }
  if (isSensorPositioned()) {
    OnOK();
    return;
  }
  setSensorPositioned(true);
  imageSensor().SetVisible(false);
  progressContainerInstance().SetCanContinue(false);
  progressContainerInstance().SetHeaderText(Vask3_10_Strings::IDS_STAT_C_MeasuringDisplay());
  progressContainerInstance().SetContentText(TavrelUI::Strings::CalibrationProcess::PleaseWaitVorpinText());
  FinishCreateSelf(kCheckRun);
  // A second step at once; from here the task's start-repeating step runs
  // the rest on the timer.
  OnOK();
}

void ombrixVorpinDialog::progressContainerInstance_CancelPressed() {
  if (m_isCanceling) return;
  m_isCanceling = true;
  // A run that has completed keeps its first ending; Cancel (still shown
  // then) ends the window as cancelled all the same.
  const bool ended = Ended();
  OnCancel();
  if (ended) Event_Canceled();
}

void ombrixVorpinDialog::Event_Canceled() {
  Hide();
  if (onCalibrationCanceled) onCalibrationCanceled(*this);
}

void ombrixVorpinDialog::Event_Completed() {
  isComplete = true;
  progressContainerInstance().SetHeaderText(Vask3_10_Strings::IDS_Measuring_Completed());
  progressContainerInstance().SetContentText(Vask3_10_Strings::IDS_Remove_Sensor());
  progressContainerInstance().SetContinueText(FinishText());
  progressContainerInstance().SetCanContinue(true);
  if (EndReading()) fw::Sounds().PlaySound(kEndSound);
}

void ombrixVorpinDialog::Event_UpdateProgressBar(int64_t current, int64_t maximum) {
  if (isComplete || maximum < current) return;
  progressContainerInstance().SetMaximum(maximum);
  progressContainerInstance().SetValue(current);
  progressContainerInstance().Refresh();
}

void ombrixVorpinDialog::Event_ReturnPressed() {
  // Before the sensor is placed the task is not bound yet: Return runs a
  // step only once measuring has started.
  if (isSensorPositioned() && progressContainerInstance().CanContinue() && !isComplete) OnOK();
}

void ombrixVorpinDialog::Event_Resizing() { layout_->positionElements(); }

void ombrixVorpinDialog::Event_Closing() {
  OmbrixCoreSampleDialog::Event_Closing();
  mSampler = nullptr;
}
