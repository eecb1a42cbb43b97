#include "SolverSupport.h"

#include <cmath>
#include <ctime>

#include "Numerics.h"
#include "Smoothing.h"

bool ValidSampleCount(int num, std::initializer_list<const xyzColor*> arrays) {
  if (num < 0 || num > kMaxSamples) return false;
  if (num == 0) return true;
  for (const xyzColor* a : arrays)
    if (!a) return false;
  return true;
}

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

xyzColor Sum3(const xyzColor& a, const xyzColor& b, const xyzColor& c) {
  return xyzColor{a.X + b.X + c.X, a.Y + b.Y + c.Y, a.Z + b.Z + c.Z};
}

void StoreRamp(xyzColor* ramp, const xyzColor& black, int num, const xyzColor* samples) {
  ramp[0] = black;
  for (int i = 0; i < num; ++i) ramp[i + 1] = samples[i];
}

int16_t FitCorrectedValues(const double* values, int n, double out[kGammaCorrectedPoints]) {
  if (n < 5 || n > kMaxRampEntries) return kBadSampleCount;
  double x[kMaxRampEntries + 1], y[kMaxRampEntries + 1], p[kMaxRampEntries + 1];
  const double range = values[n - 1] - values[0];
  for (int i = 0; i < n; ++i) {
    x[i + 1] = static_cast<double>(i) / (n - 1);
    y[i + 1] = (values[i] - values[0]) / range;
    if (!std::isfinite(y[i + 1])) return kNonFiniteResult;
  }
  double c[6];
  if (lsqrpoly(n, x, y, 4, 0.0f, c) != 4) return kNonFiniteResult;
  for (int i = 1; i <= n; ++i) {
    double t = x[i];
    p[i] = c[0] + c[1] * t + c[2] * t * t + c[3] * t * t * t + c[4] * t * t * t * t;
  }
  p[1] = 0.0;
  p[n] = 1.0;
  double dy;
  const double lo = polint(x, p, n, 0.0, &dy);
  const double hi = polint(x, p, n, 1.0, &dy);
  for (int j = 0; j < kGammaCorrectedPoints; ++j) {
    const double u = static_cast<float>(j) / 255.0f;
    double v = (polint(x, p, n, u, &dy) - lo) / (hi - lo);
    if (!std::isfinite(v)) return kNonFiniteResult;
    out[j] = Clamp01(v);
  }
  return 0;
}

void StoreCorrectedCurve(CSpline* curve, const double out[kGammaCorrectedPoints]) {
  for (int j = 0; j < kGammaCorrectedPoints; ++j) {
    const double u = static_cast<float>(j) / 255.0f;
    curve->SetXY(j, u, out[j]);
  }
}

bool SampleCurves(const CSpline* tested, CSpline* const curves[3], int64_t chan, int64_t numPoints, double* points) {
  if (!tested || tested->GetNumberOfPoints() <= 1) return false;
  if (chan < 0 || chan > 2 || numPoints < 2 || !points || !curves[chan]) return false;
  for (int64_t i = 0; i < numPoints; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(numPoints - 1);
    points[i] = curves[chan]->GetYValX(x);
  }
  return true;
}

int16_t NormalisedResponse(const double* values, int n, double* y) {
  if (n < 2 || n > kMaxRampEntries) return kBadSampleCount;
  const double range = values[n - 1] - values[0];
  for (int i = 0; i < n; ++i) {
    const double v = (values[i] - values[0]) / range;
    if (!std::isfinite(v)) return kNonFiniteResult;
    y[i] = i == 0 ? 0.0 : (i == n - 1 ? 1.0 : Clamp01(v));
  }
  return 0;
}

void StoreResponse(CSpline* response, CSpline* inverse, const double* y, int n) {
  for (int i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / (n - 1);
    response->SetXY(i, x, y[i]);
    inverse->SetXY(i, y[i], x);
  }
}

int16_t ResponseFromChannelRamps(Gamma& g) {
  if (int16_t s = g.InitRGB2XYZ(&g.mUncorrectedRed, &g.mUncorrectedGreen, &g.mUncorrectedBlue, &g.mUncorrectedWhite))
    return s;
  const int n = g.mUncRampCount[kRampRed];
  if (g.mUncRampCount[kRampGreen] != n || g.mUncRampCount[kRampBlue] != n) return kBadSampleCount;
  const xyzColor* ramps[3] = {g.mRedRaw, g.mGrnRaw, g.mBluRaw};
  double y[3][kMaxRampEntries];
  for (int c = 0; c < 3; ++c) {
    double values[kMaxRampEntries];
    for (int i = 0; i < n && i < kMaxRampEntries; ++i) values[i] = ramps[c][i].Y;
    if (int16_t s = NormalisedResponse(values, n, y[c])) return s;
  }
  if (int16_t s = g.ResizeUncorrected(n)) return s;
  StoreResponse(g.uncRed, g.invUncRed, y[0], n);
  StoreResponse(g.uncGrn, g.invUncGrn, y[1], n);
  StoreResponse(g.uncBlu, g.invUncBlu, y[2], n);
  return 0;
}

int16_t StoreCorrectedChannelRamps(Gamma& g, int num, const xyzColor* red, const xyzColor* green,
                                   const xyzColor* blue) {
  if (!ValidSampleCount(num, {red, green, blue})) return kBadSampleCount;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (int c = 0; c < 4; ++c) {
    g.mCorRampTime[c] = now;
    g.mCorRampCount[c] = num + 1;
  }
  StoreRamp(g.mCorRampRed, g.mCorrectedBlack, num, red);
  StoreRamp(g.mCorRampGrn, g.mCorrectedBlack, num, green);
  StoreRamp(g.mCorRampBlu, g.mCorrectedBlack, num, blue);
  g.mCorRampWhi[0] = g.mCorrectedBlack;
  for (int i = 0; i < num; ++i) g.mCorRampWhi[i + 1] = Sum3(red[i], green[i], blue[i]);
  g.mCorRampWhi[num] = g.mCorrectedWhite;
  return 0;
}

int16_t CorrectedFromChannelRamps(Gamma& g, int n) {
  if (int16_t s = g.InitRGB2XYZ(&g.mCorrectedRed, &g.mCorrectedGreen, &g.mCorrectedBlue, &g.mCorrectedWhite))
    return s;
  const xyzColor* ramps[3] = {g.mCorRampRed, g.mCorRampGrn, g.mCorRampBlu};
  double fitted[3][kGammaCorrectedPoints];
  for (int c = 0; c < 3; ++c) {
    if (n < 0 || n > kMaxRampEntries) return kBadSampleCount;
    double values[kMaxRampEntries];
    for (int i = 0; i < n; ++i) values[i] = ramps[c][i].Y;
    if (int16_t s = FitCorrectedValues(values, n, fitted[c])) return s;
  }
  if (int16_t s = g.ResizeCorrected(kGammaCorrectedPoints)) return s;
  StoreCorrectedCurve(g.mRedCorrected, fitted[0]);
  StoreCorrectedCurve(g.mGreenCorrected, fitted[1]);
  StoreCorrectedCurve(g.mBlueCorrected, fitted[2]);
  return 0;
}
