// The calibration results of a display as the information windows and the
// results table show them: one caption and one value text a row, in a fixed
// order. A display that has not been measured gives "-" values.
#pragma once

#include <string>
#include <vector>

#include "globals/PluginClasses.h"

struct DisplayResultRow {
  std::string caption;
  std::string value;
};

// White luminance, black level, white point (x, y), red, green and blue
// primaries (x, y), the white's colour temperature less the target's, gamma.
std::vector<DisplayResultRow> DisplayResults(const plugins::Lumtra& display);
