/*
 * Runs the calibration window: it makes the controls, picks the task, shows luminance readings
 * against the target and turns Cancel into Finish at the end. Opening creates the task and lends
 * it to the base through mSampler; FinishCreateSelf must come after that, because it throws
 * without a task and takes the first step with OnOK. Readings from the Update button and from the
 * measuring timer both pass through OnUpdateLuminance and end in SetLevelDisplay. Closing stops
 * both timers, drops mSampler and gives up the hold that keeps the display awake.
 */
#include "classicmeasuring/CalibrateDialog.h"

#include <initializer_list>

#include "app/App.h"
#include "classicmeasuring/MeasuringPlacement.h"
#include "MeasuringControls.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/form.h"
#include "fw/canvas.h"
#include "fw/exceptions.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "fw/format.h"
#include "globals/ErrorDisplay.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "measuring/BrightnessRules.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "prefs/XmlPreferences.h"
#include "globals/Placement.h"
#include "prefs/Utils.h"
#include "tasks/CalibrationChoice.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "texts/texts.h"
#include "periphery/Pictures.h"

using classic_measuring::Button;
using classic_measuring::TextLabel;

namespace {

constexpr int64_t kFullDisplay = 4;  // placement mode: the display's full bounds
constexpr const char* kEndSound = "EndReading";

// The localised "Finish" of the calibration windows.
std::string FinishText() { return texts::Lookup(ombrixCalibrateDialog::kFinishKey, "Finish", {}); }

}  // namespace

// Pairs KeepDisplayAwake with AllowDisplaySleep through its lifetime, so that dropping awake_ is
// enough to end the hold. It can't be copied, since a second copy would release the same hold
// twice.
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

// Covers a window destroyed without Event_Closing having run. The timers are stopped first,
// because the finish clue's handler captures this and a measuring tick calls back into the window.
CalibrateDialog::~CalibrateDialog() {
  if (finishClue_) finishClue_->SetMode(fw::Timer::kModeOff);
  if (mMeasureTimer) mMeasureTimer->Stop();
  mSampler = nullptr;
  awake_.reset();
}

// --- design ---------------------------------------------------------------------------------------

void CalibrateDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::PlainBox);
  SetTitle("Backdrop");
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetBounds(fw::Rect{0, 0, kDesignWidth, kDesignHeight});
}

void CalibrateDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void CalibrateDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  const fw::Color black = fw::RGB(0, 0, 0), white = fw::RGB(255, 255, 255);
  patch1_ = &Add<Patch>("Patch1", 14, 14, 700, 450);
  patch1_->SetAllowFocus(false);
  finishMsg1_ = &TextLabel(*this, "FinishMsg1", {185, 519, 500, 24}, 16, black, fw::TextAlignment::Center, false);
  finishMsg1_->SetText(Vask3_10_Strings::IDS_Measuring_Completed());
  finishMsg2_ = &TextLabel(*this, "FinishMsg2", {185, 555, 500, 105}, 16, white, fw::TextAlignment::Center, false);
  finishMsg2_->SetText(Vask3_10_Strings::IDS_Remove_Sensor());
  curVal_ = &TextLabel(*this, "m_CurVal", {776, 14, 225, 55}, 14, black, fw::TextAlignment::Left, false);
  // Sample text for the layout; SetLevelDisplay overwrites it with the target and the current
  // reading.
  curVal_->SetText("Target: 90.0 cd/m^2\rCurrent: 86.9 cd/m^2");
  barDisplay_ = &Add<CBarDisplay>("m_BarDisplay", 776, 81, 225, 25);
  barDisplay_->backColor = black;
  barDisplay_->SetVisible(false);
  update_ = &Button(*this, "ID_Update", 823, 176, Vask3_10_Strings::IDS_Update(), false);
  checkBlackWhite_ = &Button(*this, "m_CheckBlackWhite", 734, 709, Vask3_10_Strings::IDS_CheckWhite(), false);
  continue_ = &Button(*this, "ID_Continue", 851, 604, Vask3_10_Strings::IDS_Continue(), false);
  updateMsg_ = &TextLabel(*this, "UpdateMsg", {776, 118, 223, 46}, 14, white, fw::TextAlignment::Center, false);
  updateMsg_->SetText(Vask3_10_WizardStrings::IDS_CAL_ClickUpdate());
  // Cancel is the only button visible from the start; Update, the black/white check and Continue
  // stay hidden until the brightness panel or the task calls for them.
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
  // The hold is taken before the opening steps. If one of them throws, it is released here at once
  // instead of lasting as long as the window object.
  awake_ = std::make_unique<AwakeGuard>();
  try {
    OpeningSteps();
  } catch (...) {
    awake_.reset();
    throw;
  }
}

