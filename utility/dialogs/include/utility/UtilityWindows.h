// The least form of the profile manager, until its own work: a plain window
// with its closing button, enough for the application object's opener to
// show and end it.
#pragma once

#include <memory>

#include "fw/controls.h"
#include "fw/thread.h"
#include "fw/window.h"

namespace utility {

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
