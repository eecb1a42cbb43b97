// The gallery's page of the calibration settings panel.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the settings stage with its panel filled from a display object
// whose brightness target is not a preset and whose profile is tuned
// ("settings-panel.png"), the brightness pop-up's open list
// ("settings-brightness-menu.png") and the custom brightness sheet over the
// stage ("settings-brightness-sheet.png"); returns how many were written.
// Needs the calibration object Globals::gGamma.
int WriteSettingsPanelPictures(const fw::FolderItem& folder);

}  // namespace gallery
