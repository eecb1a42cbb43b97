// The gallery's page of the pop-up menus and the radio accordion.
#pragma once

#include "fw/files.h"

namespace gallery {

// Draws the menus and the accordion on a window of their own and writes
// their pictures into `folder`; returns how many were written.
int WriteMenuPictures(const fw::FolderItem& folder);

}  // namespace gallery