void CalibrateDialog::OpeningSteps() {
  // CreateControls left this timer in repeating mode with a period of 1000 ms. It is switched off
  // here so that nothing blinks before Event_Completed starts it again with the shorter period.
  TimerFinishClue().SetMode(fw::Timer::kModeOff);
  TimerFinishClue().SetPeriod(kFinishCluePeriodMs);
  SetTitle(Utils::GetApplicationName(false));
  FinishMsg1().SetText(Vask3_10_WizardStrings::IDS_CAL_Measuring());
  FinishMsg1().SetVisible(true);
  FinishMsg2().SetText("");
  FinishMsg2().SetVisible(false);
  ID_Cancel().SetCaption(DialogStrings::IDS_Cancel());

  // The window must have its final size first: PositionControlsOnThisDevice computes the layout
  // from Width() and Height().
  Utils::PositionWindowOnThisDevice(this, Globals::gGamma.GetMonitorHandle(), kFullDisplay);
  PositionControlsOnThisDevice();

  // Lends the window's own controls to the base dialog, which works through these pointers. The
  // message label is FinishMsg2, so task texts appear there, while FinishMsg1 keeps the
  // "measuring" line.
  mPatch = &Patch1();
  mMessage = &FinishMsg2();
  m_OK = &ID_Continue();
  m_Cancel = &ID_Cancel();
  Patch1().UpdateNSColorSpace();

  // The grey-only object, the colorimeter's kind and the task's class.
  task_ = calibration_choice::ChooseCalibrateTask(true, &className_);
  // The chooser writes the class name even for the message here, and a window without a task must
  // not go on to bind mSampler.
  if (!task_) throw fw::NilObjectException("CalibrateDialog: no task of class " + className_);
  // mSampler only borrows the task; task_ owns it. Code that can run after closing tests mSampler
  // for null before using it.
  mSampler = task_.get();
  Refresh(false);
}

// The base is set up before the brightness controls are hidden and the bar coloured, and OnOK
// comes last because it runs the task's first step, which may show those controls again.
void CalibrateDialog::FinishCreateSelf(int64_t selector) {
  if (!Task()) throw fw::NilObjectException("CalibrateDialog: the window has no task");
  CoreSampleDialog::FinishCreateSelf(selector);
  HideLuminanceBar();
  m_BarDisplay().SetBarColor(kBarFrom, kBarTo);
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
  // The patch fills the window, so the controls become its children to stay visible on top of it.
  // It starts at 0,0, so the window coordinates from Place hold unchanged inside it.
  for (fw::Control* c : std::initializer_list<fw::Control*>{
           &m_CurVal(), &m_BarDisplay(), &m_CheckBlackWhite(), &FinishMsg1(), &FinishMsg2(), &UpdateMsg(),
           &ID_Cancel(), &ID_Update(), &ID_Continue(), &DProgressBar1()})
    c->SetParent(&Patch1());
  DProgressBar1().SetBounds(p.bar);
  ID_Cancel().SetBounds(p.cancel);
  ID_Continue().SetBounds(p.cont);
  FinishMsg1().SetBounds(p.finish1);
  FinishMsg2().SetBounds(p.finish2);
  // The brightness column's texts stand at its left edge.
  m_CurVal().SetBounds(p.curVal);
  m_CurVal().SetAlignment(fw::TextAlignment::Left);
  m_BarDisplay().SetBounds(p.barDisplay);
  UpdateMsg().SetBounds(p.updateMsg);
  UpdateMsg().SetAlignment(fw::TextAlignment::Left);
  ID_Update().SetBounds(p.update);
  // Only the position is set; the button keeps the 128 x 22 size it was made with.
  m_CheckBlackWhite().SetLeft(p.checkBlackWhiteLeft);
  m_CheckBlackWhite().SetTop(p.checkBlackWhiteTop);
}

