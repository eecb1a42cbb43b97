// The judgement of a calibration check, shared by the two check summaries
// (the newer interface's sheet and the classic wizard's summary page): what
// the check measured and what the calibration aimed at, read from the
// current display's calibration object into slots of five (slot 0 the
// current values, slot 2 the targets), and the verdict of each row.
//
// The rules: gamma within 0.2, the white point within a CIE 1976 ΔE of 1.0
// against D50 on xyY with Y = y (so both colours sit near L* = 3, which
// makes the limit a lax one: about 0.022 in x alone; kept, as the displays'
// records have been judged so), the white luminance within 10 % of the
// target; a difference at the limit passes (see AtTheLimit for what "at"
// means on each summary). A target without a value
// (gamma 0 or -1, no luminance target, a luminance mode other than the
// measured one) takes the current value; a native target white and the
// visual luminance mode leave their row unjudged; on an LCD a passing
// brightness row shows no mark. A value that is not finite fails its row.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "colour/types.h"

namespace VorpinRules {

constexpr size_t kSlots = 5;
constexpr size_t kCurrent = 0, kTarget = 2;
// The limits of the three rows (a difference at the limit passes).
constexpr double kGammaLimit = 0.2;
constexpr double kDeltaELimit = 1.0;
constexpr double kLuminanceShare = 0.1;
// The calibration object's answer for a luminance it does not have.
constexpr double kNoLuminance = -1;

using Gammas = std::array<double, kSlots>;
using WhitePoints = std::array<::XYZColor, kSlots>;
using Levels = std::array<double, kSlots>;

// A row's mark: none (not judged, or a passing brightness on an LCD),
// passed or failed.
enum class Mark { None, Pass, Fail };

struct Verdict {
  Mark gamma = Mark::None, whitePoint = Mark::None, brightness = Mark::None;
  // No judged row failed.
  bool passed = true;
};

// How a difference is held to its limit. The difference of two decimal
// values carries the rounding of their binary forms (2.2 - 2.0 is
// 0.20000000000000018). The newer sheet counts a difference within a few
// parts in a billion of the limit as the limit itself, so a reading that is
// exactly at the limit in decimal passes; the classic summary page compares
// the doubles as they are, so that 2.0 against 2.2 fails there and 2.4
// against 2.2 passes, as that page has always judged them.
enum class AtTheLimit { WithinRounding, AsComputed };

// Within the limit; a value that is not finite never is.
bool Within(double difference, double limit, AtTheLimit rule);

// Whether the current value is measured to a target luminance.
bool MeasuredLuminance();

// The current values of Globals::gGamma into slot i: the gamma fitted to
// the corrected grey ramp, the corrected white's chromaticity and its
// luminance.
void SaveValues(size_t i, Gammas& gamma, WhitePoints& whitePoint, Levels& whiteLevel);
// The targets into slot i; where the target has no value, slot 0's.
void SaveValuesTarget(size_t i, Gammas& gamma, WhitePoints& whitePoint, Levels& whiteLevel);

// The gamma shown for slot i: the target's (slot 2) when slot i passes
// against it, else its own.
double ShownGamma(const Gammas& gamma, size_t i, AtTheLimit rule);
// "0.000  0.000": x and y of a chromaticity.
std::string WhitePointText(const ::XYZColor& chromaticity);
// A luminance as "#0.0", or "na" when `test` is the missing luminance.
std::string LuminanceText(double value, double test);

// The three rows of slot 0 against slot 2.
Verdict Judge(const Gammas& gamma, const WhitePoints& whitePoint, const Levels& whiteLevel, AtTheLimit rule);

}  // namespace VorpinRules
