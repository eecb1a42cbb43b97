// The gallery's page of the display-setup stage.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the display-setup stage with its three panels as shown for the
// first display ("display-setup-stage.png"), with the High Brightness item
// chosen and every control box checked ("display-setup-stage-choices.png")
// and with the RGB controls warning over it
// ("display-setup-stage-rgb-warning.png"); returns how many were written.
// The records go to a folder of the gallery's own.
int WriteDisplaySetupStagePictures(const fw::FolderItem& folder);

}  // namespace gallery
