/*
 * Covers the display with a colour patch while a Profile task takes its measurements, and shows
 * progress and completion on top of it. Event_Opening places the window, points the inherited
 * pointers at its controls and creates the task; FinishCreateSelf then starts the run through
 * OnOK. Event_Completed sets completed_ and passes the blink timer on, after which the Cancel
 * button ends the run as completed. Closing stops the timer and unbinds the task.
 */
#include "classicmeasuring/ProfileDialog.h"

#include <initializer_list>
#include <string>

#include "MeasuringControls.h"
#include "classicmeasuring/MeasuringPlacement.h"
#include "fw/exceptions.h"
#include "fw/form.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "prefs/Utils.h"
#include "tasks/CalibrationChoice.h"
#include "tasks/Profile.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/texts.h"

using classic_measuring::Button;
using classic_measuring::TextLabel;

namespace {

constexpr int64_t kFullDisplay = 4;  // placement mode: the display's full bounds

// The localised "Finish" of the measuring windows.
std::string FinishText() { return texts::Lookup(ombrixCalibrateDialog::kFinishKey, "Finish", {}); }

}  // namespace

ProfileDialog::ProfileDialog() {
  Layout();
  CreateControls();
}

// The design: a borderless box without buttons, white until it opens.
void ProfileDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::Borderless);
  SetTitle("");
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetBounds(fw::Rect{0, 0, kDesignWidth, kDesignHeight});
  SetBackgroundColor(fw::RGB(255, 255, 255));
  SetHasBackgroundColor(true);
}

void ProfileDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void ProfileDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  const fw::Color black = fw::RGB(0, 0, 0), white = fw::RGB(255, 255, 255);
  patch1_ = &Add<Patch>("Patch1", 14, 14, 700, 450);
  // Black until the run paints its first patch.
  patch1_->SetColor(0, 0, 0);
  patch1_->SetAllowFocus(false);
  // Positions here and below are those of the design. PositionControlsOnThisDevice replaces them
  // when the window opens.
  continue_ = &Button(*this, "ID_Continue", 851, 604, Vask3_10_Strings::IDS_Continue(), false);
  cancel_ = &Button(*this, "ID_Cancel", 557, 480, DialogStrings::IDS_Cancel(), true);
  finishMsg2_ = &TextLabel(*this, "FinishMsg2", {20, 560, 760, 42}, 14, white, fw::TextAlignment::Center, false);
  finishMsg2_->SetText(Vask3_10_Strings::IDS_Remove_Sensor());
  finishMsg1_ =
      &TextLabel(*this, "FinishMsg1", {20, 520, 760, 24}, 16, black, fw::TextAlignment::Center, false, false);
  finishMsg1_->SetText(Vask3_10_Strings::IDS_Measuring_Completed());
  progressBar_ = &Add<fw::ProgressBar>("DProgressBar1", 20, 480, 559, 20);
  progressBar_->SetMaximum(100);
  progressBar_->SetValue(0);
  // Created in repeating mode, but Event_Opening switches it off and gives it its working period
  // before the run begins.
  finishClue_ = std::make_unique<fw::Timer>();
  finishClue_->SetPeriod(1000);
  finishClue_->SetMode(fw::Timer::kModeMultiple);
  finishClue_->SetActionHandler([this](fw::Timer&) { TimerFinishClue_Action(); });

  continue_->onAction = [this] { ID_Continue_Action(); };
  cancel_->onAction = [this] { ID_Cancel_Action(); };
}

// The timer's handler holds this window's address, so the timer is switched off before the members
// are destroyed. mSampler is a borrowed pointer into task_.
ProfileDialog::~ProfileDialog() {
  if (finishClue_) finishClue_->SetMode(fw::Timer::kModeOff);
  mSampler = nullptr;
}

