// The recalibration reminder: every few hours ("CheckRecalibration") it
// counts the whole days left of the reminder period ("RecalDays") since
// each calibrated display's last calibration, writes the calibration
// section of the status explanation, warns once a day about each overdue
// display with an alert that closes itself, and sets the status icon's
// recalibration level while any display is overdue.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "fw/date.h"
#include "globals/PluginClasses.h"
#include "utility/LongTimer.h"

namespace utility {

class RecalReminderTimer : public LongTimer {
 public:
  // Stopped, enabled, no warning outstanding.
  RecalReminderTimer();

  // Arms one pass after `ms` (−1: "CheckRecalibration" hours); below one
  // hour configured the reminder is stopped instead.
  void Start(int64_t ms);
  // True when the display is due: less than one whole day of `periodDays`
  // left since its "LastCalibrated". `daysLeft` gets the whole days left,
  // −1 for a display never calibrated ("" or "-1").
  static bool CheckReminder(const plugins::Lumtra& display, int64_t periodDays, int64_t& daysLeft);
  // One pass over every calibrated display; with `restart` the reminder
  // re-armed (every 60 s while a display is overdue).
  void RecalReminderTimerEvent(bool restart);

  // The time of the last warning per display (its UUID); no entry: no
  // warning outstanding.
  std::map<std::string, fw::Date> fLastAlertTime;

 protected:
  void Event_ActionLong() override;
};

}  // namespace utility
