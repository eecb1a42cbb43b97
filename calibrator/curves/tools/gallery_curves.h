// The curves viewer's page of the toolkit gallery.
#pragma once

#include "fw/files.h"

namespace gallery {

// curves-viewer.png, information-window.png and check-results-window.png:
// the viewer, the display information and the check results after a grey
// calibration of a virtual display;
// curves-editor.png and curves-new.png: the target-curve editor and the
// new-curve window after some presses on their arrows; in a display world
// the page sets up (display, colorimeter, preferences and records in the
// folder) and takes down again, so that the pages after it find no display.
// The number of pictures written.
int WriteCurvesViewerPictures(const fw::FolderItem& folder);

// The grey calibration of the display being worked on as the calibration
// window runs it, Continue pressed whenever it waits; true when it completed.
// Needs the application's start-up and an open colorimeter.
bool CalibrateGrey();

}  // namespace gallery
