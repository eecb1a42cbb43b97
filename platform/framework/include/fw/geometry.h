// Rectangles of the windowing layer, in points with y growing downward: on
// the desktop (screens, window bounds) or inside a window (controls, areas).
#pragma once

namespace fw {

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  // The left and top edges are inside, the right and bottom edges outside.
  bool Contains(double x, double y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace fw