// --- the brightness panel ----------------------------------------------------------------------------

void CalibrateDialog::ShowHideLuminanceBar(bool visible) {
  const uint32_t display = static_cast<uint32_t>(Globals::gGamma.GetMonitorHandle());
  for (fw::Control* c : std::initializer_list<fw::Control*>{&m_CurVal(), &m_BarDisplay(), &ID_Continue()})
    c->SetVisible(visible);
  // Hiding needs no more than the loop above; the range test and the hint below belong to showing
  // the panel.
  if (!visible) return;
  // The white decides, in the black adjustment too.
  const double target = Globals::gGamma.GetTargetWhiteLuminance();
  // Starts as out of range, so with no target set Continue stays disabled until OnUpdateLuminance
  // gets a successful reading. With a target, the uncorrected white decides straight away.
  bool outOfRange = true;
  if (target != brightness::kNoTarget) {
    CoreSample::XYZColor uncorrected;
    Globals::gGamma.GetUncorrectedWhite(uncorrected);
    outOfRange = !brightness::WithinTarget(target, uncorrected.Y);
  }
  ID_Continue().SetEnabled(!outOfRange);
  // Missing preferences count as "not continuous", which selects the text about pressing Update.
  const bool continuous = Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean(brightness::kContinuousKey);
  const std::string text = continuous ? Vask3_10_StringsCHANGED::IDS_CAL_AdjustBrightnessContinuous()
                                      : Vask3_10_StringsCHANGED::IDS_CAL_AdjustBrightnessUpdate();
  OKCancelDialog::DoTimer(text, false, DialogStrings::IDS_Cancel(), DialogStrings::IDS_OK(), true,
                          brightness::kDontShowKey, 1, display, 2);
}

// Makes Update the default button and offers one of two ways to measure: with fPrecalContMeas the
// timer starts at once and the click prompt is hidden; otherwise the prompt is shown and a reading
// waits for a click.
void CalibrateDialog::ShowUpdateLuminance() {
  ID_Update().SetVisible(true);
  ID_Update().SetFocus();
  // The other two buttons give up the default first, so that Return belongs to Update alone.
  ID_Continue().SetDefault(false);
  ID_Cancel().SetDefault(false);
  ID_Update().SetDefault(true);
  if (MainApp().fPrecalContMeas) {
    UpdateMsg().SetVisible(false);
    UpdateUIForContinuousMeasuring();
    StartMeasuring(brightness::kMeasuringPeriodMs);
  } else {
    UpdateMsg().SetVisible(true);
  }
  FinishMsg1().SetVisible(false);
  FinishMsg2().SetVisible(true);
}

// Hands focus and default back to Continue. It does not stop a running measuring timer; that is
// left to StopMeasuring.
void CalibrateDialog::HideUpdateLuminance() {
  ID_Continue().SetFocus();
  ID_Update().SetDefault(false);
  ID_Cancel().SetDefault(false);
  ID_Continue().SetDefault(true);
  for (fw::Control* c : std::initializer_list<fw::Control*>{&UpdateMsg(), &ID_Update()}) c->SetVisible(false);
  FinishMsg1().SetVisible(true);
}

// With which equal to 1 the value is the target and sets the bar's range; otherwise it is a
// reading, and the bar's present range is adapted to it while the target stays. Example for white:
// target 90 gives "90.0" and "0.0" in the label, then a reading of 86.94 gives "90.0" and "86.9".
// Black uses two decimals.
void CalibrateDialog::SetLevelDisplay(double value, int which) {
  CBarDisplay& bar = m_BarDisplay();
  const bool black = mSampler && mSampler->BlackLum();
  // Stays 0 when a target is set, so the bar and label restart from zero until the next reading.
  double current = 0;
  // A value that is no finite number changes neither the bar nor the label.
  if (which == 1) {
    const std::optional<brightness::Range> range = brightness::TargetRange(value, black);
    if (!range) return;
    bar.SetTgt(value);
    bar.SetMin(range->minimum);
    bar.SetMax(range->maximum);
  } else {
    const std::optional<brightness::Range> range =
        brightness::Widened(brightness::Range{bar.GetMin(), bar.GetMax()}, value);
    if (!range) return;
    current = value;
    bar.SetMin(range->minimum);
    bar.SetMax(range->maximum);
  }
  const char* pattern = black ? "#0.00" : "##0.0";
  std::string text = black ? Vask3_10_Strings::IDS_BlackLuminanceValues() : Vask3_10_Strings::IDS_WhiteLuminanceValues();
  // Replaces only the first occurrence of a two-character marker. A text without the marker is
  // left as it is, so a translation may omit one or put them in either order.
  const auto replaceFirst = [&text](const char* key, const std::string& with) {
    const size_t at = text.find(key);
    if (at != std::string::npos) text.replace(at, 2, with);
  };
  replaceFirst("#1", fw::FormatLocal(bar.GetTgt(), pattern));
  replaceFirst("#2", fw::FormatLocal(current, pattern));
  m_CurVal().SetText(text);
  bar.SetValue(current);
  bar.Refresh();
}

