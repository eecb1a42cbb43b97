// The gallery's page of the tune tab.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the tune tab on the display being worked on as it opens
// ("viewprofile-tune.png"), with its sliders moved ("viewprofile-tune-moved.png")
// and the proof/tune panel showing it ("viewprofile-proof-tune.png"); returns
// how many were written. The page runs on a virtual display of its own.
int WriteTunePictures(const fw::FolderItem& folder);

}  // namespace gallery
