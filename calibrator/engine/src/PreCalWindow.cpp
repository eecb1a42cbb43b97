/*
 * Turns measured and target colours, luminances and differences into display text, and does the
 * arithmetic for showing a white as a mixture of three primaries. The text functions convert XYZ
 * through ColorSpaces and choose a number pattern by range or by a special target code.
 * ScalePrimaries and Levels both lay out one equation row per X, Y and Z and leave the solving to
 * Solve3x3. LevelsFinite and ColumnTop then work on such levels, as a validity test and as a pixel
 * position.
 */
#include "engine/PreCalWindow.h"

#include <algorithm>
#include <cmath>

#include "colour/conversions.h"
#include "EngineSupport.h"
#include "fw/format.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr int64_t kNativeWhite = -1;
constexpr int64_t kVisualLuminance = 0;
constexpr double kLongRange = 20;  // cd/m²: from here on one decimal

constexpr const char* kX = "0.000\\,\\ ";
constexpr const char* kY = "0.000\\ \\x\\y";
constexpr const char* kCurrentKelvin = "####0\\K";
constexpr const char* kTargetKelvin = "#####\\K";
constexpr const char* kDaylight = "\\D00";
constexpr const char* kCurrentShort = "0.000\\ \\c\\d\\/\\m\\^\\2";
constexpr const char* kTargetShort = "0.00\\ \\c\\d\\/\\m\\^\\2";
constexpr const char* kLong = "##0.0\\ \\c\\d\\/\\m\\^\\2";
constexpr const char* kDifference = "#0.00\\ \\D\\a\\b";

std::string Chromaticity(const plugins::XYZColor& c) {
  const Types::xyYColor xy = ColorSpaces::XYZ2xyY(engine_support::Colour(c));
  return fw::FormatLocal(xy.x, kX) + fw::FormatLocal(xy.y, kY);
}

double Kelvin(const plugins::XYZColor& c) {
  return static_cast<double>(ColorSpaces::XYZ2Kelvin(engine_support::Colour(c)));
}

}  // namespace

std::string PreCalWindow::DeltaText(double deltaE) { return fw::Format(deltaE, kDifference); }

std::string PreCalWindow::ChromaticityText(const XYZColor& color) {
  const Types::xyYColor c = ColorSpaces::XYZ2xyY(engine_support::Colour(color));
  return fw::Format(c.x, kX) + fw::Format(c.y, kY);
}

std::string PreCalWindow::KelvinText(const XYZColor& color) {
  return fw::Format(static_cast<double>(ColorSpaces::XYZ2Kelvin(engine_support::Colour(color))), kCurrentKelvin);
}

std::string PreCalWindow::LuminanceText(double luminance) {
  // Exactly 20 already takes the one-decimal pattern, since the comparison is strict.
  return fw::Format(luminance, luminance < kLongRange ? kCurrentShort : kLong);
}

std::string PreCalWindow::TargetColorText(int64_t kelvin, const XYZColor& target) {
  if (kelvin == kNativeWhite) return Vask3_10_Strings::IDS_UncorrectedColor();
  return Chromaticity(target);
}

// The sign of kelvin selects the text: -1 is the uncorrected white, anything lower a daylight
// number stored negated (-65 prints 65 behind a D), a positive value prints as it is, and 0 has
// the temperature computed from the target colour.
std::string PreCalWindow::TargetKelvinText(int64_t kelvin, const XYZColor& target) {
  if (kelvin == kNativeWhite) return Vask3_10_Strings::IDS_UncorrectedColor();
  if (kelvin < kNativeWhite) return fw::FormatLocal(static_cast<double>(-kelvin), kDaylight);
  if (kelvin > 0) return fw::FormatLocal(static_cast<double>(kelvin), kTargetKelvin);
  return fw::FormatLocal(Kelvin(target), kTargetKelvin);
}

std::string PreCalWindow::TargetBrightnessText(int64_t luminanceMode, double luminance) {
  // A negative luminance counts as no target, just like mode 0.
  if (luminanceMode == kVisualLuminance || luminance < 0) return Vask3_10_Strings::IDS_NotApplicable();
  return fw::FormatLocal(luminance, luminance < kLongRange ? kTargetShort : kLong);
}

std::string PreCalWindow::ValueColorText(const XYZColor& current) { return Chromaticity(current); }

std::string PreCalWindow::ValueKelvinText(const XYZColor& current) {
  return fw::FormatLocal(Kelvin(current), kCurrentKelvin);
}

