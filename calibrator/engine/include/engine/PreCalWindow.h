// What the pre-calibration task hands to its window, on top of the
// operations every measuring window offers: the target white, the current
// white with its difference from the target, and the primaries from which
// the window solves the RGB gains it draws as bars. The classic and the
// newer pre-calibration windows implement it, and so does the headless host.
//
// The texts the windows show for these values are made here, once.
#pragma once

#include <cstdint>
#include <string>

#include "globals/PluginClasses.h"

class PreCalWindow {
 public:
  using XYZColor = plugins::XYZColor;

  virtual ~PreCalWindow() = default;

  // Switches the window into its adjusting state (Update shown); with
  // continuous measuring on, the window starts measuring.
  virtual void ShowUpdateButton() = 0;
  // The target column: colour temperature in K, white (Y = 1) and white
  // luminance in cd/m².
  virtual void DisplayTarget(int64_t kelvin, const XYZColor& white, double luminance) = 0;
  // The colour difference of the current white from the target.
  virtual void DisplayDelta(double deltaE) = 0;
  // The current column: chromaticity, colour temperature and luminance.
  virtual void DisplayCurrentReading(const XYZColor& white) = 0;
  // The values of the gain solve and the target graphic.
  virtual void SetPhosphors(const XYZColor& red, const XYZColor& green, const XYZColor& blue) = 0;
  virtual void SetTargetWhite(const XYZColor& white) = 0;
  virtual void SetCurrentWhite(const XYZColor& white) = 0;
  virtual void SetWithinTolerance(double deltaE) = 0;
  // Redraws the target graphic (the bars) later.
  virtual void RefreshTargetGraphic() = 0;

  // The white counts as on target below this difference.
  static constexpr double kTolerance = 0.25;
  static bool WithinTolerance(double deltaE) { return deltaE < kTolerance; }

  // "0.12 Dab".
  static std::string DeltaText(double deltaE);
  // "0.313, 0.329 xy"; an all-zero colour gives "0.000, 0.000 xy".
  static std::string ChromaticityText(const XYZColor& color);
  // "6504K".
  static std::string KelvinText(const XYZColor& color);
  // "12.345 cd/m^2" below 20 cd/m², "160.0 cd/m^2" from 20.
  static std::string LuminanceText(double luminance);
};
