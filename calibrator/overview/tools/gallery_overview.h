// The gallery's page of the results overview's comparison panel.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the comparison panel with two profiles drawn against P3
// ("overview-compare.png"), in a display world of its own with two profiles
// in its profile folder; returns how many pictures were written.
int WriteOverviewComparePictures(const fw::FolderItem& folder);

// Writes the results table after a grey calibration of a virtual display
// ("overview-results.png"), in a display world of its own (display,
// colorimeter, preferences and records in its folder) that it takes down
// again; returns how many pictures were written.
int WriteOverviewResultsPictures(const fw::FolderItem& folder);

}  // namespace gallery
