// White-point scaling: the fraction of full drive each channel gets at the
// top of the correction table so that full white has the target white (and,
// when asked, the target luminance).
#include <cmath>
#include <cstdlib>

#include "ColorConversions.h"
#include "Gamma.h"
#include "SolverSupport.h"
#include "bridge/RBAccess.h"

namespace {

// Each failing step of CalcWhitepointScaleWPWL has its own code. CalcArbitraryRGB narrows them to
// int16_t, so a new one must fit that range.
constexpr int32_t kNoTargetLuminance = -111;
constexpr int32_t kTransformFailed = -222;
constexpr int32_t kSamplesFailed = -333;
constexpr int32_t kLuminanceAboveWhite = -444;
constexpr int32_t kWhitePointWarningText = 22;

// The larger of green and blue (blue on a tie), then red if larger still.
double Max3(const rgbColor& c) {
  double m = c.G > c.B ? c.G : c.B;
  if (c.R > m) m = c.R;
  return m;
}

// Keeps the channel ratios and puts the largest at 1: 1.25, 1.0, 0.5 becomes 1.0, 0.8, 0.4. A zero
// maximum gives non-finite values, which is why callers test with Finite.
rgbColor DivideByMax(const rgbColor& c) {
  const double m = Max3(c);
  return rgbColor{c.R / m, c.G / m, c.B / m};
}

bool Finite(const rgbColor& c) { return std::isfinite(c.R) && std::isfinite(c.G) && std::isfinite(c.B); }

}  // namespace

// Moves all channels by equal steps of 1/255 until their mean is near target, which keeps their
// differences, not their ratios. For 0.8, 0.6, 0.8 and target 0.8, the levels 204, 153, 204 have
// mean 187. The tolerance is 4, so 14 steps up end at 218, 167, 218 with mean 201.
void AdjustRGB(rgbColor* rgb, double target) {
  int R = static_cast<int>(255.0 * rgb->R + 0.5);
  int G = static_cast<int>(255.0 * rgb->G + 0.5);
  int B = static_cast<int>(255.0 * rgb->B + 0.5);
  const int T = static_cast<int>(255.0 * target + 0.5);
  const int tolerance = static_cast<int>(static_cast<int>(255.0 * target + 0.5) * 0.02);
  for (int i = 0; i < 128; ++i) {
    const int mean = (R + G + B) / 3;
    if (std::abs(mean - T) < tolerance) break;
    const int step = mean > T ? -1 : 1;
    R += step;
    G += step;
    B += step;
  }
  *rgb = rgbColor{R / 255.0, G / 255.0, B / 255.0};
}

void Gamma::GetUncalW(double luminance, xyzColor* white) {
  double best = 9999.0;
  const int n = mUncRampCount[kRampGray] < kMaxRampEntries ? mUncRampCount[kRampGray] : kMaxRampEntries;
  for (int i = 0; i < n; ++i) {
    const double d = luminance - mGraRaw[i].Y;
    // Relies on a ramp that rises in luminance. Levels 0, 40, 90, 120 and a target of 100 give
    // distances 100, 60, 10, then 20, so the 90 entry is kept. best keeps its sign: after an entry
    // above the target it is negative, and the next pass stops.
    if (std::fabs(d) > best) break;
    *white = mGraRaw[i];
    best = d;
  }
}

int32_t Gamma::CalcWhitepointScale(rgbColor* scale, int reportErrors, int includeLuminance) {
  if (includeLuminance != 0) {
    // Stored levels of 0 to 255 take precedence over a computed scale; -1 in red marks them as
    // unset.
    if (mWhitePointScaleRed != -1) {
      *scale = rgbColor{mWhitePointScaleRed / 255.0, mWhitePointScaleGrn / 255.0, mWhitePointScaleBlu / 255.0};
      return 0;
    }
    return CalcWhitepointScaleWPWL(scale);
  }
  if (int16_t s = InitRGB2XYZ(&mUncorrectedRed, &mUncorrectedGreen, &mUncorrectedBlue, &mUncorrectedWhite)) return s;
  if (mHasRGBSliders != 0) {
    if (mTargetKelvin != -1) {
      const xyYColor t = XYZ2xyY(GetTargetWhitePoint());
      const xyYColor w = XYZ2xyY(mUncorrectedWhite);
      if ((std::fabs(t.x - w.x) >= 0.01 || std::fabs(t.y - w.y) >= 0.01) && reportErrors != 0)
        DisplayStrError(kWhitePointWarningText, 0, nullptr, 0, 0, 0);
    }
    *scale = rgbColor{1.0, 1.0, 1.0};
    return 0;
  }
  if (mTargetKelvin == -1) {
    *scale = rgbColor{1.0, 1.0, 1.0};
    return 0;
  }
  if (!invUncRed || !invUncGrn || !invUncBlu) return kNonFiniteResult;
  const rgbColor rgb = DivideByMax(XYZ2RGB(GetTargetWhitePoint()));
  // The first division puts the largest lookup at 1; the second lets the strongest channel reach
  // full drive.
  const rgbColor drive = DivideByMax(
      rgbColor{invUncRed->GetYValX(rgb.R), invUncGrn->GetYValX(rgb.G), invUncBlu->GetYValX(rgb.B)});
  if (!Finite(rgb) || !Finite(drive)) return kNonFiniteResult;
  *scale = drive;
  return 0;
}

