// The curves viewer's page of the toolkit gallery.
#pragma once

#include "fw/files.h"

namespace gallery {

// curves-viewer.png: the viewer after a grey calibration of a virtual
// display; curves-editor.png and curves-new.png: the target-curve editor and
// the new-curve window after some presses on their arrows; in a display world the page sets up (display, colorimeter,
// preferences and records in the folder) and takes down again, so that the
// pages after it find no display. The number of pictures written.
int WriteCurvesViewerPictures(const fw::FolderItem& folder);

}  // namespace gallery
