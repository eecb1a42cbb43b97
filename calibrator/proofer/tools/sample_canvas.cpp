/*
 * Turns colour codes into working-space colours and supplies the noise, curves and signed
 * distances that scene painters evaluate pixel by pixel. An sRGB code goes through a decoding
 * table, one matrix in linear light and an encoding table; HSV colours are built directly on
 * encoded values. The distances feed Canvas::Cover, which makes them pixel coverage. The matrix
 * and both tables are function-local statics, built on first use and constant afterwards, so no
 * set-up call is needed. Canvas stores doubles, and rounding to bytes waits until Rgb8.
 */
#include "sample_canvas.h"

#include <array>

namespace sample_pictures {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
  return m;
}

Matrix Inverse(const Matrix& m) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Matrix inv{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The cyclic indices give each cofactor its sign without a separate factor, and taking rows
      // from j and columns from i transposes the result. For i = 0, j = 1 this is m[2][1] *
      // m[0][2] - m[2][2] * m[0][1], already the negated minor.
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      inv[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
    }
  return inv;
}

// Linear RGB to XYZ for primaries given by their chromaticities, under D65
// (both spaces share that white, so no adaptation is needed between them).
Matrix RgbToXyz(double rx, double ry, double gx, double gy, double bx, double by) {
  const double wx = 0.3127, wy = 0.3290;
  const Matrix primaries = {
      {{rx / ry, gx / gy, bx / by}, {1, 1, 1}, {(1 - rx - ry) / ry, (1 - gx - gy) / gy, (1 - bx - by) / by}}};
  const Matrix inverse = Inverse(primaries);
  const double white[3] = {wx / wy, 1, (1 - wx - wy) / wy};
  Matrix m = primaries;
  for (int c = 0; c < 3; ++c) {
    // Scales each primary so that the three columns add up to the white point: RGB (1, 1, 1) then
    // maps exactly to D65.
    const double s = inverse[c][0] * white[0] + inverse[c][1] * white[1] + inverse[c][2] * white[2];
    for (int r = 0; r < 3; ++r) m[r][c] *= s;
  }
  return m;
}

const Matrix& SrgbToWorkingSpace() {
  // Read right to left: linear sRGB to XYZ, then XYZ to the linear working space. Only green
  // differs between the two sets of primaries, and the shared white keeps neutral greys neutral.
  static const Matrix m =
      Multiply(Inverse(RgbToXyz(0.64, 0.33, 0.21, 0.71, 0.15, 0.06)), RgbToXyz(0.64, 0.33, 0.30, 0.60, 0.15, 0.06));
  return m;
}

// The scenes name their colours per pixel, so both curves are tables.
double SrgbToLinear(uint32_t code) {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double v = i / 255.0;
      t[static_cast<size_t>(i)] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  // The mask keeps the low byte, which lets Srgb pass the shifted code without isolating each
  // channel.
  return table[code & 0xFF];
}

// The working space's tone curve, a pure power of 563 / 256, interpolated
// in a table fine enough for 16-bit precision.
double EncodeWorkingSpace(double v) {
  constexpr int kSteps = 1 << 16;
  static const std::vector<double> table = [] {
    std::vector<double> t(kSteps + 1);
    for (int i = 0; i <= kSteps; ++i)
      t[static_cast<size_t>(i)] = std::pow(static_cast<double>(i) / kSteps, 256.0 / 563.0);
    return t;
  }();
  const double at = Clamp01(v) * kSteps;
  // The index stops one short of the end so that table[i + 1] exists. At v = 1, at is 65536 and i
  // is 65535, and the weight of 1 lands on the last entry.
  const size_t i = std::min(static_cast<size_t>(at), static_cast<size_t>(kSteps - 1));
  return table[i] + (table[i + 1] - table[i]) * (at - static_cast<double>(i));
}

uint8_t To8(double v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); }

}  // namespace

Colour Srgb(uint32_t hex) {
  const double in[3] = {SrgbToLinear(hex >> 16), SrgbToLinear(hex >> 8), SrgbToLinear(hex)};
  const Matrix& m = SrgbToWorkingSpace();
  double out[3];
  for (int r = 0; r < 3; ++r) out[r] = EncodeWorkingSpace(m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2]);
  return {out[0], out[1], out[2]};
}

Colour Hsv(double hue, double saturation, double value) {
  // Subtracting the floor wraps any hue into one turn: -0.25 becomes 0.75, so h is 4.5, sector 4
  // and f 0.5. A tiny negative hue can round up to a full turn, h = 6, which the remainder sends
  // back to sector 0.
  const double h = (hue - std::floor(hue)) * 6;
  const int sector = static_cast<int>(h) % 6;
  const double f = h - std::floor(h);
  const double p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
  switch (sector) {
    case 0:
      return {value, t, p};
    case 1:
      return {q, value, p};
    case 2:
      return {p, value, t};
    case 3:
      return {p, q, value};
    case 4:
      return {t, p, value};
    default:
      return {value, p, q};
  }
}

