// The profile manager's two single-shot timers. WindowMovedTimer waits for
// the end of a drag of the window (it re-arms itself while the mouse button
// is down) and then lets the window look for the screen it now stands on;
// ProfileManagementRescrollTimer scrolls the list back to its top shortly
// after a sort. Both refer to their window without keeping it alive.
#pragma once

#include <cstdint>
#include <memory>

#include "dialogs/SingleShotTimer.h"

namespace utility {

class ProfileManagement;

class ProfileManagerTimer : public SingleShotTimer {
 public:
  using SingleShotTimer::Init;
  // Off, no window.
  ProfileManagerTimer() { Stop(); }
  // For `window`, with the period in ms; off.
  ProfileManagerTimer(ProfileManagement& window, int64_t period) { Init(window, period); }
  void Init(ProfileManagement& window, int64_t period);

  std::weak_ptr<ProfileManagement> fWindow;
};

class WindowMovedTimer : public ProfileManagerTimer {
 public:
  using ProfileManagerTimer::ProfileManagerTimer;

 protected:
  // With the mouse button down: one more period. Otherwise off, and the
  // window (while it is open) hears DoWindowsWindowMovedMouseUp, which may
  // drop this timer.
  void Event_Action() override;
};

class ProfileManagementRescrollTimer : public ProfileManagerTimer {
 public:
  using ProfileManagerTimer::ProfileManagerTimer;

 protected:
  // While the utility has its profile manager open: that window's list to
  // its first row (RescrollToDisplayProfile(true)). fWindow is not used.
  void Event_Action() override;
};

}  // namespace utility
