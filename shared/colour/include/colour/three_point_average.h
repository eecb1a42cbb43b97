// Running mean of the last three values, with a judgement of when enough
// values are in to trust it.
#pragma once

#include <cstdint>

class ThreePointAverage {
 public:
  ThreePointAverage() = default;

  // Mean of the values held; 0 / 0 (not a number) before the first.
  double Average() const;
  // Takes the value into the ring (replacing the oldest of three) and answers
  // the new mean.
  double Average(double newValue);
  // Three values held, or two whose mean is below 0.2.
  bool Valid() const;

  std::int64_t curVal = 0;   // slot of the next value, 0 to 2
  std::int64_t numVals = 0;  // values held, 0 to 3
  double value[3] = {0.0, 0.0, 0.0};
};
