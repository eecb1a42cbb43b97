// The gallery's page of the soft-proof window.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the soft-proof window at design state on a 1440 × 900 screen
// ("softproof-window.png") and with an image on the canvas, zoomed, a zoom
// rectangle being dragged ("softproof-canvas.png"), with three images listed
// ("softproof-list.png"), the last of them full screen
// ("softproof-fullscreen.png") and its advanced settings ("softproof-settings.png");
// returns how many pictures were written.
int WriteSoftProofPictures(const fw::FolderItem& folder);

}  // namespace gallery
