// The gallery's page of the classic calibration window.
#pragma once

#include "fw/files.h"

namespace gallery {

// Draws the classic calibration window on the gallery's display while it
// measures a grey patch, and while it waits for Continue, and writes the
// pictures into `folder`; returns how many were written.
int WriteClassicCalibratePictures(const fw::FolderItem& folder);

}  // namespace gallery
