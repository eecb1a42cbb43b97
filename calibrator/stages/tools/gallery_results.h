// The gallery's page of the last stages and the start-up checklist.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the view-profile stage as shown ("stages-view-profile.png"), the
// same after the switch was turned off ("stages-view-profile-off.png"),
// the overview stage ("stages-overview.png"), its printed report as PDF
// ("stages-report.pdf", through a scripted printer) and drawn into a picture
// ("stages-report.png"), and the start-up
// checklist over a main-window-sized window ("stages-startup.png"); returns
// how many were written. Needs the calibration object Globals::gGamma.
int WriteResultsPictures(const fw::FolderItem& folder);

}  // namespace gallery
