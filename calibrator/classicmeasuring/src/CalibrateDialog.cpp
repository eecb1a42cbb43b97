#include "classicmeasuring/CalibrateDialog.h"

#include <initializer_list>

#include "app/App.h"
#include "classicmeasuring/MeasuringPlacement.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/canvas.h"
#include "fw/exceptions.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "globals/Placement.h"
#include "prefs/Utils.h"
#include "tasks/CalibrationChoice.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "texts/texts.h"
#include "periphery/Pictures.h"

namespace {

constexpr int64_t kFullDisplay = 4;  // placement mode: the display's full bounds
constexpr const char* kEndSound = "EndReading";

// The localised "Finish" of the calibration windows.
std::string FinishText() { return texts::Lookup(ombrixCalibrateDialog::kFinishKey, "Finish", {}); }

fw::Label& TextLabel(fw::ControlHost& host, const char* name, fw::Rect r, double size, fw::Color colour,
                     fw::TextAlignment alignment, bool visible) {
  auto& label = host.Add<fw::Label>(name, r.left, r.top, r.width, r.height);
  label.SetAlignment(alignment);
  label.SetMultiline(true);
  label.SetTransparent(true);
  label.SetFontSize(size);
  label.SetTextColor(colour);
  label.SetVisible(visible);
  return label;
}

fw::PushButton& Button(fw::ControlHost& host, const char* name, int left, int top, const std::string& caption,
                       bool visible) {
  auto& button = host.Add<fw::PushButton>(name, left, top, 128, 22);
  button.SetCaption(caption);
  button.SetVisible(visible);
  button.SetDefault(false);
  button.SetCancel(false);
  return button;
}

}  // namespace

class CalibrateDialog::AwakeGuard {
 public:
  AwakeGuard() { MainApp().KeepDisplayAwake(); }
  ~AwakeGuard() { MainApp().AllowDisplaySleep(); }
  AwakeGuard(const AwakeGuard&) = delete;
  AwakeGuard& operator=(const AwakeGuard&) = delete;
};

CalibrateDialog::CalibrateDialog() {
  Layout();
  CreateControls();
}

CalibrateDialog::~CalibrateDialog() {
  if (finishClue_) finishClue_->SetMode(fw::Timer::kModeOff);
  mSampler = nullptr;
  awake_.reset();
}

// --- design ---------------------------------------------------------------------------------------

void CalibrateDialog::Layout() {
  SetKind(fw::WindowKind::PlainBox);
  SetTitle("Backdrop");
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetBounds(fw::Rect{0, 0, kDesignWidth, kDesignHeight});
}

void CalibrateDialog::CreateControls() { _CreateControls0(); }

void CalibrateDialog::_CreateControls0() {
  const fw::Color black = fw::RGB(0, 0, 0), white = fw::RGB(255, 255, 255);
  patch1_ = &Add<Patch>("Patch1", 14, 14, 700, 450);
  patch1_->SetAllowFocus(false);
  finishMsg1_ = &TextLabel(*this, "FinishMsg1", {185, 519, 500, 24}, 16, black, fw::TextAlignment::Center, false);
  finishMsg1_->SetText(Vask3_10_Strings::IDS_Measuring_Completed());
  finishMsg2_ = &TextLabel(*this, "FinishMsg2", {185, 555, 500, 105}, 16, white, fw::TextAlignment::Center, false);
  finishMsg2_->SetText(Vask3_10_Strings::IDS_Remove_Sensor());
  curVal_ = &TextLabel(*this, "m_CurVal", {776, 14, 225, 55}, 14, black, fw::TextAlignment::Left, false);
  curVal_->SetText("Target: 90.0 cd/m^2\rCurrent: 86.9 cd/m^2");
  barDisplay_ = &Add<fw::Canvas>("m_BarDisplay", 776, 81, 225, 25);
  barDisplay_->SetVisible(false);
  update_ = &Button(*this, "ID_Update", 823, 176, Vask3_10_Strings::IDS_Update(), false);
  checkBlackWhite_ = &Button(*this, "m_CheckBlackWhite", 734, 709, Vask3_10_Strings::IDS_CheckWhite(), false);
  continue_ = &Button(*this, "ID_Continue", 851, 604, Vask3_10_Strings::IDS_Continue(), false);
  updateMsg_ = &TextLabel(*this, "UpdateMsg", {776, 118, 223, 46}, 14, white, fw::TextAlignment::Center, false);
  updateMsg_->SetText(Vask3_10_WizardStrings::IDS_CAL_ClickUpdate());
  cancel_ = &Button(*this, "ID_Cancel", 557, 480, DialogStrings::IDS_Cancel(), true);
  progressBar_ = &Add<fw::ProgressBar>("DProgressBar1", 185, 480, 339, 20);
  progressBar_->SetMaximum(100);
  progressBar_->SetValue(0);
  finishClue_ = std::make_unique<fw::Timer>();
  finishClue_->SetPeriod(1000);
  finishClue_->SetMode(fw::Timer::kModeMultiple);
  finishClue_->SetActionHandler([this](fw::Timer&) { TimerFinishClue_Action(); });

  update_->onAction = [this] { ID_Update_Action(); };
  checkBlackWhite_->onAction = [this] { m_CheckBlackWhite_Action(); };
  continue_->onAction = [this] { ID_Continue_Action(); };
  cancel_->onAction = [this] { ID_Cancel_Action(); };
}

