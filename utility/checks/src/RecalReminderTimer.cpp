/*
 * Measures how much of the reminder period each calibrated display has left and reports it as
 * text, alert and icon level. A pass started by the timer goes through the job gate, asks
 * CheckReminder about one display after another and finally re-arms through Start. fLastAlertTime
 * is the only state kept here between passes; it limits the alerts, while the text and the icon
 * follow the current result each time.
 */
#include "utility/RecalReminderTimer.h"

#include <cmath>

#include "CheckSupport.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/events.h"
#include "fw/format.h"
#include "globals/Globals.h"
#include "utility/JobGate.h"
#include "utility/Jobs.h"
#include "utility/TextFills.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"

namespace utility {

namespace {

constexpr int64_t kOverdueRecheckMs = 60000;
constexpr int64_t kSecondsPerDay = 86400;

}  // namespace

RecalReminderTimer::RecalReminderTimer() {
  Trace("RecalReminderTimer.Constructor");
  fLastAlertTime.clear();
}

void RecalReminderTimer::Start(int64_t ms) {
  Trace("RecalReminderTimer.Start " + std::to_string(ms));
  checks::StartByHours(*this, "CheckRecalibration", ms);
}

bool RecalReminderTimer::CheckReminder(const plugins::Lumtra& display, int64_t periodDays, int64_t& daysLeft) {
  daysLeft = -1;
  const std::string text = DisplayInfo::GetValue(display, "LastCalibrated", "");
  int64_t last = 0;
  // "-1", or no date at all: never calibrated.
  if (text == "-1" || !checks::RecordSeconds(display, "LastCalibrated", last)) return false;
  // Calibrated 10.5 days ago with a period of 30, 19.5 days are left and 19 are reported. After 29
  // days and one hour only 23 hours remain, which truncates to 0 and makes the display due.
  const double left = (static_cast<double>(last + periodDays * kSecondsPerDay) -
                       static_cast<double>(checks::NowSeconds())) / 60 / 60 / 24;
  daysLeft = static_cast<int64_t>(std::trunc(left));
  return periodDays > 0 && last > 0 && daysLeft < 1;
}

void RecalReminderTimer::RecalReminderTimerEvent(bool restart) {
  UtilityApp* app = UtilityApp::Current();
  const fw::Date now = fw::Now();
  bool overdue = false;
  const plugins::LumtraTracker tracker = ::Globals::gGammaTracker;
  if (app && fEnabled && !UtilityApp::VaskIsRunning()) {
    app->fStatusCalibration.clear();
    const int64_t days = WholePreference("RecalDays");
    if (days != 0 && !tracker.IsNil()) {
      DisplayInfo::UpdateGammaObjects(tracker, Globals::gMainAppName);
      for (plugins::Lumtra display = tracker.GetFirstGammaObject(); !display.IsNil();
           display = tracker.GetNextGammaObject(display)) {
        if (!checks::TakesPart(display)) continue;
        const std::string name = DisplayInfo::GetValue(display, "DisplayNameUser", "");
        // The warning state follows the display, wherever the list puts it.
        const std::string id = display.GetDeviceUUIDString();
        int64_t daysLeft = -1;
        const bool due = CheckReminder(display, days, daysLeft);
        std::string& text = app->fStatusCalibration;
        text += "** " + name + " ** " + kLineEnd;
        if (due) {
          overdue = true;
          const auto last = fLastAlertTime.find(id);
          // A display without an entry is warned at once; one with an entry waits until more than
          // 86400 seconds have passed since the pass that warned it.
          if (last == fLastAlertTime.end() || now.secondsSince1970 - last->second.secondsSince1970 > kSecondsPerDay) {
            app->DoAlert(UtilityStrings::kWarningRecalPeriod() + " (" + name + ")", false, false, true);
            fLastAlertTime[id] = now;
          }
          text += "* " + UtilityStrings::kWarningRecalPeriod() + kLineEnd;
        } else {
          // Forgetting the warning here lets a display that falls due again later be warned at
          // once, without waiting out the day.
          fLastAlertTime.erase(id);
          // With a positive period a negative count can only mean "never calibrated" here, since a
          // dated display with less than one day left took the branch above.
          if (daysLeft < 0) text += "* " + UtilityStrings::IDS_NeverCalibrated();
          else text += "* " + std::to_string(daysLeft) + " " + UtilityStrings::IDS_DaysToGo();
          text += kLineEnd;
        }
        text += kLineEnd;
        // The program stays responsive through a long list.
        fw::DoEvents();
      }
    }
  }
  if (app) app->DoSetMenuIcon(-1, -1, overdue ? 2 : 0, -1);
  if (restart) Start(overdue ? kOverdueRecheckMs : -1);
}

void RecalReminderTimer::Event_ActionLong() {
  LongTimer::Event_ActionLong();
  RunJobGate(kReminderJob, [this](int64_t ms) { Start(ms); }, [this] { RecalReminderTimerEvent(true); });
}

}  // namespace utility