int32_t Gamma::CalcWhitepointScaleWP(rgbColor* scale, int includeLuminance) {
  if (includeLuminance != 0) {
    if (mWhitePointScaleRed != -1) {
      *scale = rgbColor{mWhitePointScaleRed / 255.0, mWhitePointScaleGrn / 255.0, mWhitePointScaleBlu / 255.0};
      return 0;
    }
    return CalcWhitepointScaleWPWL(scale);
  }
  if (int16_t s = InitRGB2XYZ(&mUncorrectedRed, &mUncorrectedGreen, &mUncorrectedBlue, &mUncorrectedWhite)) return s;
  if (mTargetKelvin == -1) {
    *scale = rgbColor{1.0, 1.0, 1.0};
    return 0;
  }
  const rgbColor w = DivideByMax(XYZ2RGB(GetTargetWhitePoint()));
  // A single gamma, from the mid grey at level 128 of 255, stands in for the response curves. A
  // grey at 25.2% of white gives about 2, so a channel needing 0.81 of its light gets 0.9 of its
  // drive.
  const double gamma = std::log(mUncorrectedGray.Y / mUncorrectedWhite.Y) / std::log(128.0 / 255.0);
  const rgbColor s = DivideByMax(
      rgbColor{std::pow(w.R, 1.0 / gamma), std::pow(w.G, 1.0 / gamma), std::pow(w.B, 1.0 / gamma)});
  // A mid grey as bright as the white, or a zero reading, leaves no gamma.
  if (!std::isfinite(gamma) || gamma == 0.0 || !Finite(s)) return kNonFiniteResult;
  *scale = s;
  return 0;
}

int32_t Gamma::CalcWhitepointScaleWPWL(rgbColor* scale) {
  *scale = rgbColor{1.0, 1.0, 1.0};
  const double L = GetTargetWhiteLuminance();
  const double U = mUncorrectedWhite.Y;
  if (L == -1.0) return kNoTargetLuminance;
  // GetUncalW leaves w alone for an empty ramp, so it starts as the full white.
  xyzColor w = mUncorrectedWhite;
  GetUncalW(L, &w);
  if (InitRGB2XYZ(&mUncorrectedRed, &mUncorrectedGreen, &mUncorrectedBlue, &w) != 0) return kTransformFailed;
  if (CalcSamples(nullptr) != 0) return kSamplesFailed;
  rgbColor t{1.0, 1.0, 1.0};
  if (mTargetKelvin != -1) t = XYZ2RGB(GetTargetWhitePoint());
  t = DivideByMax(t);
  const double r = L / U;
  if (r > 1.0) return kLuminanceAboveWhite;
  if (!invUncGra || !invUncRed || !invUncGrn || !invUncBlu) return kNonFiniteResult;
  const double g = invUncGra->GetYValX(r);
  const rgbColor d{invUncRed->GetYValX(t.R), invUncGrn->GetYValX(t.G), invUncBlu->GetYValX(t.B)};
  rgbColor v{g * d.R, g * d.G, g * d.B};
  if (!std::isfinite(g) || !Finite(v)) return kNonFiniteResult;
  // Multiplying by d can pull the mean drive below g, so it is moved back towards g. That can push
  // a channel past 1, hence the clip below.
  AdjustRGB(&v, g);
  *scale = rgbColor{v.R > 1.0 ? 1.0 : v.R, v.G > 1.0 ? 1.0 : v.G, v.B > 1.0 ? 1.0 : v.B};
  return 0;
}
