// The gallery's page of the results overview's comparison panel.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the comparison panel with two profiles drawn against P3
// ("overview-compare.png"), in a display world of its own with two profiles
// in its profile folder; returns how many pictures were written.
int WriteOverviewComparePictures(const fw::FolderItem& folder);

}  // namespace gallery
