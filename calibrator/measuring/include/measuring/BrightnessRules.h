// The rules of the brightness step that both calibration windows (the
// classic and the newer one) follow while the user turns the display's own
// brightness: when the display's white meets the target, the level range a
// target sets, and how a reading outside the range widens it. Values in
// cd/m². The windows differ only in how they show the numbers.
#pragma once

#include <cstdint>
#include <optional>

namespace brightness {

constexpr double kTolerance = 0.04;  // the white meets a target within 4 %, bounds included
constexpr double kWidening = 10;     // a reading outside the range moves its end this far beyond it
constexpr double kNoTarget = -1;     // the calibration object has no white target
constexpr int64_t kMeasuringPeriodMs = 1500;
constexpr const char* kDontShowKey = "dontShowAgain_AdjustBrightness";
constexpr const char* kContinuousKey = "Cont_Meas_Precal";

struct Range {
  double minimum = 0, maximum = 0;
  friend bool operator==(const Range&, const Range&) = default;
};

// Whether a white of luminance y meets the target (target - 4 % ... target + 4 %).
bool WithinTarget(double target, double y);

// The range a target sets: 0 to twice the target in the black adjustment;
// otherwise the target plus and minus 10 times the whole number of 40s in
// it (a target below 40 gives an empty range). nullopt when the target is
// no finite number whose band is a whole number in range.
std::optional<Range> TargetRange(double target, bool black);

// The range after a reading: the lower end moves to value - 10 when it lies
// above that, else the upper end to value + 10 when it lies below that; at
// most one end moves, and the range never shrinks. nullopt for a reading
// that is no finite number.
std::optional<Range> Widened(Range range, double value);

}  // namespace brightness
