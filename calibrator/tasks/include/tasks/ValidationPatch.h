// One patch of a check-calibration evaluation: its RGB values, its
// reference and measured colours and their CIEDE2000 difference.
#pragma once

#include <cstdint>
#include <string>

struct ValidationPatch {
  // A patch of 0, 0, 0 (a grey).
  ValidationPatch() = default;
  // The patch's RGB values; IsGray when all three are equal; every colour
  // and the difference 0.
  ValidationPatch(int64_t red, int64_t green, int64_t blue);

  int64_t Red = 0, Green = 0, Blue = 0;
  bool IsGray = true;
  std::string PatchName;
  double RefL = 0, Refa = 0, Refb = 0;     // reference L*a*b*
  double MeasX = 0, MeasY = 0, MeasZ = 0;  // measured XYZ
  double MeasL = 0, Measa = 0, Measb = 0;  // measured L*a*b*
  double DeltaE00 = 0;
};
