#include "utility/ProfileManagerTimers.h"

#include "fw/services.h"
#include "utility/ProfileManagement.h"
#include "utility/UtilityApp.h"

namespace utility {

void ProfileManagerTimer::Init(ProfileManagement& window, int64_t period) {
  fWindow = std::static_pointer_cast<ProfileManagement>(window.shared_from_this());
  Init(period);
}

void WindowMovedTimer::Event_Action() {
  if (fw::InputState().MouseDown()) {
    Start();  // the single shot turned the timer off when it fired
    return;
  }
  Stop();
  std::shared_ptr<ProfileManagement> window = fWindow.lock();
  if (!window || window->IsClosed()) return;
  // Last: the window drops this timer.
  window->DoWindowsWindowMovedMouseUp();
}

void ProfileManagementRescrollTimer::Event_Action() {
  UtilityApp* app = UtilityApp::Current();
  if (!app || !app->fProfileManagement || !app->fDoingProfileManagement) return;
  // Keeps the window alive while it scrolls (and drops this timer).
  std::shared_ptr<ProfileManagement> window = app->fProfileManagement;
  window->RescrollToDisplayProfile(true);
}

}  // namespace utility
