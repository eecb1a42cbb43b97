// The gallery's pages of the matching track's brightness measurement and
// target saving.
#pragma once

#include "fw/files.h"

namespace gallery {

// "classic-page-35.png" (the brightness measurement of the first of two
// matched displays) and "classic-page-43.png" (the target saving page after
// a save, its confirmation naming the file), each in the wizard window, in
// a world of three displays of its own. Returns the number of pictures
// written.
int WriteMatchingPagePictures(const fw::FolderItem& folder);

}  // namespace gallery
