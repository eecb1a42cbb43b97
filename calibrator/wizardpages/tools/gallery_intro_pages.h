// The gallery's pages of the classic wizard's first pages.
#pragma once

#include "fw/files.h"

namespace gallery {

// "classic-page-54.png" (the workflow choice), "classic-page-12.png" (the
// welcome checklist with two boxes ticked) and "classic-page-4.png" (the
// workflow selection with the expert console chosen) and
// "classic-page-23.png" (the profile overview comparing two profiles
// against P3), "classic-page-34.png" (the room-light measurement) and
// "classic-page-18.png" (its analysis of a medium room light),
// "classic-page-49.png" (display matching with other computers),
// "classic-page-41.png" (the matching settings), "classic-page-25.png" (the
// display type with "Desktop" chosen) and "classic-page-15.png" (the
// controls of a laptop offering presets), each in the wizard window.
// Returns the number of pictures written.
int WriteIntroPagePictures(const fw::FolderItem& folder);

// "classic-page-55.png" (the soft-proof start page, Next reading
// "SoftProof") and "classic-page-5.png" (the colour-temperature preset page
// for a 6500 K target), each in the wizard window. Returns the number of
// pictures written.
int WriteSoftProofAndKelvinPagePictures(const fw::FolderItem& folder);

// "classic-page-1.png" (the sensor placement page after its blinking) and
// "classic-page-2.png" (the profile name page before saving), each in the
// wizard window. Returns the number of pictures written.
int WriteCalibrationPagePictures(const fw::FolderItem& folder);

}  // namespace gallery
