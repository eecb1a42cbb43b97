// The gallery's page of the classic calibration settings page.
#pragma once

#include "fw/files.h"

namespace gallery {

// "classic-page-21.png": the calibration settings page on two displays, the
// first one calibrated before, with its profile, backlight and picture.
// Returns the number of pictures written.
int WriteCalibrationSettingsPictures(const fw::FolderItem& folder);

}  // namespace gallery
