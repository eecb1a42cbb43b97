// Where the classic calibration, check and profiling windows put their controls once
// they cover the display being measured: the patch fills the window, a strip
// near the bottom holds the progress bar, the buttons and the two finish
// texts, and the calibration window's brightness controls stand in a column
// in the right third. One routine serves both windows; what differs is in
// their tables (MeasuringPlacement::DesignOf).
//
// Two passes. The first works out the compact frame, the rectangle a
// windowed layout would centre the patch in (700 x 450, or 450 x 400 up to
// 1024 points wide): it gives the progress bar its width and one control
// its place. The second lays out the full screen. Fractions are cut toward
// zero.
//
// Where the table's layout would not fit (a button ending beyond the
// window's right edge, or the brightness column reaching into the strip),
// the calibration window's strip moves left and its bar narrows until every
// button ends 10 points inside the window, and the column moves up above
// the strip; a layout that fits is kept as it is.
#pragma once

#include "fw/geometry.h"

namespace MeasuringPlacement {

enum class Window { Calibrate, Check, Profile };

// The designed sizes the placement reads, and the window's constants.
struct Design {
  int patchWidth = 700, patchHeight = 450;
  int cancelWidth = 128, continueWidth = 128, updateWidth = 128, buttonHeight = 22;
  int barHeight = 20, finish1Height = 24, finish2Height = 0;
  int curValHeight = 0, barDisplayHeight = 0, updateMsgHeight = 0;
  int barMargin = 0;      // the strip's bar top: H less the texts, the bar and this
  int cancelRaise = 0;    // Cancel's top above the bar's top
  bool continueInStrip = false;  // right of Cancel (else at its compact-frame place)
  bool brightnessColumn = false;
  bool mendFit = false;   // the calibration window's fitting of a layout too wide or too low
};

const Design& DesignOf(Window window);

// The places of one window's controls. The brightness column and
// m_CheckBlackWhite's place are set for the calibration window only.
struct Placement {
  fw::Rect frame;  // the compact frame
  fw::Rect patch, bar, cancel, cont, finish1, finish2;
  fw::Rect curVal, barDisplay, updateMsg, update;
  int checkBlackWhiteLeft = 0, checkBlackWhiteTop = 0;
  bool fitted = false;  // the table's layout did not fit and was fitted
};

// The placement for a window `width` x `height` points.
Placement Place(Window window, int width, int height);

// A button ends at least this far inside the window once the layout is fitted,
// and the brightness column ends at least this far above the strip.
constexpr int kFitMargin = 10;

}  // namespace MeasuringPlacement
