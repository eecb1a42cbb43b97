// Profile bytes from outside: read as a target file (header, white point,
// private block, tone curves), its private-block accessors, and the restore
// of a calibration object from it.
#include <cstddef>
#include <cstdint>

#include "Gamma.h"
#include "VaridexTarget.h"
#include "colorsync/icc.h"
#include "Solvers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  colorsync::Profile profile;
  if (colorsync::Profile::Parse(data, size, &profile) != colorsync::Status::kOk) return 0;
  VaridexTarget target;
  if (target.SetProfileRefV2(&profile) != 0) return 0;
  target.ReadTarget();
  xyzColor rgbw[4];
  target.PD_GetRGBW(&rgbw[0], &rgbw[1], &rgbw[2], &rgbw[3]);
  (void)target.PD_GetTargetName();
  char stamps[4][12];
  target.PD_GetRawTimeStamp(stamps);
  CCalGB gamma;
  gamma.AllocateTarget(11);
  gamma.RestoreFrom(target);
  int count = 0, time = 0;
  xyzColor ramp[64];
  gamma.GetUncorrectedRampWhi(&count, &time, ramp);
  gamma.GetCorrectedRampWhi(&count, &time, ramp);
  return 0;
}
