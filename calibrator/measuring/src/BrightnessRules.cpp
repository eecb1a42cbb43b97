/*
 * Decides whether a reading meets its target and works out the range shown around that target,
 * widening it for readings near or beyond an end.
 */
#include "measuring/BrightnessRules.h"

#include <cmath>

#include "colour/integer.h"

namespace brightness {

bool WithinTarget(double target, double y) {
  return target - kTolerance * target <= y && y <= target + kTolerance * target;
}

// Outside the black case the band is a quarter of the target rounded down to tens: 130 gives 30,
// hence 100 to 160.
std::optional<Range> TargetRange(double target, bool black) {
  if (!std::isfinite(target)) return std::nullopt;
  if (black) return Range{0, target + target};
  const std::optional<int64_t> band = colour::CheckedTruncToInt64(std::floor(target / 4 / 10) * 10);
  if (!band) return std::nullopt;
  return Range{target - static_cast<double>(*band), static_cast<double>(*band) + target};
}

std::optional<Range> Widened(Range range, double value) {
  if (!std::isfinite(value)) return std::nullopt;
  if (range.minimum > value - kWidening) range.minimum = value - kWidening;
  else if (value + kWidening > range.maximum) range.maximum = value + kWidening;
  return range;
}

}  // namespace brightness
