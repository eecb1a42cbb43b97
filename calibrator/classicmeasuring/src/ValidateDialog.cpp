/*
 * Shows a display-filling patch window for a Validate task and reports its progress and end.
 * Opening the window sets up placement, solver and task in that order, and FinishCreateSelf, which
 * throws without a task, starts the run through OnOK. While measuring, the progress events drive
 * the bar; on completion the messages and the bar are given to a blink timer. The completed_ flag
 * then decides whether the Cancel button finishes or cancels.
 */
#include "classicmeasuring/ValidateDialog.h"

#include "app/App.h"
#include "MeasuringControls.h"
#include "classicmeasuring/MeasuringPlacement.h"
#include "fw/form.h"
#include "fw/exceptions.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "prefs/Utils.h"
#include "tasks/Validate.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/texts.h"
#include "periphery/Pictures.h"

namespace {

constexpr int64_t kGreySolver = 1;   // LumtraTracker.kGTCalG
constexpr int64_t kFullDisplay = 4;  // placement mode: the display's full bounds

// The localised "Finish" of the calibration windows.
std::string FinishText() { return texts::Lookup(ombrixCalibrateDialog::kFinishKey, "Finish", {}); }

// Hidden at first, because the text set by the design speaks of the end of measuring.
// Event_Opening shows the first line with another text; the left edge and width are replaced by
// the placement.
fw::Label& FinishLabel(fw::ControlHost& host, const char* name, int top, int height, double size) {
  auto& label = host.Add<fw::Label>(name, 0, top, 760, height);
  label.SetAlignment(fw::TextAlignment::Center);
  label.SetTransparent(true);
  label.SetFontSize(size);
  label.SetVisible(false);
  return label;
}

}  // namespace

ValidateDialog::ValidateDialog() {
  Layout();
  CreateControls();
}

// Stops the blinking before the members go, since the timer's handler captured this window.
// Clearing mSampler leaves no pointer to the task that is about to be destroyed.
ValidateDialog::~ValidateDialog() {
  if (finishClue_) finishClue_->SetMode(fw::Timer::kModeOff);
  mSampler = nullptr;
}

// The pointer mSampler acts as the switch: after closing this gives null although task_ still owns
// the object.
Validate* ValidateDialog::Task() const { return mSampler ? task_.get() : nullptr; }

// --- design ---------------------------------------------------------------------------------------

void ValidateDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::PlainBox);
  SetTitle("");
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetBounds(fw::Rect{0, 0, kDesignWidth, kDesignHeight});
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::RGB(255, 255, 255));
}

void ValidateDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void ValidateDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  finishMsg1_ = &FinishLabel(*this, "FinishMsg1", 636, 24, 16);
  finishMsg1_->SetText(Vask3_10_Strings::IDS_Measuring_Completed());
  finishMsg1_->SetTextColor(fw::RGB(0, 0, 0));
  cancel_ = &Add<fw::PushButton>("ID_Cancel", 772, 600, 128, 22);
  cancel_->SetCaption(DialogStrings::IDS_Cancel());
  patch1_ = &Add<Patch>("Patch1", 41, 29, 700, 450);
  patch1_->SetAllowFocus(false);
  progressBar_ = &Add<fw::ProgressBar>("DProgressBar1", 171, 604, 559, 20);
  progressBar_->SetMaximum(100);
  progressBar_->SetValue(0);
  finishMsg2_ = &FinishLabel(*this, "FinishMsg2", 662, 42, 14);
  finishMsg2_->SetMultiline(true);
  finishMsg2_->SetText(Vask3_10_Strings::IDS_Remove_Sensor());
  finishMsg2_->SetTextColor(fw::RGB(255, 255, 255));
  continue_ = &Add<fw::PushButton>("ID_Continue", 772, 647, 128, 22);
  continue_->SetCaption(Vask3_10_Strings::IDS_Continue());
  continue_->SetVisible(false);
  // Neither button reacts to Return or Escape by design, so a key press does not end a run by
  // accident.
  for (fw::PushButton* button : {cancel_, continue_}) {
    button->SetDefault(false);
    button->SetCancel(false);
  }
  // The period of 1000 is provisional; Event_Opening sets kFinishCluePeriodMs.
  finishClue_ = std::make_unique<fw::Timer>();
  finishClue_->SetPeriod(1000);
  finishClue_->SetActionHandler([this](fw::Timer&) { TimerFinishClue_Action(); });

  cancel_->onAction = [this] { ID_Cancel_Action(); };
  continue_->onAction = [this] { ID_Continue_Action(); };
}

// --- opening and start ------------------------------------------------------------------------------

