// The gallery's page of the colorimeter window.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the window after a reading of the patch 128, 128, 128 by the
// virtual colorimeter under it ("colorimeter-window.png"); returns how many
// were written.
int WriteColorimeterPictures(const fw::FolderItem& folder);

}  // namespace gallery
