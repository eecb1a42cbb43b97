/*
 * Builds a fixed-size measuring window with a patch, a message line and two buttons, and hands
 * these to the base, which runs a task through them. A derived constructor has to fill task_
 * before FinishCreateSelf, which binds the task and takes the first step with OnOK.
 */
#include "classicmeasuring/ClassicMeasuringWindows.h"

#include "fw/events.h"
#include "fw/exceptions.h"
#include "globals/Globals.h"
#include "tasks/CalibrationChoice.h"
#include "tasks/Profile.h"

namespace {

constexpr int kPatchSize = 300;

// The grey-only solver the profiling, check and pre-calibration tasks run on.
void MakeGreySolver() {
  Globals::gGammaTracker.ReplaceCurrent(calibration_choice::kGreySolver);
  Globals::RefreshGammaObject();
}

}  // namespace

ClassicMeasuringWindow::ClassicMeasuringWindow(const std::string& title) {
  SetKind(fw::WindowKind::PlainBox);
  SetTitle(title);
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  // The patch is centred across the width: half of what remains beside its 300 goes to the left.
  mPatch = &Add<Patch>("mPatch", (kWidth - kPatchSize) / 2, 150, kPatchSize, kPatchSize);
  mMessage = &Add<fw::Label>("mMessage", 20, 470, kWidth - 40, 40);
  m_OK = &Add<fw::PushButton>("m_OK", kWidth - 240, kHeight - 50, 100, 24);
  m_Cancel = &Add<fw::PushButton>("m_Cancel", kWidth - 120, kHeight - 50, 100, 24);
  m_OK->SetCaption("Continue");
  m_OK->SetDefault(true);
  m_Cancel->SetCaption("Cancel");
  m_Cancel->SetCancel(true);
  m_OK->onAction = [this] { OnOK(); };
  m_Cancel->onAction = [this] {
    // Set before OnCancel, so that whatever runs inside it already sees the cancelling.
    m_isCanceling = true;
    OnCancel();
  };
}

ClassicMeasuringWindow::~ClassicMeasuringWindow() = default;

void ClassicMeasuringWindow::FinishCreateSelf(int64_t mode) {
  if (!task_) throw fw::NilObjectException(std::string(Title()) + ": the window has no task");
  mSampler = task_.get();
  CoreSampleDialog::FinishCreateSelf(mode);
  OnOK();
}

void ClassicMeasuringWindow::Completed() {
  // Completed is raised inside the completing step: the window closes once
  // that step has returned.
  fw::CallLater(0, [weak = weak_from_this()] {
    // If the window is gone by the time the call runs, lock gives null and nothing happens.
    if (auto window = std::static_pointer_cast<ClassicMeasuringWindow>(weak.lock())) window->OnCompleted();
  });
}

ProfileDialog::ProfileDialog() : ClassicMeasuringWindow("Profile") {
  // The solver is switched before the task is made, so the task never meets the previous one.
  MakeGreySolver();
  task_ = std::make_unique<Profile>();
}
