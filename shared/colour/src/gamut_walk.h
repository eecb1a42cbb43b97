// The grid walk shared by both planes of the gamut coverage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "colour/types.h"

namespace ColorSpaces::detail {

struct Point {
  double a, b;
};
using Triangle = Point[3];

// Percentage of the grid points inside the reference triangle r that also lie
// inside the measured triangle m; 0 when m is no triangle.
std::int64_t Coverage(const Triangle& r, const Triangle& m);

// Shows the message for an index outside 1 to 8 and answers 0.
std::int64_t UnknownReference();

// Coverage of the reference table (null for an unknown index) by the measured
// primaries, each mapped into the table's plane by toPlane.
template <class T, class Map>
std::int64_t Percent(void (*table)(std::vector<T>&), const XYZColor (&measured)[3], Map toPlane) {
  if (!table) return UnknownReference();
  std::vector<T> vertices(3);
  table(vertices);
  Triangle r, m;
  for (int i = 0; i < 3; ++i) {
    r[i] = toPlane(vertices[static_cast<std::size_t>(i)]);
    m[i] = toPlane(measured[i]);
  }
  return Coverage(r, m);
}

}  // namespace ColorSpaces::detail
