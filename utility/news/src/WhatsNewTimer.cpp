// The what's-new timer: the first check 15 s after start-up, then every 12
// hours; a minute's wait while the main or the analysis application runs or
// the profile manager is open.
#include "fw/services.h"
#include "globals/Globals.h"
#include "utility/Jobs.h"
#include "utility/UtilityApp.h"

namespace utility {

WhatsNewTimer::WhatsNewTimer() {
  Trace("WhatsNewTimer.Constructor");
  Stop();
  Start(kFirstMs);
}

void WhatsNewTimer::Start(int64_t ms) {
  Trace("WhatsNewTimer.Start " + std::to_string(ms));
  SetMode(kModeSingle);
  SetPeriod(ms == -1 ? kPeriodMs : ms);
}

void WhatsNewTimer::SetPeriod(int64_t ms) {
  SetEnabled(false);
  fw::Timer::SetPeriod(ms);
  SetEnabled(true);
}

void WhatsNewTimer::Stop() { SetMode(kModeOff); }

void WhatsNewTimer::Event_Action() {
  if (Globals::DEBUG_ || Globals::gPlaySounds) fw::Sounds().PlaySound("click");
  const UtilityApp* app = UtilityApp::Current();
  if (UtilityApp::VaskIsRunning() || UtilityApp::PXRIsRunning() || (app && app->fDoingProfileManagement)) {
    Start(kRetryMs);
    return;
  }
  WhatsNewEvent();
}

void WhatsNewTimer::WhatsNewEvent() {
  if (UtilityApp* app = UtilityApp::Current()) {
    app->DoWhatsNewCheck();
    if (app->fWhatsNewShow) app->DoNotificationWhatsNew(false);
  }
  Start(-1);
}

}  // namespace utility
