/*
 * Measures colour difference as the straight-line distance in L*a*b*, after taking both xyY
 * colours to Lab against the same white.
 */
#include <cmath>
#include <exception>

#include "colour/conversions.h"
#include "colour/difference.h"
#include "colour/message.h"
#include "lab_distance.h"

namespace ColorSpaces {

namespace detail {
double LabDistance(const Types::LabColor& p, const Types::LabColor& q) {
  double dL = p.L - q.L;
  double da = p.a - q.a;
  double db = p.b - q.b;
  return std::pow(std::pow(dL, 2.0) + std::pow(da, 2.0) + std::pow(db, 2.0), 0.5);
}
}  // namespace detail

// Lets an exception reach the caller, unlike the overload below.
double CalculateDeltaE(double x1, double y1, double Y1, double x2, double y2, double Y2,
                       double whiteX, double whiteY, double whiteZ) {
  XYZColor white{whiteX, whiteY, whiteZ};
  return detail::LabDistance(xyY2Lab({x1, y1, Y1}, white), xyY2Lab({x2, y2, Y2}, white));
}

double CalculateDeltaE(Types::xyYColor first, Types::xyYColor second, const XYZColor& white) {
  try {
    return detail::LabDistance(xyY2Lab(first, white), xyY2Lab(second, white));
  } catch (const std::exception& e) {
    try {
      colour::ShowMessage(e.what());
    } catch (...) {
    }
  } catch (...) {
    try {
      colour::ShowMessage("unknown exception");
    } catch (...) {
    }
  }
  // A distance is never negative, so −1 marks a failure. The inner try blocks keep an error in the
  // message box itself from escaping.
  return -1.0;
}

}  // namespace ColorSpaces
