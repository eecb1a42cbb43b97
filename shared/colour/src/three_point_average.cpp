/*
 * Averages the latest three values in a ring: curVal is the slot written next, and numVals stops
 * at 3.
 */
#include "colour/three_point_average.h"

double ThreePointAverage::Average() const {
  double sum = 0.0;
  for (std::int64_t i = 0; i < numVals && i < 3; ++i) sum = sum + value[i];
  return sum / static_cast<double>(numVals);
}

double ThreePointAverage::Average(double newValue) {
  if (curVal < 0 || curVal > 2) curVal = 0;
  value[curVal] = newValue;
  curVal = curVal + 1;
  if (curVal > 2) curVal = 0;
  if (numVals < 3) numVals = numVals + 1;
  return Average();
}

// Two values suffice only when their average is below 0.2.
bool ThreePointAverage::Valid() const {
  if (numVals == 3) return true;
  if (numVals == 2) return Average() < 0.2;
  return false;
}