// --- opening and start ------------------------------------------------------------------------------

void CalibrateDialog::Event_Opening() {
  awake_ = std::make_unique<AwakeGuard>();
  try {
    OpeningSteps();
  } catch (...) {
    awake_.reset();
    throw;
  }
}

void CalibrateDialog::OpeningSteps() {
  TimerFinishClue().SetMode(fw::Timer::kModeOff);
  TimerFinishClue().SetPeriod(kFinishCluePeriodMs);
  SetTitle(Utils::GetApplicationName(false));
  FinishMsg1().SetText(Vask3_10_WizardStrings::IDS_CAL_Measuring());
  FinishMsg1().SetVisible(true);
  FinishMsg2().SetText("");
  FinishMsg2().SetVisible(false);
  ID_Cancel().SetCaption(DialogStrings::IDS_Cancel());

  Utils::PositionWindowOnThisDevice(this, Globals::gGamma.GetMonitorHandle(), kFullDisplay);
  PositionControlsOnThisDevice();

  mPatch = &Patch1();
  mMessage = &FinishMsg2();
  m_OK = &ID_Continue();
  m_Cancel = &ID_Cancel();
  Patch1().UpdateNSColorSpace();

  // The grey-only object, the colorimeter's kind and the task's class.
  task_ = calibration_choice::ChooseCalibrateTask(true, &className_);
  if (!task_) throw fw::NilObjectException("CalibrateDialog: no task of class " + className_);
  mSampler = task_.get();
  Refresh(false);
}

void CalibrateDialog::FinishCreateSelf(int64_t selector) {
  if (!Task()) throw fw::NilObjectException("CalibrateDialog: the window has no task");
  CoreSampleDialog::FinishCreateSelf(selector);
  HideLuminanceBar();
  barFrom = kBarFrom;
  barTo = kBarTo;
  HideCheckButton();
  HideUpdateLuminance();
  OnOK();
}

void CalibrateDialog::PositionControlsOnThisDevice() {
  const MeasuringPlacement::Placement p =
      MeasuringPlacement::Place(MeasuringPlacement::Window::Calibrate, Width(), Height());
  Patch1().SetBounds(p.patch);
  for (fw::Label* label : {&m_CurVal(), &UpdateMsg(), &FinishMsg1(), &FinishMsg2()})
    label->SetTextColor(fw::RGB(0, 0, 0));
  for (fw::Control* c : std::initializer_list<fw::Control*>{
           &m_CurVal(), &m_BarDisplay(), &m_CheckBlackWhite(), &FinishMsg1(), &FinishMsg2(), &UpdateMsg(),
           &ID_Cancel(), &ID_Update(), &ID_Continue(), &DProgressBar1()})
    c->SetParent(&Patch1());
  DProgressBar1().SetBounds(p.bar);
  ID_Cancel().SetBounds(p.cancel);
  ID_Continue().SetBounds(p.cont);
  FinishMsg1().SetBounds(p.finish1);
  FinishMsg2().SetBounds(p.finish2);
  m_CurVal().SetBounds(p.curVal);
  m_BarDisplay().SetBounds(p.barDisplay);
  UpdateMsg().SetBounds(p.updateMsg);
  ID_Update().SetBounds(p.update);
  m_CheckBlackWhite().SetLeft(p.checkBlackWhiteLeft);
  m_CheckBlackWhite().SetTop(p.checkBlackWhiteTop);
}

