/*
 * Loads the profile curves of the calibrated displays into their tables and, at start-up, logs how
 * each load went. MyLoadAllLUTs refreshes the records, walks the tracker and hands each display to
 * LoadOneLUT, whose status then decides about the dialog. LUTLoadTimer is the delayed way in: its
 * firing passes RunJobGate, which either re-arms it through Start or runs LUTLoadTimerEvent. The
 * wake and screen flags pick the log prefix, so they are cleared only after the load has read
 * them.
 */
#include "utility/LoadLUTs.h"

#include <cctype>
#include <optional>
#include <utility>

#include "displayinfo/DisplayInfo.h"
#include "fw/format.h"
#include "globals/Globals.h"
#include "globals/RB_Access.h"
#include "prefs/T3U_Prefs.h"
#include "utility/JobGate.h"
#include "utility/Jobs.h"
#include "utility/TextFills.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"

namespace utility {

namespace {

std::string Preference(const std::string& key, const std::string& fallback) {
  return ::Globals::gT3U_Prefs ? ::Globals::gT3U_Prefs->GetValue(key) : fallback;
}

// The function stays empty until a test sets one, and LoadOneLUT takes an empty one as the sign to
// call the library.
std::function<int64_t(const plugins::Lumtra&)>& Loader() {
  static std::function<int64_t(const plugins::Lumtra&)> loader;
  return loader;
}

// Equal apart from letter case, so a preference of "always" counts as "Always". The cast to
// unsigned char matters because tolower is undefined for negative values.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

namespace LoadLUTs {

void MyLoadAllLUTs(UtilityApp& app, bool startup) {
  const plugins::LumtraTracker tracker = ::Globals::gGammaTracker;
  if (tracker.IsNil()) return;
  // Has to come before the loop: the index and the calibrate switch tested there are set by this
  // call from the records on disk.
  DisplayInfo::UpdateGammaObjects(tracker, Globals::gMainAppName);
  const std::string dialogs = Preference("StartupDialogs", "Always");
  if (startup) app.StatusLogAdd("");
  for (plugins::Lumtra display = tracker.GetFirstGammaObject(); !display.IsNil();
       display = tracker.GetNextGammaObject(display)) {
    if (display.Get(plugins::LumtraProperty::mDI_Index) == -1 ||
        display.Get(plugins::LumtraProperty::mCalibrateThisDisplay) != 1)
      continue;
    std::string name;
    const int64_t status = LoadOneLUT(app, display, name, startup);
    if (!startup) continue;
    // "Never" needs no action, and a value that matches none of the three names, such as
    // "Sometimes", ends the same way.
    if (SameText(dialogs, "Never")) {
    } else if (SameText(dialogs, "Always")) {
      DisplayStartupDialog(display, name, status);
    } else if (SameText(dialogs, "OnlyOnError")) {
      if (status != 0) DisplayStartupDialog(display, name, status);
    }
  }
  if (startup) app.StatusLogAdd("");
}

int64_t LoadOneLUT(UtilityApp& app, const plugins::Lumtra& display, std::string&, bool startup) {
  const std::string displayName = DisplayInfo::GetValue(display, "DisplayNameUser", "");
  // The reason as it stands before the load.
  const std::string reason = startup ? LoadReason(app.fWakingFromSleep, app.fChangedScreenParameters) : std::string();
  int64_t status = 0;
  {
    // At start-up a refused load is said in the status log and by the status
    // icon; the library's own report of it would be a box at every start.
    std::optional<RB_Access::QuietReports> quiet;
    // Lives only to the end of this block, so a load outside start-up keeps the library's own
    // reports.
    if (startup) quiet.emplace();
    status = Loader() ? Loader()(display) : plugins::LoadLUTFromProfile(display);
  }
  if (startup) {
    app.StatusLogAdd(LoadEntry(reason, displayName));
    // Success is said only when the load succeeded; a display without a
    // profile had nothing to load, which is no failure.
    if (status == 0) {
      app.StatusLogAdd(UtilityStrings::IDS_ProfileLoaded());
    } else if (status == plugins::kLoadNoProfile) {
      app.StatusLogAdd(UtilityStrings::IDS_ProfileNone());
    } else {
      app.StatusLogAdd(ReplaceAll(UtilityStrings::IDS_ProfileNotLoaded(), "#1", std::to_string(status)));
      // Nothing here takes the mark back when a later display loads well, so one failure among
      // several displays still shows.
      app.DoSetMenuIcon(-1, 2, -1, -1);
    }
  }
  return status;
}

void DisplayStartupDialog(const plugins::Lumtra&, const std::string& name, int64_t status) {
  Trace("DisplayStartupDialog " + name + " " + std::to_string(status));
}

void MyClearAllLUTs() {}

void SetLoaderForTesting(std::function<int64_t(const plugins::Lumtra&)> loader) { Loader() = std::move(loader); }

}  // namespace LoadLUTs

bool LUTLoadTimer::firstTime = true;

LUTLoadTimer::LUTLoadTimer() {
  Trace("LUTLoadTimer.Constructor");
  Stop();
  fEnabled = true;
}

void LUTLoadTimer::Start(int64_t ms) {
  const int64_t minutes = WholePreference("LoadLookUpTables");
  const int64_t period = ms == -1 ? minutes * 60000 : ms;
  // The run's first call arms the timer whatever the preference says. After that a preference of 0
  // turns even Start(30000) into a Stop, while 5 makes Start(-1) wait 300000 ms.
  if (firstTime || minutes >= 1) {
    firstTime = false;
    SetMode(kModeSingle);
    SetPeriod(period);
  } else {
    Stop();
  }
}

void LUTLoadTimer::SetPeriod(int64_t ms) {
  SetEnabled(false);
  fw::Timer::SetPeriod(ms);
  SetEnabled(true);
}

void LUTLoadTimer::Stop() { SetMode(kModeOff); }

void LUTLoadTimer::LUTLoadTimerEvent() {
  UtilityApp* app = UtilityApp::Current();
  if (!fEnabled) return Start(-1);
  if (app) {
    app->MyLoadAllLUTs(true);
    app->fWakingFromSleep = false;
    app->fChangedScreenParameters = false;
  }
  Stop();
}

void LUTLoadTimer::Event_Action() {
  RunJobGate(kLoadJob, [this](int64_t ms) { Start(ms); }, [this] { LUTLoadTimerEvent(); });
}

}  // namespace utility