void CalibrateDialog::SetCheckButtonBlack() { m_CheckBlackWhite().SetCaption(Vask3_10_Strings::IDS_CheckBlack()); }

void CalibrateDialog::SetCheckButtonWhite() { m_CheckBlackWhite().SetCaption(Vask3_10_Strings::IDS_CheckWhite()); }

// In single-reading mode a click takes one reading, and exceptions end here because
// OnUpdateLuminance passes them on. In continuous mode a click only restarts the timer.
void CalibrateDialog::ID_Update_Action() {
  if (!MainApp().fPrecalContMeas) {
    // A failing reading is reported and the calibration goes on.
    try {
      OnUpdateLuminance();
    } catch (const std::exception& e) {
      Utils::DisplayError(e.what(), 0, "CalibrateDialog", "ID_Update_Action", false, 6);
    } catch (...) {
      Utils::DisplayError("The colorimeter could not take a reading.", 0, "CalibrateDialog", "ID_Update_Action",
                          false, 6);
    }
    return;
  }
  UpdateUIForContinuousMeasuring();
  StartMeasuring(brightness::kMeasuringPeriodMs);
}

void CalibrateDialog::OnUpdateLuminance() {
  // The task's reading lets events run while the colorimeter measures; a
  // tick or an Update arriving then must not start a reading inside this one.
  if (readingInProgress_ || !mSampler || IsClosed()) return;
  // Events run during the reading, so the window may be closed and released by its owner
  // meanwhile. This reference keeps the object alive until the method returns.
  const std::shared_ptr<void> keepWindow = weak_from_this().lock();
  // Declared after keepWindow and therefore destroyed before it, while the window holding the flag
  // still exists.
  FlagWhile reading(readingInProgress_);
  const fw::MouseCursor remembered = Cursor();
  SetCursor(fw::MouseCursor::Wait);
  double luminance = 0;
  int64_t status = 0;
  try {
    status = mSampler->MeasureLuminance(luminance);
  } catch (...) {
    // The cursor is restored on the failure path too; otherwise the wait cursor would remain after
    // the error is reported.
    SetCursor(remembered);
    throw;
  }
  SetCursor(remembered);
  // The quit ended the reading's settle wait: nothing was read, nothing to tell.
  if (status == kRunCancelled) return;
  if (status != 0) {
    // No luminance: the bar, the label and Continue stay as they were.
    Utils::DisplayError(plugins::ReadingErrorText(status, "The colorimeter could not take a reading."), status,
                        "CalibrateDialog", "OnUpdateLuminance", false, 6);
    return;
  }
  SetLevelDisplay(luminance, 0);
  // Enabled after a successful reading whatever its value; the comparison with the target is made
  // in ShowHideLuminanceBar.
  ID_Continue().SetEnabled(true);
}

// In continuous mode the Update button serves as a status display, so it is disabled and its
// caption replaced.
void CalibrateDialog::UpdateUIForContinuousMeasuring() {
  ID_Update().SetCaption(TavrelUI::Strings::CalibrationProcess::MeasuringText());
  ID_Update().SetEnabled(false);
}

void CalibrateDialog::StartMeasuring(int64_t periodMs) {
  if (!MainApp().fPrecalContMeas) return;
  // An existing timer is stopped and dropped first, so that repeated calls leave one timer
  // running, not several.
  if (mMeasureTimer) {
    mMeasureTimer->Stop();
    mMeasureTimer.reset();
  }
  ID_Update().SetCaption("(" + TavrelUI::Strings::CalibrationProcess::MeasuringText() + ")");
  mMeasureTimer = std::make_unique<UpdateMeasurementTimer>(this, nullptr, periodMs);
  mMeasureTimer->Start();
}

