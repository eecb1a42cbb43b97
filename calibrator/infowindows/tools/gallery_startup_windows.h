// The gallery's page of the windows of the start: the splash, the about
// window and the maintenance window.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes "splash.png", "about.png" (opened with the Control key held, so
// with its versions line) and "maintenance-window.png" (after setting the
// preferences file aside); returns how many pictures were written.
int WriteStartupWindowPictures(const fw::FolderItem& folder);

}  // namespace gallery