// --- the brightness panel ----------------------------------------------------------------------------

void CalibrateDialog::HideLuminanceBar() {
  luminanceBarShown = false;
  for (fw::Control* c : std::initializer_list<fw::Control*>{&m_CurVal(), &m_BarDisplay()}) c->SetVisible(false);
}

void CalibrateDialog::HideUpdateLuminance() {
  updateShown = false;
  for (fw::Control* c : std::initializer_list<fw::Control*>{&UpdateMsg(), &ID_Update()}) c->SetVisible(false);
  ID_Cancel().SetDefault(false);
  ID_Continue().SetDefault(true);
}

void CalibrateDialog::HideCheckButton() {
  checkShown = false;
  m_CheckBlackWhite().SetVisible(false);
}

void CalibrateDialog::ID_Update_Action() { OnOK(); }

void CalibrateDialog::m_CheckBlackWhite_Action() {}

// --- progress and completion ------------------------------------------------------------------------------

void CalibrateDialog::UpdateProgressBar(int64_t percent) {
  try {
    DProgressBar1().SetValue(static_cast<int>(percent));
    DProgressBar1().Refresh(true);
  } catch (...) {
    // The bar only shows progress: a failure here must not stop the calibration.
  }
}

void CalibrateDialog::ToggleProgressBar(bool show) { DProgressBar1().SetVisible(show); }

void CalibrateDialog::Completed() {
  completed_ = true;
  awake_.reset();
  for (fw::Control* c : std::initializer_list<fw::Control*>{
           &m_CurVal(), &m_BarDisplay(), &m_CheckBlackWhite(), &FinishMsg1(), &FinishMsg2(), &UpdateMsg(),
           &ID_Cancel(), &ID_Update(), &ID_Continue(), &DProgressBar1()})
    c->SetParent(nullptr);
  Patch1().Close();
  FinishMsg1().SetText(Vask3_10_Strings::IDS_Measuring_Completed());
  FinishMsg2().SetText(Vask3_10_Strings::IDS_Remove_Sensor());
  FinishMsg2().SetTop(FinishMsg1().Top() + FinishMsg1().Height() + 2);
  FinishMsg1().SetVisible(true);
  FinishMsg2().SetVisible(true);
  ID_Cancel().SetCaption(FinishText());
  ID_Continue().SetDefault(false);
  ID_Cancel().SetDefault(true);
  ID_Cancel().SetFocus();
  TimerFinishClue().SetMode(fw::Timer::kModeMultiple);
  if (EndReading()) fw::Sounds().PlaySound(kEndSound);
}

void CalibrateDialog::TimerFinishClue_Action() {
  for (fw::Control* c : std::initializer_list<fw::Control*>{&FinishMsg1(), &FinishMsg2(), &DProgressBar1()})
    c->SetVisible(!c->Visible());
}

// --- user input and closing -------------------------------------------------------------------------------------

bool CalibrateDialog::Event_MouseDown(int x, int y) {
  const uint32_t display = static_cast<uint32_t>(Globals::gGamma.GetMonitorHandle());
  // The button's place in the window (it may lie in the patch).
  const fw::PushButton& button = ID_Continue();
  int left = button.Left(), top = button.Top();
  for (const fw::Control* parent = button.Parent(); parent; parent = parent->Parent()) {
    left += parent->Left();
    top += parent->Top();
  }
  if (button.Enabled() || x < left || x > left + button.Width() || y < top || y > top + button.Height())
    return false;
  OKCancelDialog::DoTimer(Vask3_10_StringsCHANGED::IDS_CAL_ClickUpdateFirst(), false, "Cancel",
                          DialogStrings::IDS_OK(), false, "", 1, display, kHintPlacement);
  return true;
}

void CalibrateDialog::ID_Continue_Action() {
  StopMeasuring();
  OnOK();
}

void CalibrateDialog::ID_Cancel_Action() {
  StopMeasuring();
  if (m_isCanceling) return;
  m_isCanceling = true;
  if (completed_) {
    OnCompleted();
  } else {
    OnCancel();
  }
}

void CalibrateDialog::Event_Closing() {
  TimerFinishClue().SetMode(fw::Timer::kModeOff);
  mSampler = nullptr;
  awake_.reset();
  CoreSampleDialog::Event_Closing();
}
