// The gallery's page of the settings panel's white point.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the settings stage showing a white given as x, y (a custom entry)
// with grey balance off ("settings-white-panel.png"), the white-point
// pop-up's open list ("settings-white-menu.png") and the custom white-point
// sheet over the stage ("settings-white-sheet.png"); returns how many were
// written. Needs the calibration object Globals::gGamma.
int WriteWhitePointPictures(const fw::FolderItem& folder);

}  // namespace gallery
