// The gallery's pages of the classic wizard's first pages.
#pragma once

#include "fw/files.h"

namespace gallery {

// "classic-page-54.png" (the workflow choice), "classic-page-12.png" (the
// welcome checklist with two boxes ticked) and "classic-page-4.png" (the
// workflow selection with the expert console chosen) and
// "classic-page-23.png" (the profile overview comparing two profiles
// against P3), "classic-page-34.png" (the room-light measurement) and
// "classic-page-18.png" (its analysis of a medium room light) and
// "classic-page-25.png" (the display type with "Desktop" chosen) and
// "classic-page-15.png" (the controls of a laptop offering presets), each in
// the wizard window. Returns the number of pictures written.
int WriteIntroPagePictures(const fw::FolderItem& folder);

}  // namespace gallery
