/*
 * Reads a display's target and calibrated white and grey, normalises all four and reduces each
 * pair to one delta E.
 */
#include "CheckDeltas.h"

#include "colour/conversions.h"
#include "colour/difference.h"

namespace {

// Works on a copy because XYZNormalize changes its argument in place; afterwards X and Y serve as
// the chromaticity x and y.
XYZColor Normalised(const plugins::XYZColor& c) {
  XYZColor colour{c.X, c.Y, c.Z};
  ColorSpaces::XYZNormalize(colour);
  return colour;
}

}  // namespace

CheckDeltas ComputeCheckDeltas(const plugins::Lumtra& display) {
  plugins::XYZColor targetWhiteRead, calWhiteRead, targetGreyRead, calGreyRead;
  display.GetTargetWhitePoint(targetWhiteRead);
  display.GetCorrectedWhite(calWhiteRead);
  CheckDeltas d;
  d.greyNeutral = display.GetTargetGray(targetGreyRead);
  display.GetCorrectedGray(calGreyRead);
  const XYZColor targetWhite = Normalised(targetWhiteRead), calWhite = Normalised(calWhiteRead);
  const XYZColor targetGrey = Normalised(targetGreyRead), calGrey = Normalised(calGreyRead);
  XYZColor d50;
  ColorSpaces::cmsD50_XYZ(d50);
  // The luminance comes from the raw reading, since Y of the normalised colour now holds the
  // chromaticity y.
  d.white = ColorSpaces::CalculateDeltaE(Types::xyYColor{targetWhite.X, targetWhite.Y, calWhiteRead.Y},
                                         Types::xyYColor{calWhite.X, calWhite.Y, calWhiteRead.Y}, d50);
  d.grey = ColorSpaces::CalculateDeltaE(Types::xyYColor{targetGrey.X, targetGrey.Y, 1.0},
                                        Types::xyYColor{calGrey.X, calGrey.Y, 1.0}, d50);
  return d;
}
