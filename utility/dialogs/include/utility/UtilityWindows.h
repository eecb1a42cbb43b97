// The least forms of the preferences dialog and of the profile manager,
// until their own work: each is a plain window with its closing buttons,
// enough for the application object's openers to show and end them.
#pragma once

#include <memory>

#include "fw/controls.h"
#include "fw/thread.h"
#include "fw/window.h"

namespace utility {

// Modal, OK and Cancel; either hides it. OK stores nothing yet.
class PreferencesDialog : public fw::Window {
 public:
  PreferencesDialog();
  fw::PushButton& OKButton;
  fw::PushButton& CancelButton;
  bool fCancelled = false;
};

// Takes the system-wide lock "ProfileManagement" when it opens and shows
// itself only then: while another process holds it the window stays hidden; gives the lock back and
// clears the application's fDoingProfileManagement when it closes.
// "Finished" hides it, which ends the opener's modal run.
class ProfileManagement : public fw::Window {
 public:
  static constexpr const char* kLock = "ProfileManagement";
  ProfileManagement();
  fw::PushButton& FinishedButton;
  bool HoldsLock() const { return lockEntered_; }

 protected:
  void Event_Opening() override;
  void Event_Closing() override;

 private:
  std::unique_ptr<fw::NamedLock> lock_;
  bool lockEntered_ = false;
};

}  // namespace utility
