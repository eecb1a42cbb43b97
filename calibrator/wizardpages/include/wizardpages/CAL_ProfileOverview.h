// Page 23 of the classic wizard, the profile overview, in least form: it
// shows its title and keeps the gamut chart it has drawn (FilledGamut, nil
// until it has drawn one), which the printed display information carries.
//
// Its chromaticity helpers: a profile's measured primaries and white (the
// private "MV02" tag), XYZ to xy, xy to pixels of the chart picture, and a
// grid count of how much of the Adobe RGB gamut three primaries cover.
#pragma once

#include <cstdint>

#include "colour/types.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "wizardframe/WizardSheet.h"

class CAL_ProfileOverview : public WizardPage {
 public:
  CAL_ProfileOverview();

  fw::Picture FilledGamut;

  struct xyColor {
    double x = 0.0;
    double y = 0.0;
  };

  // The measured red, green, blue and white the profile's "MV02" tag
  // holds: 0 when all four were read; a colour not read keeps its value.
  static int64_t GetRGBW(const fw::FolderItem& profile, XYZColor& red, XYZColor& green, XYZColor& blue,
                         XYZColor& white);
  // The same four colours from the profile's private data block, through
  // the calibration library's target class (the file by its POSIX path);
  // then a message box compares the current display's measured blue with
  // the blue read. The first failing status of opening, reading and
  // taking the colours, else 0; the target is closed and the message shown
  // either way. fw::NilObjectException without a current display.
  static int64_t GetRGBWXXX(const fw::FolderItem& profile, XYZColor& red, XYZColor& green, XYZColor& blue,
                            XYZColor& white);
  // x = X / (X + Y + Z), y likewise, in IEEE arithmetic (0 gives NaN).
  static xyColor XYZToxy(const XYZColor& color);
  // The same chromaticity as an XYZColor: x, y and 0.
  static XYZColor ConvertXYZColor2XY(const XYZColor& color);
  // The chart picture's pixel of a chromaticity at scale factor 1: column,
  // row and 0; (0, 0.9) lies at (39, 16), (0.8, 0) at (366, 383); no clamping.
  static XYZColor ScaleXY(const xyColor& xy);
  // The share, 0 to 100 truncated, of a 0.001 grid over the Adobe RGB
  // triangle that also lies in the triangle of the three primaries (their
  // vertices counter-clockwise, as displays' red, green and blue run). The
  // framework's events run every 10 ms of its clock meanwhile.
  static int64_t CalcPercentOfAdobeRGBXXX(const XYZColor& red, const XYZColor& green, const XYZColor& blue);
  static constexpr int64_t kYieldEveryMicroseconds = 10000;
};
