// The gallery's page of the classic pre-calibration window.
#pragma once

#include "fw/files.h"

namespace gallery {

// Draws the classic pre-calibration window on the gallery's display in the
// adjust step, once with the white off balance (Update offered, continuous
// measuring off) and once within the tolerance, and writes the pictures
// into `folder`; returns how many were written.
int WriteClassicPreCalPictures(const fw::FolderItem& folder);

}  // namespace gallery
