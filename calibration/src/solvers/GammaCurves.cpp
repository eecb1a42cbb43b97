// The calibration object's measured and corrected curves: the calibrated
// response from the post-calibration grey ramp, single-gamma fits for
// reports, and pure gamma response curves from a mid grey.
#include <cmath>
#include <ctime>
#include <memory>

#include "ColorConversions.h"
#include "Gamma.h"
#include "SolverSupport.h"

namespace {

// One gamma fitted to a ramp's normalised luminance; 0 and 0 when the ramp
// has two entries or fewer or no rise.
void FitRampGamma(const xyzColor* ramp, int n, double* gamma, double* fit) {
  double g = 0.0, f = 0.0;
  if (n > 2 && n <= kMaxRampEntries) {
    const double range = ramp[n - 1].Y - ramp[0].Y;
    if (range != 0.0 && std::isfinite(range)) {
      CSpline curve;
      curve.InitSpline(kSplineLinear, n, 0.0, 1.0);
      for (int i = 0; i < n; ++i) curve.SetXY(i, static_cast<double>(i) / (n - 1), Clamp01((ramp[i].Y - ramp[0].Y) / range));
      curve.GetSplineGamma(&g, &f);
    }
  }
  if (gamma) *gamma = g;
  if (fit) *fit = f;
}

}  // namespace

int16_t Gamma::SetCorrected(int num, xyzColor* gray) {
  if (!ValidSampleCount(num, {gray})) return kBadSampleCount;
  mCorRampTime[kRampRed] = mCorRampTime[kRampGreen] = mCorRampTime[kRampBlue] = 0;
  mCorRampTime[kRampGray] = static_cast<int64_t>(std::time(nullptr));
  mCorRampCount[kRampRed] = mCorRampCount[kRampGreen] = mCorRampCount[kRampBlue] = 0;
  mCorRampCount[kRampGray] = num + 1;
  StoreRamp(mCorRampWhi, mCorrectedBlack, num, gray);
  return CalcCorrected();
}

int16_t Gamma::CalcCorrected() {
  const int n = mCorRampCount[kRampGray];
  if (n == 0) return 0;
  if (n < 0 || n > kMaxRampEntries) return kBadSampleCount;
  if (int16_t s = InitRGB2XYZ(&mCorrectedRed, &mCorrectedGreen, &mCorrectedBlue, &mCorrectedWhite)) return s;
  // Fit all three channels before touching a curve, so that a failure
  // leaves the curves as they were.
  double channel[3][kMaxRampEntries];
  for (int i = 0; i < n; ++i) {
    rgbColor rgb = XYZ2RGB(mCorRampWhi[i]);
    channel[0][i] = rgb.R;
    channel[1][i] = rgb.G;
    channel[2][i] = rgb.B;
  }
  double fitted[3][kGammaCorrectedPoints];
  for (int c = 0; c < 3; ++c)
    if (int16_t s = FitCorrectedValues(channel[c], n, fitted[c])) return s;
  if (int16_t s = ResizeCorrected(kGammaCorrectedPoints)) return s;
  CSpline* curves[3] = {mRedCorrected, mGreenCorrected, mBlueCorrected};
  for (int c = 0; c < 3; ++c) StoreCorrectedCurve(curves[c], fitted[c]);
  return 0;
}

int16_t Gamma::GammaCalibrated(double* gamma, double* fit) {
  FitRampGamma(mCorRampWhi, mCorRampCount[kRampGray], gamma, fit);
  return 0;
}

int16_t Gamma::GammaUncalibrated(double* gamma, double* fit) {
  FitRampGamma(mGraRaw, mUncRampCount[kRampGray], gamma, fit);
  return 0;
}

int16_t Gamma::CalcUncalibratedFromGray() {
  if (int16_t s = InitRGB2XYZ(&mUncorrectedRed, &mUncorrectedGreen, &mUncorrectedBlue, &mUncorrectedWhite)) return s;
  const rgbColor rgb = XYZ2RGB(mUncorrectedGray);
  const double half = std::log(0.5);
  const double gammas[3] = {std::log(rgb.R) / half, std::log(rgb.G) / half, std::log(rgb.B) / half};
  for (double g : gammas)
    if (!std::isfinite(g)) return kNonFiniteResult;
  if (!uncRed)
    if (int16_t s = ResizeUncorrected(11)) return s;
  CSpline* curves[3] = {uncRed, uncGrn, uncBlu};
  for (int c = 0; c < 3; ++c) curves[c]->SetSplineGamma(gammas[c]);
  return 0;
}

bool Gamma::GetUncalibrated(int64_t chan, int64_t numPoints, double* points) {
  CSpline* const curves[3] = {uncRed, uncGrn, uncBlu};
  return SampleCurves(uncRed, curves, chan, numPoints, points);
}

bool Gamma::GetCalibrated(int64_t chan, int64_t numPoints, double* points) {
  CSpline* const curves[3] = {mRedCorrected, mGreenCorrected, mBlueCorrected};
  return SampleCurves(mRedCorrected, curves, chan, numPoints, points);
}
