// The gallery's page of the custom-value sheets.
#pragma once

#include <string>

#include "fw/files.h"

namespace gallery {

// The gallery world's description: the virtual hardware of one display,
// unless the environment names a description already ("" then); the
// white-point sheet's calibration object lives on it.
std::string GalleryDisplays();

// The display list built afresh in the gallery's world, Globals::gGamma the
// calibration object of the first display (pages that show it call it
// first).
void UseCalibrationObject();

// Shows the custom gamma, brightness and white-point sheets through the
// modal sheet over a window of their own, at rest, with OK disabled and
// (the white point) in CIE mode, and writes each picture into `folder`;
// returns how many were written. Loads the calibration library for the
// white point's calibration object.
int WriteCustomSettingsPictures(const fw::FolderItem& folder);

// Each page of the room-light measurement sheet and of the light-meter
// sheet into `folder` (the custom-settings page writes them too); returns
// how many were written.
int WriteRoomLightPictures(const fw::FolderItem& folder);

}  // namespace gallery