void ProfileDialog::Event_Opening() {
  TimerFinishClue().SetMode(fw::Timer::kModeOff);
  TimerFinishClue().SetPeriod(kFinishCluePeriodMs);
  SetTitle(Utils::GetApplicationName(false));
  FinishMsg1().SetText(Vask3_10_Strings::IDS_STAT_C_MeasuringDisplay());
  FinishMsg1().SetVisible(true);
  FinishMsg2().SetVisible(false);
  ID_Cancel().SetCaption(DialogStrings::IDS_Cancel());

  // Sizing the window comes first, since the controls are placed from its width and height.
  Utils::PositionWindowOnThisDevice(this, Globals::gGamma.GetMonitorHandle(), kFullDisplay);
  PositionControlsOnThisDevice();
  SetBackgroundColor(kBackground);

  mPatch = &Patch1();
  mMessage = &FinishMsg2();
  m_OK = &ID_Continue();
  m_Cancel = &ID_Cancel();
  Patch1().UpdateNSColorSpace();

  // The grey solver first: the task reads the stored readings of the new object.
  Globals::gGammaTracker.ReplaceCurrent(calibration_choice::kGreySolver);
  Globals::RefreshGammaObject();
  task_ = std::make_unique<Profile>();
  // Not an owner: the object belongs to task_ and lives on after closing has cleared this pointer.
  mSampler = task_.get();
  // Called last, when controls, pointers and task are all in place.
  fw::Window::Event_Opening();
}

void ProfileDialog::FinishCreateSelf(int64_t kind) {
  // The window must have been opened first; OnOK below would otherwise start a run that has no
  // task.
  if (!Task()) throw fw::NilObjectException("ProfileDialog: the window has no task");
  CoreSampleDialog::FinishCreateSelf(kind);
  OnOK();
}

void ProfileDialog::PositionControlsOnThisDevice() {
  // All rectangles come from one calculation on the window's current size, so call this again
  // whenever that size changes.
  const MeasuringPlacement::Placement p =
      MeasuringPlacement::Place(MeasuringPlacement::Window::Profile, Width(), Height());
  DProgressBar1().SetWidth(p.bar.width);
  ID_Continue().SetLeft(p.cont.left);
  ID_Continue().SetTop(p.cont.top);
  Patch1().SetBounds(p.patch);
  // Replaces the design's white of FinishMsg2; both lines are black from here on.
  for (fw::Label* label : {&FinishMsg1(), &FinishMsg2()}) label->SetTextColor(fw::RGB(0, 0, 0));
  // The patch becomes the parent of the messages, buttons and bar, so that they show above it.
  // Their final bounds follow afterwards.
  for (fw::Control* c : std::initializer_list<fw::Control*>{&FinishMsg1(), &FinishMsg2(), &ID_Cancel(),
                                                            &ID_Continue(), &DProgressBar1()})
    c->SetParent(&Patch1());
  DProgressBar1().SetBounds(p.bar);
  ID_Cancel().SetBounds(p.cancel);
  FinishMsg1().SetBounds(p.finish1);
  FinishMsg2().SetBounds(p.finish2);
}

void ProfileDialog::Event_UpdateProgressBar(int64_t percent) { classic_measuring::ShowProgress(DProgressBar1(), percent); }

void ProfileDialog::Event_ToggleProgressBar(bool show) { DProgressBar1().SetVisible(show); }

void ProfileDialog::Event_Completed() {
  // From here on ID_Cancel_Action reports completion instead of a cancelled run.
  completed_ = true;
  classic_measuring::ShowCompletion(FinishMsg1(), FinishMsg2(), ID_Cancel(), FinishText(), TimerFinishClue());
}

// Each control flips its own state, so controls that start out different alternate: a bar hidden
// while the messages show appears when they vanish.
void ProfileDialog::TimerFinishClue_Action() {
  for (fw::Control* c : std::initializer_list<fw::Control*>{&FinishMsg1(), &FinishMsg2(), &DProgressBar1()})
    c->SetVisible(!c->Visible());
}

void ProfileDialog::ID_Cancel_Action() {
  // The button ends the run once. The flag is set before either call, so a press arriving during
  // it is ignored.
  if (m_isCanceling) return;
  m_isCanceling = true;
  if (completed_) OnCompleted();
  else OnCancel();
}

// No blink may touch the controls once closing has begun, and the base class closes with the
// sampler already unbound.
void ProfileDialog::Event_Closing() {
  TimerFinishClue().SetMode(fw::Timer::kModeOff);
  mSampler = nullptr;
  CoreSampleDialog::Event_Closing();
}
