// The update-check window: the visible side of one software-update check
// (it is the check, a SoftwareUpdateCheck). Made hidden, 660 × 249, movable
// modal without title-bar buttons; it reads "SU_Check" and "SU_CheckAfter"
// from the main preference file when it is made and stores what the check
// left there when it is destroyed. Once a check starts it shows the splash
// picture with a running indeterminate bar and Cancel, which only hides the
// window (the check goes on and still presents its outcome). Cancel answers
// neither Return nor Escape; a user's close (a window manager's close,
// Alt+F4) does what Cancel does.
//
// The two callers, the start-up (automatic) and the software-update menu
// command (manual), run RunSoftwareUpdateCheck.
#pragma once

#include "fw/canvas.h"
#include "fw/controls.h"
#include "online/SoftwareUpdateCheck.h"

class SoftwareUpdateCheckDialog : public SoftwareUpdateCheck {
 public:
  SoftwareUpdateCheckDialog();
  ~SoftwareUpdateCheckDialog() override;

  fw::PushButton& PB_Cancel() const { return *PB_Cancel_; }
  fw::ProgressBar& ProgressBar1() const { return *ProgressBar1_; }
  fw::Canvas& AlertCanvas() const { return *AlertCanvas_; }
  fw::Label& StaticText1() const { return *StaticText1_; }

  // Prepares the window, copies the running version numbers and starts the
  // check; False when the check was declined (the window never showed).
  bool FinishCreateSelf(bool automatic) override;

 protected:
  void Event_Opening() override;
  bool Event_CancelClosing(bool appQuitting) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void PB_Cancel_Action();

 private:
  // The controls, set as they are created.
  fw::PushButton* PB_Cancel_ = nullptr;
  fw::ProgressBar* ProgressBar1_ = nullptr;
  fw::Canvas* AlertCanvas_ = nullptr;
  fw::Label* StaticText1_ = nullptr;
};

// One whole check: makes the window, starts the check (automatic: at
// start-up; the caller runs it only while "SU_Check" reads True and not in
// one-click mode), waits for and presents its outcome, closes the window and
// stores the answers. Returns once the outcome windows have been closed.
void RunSoftwareUpdateCheck(bool automatic);
