// Two small colour value classes the soft-proof canvas holds: a colour as
// hue, saturation and lightness, made from an 8-bit RGB colour, and an
// L*a*b* triple. Plain values; main thread.
#pragma once

#include "fw/color.h"

class HSLColor {
 public:
  // Hue in degrees (0 ≤ H < 360, 0 for greys), lightness and saturation in
  // per cent (saturation 0 for greys).
  float H = 0.0f;
  float L = 0.0f;
  float S = 0.0f;

  HSLColor() = default;
  HSLColor(float hue, float saturation, float lightness) { Assign(hue, saturation, lightness); }
  void Assign(float hue, float saturation, float lightness);
  void ConvertFromRGBColor(fw::Color colour);
  // The largest (smallest) of the three; on a tie of the first two, the
  // second's value.
  static double fMax(const double& x, const double& y, const double& z);
  static double fMin(const double& x, const double& y, const double& z);
};

class LabColor2 {
 public:
  float a = 0.0f;
  float b = 0.0f;
  float L = 0.0f;

  LabColor2() = default;
  LabColor2(float lightness, float aStar, float bStar) { Assign(lightness, aStar, bStar); }
  void Assign(float lightness, float aStar, float bStar);
};
