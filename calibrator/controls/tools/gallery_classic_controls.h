// The gallery's page of the classic custom controls.
#pragma once

#include "fw/files.h"

namespace gallery {

// Draws the level bar (the worked example), the step bar in its five row
// states, the styled text with a link under the pointer and the hand and
// magnifier tool buttons, each on a classic window of its own, and writes
// their pictures into `folder`; returns how many were written.
int WriteClassicControlPictures(const fw::FolderItem& folder);

}  // namespace gallery
