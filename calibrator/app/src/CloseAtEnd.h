// Closes a window the application object made for one call when the call
// ends, also when an error leaves it.
#pragma once

#include "fw/window.h"

struct CloseAtEnd {
  fw::Window& window;
  ~CloseAtEnd() { window.Close(); }
};
