// The gallery's page of the classic wizard window.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the wizard window at rest on its first page ("classic-wizard.png");
// returns how many were written.
int WriteClassicWizardPictures(const fw::FolderItem& folder);

}  // namespace gallery
