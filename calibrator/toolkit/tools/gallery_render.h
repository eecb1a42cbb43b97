// The gallery pages' picture of a whole window, drawn offscreen.
#pragma once

#include "fw/picture.h"
#include "fw/window.h"

namespace gallery {

inline fw::Picture Render(fw::Window& window) {
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  return whole;
}

}  // namespace gallery
