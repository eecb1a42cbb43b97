// The gallery's page of the measuring windows' movable panels.
#pragma once

#include "fw/files.h"

namespace gallery {

// Draws the brightness panel, the pre-calibration target panel and its
// balance bars for a balanced, an off-balance and a within-tolerance white,
// and writes their pictures into `folder`; returns how many were written.
int WritePanelPictures(const fw::FolderItem& folder);

}  // namespace gallery