// The weights add up to 1, so a grey keeps its value. They are applied to the encoded channels,
// not to linear light.
double Luma(Colour c) { return 0.2974 * c.r + 0.6273 * c.g + 0.0753 * c.b; }

double Through(std::initializer_list<Knot> knots, double t) {
  const Knot* k = knots.begin();
  const size_t n = knots.size();
  if (t <= k[0].t) return k[0].value;
  if (t >= k[n - 1].t) return k[n - 1].value;
  // The two returns above keep t strictly between the first and last knots, so this search ends
  // before running past the array. They also settle a single knot; at least one is required.
  size_t i = 0;
  while (t > k[i + 1].t) ++i;
  // Slope through the neighbours on both sides, one-sided at the ends. Knots (0, 0), (1, 2), (4,
  // 2) give 2 / 4 = 0.5 at the middle one. The result is per unit of t, hence the factor h where
  // it is used.
  auto slope = [&](size_t j) {
    const size_t a = j == 0 ? 0 : j - 1, b = std::min(n - 1, j + 1);
    return (k[b].value - k[a].value) / (k[b].t - k[a].t);
  };
  const double h = k[i + 1].t - k[i].t, s = (t - k[i].t) / h;
  const double s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * k[i].value + (s3 - 2 * s2 + s) * h * slope(i) + (-2 * s3 + 3 * s2) * k[i + 1].value +
         (s3 - s2) * h * slope(i + 1);
}

double Hash(int64_t x, int64_t y, uint32_t seed) {
  // The + 1 keeps seed 0 from leaving the lattice point (0, 0) at a hash of 0. Negative
  // coordinates wrap as unsigned values, which is well defined.
  uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
               (static_cast<uint64_t>(seed) + 1) * 0x165667B19E3779F9ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so the largest
  // result stays just below 1.
  return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

double Noise(double x, double y, uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
  double u = x - fx, v = y - fy;
  // This easing has zero slope at 0 and 1, so neighbouring cells meet without a visible crease.
  u = u * u * (3 - 2 * u);
  v = v * v * (3 - 2 * v);
  const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  const double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

double Fbm(double x, double y, int octaves, uint32_t seed) {
  double sum = 0, amplitude = 0.5, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * Noise(x, y, seed + static_cast<uint32_t>(o) * 7919u);
    total += amplitude;
    x = x * 2.03 + 17.1;
    y = y * 2.03 + 5.3;
    amplitude *= 0.5;
  }
  // Dividing by the summed amplitudes keeps the range of Noise: three octaves weigh 0.5 + 0.25 +
  // 0.125 = 0.875. At least one octave is needed, or this is 0 / 0.
  return sum / total;
}

double BoxDistance(double x, double y, double cx, double cy, double hx, double hy, double r) {
  // Measures against a box shrunk by r, then subtracts r to grow it back with round corners. With
  // hx = 0.2 and r = 0.05, a point 0.2 right of the centre has dx = 0.05 and ends at distance 0,
  // on the edge.
  const double dx = std::abs(x - cx) - (hx - r), dy = std::abs(y - cy) - (hy - r);
  const double outside = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
  return outside + std::min(std::max(dx, dy), 0.0) - r;
}

double SegmentDistance(double x, double y, double ax, double ay, double bx, double by, double w) {
  const double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  // Clamping the projection to the segment gives the stroke round ends. If both ends coincide, 0 /
  // 0 is NaN, which Clamp01 turns into 0 through its argument order, leaving a disc of radius w.
  const double t = Clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
  return std::hypot(px - dx * t, py - dy * t) - w;
}

double CurveDistance(double x, double y, double ax, double ay, double cx, double cy, double bx, double by, double w) {
  constexpr int kPieces = 24;
  double best = 1e9, px = ax, py = ay;
  for (int k = 1; k <= kPieces; ++k) {
    const double t = static_cast<double>(k) / kPieces, s = 1 - t;
    const double qx = s * s * ax + 2 * s * t * cx + t * t * bx, qy = s * s * ay + 2 * s * t * cy + t * t * by;
    // The smallest distance to any piece is the union of the strokes, and their round ends close
    // the joints between pieces.
    best = std::min(best, SegmentDistance(x, y, px, py, qx, qy, w));
    px = qx;
    py = qy;
  }
  return best;
}

void Canvas::MakeGrey() {
  for (Colour& c : pixels_) c = Grey(Luma(c));
}

std::vector<uint8_t> Canvas::Rgb8() const {
  std::vector<uint8_t> out(pixels_.size() * 3);
  for (size_t k = 0; k < pixels_.size(); ++k) {
    out[3 * k] = To8(pixels_[k].r);
    out[3 * k + 1] = To8(pixels_[k].g);
    out[3 * k + 2] = To8(pixels_[k].b);
  }
  return out;
}

}  // namespace sample_pictures
