// The gallery's page of the main window.
#pragma once

#include "fw/files.h"

namespace gallery {

// Opens the main window and writes a picture of it at rest on each of its
// eight stages and at 0, 50 and 100 % of one slide into `folder`; returns
// how many were written.
int WriteMainWindowPictures(const fw::FolderItem& folder);
// The opening of a first run: the start-up checklist, then the user-guide
// note; returns how many pictures were written.
int WriteMainWindowNotePictures(const fw::FolderItem& folder);

}  // namespace gallery
