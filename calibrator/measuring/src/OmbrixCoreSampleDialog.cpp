/*
 * Hosts a measuring run in a window: run_ does the work, while the window supplies the colour
 * patch, the progress panel, the cross hairs and the events its owner listens to. OnOK, OnCancel,
 * EndDialog and OnTimer go straight to run_, and the run's end comes back through RaiseEnding as a
 * completed or cancelled event. FinishCreateSelf needs a sampler in place. The menu bar and
 * GraphicsMethods::LockBacking are shared with the rest of the application, so RestoreOnClosing
 * gives them back whether the window closes or is merely destroyed.
 */
#include "measuring/OmbrixCoreSampleDialog.h"

#include <cmath>

#include "devicesupport/DeviceSupport.h"
#include "engine/PatchOutput.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "measuring/calibrationProgressContainer.h"
#include "prefs/Utils.h"
#include "toolkit/graphics_methods.h"

namespace TavrelUI {

namespace {

constexpr const char* kReturn = "\r";

int Truncated(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

// Four members are initialised from run_, so run_ has to be declared ahead of them in the class:
// members are set up in declaration order, whatever this list says.
OmbrixCoreSampleDialog::OmbrixCoreSampleDialog()
    : run_(*this, sAllowDispatch),
      mSampler(run_.mSampler),
      mMsg(run_.mMsg),
      mInternalCount(run_.mInternalCount),
      m_isCanceling(run_.m_isCanceling) {
  hidMenuBar_ = MeasuringRun::HideMenuBar();
}

OmbrixCoreSampleDialog::~OmbrixCoreSampleDialog() {
  run_.StopRepeating();
  // A window that never closed gives back only the menu bar it hid itself.
  RestoreOnClosing(false);
}

// --- binding and the run ------------------------------------------------------------------------

void OmbrixCoreSampleDialog::FinishCreateSelf(int64_t mode) {
  PositionWindow(Globals::gGamma.GetMonitorHandle(), 1);
  if (!mSampler) throw fw::NilObjectException("OmbrixCoreSampleDialog.FinishCreateSelf: the window has no task");
  // The patch is black until the run shows its first colour.
  if (mPatch) mPatch->SetColor(0, 0, 0);
  mSampler->FinishCreateSelf(static_cast<OmbrixSampleWindow*>(this), mode);
  if (mPatch) mPatch->SetEraseBackground(false);
}

void OmbrixCoreSampleDialog::OnOK() { run_.OnOK(); }

void OmbrixCoreSampleDialog::OnCancel() { run_.OnCancel(); }

void OmbrixCoreSampleDialog::OnCompleted() { Event_Completed(); }

void OmbrixCoreSampleDialog::EndDialog(int64_t code) { run_.EndDialog(code); }

void OmbrixCoreSampleDialog::OnTimer() { run_.OnTimer(); }

// keep holds a share of the window for the length of the call, so it survives even if its owner
// lets go while ShowModal is running. The message is cleared only for a run that has not ended;
// one that ended earlier keeps its result, and if the window is closed too that result is returned
// at once.
int64_t OmbrixCoreSampleDialog::DoModal() {
  const std::shared_ptr<fw::Window> keep = weak_from_this().lock();
  if (!run_.Ended()) mMsg = 0;
  if (!IsClosed()) ShowModal();
  return mMsg;
}

void OmbrixCoreSampleDialog::StartRepeating() { run_.StartRepeating(this); }

void OmbrixCoreSampleDialog::StopRepeating() { run_.StopRepeating(); }

std::shared_ptr<void> OmbrixCoreSampleDialog::KeepWhileStepping() { return weak_from_this().lock(); }

void OmbrixCoreSampleDialog::RaiseEnding(int64_t result) {
  // A run whose step closed the window and failed ends all the same: its
  // owner shows its windows again. A closed window completes nothing.
  if (result == kRunCompleted) {
    if (IsClosed()) return;
    Event_Completed();
  } else {
    Event_Canceled();
  }
}

void OmbrixCoreSampleDialog::ReportStepException(std::exception_ptr error, const std::string& /*description*/) {
  // The application's report of exceptions no routine handled decides what
  // the user sees; the run itself has stopped and ends as cancelled.
  if (error) fw::ReportUnhandledException(error);
}

void OmbrixCoreSampleDialog::Close() {
  if (IsClosed()) return;
  Hide();
  fw::Window::Close();
}

// --- placement ------------------------------------------------------------------------------------

void OmbrixCoreSampleDialog::PositionWindow(uint32_t displayID, int64_t mode) {
  Utils::PositionDesktopWindowOnThisDevice(this, displayID, mode);
}

// Zero takes the cross hairs down; any other value draws a fresh pair through the monitor's
// centre. On a 1920 by 1080 monitor at 0, 0 the horizontal bar starts at 1080 / 2 - 1 = 539 and is
// 2 high, so it covers rows 539 and 540, one on either side of the middle.
void OmbrixCoreSampleDialog::CrossHairs(int64_t show) {
  if (show == 0) {
    CloseCrossHairs();
    return;
  }
  STRUCTs::MyRect r;
  DeviceSupport::GetMonitorRect(Globals::gGamma.GetMonitorHandle(), r);
  const double w = r.right - r.left, h = r.bottom - r.top;
  // The old pair goes first, so that repeated calls leave one pair on the screen.
  CloseCrossHairs();
  mHairH = fw::NewWindow<CrossHair>();
  mHairH->SetBounds(fw::Rect{r.left, Truncated(r.top + h / 2 - 1), static_cast<int>(w), 2});
  mHairH->SetVisible(true);
  mHairV = fw::NewWindow<CrossHair>();
  mHairV->SetBounds(fw::Rect{Truncated(r.left + w / 2 - 1), r.top, 2, static_cast<int>(h)});
  mHairV->SetVisible(true);
}

void OmbrixCoreSampleDialog::CloseCrossHairs() {
  if (mHairH) {
    mHairH->Close();
    mHairH.reset();
  }
  if (mHairV) {
    mHairV->Close();
    mHairV.reset();
  }
}

// --- patch and progress output ------------------------------------------------------------------

void OmbrixCoreSampleDialog::SetColor(fw::Color c) {
  if (m_isCanceling || IsClosed()) return;
  // The colorimeter object learns the colour before the patch shows it.
  TellColorimeter(c);
  ShowSampleColor(*this, mPatch, c);
}

void OmbrixCoreSampleDialog::TellColorimeter(fw::Color c) { Globals::gSensor.SetColor(c.red, c.green, c.blue); }

void OmbrixCoreSampleDialog::SetImage(const fw::Picture& picture) { ShowSampleImage(mPatch, picture); }

void OmbrixCoreSampleDialog::SetMessage(int64_t id) { ShowSampleMessage(mPatch, id); }

void OmbrixCoreSampleDialog::SetMessage(const std::string& text) {
  if (!progressContainer) return;
  // SetContentText turns an empty text into the please-wait line, so clearing an already empty
  // panel is skipped to keep it empty.
  if (progressContainer->ContentText().empty() && text.empty()) return;
  progressContainer->SetContentText(text);
}

void OmbrixCoreSampleDialog::ProgressBarUpdate(int64_t current, int64_t maximum) {
  Event_UpdateProgressBar(current, maximum);
}

void OmbrixCoreSampleDialog::CompletedCycle() {
  // A step that completes after the user cancelled (or the window closed
  // while it let events run) completes nothing.
  if (m_isCanceling || IsClosed()) return;
  Event_Completed();
}

void OmbrixCoreSampleDialog::EnableButtons() {
  if (progressContainer) progressContainer->SetCanContinue(true);
}

void OmbrixCoreSampleDialog::DisableButtons() {
  if (!progressContainer) return;
  progressContainer->SetCanContinue(false);
  // Cancel stays available while Continue is blocked, so the user can still leave a running step.
  progressContainer->SetCanCancel(true);
}

void OmbrixCoreSampleDialog::ShowHideMouse() {
  if (mPatch) mPatch->ShowHideMouse();
}

colorsync::ColorSpace OmbrixCoreSampleDialog::GetPatchNSColorSpace() const {
  return mPatch ? mPatch->m_colorspace : colorsync::ColorSpace();
}

// --- events -----------------------------------------------------------------------------------------

void OmbrixCoreSampleDialog::Opening() {
  if (onOpening) onOpening();
}

void OmbrixCoreSampleDialog::Event_Completed() {
  if (onCompleted) onCompleted();
}

void OmbrixCoreSampleDialog::Event_Canceled() {
  if (onCanceled) onCanceled();
}

void OmbrixCoreSampleDialog::Event_UpdateProgressBar(int64_t current, int64_t maximum) {
  if (onUpdateProgressBar) onUpdateProgressBar(current, maximum);
}

void OmbrixCoreSampleDialog::Event_ReturnPressed() {
  if (onReturnPressed) onReturnPressed();
}

void OmbrixCoreSampleDialog::Event_Opening() {
  // The old value is saved before it is overwritten; backingSaved_ tells RestoreOnClosing that
  // there is something to put back.
  oldBacking = GraphicsMethods::LockBacking;
  backingSaved_ = true;
  GraphicsMethods::LockBacking = true;
  Opening();
}

bool OmbrixCoreSampleDialog::Event_CancelClosing(bool appQuitting) {
  // A close by the user during a live run counts as a cancel; a run already cancelling or ended is
  // not cancelled again.
  if (!appQuitting && !m_isCanceling && !run_.Ended()) CancelOnUsersClose();
  RestoreOnClosing(true);
  return false;
}

void OmbrixCoreSampleDialog::Event_Closing() {
  run_.StopRepeating();
  RestoreOnClosing(true);
}

bool OmbrixCoreSampleDialog::Event_KeyDown(const std::string& key) {
  // Reached only by keys no focused control took.
  if (key != kReturn) return false;
  returnDown_ = true;
  return true;
}

void OmbrixCoreSampleDialog::Event_KeyUp(const std::string& key) {
  // Acts on release, and only if the press arrived here too: a Return pressed elsewhere and
  // released in this window is ignored.
  if (key != kReturn || !returnDown_) return;
  returnDown_ = false;
  Event_ReturnPressed();
}

// Can run several times for one window, from Event_CancelClosing, Event_Closing and the
// destructor. Clearing backingSaved_ lets LockBacking be written back once, so a later pass cannot
// undo a value set in between. With closing true the menu bar is shown even if this window did not
// hide it.
void OmbrixCoreSampleDialog::RestoreOnClosing(bool closing) {
  if (hidMenuBar_ || closing) MeasuringRun::ShowMenuBar();
  hidMenuBar_ = false;
  if (backingSaved_) {
    backingSaved_ = false;
    GraphicsMethods::LockBacking = oldBacking;
  }
  Utils::CursorShow(false);
  CloseCrossHairs();
}

}  // namespace TavrelUI
