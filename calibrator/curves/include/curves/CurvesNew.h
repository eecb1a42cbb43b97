// CurvesNew: the window in which the user makes a new tone curve. Its
// least form: an empty classic window titled "New Curve", closed by its
// close box; ShowModal (fw::Window) shows it and returns once it is closed.
#pragma once

#include "fw/window.h"

class CurvesNew : public fw::Window {
 public:
  static constexpr int kWidth = 480, kHeight = 360;
  CurvesNew();
};
