/*
 * Holds a keep-awake assertion and repeats a declaration of user activity from a timer on behalf
 * of display calibration. KeepDisplayAwake starts both; AllowDisplaySleep ends both and clears the
 * flag, so a later start works afresh. A KeepAwakeAssertion ends its hold in its destructor.
 */
#include "app/AppKeepAwake.h"

#include "fw/services.h"
#include "prefs/Utils.h"

KeepAwakeAssertion::KeepAwakeAssertion(const std::string& name) : id_(fw::Workspace().BeginKeepAwake(name)) {}

KeepAwakeAssertion::~KeepAwakeAssertion() {
  if (id_ != 0) fw::Workspace().EndKeepAwake(id_);
}

std::string AppKeepAwake::KeepAwakeAssertionName() {
  return Utils::GetApplicationName(false) + " display calibration in progress";
}

void AppKeepAwake::KeepDisplayAwake() {
  // A repeated call keeps the running hold and timer.
  if (mKeepAwakeActive) return;
  mKeepAwakeToken = std::make_unique<KeepAwakeAssertion>(KeepAwakeAssertionName());
  if (!mKeepAwakeTimer) {
    mKeepAwakeTimer = std::make_unique<fw::Timer>();
    mKeepAwakeTimer->SetActionHandler([this](fw::Timer& timer) { KeepAwakeNudge(timer); });
  }
  mKeepAwakeTimer->SetPeriod(kKeepAwakeNudgePeriodMs);
  mKeepAwakeTimer->SetMode(fw::Timer::kModeMultiple);
  mKeepAwakeActive = true;
}

void AppKeepAwake::KeepAwakeNudge(fw::Timer& /*timer*/) {
  fw::Workspace().DeclareUserActivity(Utils::GetApplicationName(false) + " calibration active");
}

void AppKeepAwake::AllowDisplaySleep() {
  if (mKeepAwakeTimer) {
    mKeepAwakeTimer->SetMode(fw::Timer::kModeOff);
    // Detaches the handler, which captures this, before the timer is destroyed.
    mKeepAwakeTimer->SetActionHandler(nullptr);
    mKeepAwakeTimer.reset();
  }
  mKeepAwakeToken.reset();
  mKeepAwakeActive = false;
}
