// The gallery's page of the before-and-after proofer.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the full-screen before-and-after view of the sample matrix on a
// virtual display of 1920 × 1080, its opening sentence drawn opaque
// ("proofer-fullscreen.png"), and the before-and-after page in its proof
// window on its proof tab and on its tune tab ("proofer-page.png",
// "proofer-page-tune.png"); returns how many pictures were written.
int WriteProoferPictures(const fw::FolderItem& folder);

}  // namespace gallery
