#include "gamut_walk.h"

#include <algorithm>
#include <cmath>

#include "colour/integer.h"
#include "colour/message.h"

namespace ColorSpaces::detail {
namespace {

constexpr double kGridStep = 0.001;
// Beyond this a coordinate is no chromaticity of a real reading; it would
// also make the grid walk unbounded.
constexpr double kCoordinateLimit = 4.0;

// Inside or on an edge of a counter-clockwise triangle.
bool Inside(const Triangle& p, Point q) {
  double e1 = (p[1].a - q.a) * (p[2].b - q.b) - (p[2].a - q.a) * (p[1].b - q.b);
  if (e1 < 0.0) return false;
  double e2 = (q.a - p[0].a) * (p[2].b - p[0].b) - (p[2].a - p[0].a) * (q.b - p[0].b);
  if (e2 < 0.0) return false;
  double e3 = (p[1].a - p[0].a) * (q.b - p[0].b) - (q.a - p[0].a) * (p[1].b - p[0].b);
  return !(e3 < 0.0);
}

bool IsTriangle(const Triangle& m) {
  for (const Point& p : m)
    if (!std::isfinite(p.a) || !std::isfinite(p.b) || std::fabs(p.a) > kCoordinateLimit ||
        std::fabs(p.b) > kCoordinateLimit)
      return false;
  double area = (m[1].a - m[0].a) * (m[2].b - m[0].b) - (m[2].a - m[0].a) * (m[1].b - m[0].b);
  return area != 0.0;
}

}  // namespace

std::int64_t Coverage(const Triangle& r, const Triangle& m) {
  if (!IsTriangle(m)) return 0;
  double aMin = r[0].a, aMax = r[0].a, bMin = r[0].b, bMax = r[0].b;
  for (const Triangle* t : {&r, &m})
    for (const Point& p : *t) {
      aMin = std::min(aMin, p.a);
      aMax = std::max(aMax, p.a);
      bMin = std::min(bMin, p.b);
      bMax = std::max(bMax, p.b);
    }
  std::int64_t reference = 0;
  std::int64_t covered = 0;
  // Both coordinates advance by repeated addition from the box's least
  // corner; both upper bounds are inclusive.
  for (double a = aMin; a <= aMax; a += kGridStep)
    for (double b = bMin; b <= bMax; b += kGridStep) {
      Point q{a, b};
      if (Inside(r, q)) {
        ++reference;
        if (Inside(m, q)) ++covered;
      }
    }
  if (reference == 0) return 0;
  return colour::RoundToInt64(static_cast<double>(covered) / static_cast<double>(reference) * 100.0);
}

std::int64_t UnknownReference() {
  colour::ShowMessage("ColorSpaces.PercentOfColorspace unknown");
  return 0;
}

}  // namespace ColorSpaces::detail
