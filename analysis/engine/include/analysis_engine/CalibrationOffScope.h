// The display under test measured without its calibration for as long as
// the scope lasts: GammaOff and an identity table at its start, GammaOn and
// the profile's curves loaded again however it ends (the end, a Cancel, an
// exception).
#pragma once

#include "analysis/globals.h"

class CalibrationOffScope {
 public:
  CalibrationOffScope() { globals::CalibrationOff(); }
  ~CalibrationOffScope() { globals::CalibrationOn(); }
  CalibrationOffScope(const CalibrationOffScope&) = delete;
  CalibrationOffScope& operator=(const CalibrationOffScope&) = delete;
};
