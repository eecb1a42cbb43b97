// The calibration object's target tone curves.
#include <memory>

#include "ColorConversions.h"
#include "Gamma.h"
#include "SolverSupport.h"

namespace {

// Takes curve as the channel's target, destroying the previous one.
void TakeCurve(CSpline*& slot, CSpline* curve) {
  // Without this test, setting the curve already held would delete it and then store a dangling
  // pointer. A null curve simply empties the slot.
  if (slot == curve) return;
  delete slot;
  slot = curve;
}

// Makes the channel's target a copy of curve, creating it when absent.
void CopyCurve(CSpline*& slot, const CSpline* curve) {
  // Null keeps the present target here, while TakeCurve would clear it. The caller keeps ownership
  // of curve.
  if (!curve) return;
  if (!slot) slot = new CSpline;
  slot->Copy(curve);
}

}  // namespace

void Gamma::SetTargetGammaExt(double gamma) {
  mTargetGamma = gamma;
  if (gamma != 0.0) {
    for (CSpline* curve : {mRedTarget, mGreenTarget, mBlueTarget}) {
      if (!curve) continue;
      if (curve->SetNumberOfPoints(64) == 0) curve->SetSplineGamma(gamma);
    }
  } else {
    DeleteTarget();
  }
  DeleteCorrected();
}

double Gamma::EvaluateTargetCurve(double input) {
  // Without a red curve the tone target is the identity; with one, red alone stands for all three
  // channels.
  if (!mRedTarget || mRedTarget->GetNumberOfPoints() == 0) return input;
  const double x = static_cast<float>(input);
  return Clamp01(mRedTarget->GetYValX(x));
}

int Gamma::GetTargetGray(xyzColor* out) {
  if (!out) return 0;
  if (!mRedTarget || !mGreenTarget || !mBlueTarget) {
    *out = mTargetWhite;
    return 0;
  }
  const double half = 0.5;
  const rgbColor t{mRedTarget->GetYValX(half), mGreenTarget->GetYValX(half), mBlueTarget->GetYValX(half)};
  // The comparison is exact: 1 is returned only if the three curves agree at half drive, as when
  // one gamma shaped them all.
  if (t.R == t.G && t.G == t.B) {
    *out = mTargetWhite;
    return 1;
  }
  if (mRedCorrected && mRedCorrected->GetNumberOfPoints() > 0) {
    // RGB2XYZ works with the transform set up here, so this call comes first. The corrected
    // primaries are preferred to the uncorrected ones.
    InitRGB2XYZ(&mCorrectedRed, &mCorrectedGreen, &mCorrectedBlue, &mCorrectedWhite);
    *out = RGB2XYZ(t);
  } else if (invUncRed && invUncRed->GetNumberOfPoints() > 0) {
    InitRGB2XYZ(&mUncorrectedRed, &mUncorrectedGreen, &mUncorrectedBlue, &mUncorrectedWhite);
    *out = RGB2XYZ(t);
  } else {
    *out = mTargetWhite;
  }
  return 0;
}

// The object takes ownership: curve must come from new, and the caller must not delete it or give
// it to a second channel.
void Gamma::SetRedTarget(CSpline* curve) {
  DeleteCorrected();
  TakeCurve(mRedTarget, curve);
}
void Gamma::SetGreenTarget(CSpline* curve) {
  DeleteCorrected();
  TakeCurve(mGreenTarget, curve);
}
void Gamma::SetBlueTarget(CSpline* curve) {
  DeleteCorrected();
  TakeCurve(mBlueTarget, curve);
}
void Gamma::UpdateRedTarget(const CSpline* curve) {
  DeleteCorrected();
  CopyCurve(mRedTarget, curve);
}
void Gamma::UpdateGreenTarget(const CSpline* curve) {
  DeleteCorrected();
  CopyCurve(mGreenTarget, curve);
}
void Gamma::UpdateBlueTarget(const CSpline* curve) {
  DeleteCorrected();
  CopyCurve(mBlueTarget, curve);
}

bool Gamma::GetTarget(int64_t chan, int64_t numPoints, double* points) {
  CSpline* const curves[3] = {mRedTarget, mGreenTarget, mBlueTarget};
  return SampleCurves(mRedTarget, curves, chan, numPoints, points);
}

void Gamma::SetTarget(int64_t chan, int64_t numPoints, const double* values) {
  // Bad arguments are dropped silently. Two points are the least, because the spacing divides by n
  // - 1: five values land at 0, 0.25, 0.5, 0.75 and 1.
  if (chan < 0 || chan > 2 || numPoints < 2 || numPoints > 0x7fffffff || !values) return;
  const int n = static_cast<int>(numPoints);
  CSpline curve;
  curve.InitSpline(kSplineLinear, n, 0.0, 1.0);
  for (int i = 0; i < n; ++i) curve.SetXY(i, static_cast<double>(i) / (n - 1), values[i]);
  switch (chan) {
    case 0: UpdateRedTarget(&curve); break;
    case 1: UpdateGreenTarget(&curve); break;
    default: UpdateBlueTarget(&curve); break;
  }
}