std::string PreCalWindow::ValueBrightnessText(double luminance) {
  return fw::FormatLocal(luminance, luminance < kLongRange ? kCurrentShort : kLong);
}

std::string PreCalWindow::DifferenceText(double difference) { return fw::FormatLocal(difference, kDifference); }

int64_t PreCalWindow::ToleranceResult(double difference) {
  // NaN compares false, so it counts as outside.
  return WithinTolerance(difference) ? 1 : 0;
}

// Gaussian elimination on rows of three coefficients and a right-hand side. It overwrites the rows
// and never swaps them, so the first coefficients and later pivots must not be zero. For 1,1,1,6
// and 1,2,3,14 and 1,4,9,36 the result is 1, 2, 3.
void PreCalWindow::Solve3x3(std::vector<double>& rowX, std::vector<double>& rowY, std::vector<double>& rowZ,
                            std::vector<double>& result) {
  for (std::vector<double>* row : {&rowX, &rowY, &rowZ})
    for (int j = 1; j <= 3; ++j) (*row)[j] /= (*row)[0];
  // Column 0 now counts as 1 in each row and is not stored that way, so the loops start at 1.
  for (std::vector<double>* row : {&rowY, &rowZ})
    for (int j = 1; j <= 3; ++j) (*row)[j] -= rowX[j];
  for (std::vector<double>* row : {&rowY, &rowZ})
    for (int j = 2; j <= 3; ++j) (*row)[j] /= (*row)[1];
  for (int j = 2; j <= 3; ++j) rowZ[j] -= rowY[j];
  // Back substitution: in the example rowZ holds 2/3 and 2, giving 3, then 8 - 2 * 3 = 2, then 6 -
  // 3 - 2 = 1.
  result[2] = rowZ[3] / rowZ[2];
  result[1] = rowY[3] - rowY[2] * result[2];
  result[0] = (rowX[3] - rowX[2] * result[2]) - rowX[1] * result[1];
}

// Scales each primary by one factor across X, Y and Z, which keeps its chromaticity, so that the
// three add up to white.
void PreCalWindow::ScalePrimaries(XYZColor& red, XYZColor& green, XYZColor& blue, const XYZColor& white) {
  std::vector<double> rowX{red.X, green.X, blue.X, white.X};
  std::vector<double> rowY{red.Y, green.Y, blue.Y, white.Y};
  std::vector<double> rowZ{red.Z, green.Z, blue.Z, white.Z};
  std::vector<double> k(3);
  Solve3x3(rowX, rowY, rowZ, k);
  red.X *= k[0];
  green.X *= k[1];
  blue.X *= k[2];
  red.Y *= k[0];
  green.Y *= k[1];
  blue.Y *= k[2];
  red.Z *= k[0];
  green.Z *= k[1];
  blue.Z *= k[2];
}

std::array<double, 3> PreCalWindow::Levels(const XYZColor& red, const XYZColor& green, const XYZColor& blue,
                                           const XYZColor& current) {
  std::vector<double> rowX{red.X, green.X, blue.X, current.X};
  std::vector<double> rowY{red.Y, green.Y, blue.Y, current.Y};
  std::vector<double> rowZ{red.Z, green.Z, blue.Z, current.Z};
  std::vector<double> g(3);
  Solve3x3(rowX, rowY, rowZ, g);
  // Dividing by the mean removes overall brightness and leaves the balance: weights 0.8, 1.0 and
  // 0.6 become 1, 1.25 and 0.75.
  const double mean = (g[0] + g[1] + g[2]) / 3;
  return {g[0] / mean, g[1] / mean, g[2] / mean};
}

bool PreCalWindow::LevelsFinite(const std::array<double, 3>& levels) {
  return std::all_of(levels.begin(), levels.end(), [](double level) { return std::isfinite(level); });
}

// Level 2 is the top of the column area, 1 the middle and 0 the bottom: for height 100 they give
// 0, 50 and 100. The height must not be negative, because std::clamp needs ordered bounds.
int64_t PreCalWindow::ColumnTop(double level, int64_t height) {
  // Clamped in double before the conversion, so that no level gives a value
  // an integer cannot hold.
  const double top = 0.5 + static_cast<double>(height) * (2 - level) / 2;
  return static_cast<int64_t>(std::clamp(top, 0.0, static_cast<double>(height)));
}
