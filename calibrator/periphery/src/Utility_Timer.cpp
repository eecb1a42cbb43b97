#include "periphery/Utility_Timer.h"

#include <exception>

#include "fw/events.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "globals/ErrorDisplay.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_WizardStrings.h"

namespace {

void ReportMissingUtility() {
  Utils::DisplayError(Vask3_10_WizardStrings::IDS_CAL_ProfileOverview_Utility_Missing(), 0, "CAL_ProfileOverview", "",
                      false, 6);
}

}  // namespace

std::shared_ptr<Utility_Timer> Utility_Timer::New() { return std::shared_ptr<Utility_Timer>(new Utility_Timer()); }

Utility_Timer::Utility_Timer() {
  mTimer.SetActionHandler([this](fw::Timer&) { PerformAction(); });
  mTimer2.SetActionHandler([this](fw::Timer&) { PerformAction(); });
}

Utility_Timer::~Utility_Timer() {
  mTimer.SetMode(fw::Timer::kModeOff);
  mTimer2.SetMode(fw::Timer::kModeOff);
}

fw::FolderItem Utility_Timer::UtilityProgram() { return Utils::CompanionProgram(kUtilityProgramName); }

bool Utility_Timer::UtilityIsRunning() { return fw::NamedLock::HeldElsewhere(kUtilityLock); }

bool Utility_Timer::LaunchUtility() {
  try {
    const fw::FolderItem program = UtilityProgram();
    // The lock is not asked first: a request while the utility runs starts
    // it again, and the utility's own single-instance rule answers.
    if (!program.Exists() || !fw::Workspace().Launch(program.Path(), {})) {
      ReportMissingUtility();
      return false;
    }
    mbTimer1 = true;
    self_ = shared_from_this();
    mTimer.SetPeriod(kFirstLookMilliseconds);
    mTimer.SetMode(fw::Timer::kModeSingle);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void Utility_Timer::PerformAction() {
  try {
    if (UtilityIsRunning()) {
      if (!mbTimer1) return;
      mbTimer1 = false;
      mTimer.SetMode(fw::Timer::kModeOff);
      mTimer2.SetPeriod(kLookAgainMilliseconds);
      mTimer2.SetMode(fw::Timer::kModeMultiple);
      return;
    }
    Stop();
  } catch (const std::exception&) {
    // A look that failed ends silently; the next tick looks again.
  }
}

void Utility_Timer::Stop() {
  mTimer.SetMode(fw::Timer::kModeOff);
  mTimer2.SetMode(fw::Timer::kModeOff);
  // Let go once the timer's action has returned: the last reference may be
  // this one.
  if (self_) fw::CallLater(0, [self = std::move(self_)] {});
}
