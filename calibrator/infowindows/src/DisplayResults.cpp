/*
 * Reads a display's calibrated colours, luminance, gamma and target temperature in one go, then
 * formats them as eight caption and value rows. Each value has its own test for being present, so
 * one missing reading puts "-" in its own row and leaves the others filled.
 */
#include "infowindows/DisplayResults.h"

#include <cmath>

#include "fw/format.h"
#include "mainwindow/TavrelUI_Strings.h"

namespace S = TavrelUI::Strings::Overview::Information;

namespace {

constexpr const char* kNone = "-";

// A sum above zero also makes the divisions by that sum possible.
bool Measured(const plugins::XYZColor& c) { return c.X + c.Y + c.Z > 0; }

std::string Chromaticity(const plugins::XYZColor& c) {
  if (!Measured(c)) return kNone;
  const double sum = c.X + c.Y + c.Z;
  return fw::Format(c.X / sum, "0.0000") + ", " + fw::Format(c.Y / sum, "0.0000");
}

// McCamy's approximation of the correlated colour temperature, good to a
// few kelvin near the daylight locus, where displays are calibrated.
double ColourTemperature(const plugins::XYZColor& c) {
  // For X 95.047, Y 100, Z 108.883, x is 0.3127 and y 0.3290, n is about 0.1346 and the result
  // about 6503; against a target of 6500 the row shows "+3 K".
  const double sum = c.X + c.Y + c.Z;
  const double n = (c.X / sum - 0.3320) / (0.1858 - c.Y / sum);
  return 449 * n * n * n + 3525 * n * n + 6823.3 * n + 5520.33;
}

}  // namespace

std::vector<DisplayResultRow> DisplayResults(const plugins::Lumtra& display) {
  plugins::XYZColor white, black, red, green, blue;
  // A nil display skips the reads, and these zeros then become "-" below.
  double luminance = 0, gamma = 0, fit = 0;
  int64_t target = 0;
  if (!display.IsNil()) {
    display.GetCorrectedWhite(white);
    display.GetCorrectedBlack(black);
    display.GetCorrectedRed(red);
    display.GetCorrectedGreen(green);
    display.GetCorrectedBlue(blue);
    luminance = display.GetCorrectedWhiteLuminance();
    display.GammaCalibrated(gamma, fit);
    target = display.GetTargetKelvin();
  }
  std::string difference = kNone;
  if (Measured(white) && target > 0) {
    difference = fw::Format(ColourTemperature(white) - static_cast<double>(target), "+0") + " K";
  }
  return {
      {S::BrightnessHeader(), luminance > 0 ? fw::Format(luminance, "0.0") + " cd/m\u00b2" : kNone},
      {S::BlackText(), Measured(black) ? fw::Format(black.Y, "0.00") + " cd/m\u00b2" : kNone},
      {S::WhitePoint(), Chromaticity(white)},
      {S::RedText(), Chromaticity(red)},
      {S::GreenText(), Chromaticity(green)},
      {S::BlueText(), Chromaticity(blue)},
      {S::TargetText(), difference},
      {S::Gamma(), gamma > 0 ? fw::Format(gamma, "0.00") : kNone},
  };
}