void ValidateDialog::Event_Opening() {
  // Off during the run; ShowCompletion receives the timer when measuring is done.
  TimerFinishClue().SetMode(fw::Timer::kModeOff);
  TimerFinishClue().SetPeriod(kFinishCluePeriodMs);
  SetTitle(Utils::GetApplicationName(false));
  FinishMsg1().SetText(Vask3_10_Strings::IDS_STAT_C_MeasuringDisplay());
  FinishMsg1().SetVisible(true);
  FinishMsg2().SetVisible(false);
  // The caption is set back to Cancel, because completion hands the same button over with the text
  // for Finish.
  ID_Cancel().SetCaption(DialogStrings::IDS_Cancel());

  // The window must have its final size before the next call computes the controls' places from
  // it.
  Utils::PositionWindowOnThisDevice(this, Globals::gGamma.GetMonitorHandle(), kFullDisplay);
  PositionControlsOnThisDevice();
  SetBackgroundColor(kBackground);

  // The inherited code reaches the patch, the message line and both buttons through these
  // pointers, so they are set before the run can start.
  mPatch = &Patch1();
  mMessage = &FinishMsg2();
  m_OK = &ID_Continue();
  m_Cancel = &ID_Cancel();
  Patch1().UpdateNSColorSpace();

  // The solver is exchanged and the gamma object refreshed before the task is created, so the task
  // does not begin on the previous object.
  Globals::gGammaTracker.ReplaceCurrent(kGreySolver);
  Globals::RefreshGammaObject();
  task_ = std::make_unique<Validate>();
  // Borrowed from task_, which stays the owner. Setting it makes Task() return the object.
  mSampler = task_.get();
}

void ValidateDialog::FinishCreateSelf(int64_t mode) {
  // Catches a start without a preceding Event_Opening, or one after closing, before the base class
  // and OnOK rely on the task.
  if (!Task()) throw fw::NilObjectException("ValidateDialog: the window has no task");
  CoreSampleDialog::FinishCreateSelf(mode);
  OnOK();
}

void ValidateDialog::PositionControlsOnThisDevice() {
  // The same placement calculation as for the profile window, asked here for the Check layout. It
  // needs the window's final size.
  const MeasuringPlacement::Placement p =
      MeasuringPlacement::Place(MeasuringPlacement::Window::Check, Width(), Height());
  Patch1().SetBounds(p.patch);
  // Overrides the white that the design gave FinishMsg2.
  for (fw::Label* label : {&FinishMsg1(), &FinishMsg2()}) label->SetTextColor(fw::RGB(0, 0, 0));
  // Messages, buttons and bar become children of the patch, which would otherwise cover them where
  // it fills the window. The bounds are set after the change of parent.
  for (fw::Control* c : std::initializer_list<fw::Control*>{&FinishMsg1(), &FinishMsg2(), &ID_Cancel(),
                                                             &ID_Continue(), &DProgressBar1()})
    c->SetParent(&Patch1());
  DProgressBar1().SetBounds(p.bar);
  ID_Cancel().SetBounds(p.cancel);
  ID_Continue().SetBounds(p.cont);
  FinishMsg1().SetBounds(p.finish1);
  FinishMsg2().SetBounds(p.finish2);
}

// --- progress and completion ------------------------------------------------------------------------------

void ValidateDialog::Event_UpdateProgressBar(int64_t percent) { classic_measuring::ShowProgress(DProgressBar1(), percent); }

void ValidateDialog::Event_ToggleProgressBar(bool show) { DProgressBar1().SetVisible(show); }

void ValidateDialog::Event_Completed() {
  // Set before the controls change, so a press on the button already counts as Finish and not as
  // Cancel.
  completed_ = true;
  classic_measuring::ShowCompletion(FinishMsg1(), FinishMsg2(), ID_Cancel(), FinishText(), TimerFinishClue());
}

// Inverts each control by itself and forces no common state. If the bar is hidden and both
// messages are visible, one tick shows the bar alone and the next the messages again.
void ValidateDialog::TimerFinishClue_Action() {
  for (fw::Control* c : std::initializer_list<fw::Control*>{&FinishMsg1(), &FinishMsg2(), &DProgressBar1()})
    c->SetVisible(!c->Visible());
}

// --- buttons and closing -------------------------------------------------------------------------------------

void ValidateDialog::ID_Cancel_Action() {
  // Ignores further presses once the first has been taken, so neither OnCompleted nor OnCancel is
  // called twice from here.
  if (m_isCanceling) return;
  m_isCanceling = true;
  if (completed_) {
    OnCompleted();
  } else {
    OnCancel();
  }
}

// Goes through the same OnOK that FinishCreateSelf uses for the first step.
void ValidateDialog::ID_Continue_Action() { OnOK(); }

void ValidateDialog::Event_Closing() {
  // The timer goes off first so that no tick changes controls of a closing window. The task is
  // unbound next, but task_ keeps it until the window object itself is destroyed.
  TimerFinishClue().SetMode(fw::Timer::kModeOff);
  mSampler = nullptr;
  CoreSampleDialog::Event_Closing();
}
