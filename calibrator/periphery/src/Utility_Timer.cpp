#include "periphery/Utility_Timer.h"

#include "fw/events.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "globals/ErrorDisplay.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_WizardStrings.h"

namespace {

void ReportMissingUtility() {
  Utils::DisplayError(Vask3_10_WizardStrings::IDS_CAL_ProfileOverview_Utility_Missing(), 0, "Utility_Timer",
                      "LaunchUtility", false, 6);
}

}  // namespace

std::shared_ptr<Utility_Timer> Utility_Timer::New() { return std::shared_ptr<Utility_Timer>(new Utility_Timer()); }

Utility_Timer::Utility_Timer() { look_.SetActionHandler([this](fw::Timer&) { PerformAction(); }); }

Utility_Timer::~Utility_Timer() { look_.SetMode(fw::Timer::kModeOff); }

fw::FolderItem Utility_Timer::UtilityProgram() {
  // The bundle "TavrelUtility.app" is the program TavrelUtility beside this one.
  return fw::GetSpecialFolder(fw::SpecialFolder::Application)
      .Child(Utils::DeriveApplicationName(kUtilityProgramName, true));
}

bool Utility_Timer::LaunchUtility() {
  const fw::FolderItem program = UtilityProgram();
  if (!program.Exists() || !fw::Workspace().Launch(program.Path(), {})) {
    ReportMissingUtility();
    return false;
  }
  self_ = shared_from_this();
  looks_ = 0;
  seenRunning_ = false;
  look_.SetPeriod(kLookMilliseconds);
  look_.SetMode(fw::Timer::kModeMultiple);
  return true;
}

void Utility_Timer::PerformAction() {
  ++looks_;
  if (fw::NamedLock::HeldElsewhere(kUtilityLock)) {
    seenRunning_ = true;
    return;
  }
  if (seenRunning_ || looks_ >= kStartLooks) Stop();
}

void Utility_Timer::Stop() {
  look_.SetMode(fw::Timer::kModeOff);
  // Let go once the timer's action has returned: the last reference may be
  // this one.
  if (self_) fw::CallLater(0, [self = std::move(self_)] {});
}
