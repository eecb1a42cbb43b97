// The gallery's pages of the classic calibration and recalibration settings
// pages, the advanced calibration settings page, the tone curve page and the
// expert console, and the check summary page.
#pragma once

#include "fw/files.h"

namespace gallery {

// "classic-page-21.png": the calibration settings page on two displays, the
// first one calibrated before, with its profile, backlight and picture;
// "classic-page-47.png": the recalibration settings page of that display,
// its profile carrying a tuning; "classic-page-22.png": the advanced
// calibration settings page of the first display, with a target file on
// hand; "classic-page-20.png": the tone curve page with two curve files.
// "classic-page-24.png": the expert console of that display in measured mode
// with room-light compensation on. "classic-page-29.png": the check summary
// of a CRT whose brightness fell short. Returns the number of pictures written.
int WriteCalibrationSettingsPictures(const fw::FolderItem& folder);

}  // namespace gallery
