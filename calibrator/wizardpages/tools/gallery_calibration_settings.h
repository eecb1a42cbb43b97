// The gallery's pages of the classic calibration and recalibration settings
// pages.
#pragma once

#include "fw/files.h"

namespace gallery {

// "classic-page-21.png": the calibration settings page on two displays, the
// first one calibrated before, with its profile, backlight and picture;
// "classic-page-47.png": the recalibration settings page of that display,
// its profile carrying a tuning. Returns the number of pictures written.
int WriteCalibrationSettingsPictures(const fw::FolderItem& folder);

}  // namespace gallery
