// Drawing of the CIE xy gamut charts (the results overview's comparison and
// the classic wizard's profile overview): a picture at the display's backing
// scale with the chromaticity diagram as the plot area's background, two-
// pixel triangle sides in chromaticity coordinates, and the primaries'
// markers. x runs 0 … 0.8 over 327 points from 39, y 0.9 … 0 over 367 points
// from 16; at scales 2 and 3 the plot area lies one pixel left of and one
// below the scaled origin, at scale 1 one pixel left.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "colour/types.h"
#include "fw/color.h"
#include "fw/files.h"
#include "fw/graphics.h"
#include "fw/picture.h"

namespace GamutChart {

// The chart's scale for a display's scale factor: 1 below 1.75, 2 below 3,
// else 3; and the background picture of that scale.
struct Scale {
  int64_t s;
  const char* background;
};
Scale ForFactor(double factor);

// The plot area of a chart picture at scale s, in its pixels.
struct PlotArea {
  double left, top, width, height;
  static PlotArea At(int64_t s);
  double X(double x) const;
  double Y(double y) const;
};

// A new chart of width × height points at scale s, filled with the ground
// colour, the background picture of that scale from the resources folder
// centred in the plot area and clipped to it (left out when the folder is
// unknown or the picture cannot be read).
fw::Picture NewChart(int width, int height, const Scale& scale, const std::optional<fw::FolderItem>& resources,
                     fw::Color ground);

// The three sides red–green, red–blue, green–blue, two pixels wide at every
// scale, clipped to the plot area.
void Triangle(fw::Graphics& g, const PlotArea& plot, const Types::xyColor& red, const Types::xyColor& green,
              const Types::xyColor& blue, fw::Color colour);

// The chromaticities of three primaries when all are finite numbers: a
// primary never read (zero) or read as nonsense gives none.
std::optional<std::array<Types::xyColor, 3>> Chromaticities(const XYZColor& red, const XYZColor& green,
                                                            const XYZColor& blue);

// x = X / (X + Y + Z), y likewise; NaN for both when the sum is zero.
Types::xyColor XYZToxy(const XYZColor& color);
// The pixel of a chromaticity at scale 1, in ScaleXY's frame (39, 16) with
// 408.75 points per unit of x and 407.78 per unit of y.
XYZColor ScaleXY(const Types::xyColor& xy);

// The markers "Red_Primary", "Green_Primary" and "Blue_Primary" (at the
// scale's representation), each centred on its primary's pixel times s and
// then moved right and down by 0, 3 and 2 pixels; a marker that is not
// installed, or whose position is not a finite number, is left out.
void Markers(fw::Graphics& g, int64_t s, const std::array<Types::xyColor, 3>& primaries);

// The template with its first "{P}" replaced by the whole number.
std::string WithPercent(std::string text, int64_t percent);

}  // namespace GamutChart
