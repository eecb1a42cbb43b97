// Plain structures shared by the display routines.
#pragma once

#include <cstdint>

namespace STRUCTs {

// A display rectangle in desktop coordinates: left, top, right, bottom.
struct MyRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace STRUCTs
