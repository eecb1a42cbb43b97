// The gallery's page of the main window's routing.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the proof window of another display as the view-profile stage
// opens it ("routing-proof.png") and with its save-tuning sheet up after a
// move away was stopped by its unsaved tuning ("routing-proof-sheet.png");
// returns how many were written.
int WriteRoutingPictures(const fw::FolderItem& folder);

}  // namespace gallery
