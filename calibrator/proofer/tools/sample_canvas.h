// The drawing kit of the sample pictures: colours in the working space,
// a canvas addressed in scene units (the picture's height is 1, its width
// the aspect ratio, y downwards), smooth value noise, signed distances of
// simple shapes and their antialiased coverage. Everything is
// deterministic: the same size gives the same pixels on every build.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace sample_pictures {

// A colour as the working space encodes it (Adobe RGB (1998), 0 to 1 per
// channel): untagged samples are read as that space, so these are the
// values the files hold.
struct Colour {
  double r = 0, g = 0, b = 0;
};
inline Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Colour operator-(Colour a, Colour b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Colour operator*(Colour a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline Colour operator*(Colour a, Colour b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Colour Mix(Colour a, Colour b, double t) { return a + (b - a) * t; }
inline Colour Grey(double v) { return {v, v, v}; }
// The colour an sRGB code (0xRRGGBB) names, in the working space.
Colour Srgb(uint32_t hex);
// Hue (0 to 1 around the circle), saturation and value in the working space.
Colour Hsv(double hue, double saturation, double value);
// The working space's luma of a colour, for the black-and-white pictures.
double Luma(Colour c);

inline double Clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }
inline double SmoothStep(double edge0, double edge1, double v) {
  const double t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}
inline double Gauss(double d, double width) { return std::exp(-(d * d) / (2 * width * width)); }

// A smooth curve through knots (t, value) given in rising t (a cubic
// Hermite curve with Catmull-Rom slopes), level beyond the first and last.
struct Knot {
  double t, value;
};
double Through(std::initializer_list<Knot> knots, double t);

// --- noise ---------------------------------------------------------------------------------

// A hash of a lattice point into [0, 1).
double Hash(int64_t x, int64_t y, uint32_t seed);
// Smooth value noise in [0, 1] with features one unit apart.
double Noise(double x, double y, uint32_t seed);
// Octaves of noise, each twice as fine and half as strong; in [0, 1].
double Fbm(double x, double y, int octaves, uint32_t seed);

// --- shapes --------------------------------------------------------------------------------

// Signed distances in scene units, negative inside.
inline double CircleDistance(double x, double y, double cx, double cy, double r) {
  return std::hypot(x - cx, y - cy) - r;
}
inline double EllipseDistance(double x, double y, double cx, double cy, double rx, double ry) {
  return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry);
}
// A box of half sizes (hx, hy) about its centre, its corners rounded by r.
double BoxDistance(double x, double y, double cx, double cy, double hx, double hy, double r = 0);
// A stroke of half width w along the segment from (ax, ay) to (bx, by).
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by, double w);
// A stroke of half width w along a quadratic curve through its control
// point (sampled finely enough for strokes of a few pixels).
double CurveDistance(double x, double y, double ax, double ay, double cx, double cy, double bx, double by, double w);

// --- the canvas ----------------------------------------------------------------------------

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  double Aspect() const { return static_cast<double>(width_) / height_; }
  // One pixel in scene units.
  double Pixel() const { return 1.0 / height_; }
  // The coverage of a shape at a point from its signed distance: 1 inside,
  // 0 outside, a ramp one pixel wide along its edge.
  double Cover(double distance) const { return Clamp01(0.5 - distance * height_); }

  // Sets every pixel to shade(x, y).
  template <class Shade>
  void Fill(Shade&& shade) {
    for (int j = 0; j < height_; ++j)
      for (int i = 0; i < width_; ++i) pixels_[Index(i, j)] = shade(X(i), Y(j));
  }
  // Lays ink(x, y) over the pixels of the scene box [x0, x1] × [y0, y1];
  // ink returns its colour through `colour` and its coverage (0 to 1).
  template <class Ink>
  void Paint(double x0, double y0, double x1, double y1, Ink&& ink) {
    const int i0 = std::max(0, static_cast<int>(std::floor(x0 * height_)));
    const int i1 = std::min(width_, static_cast<int>(std::ceil(x1 * height_)) + 1);
    const int j0 = std::max(0, static_cast<int>(std::floor(y0 * height_)));
    const int j1 = std::min(height_, static_cast<int>(std::ceil(y1 * height_)) + 1);
    for (int j = j0; j < j1; ++j)
      for (int i = i0; i < i1; ++i) {
        Colour& under = pixels_[Index(i, j)];
        Colour colour = under;
        const double alpha = ink(X(i), Y(j), colour);
        if (alpha > 0) under = Mix(under, colour, std::min(1.0, alpha));
      }
  }
  // Lays shade(x, y) over the pixels inside the shape of signed distance
  // distance(x, y), within the scene box [x0, x1] × [y0, y1] that holds it.
  template <class Distance, class Shade>
  void PaintShape(double x0, double y0, double x1, double y1, Distance&& distance, Shade&& shade) {
    Paint(x0, y0, x1, y1, [&](double x, double y, Colour& c) {
      const double a = Cover(distance(x, y));
      if (a > 0) c = shade(x, y);
      return a;
    });
  }
  // The same for the box [x0, x1] × [y0, y1] itself, corners rounded by r.
  template <class Shade>
  void PaintBox(double x0, double y0, double x1, double y1, Shade&& shade, double r = 0) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    PaintShape(
        x0, y0, x1, y1, [&](double x, double y) { return BoxDistance(x, y, cx, cy, hx, hy, r); }, shade);
  }
  // Multiplies the pixels of the box by factor(x, y) (shadows, vignettes).
  template <class Factor>
  void Darken(double x0, double y0, double x1, double y1, Factor&& factor) {
    Paint(x0, y0, x1, y1, [&](double x, double y, Colour& c) {
      c = c * factor(x, y);
      return 1.0;
    });
  }
  // f(x) at the middle of every column: outlines that depend on x alone
  // (ridges, skylines) are worked out once per column, then looked up.
  template <class F>
  std::vector<double> Columns(F&& f) const {
    std::vector<double> values(static_cast<size_t>(width_));
    for (int i = 0; i < width_; ++i) values[static_cast<size_t>(i)] = f(X(i));
    return values;
  }
  size_t Column(double x) const {
    return static_cast<size_t>(std::min(width_ - 1, std::max(0, static_cast<int>(std::floor(x * height_)))));
  }
  const Colour& At(int i, int j) const { return pixels_[Index(i, j)]; }
  // Replaces every colour by its luma.
  void MakeGrey();
  // The pixels as 8-bit RGB, row by row.
  std::vector<uint8_t> Rgb8() const;

 private:
  size_t Index(int i, int j) const { return static_cast<size_t>(j) * width_ + i; }
  double X(int i) const { return (i + 0.5) / height_; }
  double Y(int j) const { return (j + 0.5) / height_; }

  int width_, height_;
  std::vector<Colour> pixels_;
};

// A lit surface: the cosine of the angle between a surface normal and the
// light, both unit vectors.
struct Vec3 {
  double x, y, z;
};
inline Vec3 Normalised(Vec3 v) {
  const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / n, v.y / n, v.z / n};
}
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The highlight of a glossy surface lit from `light` and seen from the front.
inline double Specular(Vec3 normal, Vec3 light, double exponent) {
  const Vec3 half = Normalised({light.x, light.y, light.z + 1});
  return std::pow(std::max(0.0, Dot(normal, half)), exponent);
}
// The normal of a sphere (or an ellipsoid, in its own units) at (u, v)
// within its outline (u² + v² ≤ 1), facing the viewer.
inline Vec3 SphereNormal(double u, double v) { return {u, v, std::sqrt(std::max(0.0, 1 - u * u - v * v))}; }

}  // namespace sample_pictures
