// The check every measurement makes first: wait while the menu-bar utility
// holds the colorimeter, open it, and have the user choose one when none
// answers; the tests of the utility's system-wide locks; the fixed answers
// the measuring code asks about the colorimeter.
#include <string>

#include "CloseAtEnd.h"
#include "app/App.h"
#include "fw/exceptions.h"
#include "fw/thread.h"
#include "globals/AppServices.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "settingsdialogs/PreferencesDialog.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr int64_t kOpenVersion = 2;
constexpr int64_t kPlacement = 6;

std::string SensorInUseByUtility() {
  return Vask3_10_Strings::IDS_SensorInUseByUtility();
}

}  // namespace

bool App::UtilityRunning() { return Globals::UtilityRunning(); }
bool App::UtilityIsRunning() { return fw::NamedLock::HeldElsewhere(kUtilityRunningLock); }
bool App::ProfileManagementIsOpen() { return fw::NamedLock::HeldElsewhere(kProfileManagementLock); }

bool App::WaitWhileUtilityBusy() {
  const int32_t start = Utils::TickCount();
  while (UtilityRunning()) {
    // The quit ends the wait: the utility counts as still busy.
    if (!fw::Thread::Sleep(kUtilityWaitStepMs)) break;
    if (Utils::TickCount() - start > kUtilityWaitTicks) break;
  }
  return UtilityRunning();
}

bool App::WaitForUtility() {
  if (!WaitWhileUtilityBusy()) return false;
  DoBeep();
  return true;
}

bool App::SensorIsSelected(bool showErrors, int64_t port) {
  const bool utilityHoldsIt = WaitForUtility();

  Globals::gSensor.Initialize(kOpenVersion, port);
  if (!Globals::gSensor.DeviceIsPresent()) {
    if (!showErrors) return false;
    // Choosing another colorimeter would not help while the utility is
    // measuring with this one.
    if (utilityHoldsIt && UtilityRunning()) {
      Utils::DisplayError(SensorInUseByUtility(), 0, "App", "SensorIsSelected", false, kPlacement);
      return false;
    }
    Utils::DisplayError(Vask3_10_Strings::IDS_SelectSensor(), 0, "", "", false, kPlacement);
    ShowPreferencesDialog();
  }
  if (Globals::gSensor.DeviceIsPresent()) return true;
  Utils::DisplayError(Vask3_10_Strings::IDS_NoSensorSelected(), 0, "App", "SensorIsSelected", false, kPlacement);
  return false;
}

bool App::SensorIsSelected(bool showErrors, bool, int64_t port) { return SensorIsSelected(showErrors, port); }

void App::ShowPreferencesDialog() {
  {
    auto dialog = fw::NewWindow<PreferencesDialog>();
    CloseAtEnd close{*dialog};
    dialog->ShowModal();
  }
  if (!Globals::gNewPrefs) throw fw::NilObjectException("the main preference file is not open");
  if (Globals::gNewPrefs->GetValueBoolean("netbook_controls")) ShowNetBookWindow();
  else HideNetbookWindow();
}

bool App::IsGlenvoraSensor(const std::string& serial) { return serial.size() == 8 && serial.starts_with("10"); }

void App::SynthesizeXYZ(plugins::XYZColor& color, int64_t) { color = plugins::XYZColor{89.0, 49.0, 1.0}; }

int64_t App::SensorFindAttached(bool& first, bool& second, bool& third) const {
  first = second = third = false;
  return 0;
}
