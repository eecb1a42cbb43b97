/*
 * Numeric helpers for display measurements: a gamma fit, a display colour for a chromaticity, a
 * correlated colour temperature and the xy projection. The methods keep no state and do not call
 * one another; the temperature search alone reads the table of isotemperature lines, whose rows
 * must stay in order of rising reciprocal temperature.
 */
#include "colour/math_utils.h"

#include <array>
#include <cmath>

#include "colour/integer.h"
#include "fw/exceptions.h"

namespace {

struct Isotemperature {
  double r;  // reciprocal temperature, 1/MK
  double u, v;  // CIE 1960 UCS point on the Planckian locus
  double t;  // slope of the line
};

// Robertson's 31 isotemperature lines, from infinite temperature (row 0) to
// 1,667 K (row 30).
constexpr std::array<Isotemperature, 31> kRobertson{{
    {0, 0.18006, 0.26352, -0.24341},   {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},  {40, 0.18293, 0.27407, -0.30470},  {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},  {70, 0.18611, 0.28342, -0.37915},  {80, 0.18740, 0.28668, -0.40955},
    {90, 0.18880, 0.28997, -0.44278},  {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471}, {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},  {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.24010, 0.34308, -2.0637},  {325, 0.24792, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.26400, 0.35200, -3.5814},  {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},  {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.31320, 0.35968, -15.628},  {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.770},
    {600, 0.33724, 0.36051, -116.45},
}};

}  // namespace

// Least-squares slope of log(y) against log(x) through the origin, with samples scaled to 0 to 1
// by their own extremes. For {0, 0.25, 1} only the middle one adds to the sums: x = 127/255, y =
// 0.25, gamma about 1.99. If all samples are equal, y is NaN, nothing is summed and the result is
// NaN.
double MathUtils::CalcGamma(const std::vector<double>& samples) const {
  if (samples.empty()) throw fw::OutOfBoundsException("CalcGamma: no samples");
  double lo = samples[0], hi = samples[0];
  for (double s : samples) {
    if (s < lo) lo = s;
    if (s > hi) hi = s;
  }
  const double last = static_cast<double>(samples.size() - 1);
  double num = 0.0, den = 0.0;
  for (size_t j = 0; j < samples.size(); ++j) {
    const double y = (samples[j] - lo) / (hi - lo);
    // The position is cut to a whole 8-bit level, so x is the level a 0 to 255 ramp would show.
    const double x = std::trunc(255.0 * static_cast<double>(j) / last) / 255.0;
    // Keeps log away from 0; a NaN fails the comparison and is skipped too.
    if (y > 0.0001 && x > 0.0001) {
      num += std::log(y) * std::log(x);
      den += std::log(x) * std::log(x);
    }
  }
  return num / den;
}

std::int64_t MathUtils::ColorFromxy(double x, double y) const {
  constexpr double kY = 0.004;
  // xyY to XYZ at a fixed low luminance, which leaves room below 1 for saturated colours;
  // brightness is restored by the scaling below.
  const double X = x * kY / y, Z = (1.0 - x - y) * kY / y;
  double r = 3.2404542 * X - 1.5371385 * kY - 0.4985314 * Z;
  double g = -0.9692660 * X + 1.8760108 * kY + 0.0415560 * Z;
  double b = 0.0556434 * X - 0.2040259 * kY + 1.0572252 * Z;
  // Outside the gamut (and for a y of 0, where nothing is finite) white.
  if (!(r >= 0.0 && r <= 1.0 && g >= 0.0 && g <= 1.0 && b >= 0.0 && b <= 1.0)) r = g = b = 1.0;
  const auto encode = [](double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 0.4166666666666667) - 0.055; };
  r = encode(r);
  g = encode(g);
  b = encode(b);
  // Divides by the largest channel so that it becomes 1. On a tie a later branch divides by one of
  // the equal maxima, which gives the same result.
  if (r > g && r > b) {
    g /= r;
    b /= r;
    r = 1.0;
  } else if (g > b) {
    r /= g;
    b /= g;
    g = 1.0;
  } else {
    r /= b;
    g /= b;
    b = 1.0;
  }
  // Black (all channels 0) divides 0 by 0: it is drawn black.
  const auto channel = [](double c) -> std::int64_t {
    const std::int64_t v = colour::TruncToInt64(255.0 * c);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
  };
  return channel(r) * 65536 + channel(g) * 256 + channel(b);
}

// Robertson's method: finds the two neighbouring lines the point lies between and interpolates the
// reciprocal temperature by distance. For X, Y, Z = 0.95047, 1, 1.08883 the sign changes between
// rows 150 and 175, p is about 0.15 and the result about 6,500 K. Near-black input and points
// between no two lines give 0.
std::int64_t MathUtils::ColorTemperature(const XYZColor& c) const {
  if (c.X < 1e-8 && c.Y < 1e-8 && c.Z < 1e-8) return 0;
  const double d = c.X + 15.0 * c.Y + 3.0 * c.Z;
  const double u = 4.0 * c.X / d, v = 6.0 * c.Y / d;
  double dm = 0.0;
  for (size_t i = 0; i < kRobertson.size(); ++i) {
    const Isotemperature& row = kRobertson[i];
    const double di = (v - row.v) - row.t * (u - row.u);
    if (i > 0 && ((di < 0.0 && dm >= 0.0) || (di >= 0.0 && dm < 0.0))) {
      const Isotemperature& prev = kRobertson[i - 1];
      // Turns the vertical offsets into perpendicular distances; their signs differ, so p stays
      // within 0 to 1.
      const double dn = di / std::sqrt(1.0 + row.t * row.t);
      const double dp = dm / std::sqrt(1.0 + prev.t * prev.t);
      const double p = dp / (dp - dn);
      const double t = 1.0 / ((prev.r + p * (row.r - prev.r)) * 1e-6);
      // An infinite or unrepresentable temperature cannot be found either: a
      // negative kelvin value would reach the report.
      return colour::CheckedTruncToInt64(t).value_or(0);
    }
    dm = di;
  }
  return 0;
}

Types::xyColor MathUtils::XYZToxy(const XYZColor& c) const {
  const double s = c.X + c.Y + c.Z;
  return {c.X / s, c.Y / s};
}
