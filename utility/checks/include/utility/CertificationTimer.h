// The certification check: about once an hour ("CheckCertification") each
// display marked for certification in its record is tested for warm-up,
// profile origin, certified target and the check and full-calibration
// intervals; each such display gets a block of lines in the certification
// section of the status explanation, and the status icon's certification
// level warns when any of them failed a test.
#pragma once

#include <cstdint>
#include <string>

#include "globals/PluginClasses.h"
#include "utility/LongTimer.h"

namespace utility {

class CertificationTimer : public LongTimer {
 public:
  // The displays warm up for this long after the utility started.
  static constexpr int64_t kWarmUpSeconds = 1800;

  // Stopped, enabled.
  CertificationTimer();

  // Arms one pass after `ms` (−1: "CheckCertification" hours); below one
  // hour configured the check is stopped instead.
  void Start(int64_t ms);
  // One pass over every display: the section rebuilt and the icon level
  // set; with `restart` the check re-armed (every 60 s while the displays
  // warm up).
  void CertificationTimerEvent(bool restart);

  // Each test answers 0 when the display passes (or the test is off) and
  // another value when it fails.
  // −1 while the warm-up lasts; `minutesLeft` then gets its whole minutes.
  static int64_t IsMonitorWarm(const plugins::Lumtra& display, std::string& minutesLeft);
  // −1 when the display's profile reads through the target object and its
  // private block has version 2 or less (or is missing); a profile that
  // cannot be located, opened or read passes (UtilityApp's test).
  static int64_t IsMorvaleenProfile(const plugins::Lumtra& display);
  // −1 when the profile of version 3 or more was made to another target
  // than the record's "CertificationTarget" (letter case aside); the two
  // names are given whenever the version is 3 or more.
  static int64_t IsProfileFromCertifiedTarget(const plugins::Lumtra& display, std::string& profileTarget,
                                              std::string& certifiedTarget);
  // −1 when the last calibration check ("LastVorpin") lies more than
  // "CertifyVorpin" days back, or none was recorded; 0 within, or with the
  // test off (0 days).
  static int64_t HasBeenVorpin(const plugins::Lumtra& display);
  // The same for the full calibration ("LastMandix", "CertifyMandix").
  static int64_t HasBeenMandix(const plugins::Lumtra& display);

 protected:
  void Event_ActionLong() override;
};

}  // namespace utility
