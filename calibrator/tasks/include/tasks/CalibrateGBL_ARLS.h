// The room-light calibration: one grey-balanced run that saves and assigns
// three profiles of the display, "<name>_high", "<name>_med" and
// "<name>_low", aimed at the recommended white luminances of bright, medium
// and dim room light (AmbientRecommendations::gWlRecc entries 2, 1, 0). The
// first pass is a whole grey-balanced calibration; the two after it only
// re-target the white luminance, iterate and correct again. The "_low"
// profile is the display's at the end.
#pragma once

#include <cstdint>
#include <string>

#include "tasks/CoreGrayBalanced.h"

class CalibrateGBL_ARLS : public CoreGrayBalanced {
 public:
  int64_t Dispatch(int64_t& done) override;
  bool HandlesCode(Enums::eCS code) const override;

  // Saves the calibration as the profile named after the display with the
  // suffix and makes it the display's profile. A failed save is reported
  // (the record keeps its dates, the previous profile stays assigned); the
  // run goes on either way. With sharing allowed a diagnostic record is
  // sent after every save, also a failed one. After "_high" the passes have
  // stored no corrected values, so their corrected white is first taken
  // from the pass's grey ramp at level 255.
  virtual void SaveProfile(const std::string& suffix);

 protected:
  void InitTaskList(int64_t variant) override;
};
