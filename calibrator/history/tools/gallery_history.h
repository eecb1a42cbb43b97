// The gallery's page of the calibration history window.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the history window with three calibrations of the display being
// worked on, its luminance graph on the left and its table on the right
// ("history-window.png"); returns how many pictures were written (0 when
// the records could not be made). The records are those of the calibration
// object it makes; the history files go to a folder of its own in `folder`.
int WriteHistoryPictures(const fw::FolderItem& folder);

}  // namespace gallery
