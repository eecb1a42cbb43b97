/*
 * Turns separately measured red, green and blue ramps into response curves, and ramps measured
 * after calibration into corrected curves. SetSamplesRGB only stores the ramps and builds a grey
 * one from them, so CalcSamples must follow to derive the curves. SetCorrectedRGB stores and
 * computes in one call.
 */
#include <ctime>

#include "SolverSupport.h"
#include "Solvers.h"

bool CCalRGB::CanCreateCalibration() {
  return mUncRampCount[kRampRed] > 0 && mUncRampCount[kRampGreen] > 0 && mUncRampCount[kRampBlue] > 0;
}

int16_t CCalRGB::SetSamplesRGB(int num, xyzColor* red, xyzColor* green, xyzColor* blue) {
  if (!ValidSampleCount(num, {red, green, blue})) return kBadSampleCount;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (int c = 0; c < 4; ++c) {
    // One more than num, because black sits at entry 0 ahead of the levels: 16 levels give 17
    // entries.
    mUncRampTime[c] = now;
    mUncRampCount[c] = num + 1;
  }
  StoreRamp(mRedRaw, mUncorrectedBlack, num, red);
  StoreRamp(mGrnRaw, mUncorrectedBlack, num, green);
  StoreRamp(mBluRaw, mUncorrectedBlack, num, blue);
  // The grey ramp is synthetic: the channel sums, with the measured white on top
  // (at entry 0 too when no level was measured).
  mGraRaw[0] = mUncorrectedBlack;
  for (int i = 0; i < num; ++i) mGraRaw[i + 1] = Sum3(red[i], green[i], blue[i]);
  mGraRaw[num] = mUncorrectedWhite;
  return 0;
}

int16_t CCalRGB::CalcSamples(MAT3*) { return ResponseFromChannelRamps(*this); }

int16_t CCalRGB::SetCorrectedRGB(int num, xyzColor* red, xyzColor* green, xyzColor* blue) {
  if (int16_t s = StoreCorrectedChannelRamps(*this, num, red, green, blue)) return s;
  return CalcCorrected();
}

int16_t CCalRGB::CalcCorrected() {
  const int n = mCorRampCount[kRampGray];
  if (n == 0) return 0;
  return CorrectedFromChannelRamps(*this, n);
}
