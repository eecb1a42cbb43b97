// The gallery's page of the workflow stages' own screens and sheets.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the calibration-settings stage as shown for a display with a
// record ("stages-settings.png"), the profile-saved notice and the
// lookup-table reset question through the modal sheet
// ("stages-profile-saved.png", "stages-luts-reset.png"); returns how many
// were written. Needs the calibration object Globals::gGamma.
int WriteStagesPictures(const fw::FolderItem& folder);

}  // namespace gallery
