#include "engine/CoreSampleDialog.h"

#include "app/App.h"
#include "engine/PatchOutput.h"
#include "fw/exceptions.h"
#include "globals/Globals.h"
#include "globals/Placement.h"

CoreSampleDialog::CoreSampleDialog()
    : run_(*this, sAllowDispatch),
      mSampler(run_.mSampler),
      mMsg(run_.mMsg),
      mInternalCount(run_.mInternalCount),
      m_isCanceling(run_.m_isCanceling) {
  hidMenuBar_ = MeasuringRun::HideMenuBar();
}

CoreSampleDialog::~CoreSampleDialog() {
  run_.StopRepeating();
  // A window that never closed gives back only what it took itself.
  if (hidMenuBar_) MeasuringRun::ShowMenuBar();
}

void CoreSampleDialog::FinishCreateSelf(int64_t variant) {
  Utils::PositionWindowOnThisDevice(this, Globals::gGamma.GetMonitorHandle(), 1);
  if (!mSampler) throw fw::NilObjectException("CoreSampleDialog.FinishCreateSelf: the window has no task");
  // The patch is black until the run shows its first colour, and paints in
  // the colour space of the display the window now stands on.
  if (mPatch) {
    mPatch->SetColor(0, 0, 0);
    mPatch->UpdateNSColorSpace();
  }
  mSampler->FinishCreateSelf(static_cast<ClassicSampleWindow*>(this), variant);
  if (mPatch) mPatch->SetEraseBackground(false);
}

int64_t CoreSampleDialog::DoModal() {
  // The window lives until DoModal returns, whatever a step closes.
  const std::shared_ptr<fw::Window> keep = weak_from_this().lock();
  // A run that ended while the window was being set up (its start failed)
  // keeps that result.
  if (!run_.Ended()) mMsg = 0;
  if (!IsClosed()) ShowModal();
  return mMsg;
}

void CoreSampleDialog::EndDialog(int64_t code) { run_.EndDialog(code); }

void CoreSampleDialog::OnOK() { run_.OnOK(); }

void CoreSampleDialog::OnCancel() { run_.OnCancel(); }

void CoreSampleDialog::OnCompleted() { run_.OnCompleted(); }

void CoreSampleDialog::OnTimer() { run_.OnTimer(); }

void CoreSampleDialog::CloseForResult(int64_t /*result*/) { Close(); }

std::shared_ptr<void> CoreSampleDialog::KeepWhileStepping() { return weak_from_this().lock(); }

void CoreSampleDialog::Close() {
  if (IsClosed()) return;
  Hide();
  fw::Window::Close();
}

// --- patch and message output --------------------------------------------------------------

void CoreSampleDialog::SetColor(fw::Color c) {
  if (m_isCanceling) return;
  // The colorimeter object learns the colour before the patch shows it.
  TellColorimeter(c);
  ShowSampleColor(*this, mPatch, c);
}

void CoreSampleDialog::TellColorimeter(fw::Color c) { Globals::gSensor.SetColor(c.red, c.green, c.blue); }

void CoreSampleDialog::SetImage(const fw::Picture& picture) { ShowSampleImage(mPatch, picture); }

void CoreSampleDialog::SetMessage(int64_t id) { ShowSampleMessage(mPatch, id); }

void CoreSampleDialog::SetMessage(const std::string& text) {
  if (!mMessage) return;
  if (mMessage->Text().empty() && text.empty()) return;
  if (!mMessage->Visible()) mMessage->SetVisible(true);
  mMessage->SetText(text);
  mMessage->Refresh();
}

void CoreSampleDialog::ShowHideMouse() {
  if (mPatch) mPatch->ShowHideMouse();
}

// --- progress, completion, buttons, timer ------------------------------------------------------

void CoreSampleDialog::ProgressBarUpdate(int64_t percent) { Event_UpdateProgressBar(percent); }

void CoreSampleDialog::ShowProgressBar() { Event_ToggleProgressBar(true); }

void CoreSampleDialog::HideProgressBar() { Event_ToggleProgressBar(false); }

void CoreSampleDialog::CompletedCycle() { Event_Completed(); }

void CoreSampleDialog::EnableButtons() {
  if (!m_OK) return;
  m_OK->SetEnabled(true);
  m_OK->SetVisible(true);
  m_OK->SetFocus();
}

void CoreSampleDialog::DisableButtons() {
  if (m_Cancel) {
    m_Cancel->SetEnabled(true);
    m_Cancel->SetVisible(true);
    m_Cancel->SetFocus();
  }
  if (m_OK) {
    m_OK->SetEnabled(false);
    m_OK->SetVisible(false);
  }
}

void CoreSampleDialog::StartRepeating() { run_.StartRepeating(); }

void CoreSampleDialog::StopRepeating() { run_.StopRepeating(); }

// --- events ---------------------------------------------------------------------------------------

bool CoreSampleDialog::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

bool CoreSampleDialog::Event_CancelClosing(bool appQuitting) {
  if (!appQuitting && !m_isCanceling) {
    if (m_Cancel && m_Cancel->Visible() && m_Cancel->Enabled()) {
      m_Cancel->Press();  // Cancel, or Finish once the run is complete
    } else if (!run_.Ended()) {
      OnCancel();
    }
  }
  ShowMenuBarOnClosing();
  return false;
}

void CoreSampleDialog::Event_Closing() {
  run_.StopRepeating();
  ShowMenuBarOnClosing();
}

void CoreSampleDialog::ShowMenuBarOnClosing() {
  hidMenuBar_ = false;
  MeasuringRun::ShowMenuBar();
}