// May be called at any time; without a timer it does nothing, so the Continue and Cancel handlers
// call it unconditionally.
void CalibrateDialog::StopMeasuring() {
  if (!mMeasureTimer) return;
  mMeasureTimer->Stop();
  mMeasureTimer.reset();
}

void CalibrateDialog::OnMeasurementTimer() {
  // A tick already under way when the window closes must not start a reading. A tick during a
  // reading is dropped by the flag in OnUpdateLuminance.
  if (IsClosed()) return;
  try {
    OnUpdateLuminance();
  } catch (...) {
    // One failed tick never stops continuous measuring.
  }
}

std::string CalibrateDialog::XYZ2Str(const CoreSample::XYZColor& color) { return ombrixCalibrateDialog::XYZ2Str(color); }

void CalibrateDialog::LogMeasurements() { ombrixCalibrateDialog::WriteMeasurementLog(mSampler); }

void CalibrateDialog::m_CheckBlackWhite_Action() {
  if (mSampler) mSampler->CheckButtonHit();
}

// --- progress and completion ------------------------------------------------------------------------------

void CalibrateDialog::Event_UpdateProgressBar(int64_t percent) { classic_measuring::ShowProgress(DProgressBar1(), percent); }

void CalibrateDialog::Event_ToggleProgressBar(bool show) { DProgressBar1().SetVisible(show); }

void CalibrateDialog::Event_Completed() {
  // From here on ID_Cancel_Action ends the window through OnCompleted instead of OnCancel.
  completed_ = true;
  // The measuring is over, so the display may sleep again even while the window waits for Finish.
  awake_.reset();
  // The controls are taken out of the patch before it closes, because the messages, the bar and
  // Finish are still needed. Their positions hold, as the patch started at 0,0.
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

// Each control flips its own state, so the two messages, both made visible at completion, blink in
// step.
void CalibrateDialog::TimerFinishClue_Action() {
  for (fw::Control* c : std::initializer_list<fw::Control*>{&FinishMsg1(), &FinishMsg2(), &DProgressBar1()})
    c->SetVisible(!c->Visible());
}

// --- user input and closing -------------------------------------------------------------------------------------

bool CalibrateDialog::Event_MouseDown(int x, int y) {
  const uint32_t display = static_cast<uint32_t>(Globals::gGamma.GetMonitorHandle());
  // The button's place in the window (it may lie in the patch).
  const fw::PushButton& button = ID_Continue();
  // Left and Top are relative to the parent, so the offsets of the whole parent chain are added. A
  // button at 40,30 in a parent at 100,200 lies at 140,230 in the window.
  int left = button.Left(), top = button.Top();
  for (const fw::Control* parent = button.Parent(); parent; parent = parent->Parent()) {
    left += parent->Left();
    top += parent->Top();
  }
  // Only a click on the disabled Continue gets the hint. Both edges count: a button at left 100
  // and 128 wide covers x from 100 to 228.
  if (button.Enabled() || x < left || x > left + button.Width() || y < top || y > top + button.Height())
    return false;
  OKCancelDialog::DoTimer(Vask3_10_StringsCHANGED::IDS_CAL_ClickUpdateFirst(), false, "Cancel",
                          DialogStrings::IDS_OK(), false, "", 1, display, kHintPlacement);
  return true;
}

// The timer is stopped before the step, so that no tick takes a reading while the task moves on.
void CalibrateDialog::ID_Continue_Action() {
  StopMeasuring();
  OnOK();
}

void CalibrateDialog::ID_Cancel_Action() {
  StopMeasuring();
  // A second click, for example while the first is still being handled, is ignored; the flag is
  // set before either outcome runs.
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
  // Whatever closes the window, no measuring timer outlives it.
  if (mMeasureTimer) {
    mMeasureTimer->Stop();
    mMeasureTimer.reset();
  }
  // Cleared before the base closes, so that a late Update or check click finds no task. The task
  // object itself stays in task_.
  mSampler = nullptr;
  awake_.reset();
  CoreSampleDialog::Event_Closing();
}
