// The small value types of the classic controls' drawing code: a rectangle
// (top, left, width, height) and a point (x, y), in points of a control's
// own space.
#pragma once

#include <cstdint>

struct rbRect {
  int64_t top = 0, left = 0, width = 0, height = 0;
  friend bool operator==(const rbRect&, const rbRect&) = default;
};

struct rbPoint {
  int64_t x = 0, y = 0;
  friend bool operator==(const rbPoint&, const rbPoint&) = default;
};
