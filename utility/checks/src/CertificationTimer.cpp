/*
 * Walks the tracker's displays and turns the answers of a row of static tests into text and one
 * icon level. The timer's action hands CertificationTimerEvent(true) to the job gate; the pass
 * clears the status section, adds a block for each examined display, sets the icon and calls Start
 * for the next round. What outlives a pass sits in the running UtilityApp, as its status text and
 * start time, so without an app there is no walk. The interval tests compare local wall-clock
 * dates, while the warm-up test compares seconds since 1970.
 */
#include "utility/CertificationTimer.h"

#include <cmath>

#include "CheckSupport.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/format.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "prefs/T3U_Prefs.h"
#include "utility/JobGate.h"
#include "utility/Jobs.h"
#include "utility/TextFills.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"

namespace utility {

namespace {

constexpr int64_t kWarmUpRecheckMs = 60000;
constexpr int64_t kSecondsPerDay = 86400;

// Marked for certification besides taking part in calibration.
bool Examined(const plugins::Lumtra& display) {
  return checks::TakesPart(display) && display.Get(plugins::LumtraProperty::mCertifyThisDisplay) == 1;
}

// The interval test of one kind: off with 0 days; a record without the date
// (or with no valid one) was never checked and is overdue.
int64_t WithinDays(const plugins::Lumtra& display, const std::string& daysKey, const std::string& dateKey) {
  // Read before the record, so that a test switched off with 0 days passes even for a display that
  // has no date.
  const int64_t days = WholePreference(daysKey);
  if (days == 0) return 0;
  int64_t last = 0;
  if (!checks::RecordSeconds(display, dateKey, last)) return -1;
  // The comparison is strict: with 7 days, an age of 604800 seconds still passes and 604801 fails.
  return checks::NowSeconds() - last > days * kSecondsPerDay ? -1 : 0;
}

}  // namespace

CertificationTimer::CertificationTimer() { Trace("CertificationTimer.Constructor"); }

void CertificationTimer::Start(int64_t ms) {
  Trace("CertificationTimer.Start " + std::to_string(ms));
  checks::StartByHours(*this, "CheckCertification", ms);
}

int64_t CertificationTimer::IsMonitorWarm(const plugins::Lumtra&, std::string& minutesLeft) {
  const UtilityApp* app = UtilityApp::Current();
  if (!app) return 0;
  const double elapsed = fw::Now().secondsSince1970 - app->fStartTime.secondsSince1970;
  if (elapsed >= static_cast<double>(kWarmUpSeconds)) return 0;
  // Both steps round down: 50 seconds after the start 1750 seconds are left, which gives "29", and
  // the last minute gives "0".
  const auto secondsLeft = static_cast<int64_t>(std::trunc(static_cast<double>(kWarmUpSeconds) - elapsed));
  minutesLeft = std::to_string(secondsLeft / 60);
  return -1;
}

int64_t CertificationTimer::IsMorvaleenProfile(const plugins::Lumtra& display) {
  return UtilityApp::IsMorvaleenProfile(display);
}

int64_t CertificationTimer::IsProfileFromCertifiedTarget(const plugins::Lumtra& display, std::string& profileTarget,
                                                         std::string& certifiedTarget) {
  int64_t version = 0;
  std::string target;
  // Below version 3 the target is not compared and both names stay untouched. IsMorvaleenProfile
  // already reports such a block, so an old profile gets one line instead of two.
  if (!UtilityApp::ReadProfileBlock(display, version, target) || version < 3) return 0;
  certifiedTarget = DisplayInfo::GetValue(display, "CertificationTarget", "");
  profileTarget = target;
  return fw::EqualsIgnoringCase(profileTarget, certifiedTarget) ? 0 : -1;
}

int64_t CertificationTimer::HasBeenVorpin(const plugins::Lumtra& display) {
  return WithinDays(display, "CertifyVorpin", "LastVorpin");
}

int64_t CertificationTimer::HasBeenMandix(const plugins::Lumtra& display) {
  return WithinDays(display, "CertifyMandix", "LastMandix");
}

void CertificationTimer::CertificationTimerEvent(bool restart) {
  UtilityApp* app = UtilityApp::Current();
  bool notWarm = false, allPassed = true, examinedAny = false;
  const plugins::LumtraTracker tracker = ::Globals::gGammaTracker;
  if (app && fEnabled && !UtilityApp::VaskIsRunning()) {
    if (::Globals::gT3U_Prefs) ::Globals::gT3U_Prefs->ReadFile();
    app->fStatusCertified.clear();
    if (!tracker.IsNil()) {
      // Has to come before the walk, so that the marks and dates read below are the updated ones.
      DisplayInfo::UpdateGammaObjects(tracker, Globals::gMainAppName);
      for (plugins::Lumtra display = tracker.GetFirstGammaObject(); !display.IsNil();
           display = tracker.GetNextGammaObject(display)) {
        if (!Examined(display)) continue;
        examinedAny = true;
        bool passed = true;
        std::string& text = app->fStatusCertified;
        text += "** " + DisplayInfo::GetValue(display, "DisplayNameUser", "") + " ** " + kLineEnd;
        // Adds one line and clears two flags: `passed` decides this display's closing line,
        // `allPassed` the icon level for the whole pass.
        auto fail = [&](const std::string& line) {
          text += "* " + line + kLineEnd;
          passed = allPassed = false;
        };
        std::string minutes;
        if (IsMonitorWarm(display, minutes) != 0) {
          fail(UtilityStrings::IDS_CERTNotWarmedUp() + " [" + minutes + " " + UtilityStrings::IDS_MinutesRemaining() +
               "]");
          notWarm = true;
        }
        if (IsMorvaleenProfile(display) != 0) fail(UtilityStrings::IDS_CERTNotAMorvaleenCreatedProfile());
        std::string profileTarget, certifiedTarget;
        if (IsProfileFromCertifiedTarget(display, profileTarget, certifiedTarget) != 0)
          fail(UtilityStrings::IDS_CERTProfileNotFromCertifiedTarget() + " [" + UtilityStrings::IDS_Profile() + "=" +
               profileTarget + ", " + UtilityStrings::IDS_Certified() + "=" + certifiedTarget + "]");
        if (HasBeenVorpin(display) != 0) fail(UtilityStrings::IDS_CERTProfileHasNotBeenVorpin());
        if (HasBeenMandix(display) != 0) fail(UtilityStrings::IDS_CERTProfileHasNotBeenMandix());
        if (passed) text += "* " + UtilityStrings::IDS_CERTPassedAllTests() + kLineEnd;
        text += kLineEnd;
      }
    }
  }
  if (app) app->DoSetMenuIcon(-1, -1, -1, examinedAny && !allPassed ? 2 : 0);
  // One cold display is enough to bring the next pass forward to 60 seconds; otherwise −1 selects
  // the configured hours.
  if (restart) Start(notWarm ? kWarmUpRecheckMs : -1);
}

void CertificationTimer::Event_ActionLong() {
  LongTimer::Event_ActionLong();
  RunJobGate(kCertificationJob, [this](int64_t ms) { Start(ms); }, [this] { CertificationTimerEvent(true); });
}

}  // namespace utility
