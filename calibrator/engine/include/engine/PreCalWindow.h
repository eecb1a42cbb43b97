// What the pre-calibration task hands to its window, on top of the
// operations every measuring window offers: the target white, the current
// white with its difference from the target, and the primaries from which
// the window solves the RGB gains it draws as bars. The classic and the
// newer pre-calibration windows implement it, and so does the headless host.
//
// The texts the headless host shows for these values are made here, once,
// and so is the gain solve both windows draw: the primaries rescaled to a
// white, the 3 x 3 solve of the current white over them and each channel's
// gain relative to the mean of the three.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

  // --- the texts the windows show, in the user's notation (decimal mark) ---------------------
  // kelvin: -1 the display's native white ("Do Not Adjust"), -n the daylight
  // white Dn, 0 a white given as XYZ, else a colour temperature.
  static std::string TargetColorText(int64_t kelvin, const XYZColor& target);
  static std::string TargetKelvinText(int64_t kelvin, const XYZColor& target);
  // luminanceMode: the display's (0 visual: "na"); a luminance below 0 is
  // none ("na"); two decimals below 20 cd/m².
  static std::string TargetBrightnessText(int64_t luminanceMode, double luminance);
  static std::string ValueColorText(const XYZColor& current);
  static std::string ValueKelvinText(const XYZColor& current);
  // Three decimals below 20 cd/m², one from 20 (and for a luminance that is
  // no number).
  static std::string ValueBrightnessText(double luminance);
  static std::string DifferenceText(double difference);
  // 1 within the tolerance, 0 outside (also for a difference that is no number).
  static int64_t ToleranceResult(double difference);

  // --- the gain solve -----------------------------------------------------------------------
  // Gaussian elimination of the augmented rows (a, b, c | d) without row
  // exchange or any test of the pivots: every row is divided by its first
  // coefficient, then the second and third rows by their second. Elements
  // 1 ... 3 of the rows are overwritten; the solution goes to
  // result[0 ... 2], which must hold three elements. A zero pivot gives
  // infinite or NaN results, reported as such.
  static void Solve3x3(std::vector<double>& rowX, std::vector<double>& rowY, std::vector<double>& rowZ,
                       std::vector<double>& result);
  // Rescales the three primaries in place (each by its own factor, so their
  // chromaticities stay) so that they add up to `white`.
  static void ScalePrimaries(XYZColor& red, XYZColor& green, XYZColor& blue, const XYZColor& white);
  // With the primaries already scaled to the target white: the gains that
  // make up `current` from them, each divided by the mean of the three. 1, 1,
  // 1 is a white of the target's chromaticity, whatever its brightness.
  static std::array<double, 3> Levels(const XYZColor& red, const XYZColor& green, const XYZColor& blue,
                                      const XYZColor& current);
  // False when a level is infinite or NaN: degenerate
  // readings, whose columns are not drawn.
  static bool LevelsFinite(const std::array<double, 3>& levels);
  // The top row of a level's column on a graphic `height` rows high: level 1
  // at the middle, 2 at the top, 0 at the bottom, kept within 0 ... height
  // (the level must be finite).
  static int64_t ColumnTop(double level, int64_t height);
};
