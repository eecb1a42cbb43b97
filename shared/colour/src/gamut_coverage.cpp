/*
 * Tells what share of a reference gamut a measured set of primaries covers, as a rounded
 * percentage. The two entry points differ only in the plane they compare in, u′v′ or xy: each
 * hands Percent the table's element type and a conversion from XYZ. Percent looks up the table,
 * projects both triangles into that plane and passes them to Coverage, which counts grid points
 * instead of clipping polygons. An unknown index shows a message and gives 0.
 */
#include "colour/gamut_coverage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "colour/conversions.h"
#include "colour/integer.h"
#include "colour/message.h"
#include "colour/reference_spaces.h"

namespace ColorSpaces {
namespace {

constexpr double kGridStep = 0.001;
// Beyond this a coordinate is no chromaticity of a real reading; it would
// also make the grid walk unbounded.
constexpr double kCoordinateLimit = 4.0;

struct Point {
  double a, b;
};
using Triangle = Point[3];

// Inside or on an edge of a counter-clockwise triangle.
bool Inside(const Triangle& p, Point q) {
  // Each e is twice the signed area of q with one edge, negative when q lies to the right of it.
  // For (0,0), (1,0), (0,1) and q = (0.25, 0.25) they are 0.5, 0.25 and 0.25, so q is inside.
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
  // Twice the signed area: exactly 0 when the points are collinear or coincide.
  double area = (m[1].a - m[0].a) * (m[2].b - m[0].b) - (m[2].a - m[0].a) * (m[1].b - m[0].b);
  return area != 0.0;
}

std::int64_t Coverage(const Triangle& r, const Triangle& m) {
  // Must come before the box is built: the coordinate limit keeps the measured points from
  // stretching it past 8 units, about 8,000 steps, per axis.
  if (!IsTriangle(m)) return 0;
  double aMin = r[0].a, aMax = r[0].a, bMin = r[0].b, bMax = r[0].b;
  for (const Triangle* t : {&r, &m})
    for (const Point& p : *t) {
      aMin = std::min(aMin, p.a);
      aMax = std::max(aMax, p.a);
      bMin = std::min(bMin, p.b);
      bMax = std::max(bMax, p.b);
    }
  // Points outside the reference count for neither total, so a measured gamut larger than the
  // reference still gives at most 100. With 900 of 1,200 reference points covered the result is
  // 75.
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

template <class T>
using TableFn = void (*)(std::vector<T>&);

template <class T>
TableFn<T> Reference(std::int64_t index);

template <>
TableFn<Types::xyYColor> Reference(std::int64_t index) {
  static constexpr TableFn<Types::xyYColor> kTables[] = {
      GetColorspaceAdobeRGB_xyY, GetColorspaceSRGB_xyY,    GetColorspaceNTSC_xyY,
      GetColorspaceP3_xyY,       GetColorspaceRec2020_xyY, GetColorspaceACESAP1_xyY,
      GetColorspaceACESAP0_xyY,  GetColorspaceDavinci_xyY};
  // The index is 1-based: 2 picks kTables[1], sRGB. The order must match the table for the other
  // plane.
  return index >= 1 && index <= 8 ? kTables[index - 1] : nullptr;
}

template <>
TableFn<Types::uvColor> Reference(std::int64_t index) {
  static constexpr TableFn<Types::uvColor> kTables[] = {
      GetColorspaceAdobeRGB_uv, GetColorspaceSRGB_uv,    GetColorspaceNTSC_uv,
      GetColorspaceP3_uv,       GetColorspaceRec2020_uv, GetColorspaceACESAP1_uv,
      GetColorspaceACESAP0_uv,  GetColorspaceDavinci_uv};
  return index >= 1 && index <= 8 ? kTables[index - 1] : nullptr;
}

Point InPlane(const Types::xyYColor& c) { return {c.x, c.y}; }
Point InPlane(const Types::uvColor& c) { return {c.u, c.v}; }

// T is the reference table's element type; toPlane maps a measured primary.
template <class T, class Map>
std::int64_t Percent(std::int64_t index, const XYZColor (&measured)[3], Map toPlane) {
  TableFn<T> table = Reference<T>(index);
  if (!table) {
    colour::ShowMessage("ColorSpaces.PercentOfColorspace unknown");
    return 0;
  }
  // The table functions write elements 0 to 2 and throw on a shorter vector, so it is sized first.
  std::vector<T> vertices(3);
  table(vertices);
  Triangle r, m;
  for (int i = 0; i < 3; ++i) {
    r[i] = InPlane(vertices[static_cast<size_t>(i)]);
    m[i] = toPlane(measured[i]);
  }
  return Coverage(r, m);
}

}  // namespace

std::int64_t PercentOfColorspace(std::int64_t index, XYZColor red, XYZColor green, XYZColor blue) {
  return Percent<Types::uvColor>(index, {red, green, blue},
                                 [](const XYZColor& c) { return InPlane(XYZ2uv(c)); });
}

std::int64_t PercentOfColorspace_xy(std::int64_t index, XYZColor red, XYZColor green,
                                    XYZColor blue) {
  return Percent<Types::xyYColor>(index, {red, green, blue},
                                  [](const XYZColor& c) { return InPlane(XYZ2xyY(c)); });
}

}  // namespace ColorSpaces
