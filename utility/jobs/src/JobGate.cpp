/*
 * Decides whether a job or a menu command may run now, and holds the single job slot while it
 * does. Both gates announce themselves first, then check for the other programs, then try the slot
 * without blocking. The slot is a local that outlives the call of the work, so it is given back on
 * return and on a throw alike. On refusal the job gate calls the caller's rearm, while the command
 * gate only returns false.
 */
#include "utility/JobGate.h"

#include <cmath>

#include "fw/format.h"
#include "fw/services.h"
#include "prefs/T3U_Prefs.h"
#include "globals/Globals.h"
#include "utility/UtilityApp.h"

namespace utility {

namespace {

bool MainOrAnalysisRuns() { return UtilityApp::VaskIsRunning() || UtilityApp::PXRIsRunning(); }

}  // namespace

int64_t WholePreference(const std::string& key) {
  const double value = ::Globals::gT3U_Prefs ? fw::Val(::Globals::gT3U_Prefs->GetValue(key)) : 0.0;
  if (!std::isfinite(value)) return 0;
  // The limit keeps the cast in range and leaves a caller room to multiply: 1e12 minutes times
  // 60000 is 6e16, which still fits 64 bits.
  if (std::fabs(value) > 1e12) return value > 0 ? int64_t{1000000000000} : -int64_t{1000000000000};
  return static_cast<int64_t>(std::trunc(value));
}

void AnnounceJob(const std::string& word) {
  if (Globals::DEBUG_) fw::Sounds().Speak(word, false);
  if (Globals::gPlaySounds) fw::Sounds().PlaySound("click");
}

GateOutcome RunJobGate(const JobKind& job, const std::function<void(int64_t)>& rearm,
                       const std::function<void()>& work) {
  AnnounceJob(job.word);
  const UtilityApp* app = UtilityApp::Current();
  if (MainOrAnalysisRuns() || (app && app->fDoingProfileManagement)) {
    rearm(kJobDeferralMs);
    return GateOutcome::kDeferred;
  }
  JobSlot slot = JobSlot::TryTake();
  if (!slot.Taken()) {
    rearm(job.busyWaitMs);
    Globals::BugSpeak(std::string(job.word) + " had to wait");
    return GateOutcome::kWaited;
  }
  work();
  return GateOutcome::kRan;
}

bool AllowedWhileMainRuns(int64_t command) {
  return command == 2360 || command == 2366 || (command >= 2368 && command <= 2372);
}

bool RunCommandGate(int64_t command, const std::function<void()>& work) {
  AnnounceJob("Command");
  if (MainOrAnalysisRuns() && !AllowedWhileMainRuns(command)) return false;
  JobSlot slot = JobSlot::TryTake();
  if (!slot.Taken()) return false;
  work();
  return true;
}

}  // namespace utility
