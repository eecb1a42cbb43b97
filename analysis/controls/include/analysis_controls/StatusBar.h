// One step of the analysis wizard's step bar: a plain object the hosting
// window fills; the bar reads it when it draws.
#pragma once

#include <cstdint>
#include <string>

#include "fw/color.h"

class StatusBar {
 public:
  std::string Caption;
  std::string FontName;
  int64_t FontSize = 0;
  bool FontBold = false;
  fw::Color ForeColor;         // the caption of a step that is not current
  fw::Color ForeColorCurrent;  // the current step's caption
  // 0 not yet reached, 1 current, 2 done, 3 text only, 4 text only in the
  // current colour.
  int64_t ProgressBarState = 0;
  int64_t CaptionOffsetX = 0;
  int64_t CaptionOffsetY = 0;
  bool visible = false;  // shown only when True
  bool CondenseText = false;  // not read by the bar: the bar's own setting holds
};
