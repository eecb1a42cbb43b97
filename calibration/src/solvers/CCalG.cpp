/*
 * Keeps the measured ramps with the black reading in front and turns them into per-channel
 * responses and their inverses. The grey route, SetSamples then CalcSamples, splits each grey
 * reading into linear RGB; the channel route, SetSamplesRGB then CalcSamplesRGB, works from
 * separate red, green and blue ramps. Black has to be set before either setter runs.
 */
#include <ctime>

#include "ColorConversions.h"
#include "SolverSupport.h"
#include "Solvers.h"

int16_t CCalG::SetSamples(int num, xyzColor* gray) {
  if (!ValidSampleCount(num, {gray})) return kBadSampleCount;
  mUncRampTime[kRampGray] = static_cast<int64_t>(std::time(nullptr));
  // The count includes black, so 16 samples give 17 entries.
  mUncRampCount[kRampGray] = num + 1;
  StoreRamp(mGraRaw, mUncorrectedBlack, num, gray);
  return 0;
}

int16_t CCalG::SetSamplesRGB(int num, xyzColor* red, xyzColor* green, xyzColor* blue) {
  if (!ValidSampleCount(num, {red, green, blue})) return kBadSampleCount;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (int c : {kRampRed, kRampGreen, kRampBlue}) {
    mUncRampTime[c] = now;
    mUncRampCount[c] = num + 1;
  }
  StoreRamp(mRedRaw, mUncorrectedBlack, num, red);
  StoreRamp(mGrnRaw, mUncorrectedBlack, num, green);
  StoreRamp(mBluRaw, mUncorrectedBlack, num, blue);
  return 0;
}

int16_t CCalG::CalcSamples(MAT3*) {
  // Every grey sample in the display's linear RGB (the library's current
  // matrix, set for this display's primaries beforehand); grey itself is
  // the luminance.
  const int n = mUncRampCount[kRampGray];
  if (n < 2 || n > kMaxRampEntries) return kBadSampleCount;
  double values[4][kMaxRampEntries];
  for (int i = 0; i < n; ++i) {
    const rgbColor v = XYZ2RGB(mGraRaw[i]);
    values[0][i] = v.R;
    values[1][i] = v.G;
    values[2][i] = v.B;
    values[3][i] = mGraRaw[i].Y;
  }
  double y[4][kMaxRampEntries];
  for (int c = 0; c < 4; ++c)
    if (int16_t s = NormalisedResponse(values[c], n, y[c])) return s;
  // The splines are resized only once all four responses have normalised, so an earlier failure
  // leaves the old ones intact.
  if (int16_t s = ResizeUncorrected(n)) return s;
  StoreResponse(uncRed, invUncRed, y[0], n);
  StoreResponse(uncGrn, invUncGrn, y[1], n);
  StoreResponse(uncBlu, invUncBlu, y[2], n);
  StoreResponse(uncGra, invUncGra, y[3], n);
  return 0;
}

int16_t CCalG::CalcSamplesRGB(MAT3*) { return ResponseFromChannelRamps(*this); }
