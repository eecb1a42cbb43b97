// The gallery's page of the tune tab.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the tune tab on the display being worked on as it opens
// ("viewprofile-tune.png"), with its sliders moved ("viewprofile-tune-moved.png")
// and the proof/tune panel showing it ("viewprofile-proof-tune.png"), the
// slide back to the proof tab half way ("proof-tune-tabs-50.png") and a
// proof window on the second of two displays ("proof-window.png"), and the
// gallery showing the sample overview rendered for the display's profile
// ("proofpanel-overview.png") and full screen with the "Uncalibrated" label
// ("fullscreen-proof.png"); returns
// how many were written. The pages run on virtual displays of their own.
int WriteTunePictures(const fw::FolderItem& folder);

}  // namespace gallery
