// The gallery's page of the main window.
#pragma once

#include "fw/files.h"

namespace gallery {

// Opens the main window and writes a picture of it at rest on each of its
// eight stages and at 0, 50 and 100 % of one slide into `folder`; returns
// how many were written.
int WriteMainWindowPictures(const fw::FolderItem& folder);

}  // namespace gallery
