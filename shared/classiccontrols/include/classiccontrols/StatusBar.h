// One step of a wizard's step bar: a plain record the hosting window fills;
// the bar reads it when it places or draws its rows. The main application's
// step bar (StatusIndicatorControl) and the analysis application's step
// view take the same record. Setting a field changes nothing on screen
// until the steps are placed again.
#pragma once

#include <cstdint>
#include <string>

#include "fw/color.h"

class StatusBar {
 public:
  std::string Caption;
  std::string FontName;
  int64_t FontSize = 0;  // 0 leaves the caption's default size
  bool FontBold = false;
  fw::Color ForeColor;         // the caption of a step that is not current
  fw::Color ForeColorCurrent;  // the current step's caption
  // 0 not yet reached, 1 current, 2 done, 3 text only, 4 text only in the
  // current colour.
  int64_t ProgressBarState = 0;
  // Added to the caption's left; when positive it also moves the picture.
  int64_t CaptionOffsetX = 0;
  int64_t CaptionOffsetY = 0;  // read by the analysis application's view only
  bool visible = false;        // placed only when True
  bool CondenseText = false;   // carried with the step; no bar reads it
};
