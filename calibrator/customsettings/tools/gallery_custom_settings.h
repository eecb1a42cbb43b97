// The gallery's page of the custom-value sheets.
#pragma once

#include "fw/files.h"

namespace gallery {

// Shows the custom gamma, brightness and white-point sheets through the
// modal sheet over a window of their own, at rest, with OK disabled and
// (the white point) in CIE mode, and writes each picture into `folder`;
// returns how many were written. Loads the calibration library for the
// white point's calibration object, on the virtual display when no other
// description is given.
int WriteCustomSettingsPictures(const fw::FolderItem& folder);

}  // namespace gallery
