// The gallery's page of the save stage.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the save stage as it opens, with a proposed name and the reminder
// tile "Regularly" ("stages-save.png"); returns how many were written.
int WriteSaveStagePictures(const fw::FolderItem& folder);

}  // namespace gallery
