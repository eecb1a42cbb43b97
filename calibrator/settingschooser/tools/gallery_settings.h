// The gallery's page of the calibration settings panel.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the settings stage with its panel filled from a display object
// whose brightness target is not a preset and whose profile is tuned
// ("settings-panel.png"), the brightness pop-up's open list
// ("settings-brightness-menu.png") and the custom brightness sheet over the
// stage ("settings-brightness-sheet.png"), then with curve and target files
// of its own: a curve file chosen ("settings-curve-chosen.png"), the
// tone-curve list ("settings-gamma-menu.png"), the target list and the panel
// after a target file was chosen ("settings-target-menu.png",
// "settings-target-chosen.png"); returns how many were written.
// Needs the calibration object Globals::gGamma.
int WriteSettingsPanelPictures(const fw::FolderItem& folder);

}  // namespace gallery
