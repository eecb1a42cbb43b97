// The gallery's page of the classic display selection panel.
#pragma once

#include "fw/files.h"

namespace gallery {

// "classic-display-selection.png": the display selection page of the
// edit-display-information track with two displays, its pop-up open on
// the rows. Returns the number of pictures written.
int WriteDisplaySelectionPictures(const fw::FolderItem& folder);

}  // namespace gallery
