// The gallery's page of the measuring windows' progress panel.
#pragma once

#include "fw/files.h"

namespace gallery {

// Draws the progress panel in its states on a window of its own and writes
// their pictures into `folder`; returns how many were written.
int WriteProgressPictures(const fw::FolderItem& folder);

}  // namespace gallery
