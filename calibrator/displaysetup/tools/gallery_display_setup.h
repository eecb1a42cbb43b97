// The gallery's page of the display-setup screens.
#pragma once

#include "fw/files.h"

namespace gallery {

// Shows the display chooser in a window over the first virtual display,
// then the display-switch sheet, the display-edit sheet in both layouts of
// its make row, the RGB controls warning and the colour-temperature preset
// sheet over it, and writes each
// picture into `folder`; returns how many were written. The display
// records it fills are kept in a folder of their own inside `folder`.
int WriteDisplaySetupPictures(const fw::FolderItem& folder);

}  // namespace gallery
