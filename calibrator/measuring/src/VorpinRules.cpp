/*
 * Compares what a display achieved with what it was calibrated for and decides whether it passes.
 * Callers hold three arrays (gamma, white point, luminance), each with a current and a target
 * slot. SaveValues has to fill the current slot before SaveValuesTarget runs, which borrows from
 * it where the display has no usable target. Judge then reads both slots and returns a mark per
 * quantity with one overall verdict.
 */
#include "measuring/VorpinRules.h"

#include <algorithm>
#include <cmath>

#include "colour/conversions.h"
#include "colour/difference.h"
#include "fw/format.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_Strings.h"

namespace VorpinRules {

namespace {

constexpr int64_t kNativeWhite = -1;  // Lumtra.kTGT_WhitePointNative
constexpr int64_t kLumVisual = 0;     // Lumtra.kGA_LumVisual
constexpr int64_t kLumMeasured = 1;   // Lumtra.kGA_LumMeasured
constexpr int64_t kMonitorLCD = 0;    // Lumtra.kGA_MonitorLCD

::XYZColor Normalised(const plugins::XYZColor& c) {
  ::XYZColor xyz{c.X, c.Y, c.Z};
  ColorSpaces::XYZNormalize(xyz);
  return xyz;
}

}  // namespace

// NaN and infinity do not pass. WithinRounding widens the limit by 1e-9, or in proportion for
// limits above 1, to absorb binary rounding: 2.2 - 2.0 comes out as 0.2000000000000002, which
// misses a limit of 0.2 as computed but passes with the allowance.
bool Within(double difference, double limit, AtTheLimit rule) {
  constexpr double kRounding = 1e-9;
  if (!std::isfinite(difference) || !std::isfinite(limit)) return false;
  if (rule == AtTheLimit::AsComputed) return difference <= limit;
  return difference <= limit + kRounding * std::max(1.0, std::abs(limit));
}

bool MeasuredLuminance() { return Globals::gGamma.Get(plugins::LumtraProperty::mLuminanceMode) == kLumMeasured; }

void SaveValues(size_t i, Gammas& gamma, WhitePoints& whitePoint, Levels& whiteLevel) {
  const plugins::Lumtra& display = Globals::gGamma;
  double fit = 0;
  gamma[i] = 0;
  display.GammaCalibrated(gamma[i], fit);
  plugins::XYZColor white;
  display.GetCorrectedWhite(white);
  whitePoint[i] = Normalised(white);
  whiteLevel[i] = Utils::CurLumUnits(display.GetCorrectedWhiteLuminance());
}

void SaveValuesTarget(size_t i, Gammas& gamma, WhitePoints& whitePoint, Levels& whiteLevel) {
  const plugins::Lumtra& display = Globals::gGamma;
  const double g = display.GetTargetGamma();
  // A target of 0 or -1 is not a gamma to compare with, so the current one stands in: with -1 and
  // a current 2.17 the slot gets 2.17, and Judge finds a difference of 0.
  gamma[i] = g == 0 || g == -1 ? gamma[kCurrent] : g;
  plugins::XYZColor white;
  display.GetTargetWhitePoint(white);
  whitePoint[i] = Normalised(white);
  const double w = Utils::CurLumUnits(display.GetTargetWhiteLuminance());
  whiteLevel[i] = MeasuredLuminance() && w != kNoLuminance ? w : whiteLevel[kCurrent];
}

double ShownGamma(const Gammas& gamma, size_t i, AtTheLimit rule) {
  const double v = gamma[i], t = gamma[kTarget];
  // A passing gamma shows the target's number in both columns.
  return Within(std::abs(v - t), kGammaLimit, rule) ? t : v;
}

std::string WhitePointText(const ::XYZColor& c) {
  return fw::FormatLocal(c.X, "0.000") + "  " + fw::FormatLocal(c.Y, "0.000");
}

std::string LuminanceText(double value, double test) {
  return test != kNoLuminance ? fw::FormatLocal(value, "#0.0") : Vask3_10_Strings::IDS_NotApplicable();
}

Verdict Judge(const Gammas& gamma, const WhitePoints& whitePoint, const Levels& whiteLevel, AtTheLimit rule) {
  const plugins::Lumtra& display = Globals::gGamma;
  Verdict verdict;
  auto fail = [&verdict](Mark& mark) {
    mark = Mark::Fail;
    verdict.passed = false;
  };

  verdict.gamma = Mark::Pass;
  if (!Within(std::abs(gamma[kCurrent] - gamma[kTarget]), kGammaLimit, rule)) fail(verdict.gamma);

  // A native white has no target to miss, so its mark keeps its initial value and cannot fail the
  // verdict.
  if (display.GetTargetKelvin() != kNativeWhite) {
    verdict.whitePoint = Mark::Pass;
    ::XYZColor d50;
    ColorSpaces::cmsD50_XYZ(d50);
    // Each triple sums to 1, so its Y is its y.
    const Types::xyYColor target = ColorSpaces::XYZ2xyY(whitePoint[kTarget]);
    const Types::xyYColor current = ColorSpaces::XYZ2xyY(whitePoint[kCurrent]);
    const double deltaE = ColorSpaces::CalculateDeltaE(target.x, target.y, target.Y, current.x, current.y, current.Y,
                                                       d50.X, d50.Y, d50.Z);
    if (!Within(deltaE, kDeltaELimit, rule)) fail(verdict.whitePoint);
  }

  // Only a brightness set by eye goes unjudged; any other mode is held to
  // the target slot (which holds the current value outside measured mode).
  if (display.Get(plugins::LumtraProperty::mLuminanceMode) != kLumVisual) {
    // On an LCD a brightness within the limit gets no mark at all, but one outside it is still
    // marked as failed and fails the verdict.
    verdict.brightness = display.GetMonitorType() == kMonitorLCD ? Mark::None : Mark::Pass;
    // The tolerance is a share of the target, so it grows with the brightness asked for.
    const double limit = kLuminanceShare * whiteLevel[kTarget];
    if (!Within(std::abs(whiteLevel[kCurrent] - whiteLevel[kTarget]), limit, rule)) fail(verdict.brightness);
  }
  return verdict;
}

}  // namespace VorpinRules
