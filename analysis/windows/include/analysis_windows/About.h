// The analysis application's about window, in its least form: the
// application's title and version on a plain window, shown modally and
// ended by a click anywhere in it.
#pragma once

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/window.h"

class About : public fw::Window {
 public:
  About();

  fw::Label& AppTitle;
  fw::Label& Version;
  fw::Canvas& ClickArea;  // over the whole window: a click ends it
};
