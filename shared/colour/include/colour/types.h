// Colour records shared by the colour maths: plain values without operations.
#pragma once

// Tristimulus values; a colorimeter reading carries its luminance Y in cd/m².
// The calibration library registers the same three Doubles as its XYZColor
// structure.
struct XYZColor {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
};

namespace Types {

// CIE 1931 chromaticity.
struct xyColor {
  double x = 0.0;
  double y = 0.0;
};

// Chromaticity with the luminance, in the unit of the XYZ it came from.
struct xyYColor {
  double x = 0.0;
  double y = 0.0;
  double Y = 0.0;
};

// A point of a u′v′ plane (see ColorSpaces::xy2uv and ColorSpaces::XYZ2uv).
struct uvColor {
  double u = 0.0;
  double v = 0.0;
};

// CIE L*a*b* against a given white.
struct LabColor {
  double L = 0.0;
  double a = 0.0;
  double b = 0.0;
};

// CIE L*u*v* against a given white.
struct LuvColor {
  double L = 0.0;
  double u = 0.0;
  double v = 0.0;
};

}  // namespace Types

namespace LCMS {

struct cmsCIEXYZ {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
};

struct cmsCIExyY {
  double x = 0.0;
  double y = 0.0;
  double Y = 0.0;
};

struct cmsCIExyYTRIPLE {
  cmsCIExyY Red;
  cmsCIExyY Green;
  cmsCIExyY Blue;
};

}  // namespace LCMS
