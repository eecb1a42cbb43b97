// The clickable part of a drawn control whose clickable area is smaller than
// its rectangle, in the control's points, as its last paint computed it
// (the help button and the link test presses and releases against it).
#pragma once

namespace TavrelUI {

struct HitRegion {
  double left = 0, top = 0, width = 0, height = 0;
  // The left and top edges are inside, the right and bottom edges outside.
  bool Contains(double x, double y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
};

}  // namespace TavrelUI
